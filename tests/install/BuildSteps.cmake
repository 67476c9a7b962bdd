# The steps the install and package tests share; each stops the test with what failed.

# holvek_install_build_tree(<build dir> <prefix>): cmake --install of the build tree into <prefix>.
function(holvek_install_build_tree build prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${prefix} RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "install failed: ${result}")
    endif()
endfunction()

# holvek_build_against(<what> <source dir> <build dir> <prefix> [<cmake argument>...]) configures
# (with the generator GENERATOR) and builds a project that finds the kit in <prefix>; <what> names
# it in the failure ("configuring <what> failed").
function(holvek_build_against what source build prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR}
            -DCMAKE_PREFIX_PATH=${prefix} ${ARGN} RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "configuring ${what} failed: ${result}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "building ${what} failed: ${result}")
    endif()
endfunction()

# holvek_cpack(<cpack> <generator> <build dir> <output dir>): the build tree's packages of one
# generator, made into <output dir>.
function(holvek_cpack cpack generator build out)
    execute_process(COMMAND ${cpack} -G ${generator} --config ${build}/CPackConfig.cmake -B ${out}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(result)
        message(FATAL_ERROR "cpack failed (${result}):\n${output}${errors}")
    endif()
endfunction()
