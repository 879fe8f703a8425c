# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DPROGRAM=FILE -DREADELF=readelf "-DLIBRARIES=NAME;..."
#       "-DVERSIONS=PREFIX_X.Y;..." -P linked-libraries.cmake:
# fails, and removes FILE so that the next build makes it again, unless
# every shared library FILE needs is one of LIBRARIES and every symbol
# version it asks of them is one of VERSIONS' prefixes at that version or
# older (GLIBC_2.31: GLIBC_2.2.5 ... GLIBC_2.31, nothing of GLIBCXX).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${READELF} --wide --dynamic --version-info ${PROGRAM}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    file(REMOVE ${PROGRAM})
    message(FATAL_ERROR "${READELF} cannot read ${PROGRAM}: ${errors}")
endif()

set(faults)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed_lines "${listing}")
foreach(line IN LISTS needed_lines)
    string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" library "${line}")
    if(NOT library IN_LIST LIBRARIES)
        list(APPEND faults "it needs ${library}, which not every system has")
    endif()
endforeach()

string(REGEX MATCHALL "Name: [A-Za-z_]+[0-9.]*" version_names "${listing}")
list(REMOVE_DUPLICATES version_names)
foreach(name IN LISTS version_names)
    string(REGEX REPLACE "^Name: " "" name "${name}")
    string(REGEX MATCH "^[A-Za-z_]+_" prefix "${name}")
    string(REGEX REPLACE "^[A-Za-z_]+_" "" number "${name}")
    set(allowed FALSE)
    foreach(newest IN LISTS VERSIONS)
        string(REGEX MATCH "^[A-Za-z_]+_" newest_prefix "${newest}")
        string(REGEX REPLACE "^[A-Za-z_]+_" "" newest_number "${newest}")
        if(prefix STREQUAL newest_prefix AND number VERSION_LESS_EQUAL newest_number)
            set(allowed TRUE)
        endif()
    endforeach()
    if(NOT allowed)
        list(APPEND faults "it asks for ${name}, newer than ${VERSIONS} or of a library that should be inside")
    endif()
endforeach()

if(faults)
    file(REMOVE ${PROGRAM})
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "${PROGRAM} would not run on every system it is made for:\n  ${text}")
endif()
