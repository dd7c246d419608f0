# CTest fixture steps for the build's Wine prefix (WINEPREFIX comes from the
# test's environment). ACTION=start leaves one persistent wineserver running
# with Wine's background processes; ACTION=stop ends them.
if(NOT DEFINED ENV{WINEPREFIX})
  message(FATAL_ERROR "WINEPREFIX must name the build's Wine prefix")
endif()

if(ACTION STREQUAL "start")
  # A server left over from an interrupted run would refuse a second one.
  execute_process(COMMAND ${WINESERVER} -k
                  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${WINESERVER} -w
                  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  # The server refuses a prefix folder that does not exist yet.
  file(MAKE_DIRECTORY $ENV{WINEPREFIX})
  # No pipe of CTest's may reach the server or the processes it keeps: CTest
  # waits for every holder of its pipes to close them.
  execute_process(COMMAND ${WINESERVER} -p
                  INPUT_FILE /dev/null OUTPUT_FILE /dev/null
                  ERROR_FILE /dev/null COMMAND_ERROR_IS_FATAL ANY)
  # Creates or updates the prefix once, without the optional .NET and HTML
  # runtimes that it would offer to download.
  set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
  execute_process(COMMAND ${WINE} wineboot --init
                  INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG}
                  COMMAND_ERROR_IS_FATAL ANY)
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} -k
                  INPUT_FILE /dev/null OUTPUT_FILE /dev/null
                  ERROR_FILE /dev/null)
  execute_process(COMMAND ${WINESERVER} -w
                  INPUT_FILE /dev/null OUTPUT_FILE /dev/null
                  ERROR_FILE /dev/null COMMAND_ERROR_IS_FATAL ANY)
else()
  message(FATAL_ERROR "ACTION must be start or stop, not '${ACTION}'")
endif()
