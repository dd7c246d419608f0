# Runs HOST under Wine from a fresh folder that holds it and DLLS alone,
# with WINEPATH unset, so that only what a host ships beside itself serves.
file(REMOVE_RECURSE ${RUN_DIR})
file(MAKE_DIRECTORY ${RUN_DIR})
file(COPY ${HOST} ${DLLS} DESTINATION ${RUN_DIR})
unset(ENV{WINEPATH})
cmake_path(GET HOST FILENAME host_name)
execute_process(COMMAND ${WINE} ${RUN_DIR}/${host_name}
                WORKING_DIRECTORY ${RUN_DIR}
                INPUT_FILE /dev/null
                OUTPUT_VARIABLE output ERROR_VARIABLE errors
                RESULT_VARIABLE result)
message("${output}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${host_name} ended with '${result}'")
endif()
