# Run by CPack before it packs the Windows files: the binaries it stripped
# carry strip's time, set back to 0 here.
file(GLOB_RECURSE pe_files "${CPACK_TEMPORARY_DIRECTORY}/*.dll"
     "${CPACK_TEMPORARY_DIRECTORY}/*.exe")
if(pe_files)
  execute_process(COMMAND ${CPACK_HALVEX_CLEAR_PE_TIMESTAMP} ${pe_files}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
