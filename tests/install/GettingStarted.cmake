# The getting-started program exactly as README shows it: its two files are taken out of README
# (each code block after a "<!-- getting-started/<file> -->" line), must equal the copies shipped in
# examples/getting-started, and are built against a fresh install of the build tree with
# find_package(Holvek), then run on a machine of the test's own (one DRM monitor, a settings file
# placing it, no X display).
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../readme/ReadmeBlock.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/BuildSteps.cmake)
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
holvek_install_build_tree(${BUILD_DIR} ${prefix})
holvek_build_against("the getting-started program" ${WORK_DIR}/src ${WORK_DIR}/build ${prefix})

# The program built against the installed kit searches no current directory for it.
include(${CMAKE_CURRENT_LIST_DIR}/../runpath/RunPaths.cmake)
holvek_check_run_paths(READELF ${READELF} ROOTS ${WORK_DIR}/build)

include(${CMAKE_CURRENT_LIST_DIR}/GettingStartedRun.cmake)
holvek_run_getting_started(${WORK_DIR}/build/getting-started ${WORK_DIR})
