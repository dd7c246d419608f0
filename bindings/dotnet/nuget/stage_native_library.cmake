# Copies the shared library FROM to TO, stripped, with the run path $ORIGIN
# when RUN_PATH is set and none otherwise: the package's libraries find one
# another in their own folder, and nothing of the build folder stays in them.
execute_process(COMMAND ${STRIP} --strip-unneeded -o ${TO} ${FROM}
                COMMAND_ERROR_IS_FATAL ANY)
if(RUN_PATH)
  file(RPATH_SET FILE ${TO} NEW_RPATH "$ORIGIN")
else()
  file(RPATH_REMOVE FILE ${TO})
endif()
