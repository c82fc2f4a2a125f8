# Runs GENERATOR with ARGS into OUTPUT and fails when the result differs from the committed SAMPLE.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${GENERATOR} ${args} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${SAMPLE}
    RESULT_VARIABLE differs)
if(differs)
    get_filename_component(name ${GENERATOR} NAME)
    message(FATAL_ERROR "${SAMPLE} is not what `${name} ${ARGS}` writes; regenerate it")
endif()
