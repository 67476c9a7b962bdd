# The getting-started program exactly as README shows it: its two files are taken out of README
# (each code block after a "<!-- getting-started/<file> -->" line), must equal the copies shipped in
# examples/getting-started, and are built against a fresh install of the build tree with
# find_package(Holvek), then run on a machine of the test's own (one DRM monitor, a settings file
# placing it, no X display).
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../readme/ReadmeBlock.cmake)
file(READ ${README} readme)
foreach(name CMakeLists.txt main.cpp)
    holvek_readme_block(block "${readme}" getting-started/${name})
    file(WRITE ${WORK_DIR}/src/${name} "${block}\n")
    file(READ ${EXAMPLE_DIR}/${name} shipped)
    if(NOT shipped STREQUAL "${block}\n")
        message(FATAL_ERROR "README's getting-started/${name} differs from ${EXAMPLE_DIR}/${name}")
    endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "install failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/src -B ${WORK_DIR}/build -G ${GENERATOR}
        -DCMAKE_PREFIX_PATH=${prefix} RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "configuring the getting-started program failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "building the getting-started program failed: ${result}")
endif()

# The program built against the installed kit searches no current directory for it.
include(${CMAKE_CURRENT_LIST_DIR}/../runpath/RunPaths.cmake)
holvek_check_run_paths(READELF ${READELF} ROOTS ${WORK_DIR}/build)

include(${CMAKE_CURRENT_LIST_DIR}/GettingStartedRun.cmake)
holvek_run_getting_started(${WORK_DIR}/build/getting-started ${WORK_DIR})
