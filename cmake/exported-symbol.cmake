# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DPROGRAM=FILE -DSYMBOL=NAME -DNM=nm -P exported-symbol.cmake: fails,
# and removes FILE so that the next build makes it again, unless FILE's
# dynamic symbol table defines NAME, for a library loaded at run time to bind.
execute_process(COMMAND ${NM} -D --defined-only ${PROGRAM}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT symbols MATCHES "[0-9a-f]+ T ${SYMBOL}(\n|$)")
    file(REMOVE ${PROGRAM})
    message(FATAL_ERROR "${PROGRAM} does not export ${SYMBOL}: the build's flags hide it "
                        "(-fvisibility=hidden?), and Qt would write its own size hints")
endif()
