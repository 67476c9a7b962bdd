# The Windows demo's pictures against the Linux demo's: both draw the same frames headless (the
# Windows one under wine through WGL, the Linux one through EGL, each with Mesa's software renderer),
# and the pictures must match pixel by pixel within a small tolerance. Run by the Windows build's
# CTest on the host, with the native build's demo and comparison tool.
#   -DEMULATOR=<wine-run> -DDEMO=<holvek-demo.exe> -DNATIVE_BUILD=<native build folder> -DWORK_DIR=<folder>
set(native_demo ${NATIVE_BUILD}/bin/holvek-demo)
set(compare ${NATIVE_BUILD}/bin/holvek-compare-pictures)
if(NOT EXISTS ${native_demo} OR NOT EXISTS ${compare})
    message("SKIP: no native build with the demo and holvek-compare-pictures in ${NATIVE_BUILD} (make test-native builds it)")
    return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/windows ${WORK_DIR}/linux)

execute_process(COMMAND winepath -w ${WORK_DIR}/windows OUTPUT_VARIABLE windows_folder RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "winepath could not name ${WORK_DIR}/windows for wine")
endif()
execute_process(COMMAND ${EMULATOR} ${DEMO} --frames 3 --out ${windows_folder}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "holvek-demo.exe ended with ${result}:\n${output}")
endif()
# The Linux pictures on the demo's simulated desk panel: no X display, as make demo draws them.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${native_demo} --frames 3 --out ${WORK_DIR}/linux
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the Linux holvek-demo ended with ${result}:\n${output}")
endif()

set(pictures "")
foreach(frame 1 2 3)
    list(APPEND pictures holvek-demo-frame${frame}-side-by-side.png holvek-demo-frame${frame}-anaglyph.png)
endforeach()
# Two levels per channel: the two builds' rasterisers (32-bit under wine, 64-bit natively) round a
# few shading values apart. A pixel on a triangle's edge may differ by more where one of its four
# multisample positions falls on the other side of the edge: at most 100 such pixels per million.
execute_process(COMMAND ${compare} ${WORK_DIR}/linux ${WORK_DIR}/windows 2 100 ${pictures}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the Windows demo's pictures differ from the Linux demo's")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
