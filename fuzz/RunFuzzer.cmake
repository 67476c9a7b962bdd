# One bounded run of a fuzz target: its seeds plus RUNS generated inputs, new inputs kept in
# CORPUS (emptied first, so every run starts from the seeds alone). A finding fails the test.
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=65536 -artifact_prefix=${CORPUS}/ ${CORPUS} ${SEEDS}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} found a fault (exit ${result}); the input is in ${CORPUS}")
endif()
