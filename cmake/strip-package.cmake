# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files, after its own strip: that one keeps the
# compiler's .comment and .note sections, which a packaged program does not need.
set(program ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/setkovid)
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip ${program}: ${status}")
endif()
