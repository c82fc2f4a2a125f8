# Runs logogen and compares its output with the committed sample logo.
execute_process(COMMAND ${LOGOGEN} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "logogen failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${SAMPLE}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${SAMPLE} differs from what logogen draws; regenerate it with: logogen ${SAMPLE}")
endif()
