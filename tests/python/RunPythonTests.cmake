# Installs the build tree into a fresh prefix and runs the Python package's tests with Debian's
# python3, importing holvek from that install only.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} OUTPUT_QUIET RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "install failed: ${result}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
        PYTHONPATH=${prefix}/${PYTHON_DIR}
        PYTHONDONTWRITEBYTECODE=1
        HOLVEK_TEST_PREFIX=${prefix}
        HOLVEK_TEST_REFERENCE=${REFERENCE}
        HOLVEK_TEST_SETTINGS=${SETTINGS}
        HOLVEK_TEST_SCRIPT=${SCRIPT}
        ${PYTHON} -m unittest -v test_holvek
    WORKING_DIRECTORY ${TEST_DIR}
    RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "the Python tests failed: ${result}")
endif()
