cmake_policy(SET CMP0057 NEW)
# The Windows zip as a user meets it: cpack builds it from the build tree, it holds every file of the
# expected layout below one top folder, and a program taken from it runs under wine with nothing but
# what the zip holds beside it.
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../install/BuildSteps.cmake)
holvek_cpack(${CPACK} ZIP ${BUILD_DIR} ${WORK_DIR}/out)
set(top holvek-${VERSION}-win32)
set(zip ${WORK_DIR}/out/${top}.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "cpack made no ${zip}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "the zip cannot be listed: ${result}")
endif()
string(REPLACE "\n" ";" entries "${listing}")
file(STRINGS ${EXPECTED} expected REGEX "^[^#]")
set(missing)
foreach(file ${expected})
    if(NOT "${top}/${file}" IN_LIST entries)
        list(APPEND missing ${file})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "the zip lacks ${missing}; it holds:\n${listing}")
endif()
# Nothing of the build tree, the tests or the test stand-ins travels with it.
foreach(entry ${entries})
    if(entry MATCHES "Test|gtest|StandIn|CMakeFiles")
        message(FATAL_ERROR "the zip holds ${entry}, which is no part of the kit")
    endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK_DIR}/unpacked RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "the zip cannot be unpacked: ${result}")
endif()
# The demo from the zip on its own settings: the kit's DLLs and the simulated tracker's plug-in are
# found beside it.
execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/unpacked/${top}/bin/holvek-demo.exe --frames 1 --out ${WORK_DIR}/pictures
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(result)
    message(FATAL_ERROR "holvek-demo.exe from the zip failed: ${result}")
endif()
if(NOT output MATCHES "Tracking")
    message(FATAL_ERROR "holvek-demo.exe from the zip did not report its tracking")
endif()
