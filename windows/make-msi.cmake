# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the MSI: wixl builds it from setkovid.wxs with ASCII names, then
# msibuild marks the database as Windows-1251 and writes the Russian names
# into its tables (wixl 0.101 turns Cyrillic into empty strings whatever the
# code page it is given).
#   cmake -DWIXL=… -DMSIBUILD=… -DSOURCE=setkovid.wxs -DOUTPUT=x.msi
#         -DVERSION=1.0.0 -DVERSION_TEXT=1.00 -DAPP_ID=… -DICON=… -DPROGRAM=…
#         -DLICENCE=… -DNAME=Сетковид -P make-msi.cmake
foreach(variable WIXL MSIBUILD SOURCE OUTPUT VERSION VERSION_TEXT APP_ID ICON PROGRAM LICENCE NAME)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "make-msi.cmake: ${variable} is not given")
    endif()
endforeach()

# The rows wixl leaves in ASCII: table, column, the row's key column, the
# row's key, and the Russian value.
set(publisher "Разработчики программы «${NAME}»")
set(russian_names
    "Property|Value|Property|ProductName|${NAME}"
    "Property|Value|Property|Manufacturer|${publisher}"
    "Directory|DefaultDir|Directory|INSTALLDIR|${NAME}"
    "Shortcut|Name|Shortcut|StartMenu|${NAME}"
    "Registry|Value|Registry|DisplayName|${NAME}"
    "Registry|Value|Registry|Publisher|${publisher}")

get_filename_component(folder ${OUTPUT} DIRECTORY)
function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder} RESULT_VARIABLE status
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "make-msi.cmake: ${ARGN}: ${status} ${errors}")
    endif()
endfunction()

# wixl finds the files it packs by paths relative to where it runs.
foreach(file ICON PROGRAM LICENCE)
    file(RELATIVE_PATH ${file} ${folder} ${${file}})
endforeach()
file(REMOVE ${OUTPUT})
run(${WIXL} -a x64 -o ${OUTPUT} -D Version=${VERSION} -D VersionText=${VERSION_TEXT}
    -D AppId=${APP_ID} -D Icon=${ICON} -D Program=${PROGRAM} -D Licence=${LICENCE} ${SOURCE})
set(codepage ${folder}/_ForceCodepage.idt)
file(WRITE ${codepage} "\r\n\r\n1251\t_ForceCodepage\r\n")
run(${MSIBUILD} ${OUTPUT} -i ${codepage})
file(REMOVE ${codepage})
foreach(row IN LISTS russian_names)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 table)
    list(GET row 1 column)
    list(GET row 2 key_column)
    list(GET row 3 key)
    list(GET row 4 value)
    run(${MSIBUILD} ${OUTPUT}
        -q "UPDATE `${table}` SET `${column}`='${value}' WHERE `${key_column}`='${key}'")
endforeach()
