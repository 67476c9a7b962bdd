# Installs the build tree into a fresh prefix, then configures and builds a tracker plug-in, a
# small application and a C application that find the kit only through find_package(Holvek), and
# runs the applications with the plug-in beside them.
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/BuildSteps.cmake)
set(prefix ${WORK_DIR}/prefix)
holvek_install_build_tree(${BUILD_DIR} ${prefix})
# The commented example settings are shipped; the stand-in system client, named like the display's
# real one, is not (unless its component is asked for).
foreach(example Settings.xml Settings-opentrack.xml)
    if(NOT EXISTS ${prefix}/share/holvek/${example})
        message(FATAL_ERROR "the install lacks share/holvek/${example}")
    endif()
endforeach()
file(GLOB_RECURSE stand_in ${prefix}/*HVSystemClient_Win32*)
if(stand_in)
    message(FATAL_ERROR "the install holds the stand-in system client: ${stand_in}")
endif()
# A cross build hands its toolchain file on, as an application built for Windows would use it.
set(cross)
if(TOOLCHAIN_FILE)
    set(cross -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
foreach(project plugin consumer c-consumer)
    holvek_build_against("the ${project}" ${SOURCE_DIR}/${project} ${WORK_DIR}/${project} ${prefix} ${cross})
endforeach()
# Nothing installed, and nothing built against the installed kit, searches the current directory.
if(NOT EMULATOR)
    include(${CMAKE_CURRENT_LIST_DIR}/../runpath/RunPaths.cmake)
    holvek_check_run_paths(READELF ${READELF} ROOTS ${prefix} ${WORK_DIR}/plugin ${WORK_DIR}/consumer)
endif()
# The plug-in goes beside the application, where the kit's loader looks for a plain name.
file(GLOB plugin ${WORK_DIR}/plugin/HVTP_Outside.*)
file(COPY ${plugin} DESTINATION ${WORK_DIR}/consumer)

# run_application(<project> <what>) runs the application of <project>, named <what> in the failure.
function(run_application project what)
    set(program ${WORK_DIR}/${project}/${project})
    if(EMULATOR)
        # Windows: the DLLs go next to the executable, and wine runs it.
        file(GLOB dlls ${prefix}/bin/*.dll)
        file(COPY ${dlls} DESTINATION ${WORK_DIR}/${project})
        set(program ${EMULATOR} ${WORK_DIR}/${project}/${project}.exe)
    endif()
    execute_process(COMMAND ${program} RESULT_VARIABLE result OUTPUT_VARIABLE output)
    message(STATUS "${output}")
    if(result)
        message(FATAL_ERROR "${what} failed: ${result}")
    endif()
endfunction()

run_application(consumer "the consumer")
# The C application, linked to the C interface alone.
run_application(c-consumer "the C consumer")
