# Runs PROGRAM with MONO and compares its output with the file EXPECTED.
execute_process(COMMAND ${MONO} ${PROGRAM}
                INPUT_FILE /dev/null
                OUTPUT_VARIABLE output ERROR_VARIABLE errors
                RESULT_VARIABLE result)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} ended with '${result}', printed\n${output}"
                      "and on standard error\n${errors}"
                      "instead of\n${expected}")
endif()
