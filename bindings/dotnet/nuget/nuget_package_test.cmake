# Installs the NuGet package PACKAGE (VERSION) from a local folder, offline
# and with HOME in WORK, so that no user's settings are read or written;
# checks that it holds EXPECTED_FILES (apart by '|') and that no native
# library names the build folder BUILD_DIR; then compiles EXAMPLE against the
# installed assembly with MCS and runs it with MONO, with nothing on
# LD_LIBRARY_PATH. Its output must be EXPECTED_OUTPUT.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/source ${WORK}/home ${WORK}/packages ${WORK}/app)
file(COPY ${PACKAGE} DESTINATION ${WORK}/source)
# A proxy that answers nothing: any download fails rather than succeeds.
set(isolated ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=MONO_PATH
    HOME=${WORK}/home XDG_CONFIG_HOME=${WORK}/home/.config
    http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9)

execute_process(
  COMMAND ${isolated} ${NUGET} install Halvex -Version ${VERSION}
          -Source ${WORK}/source -OutputDirectory ${WORK}/packages
          -NonInteractive -NoCache
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(installed ${WORK}/packages/Halvex.${VERSION})
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY ${installed})
  message(FATAL_ERROR "nuget install ended with '${result}':\n${output}")
endif()

string(REPLACE "|" ";" expected_files "${EXPECTED_FILES}")
foreach(file IN LISTS expected_files)
  if(NOT EXISTS ${installed}/${file})
    message(FATAL_ERROR "The installed package has no ${file}")
  endif()
endforeach()
file(GLOB natives ${installed}/runtimes/linux-x64/native/*)
foreach(native IN LISTS natives)
  file(STRINGS ${native} texts REGEX "/")
  foreach(text IN LISTS texts)
    string(FIND "${text}" "${BUILD_DIR}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${native} names the build folder: ${text}")
    endif()
  endforeach()
endforeach()

execute_process(
  COMMAND ${MCS} -nologo -warnaserror+ -r:${installed}/lib/net45/Halvex.dll
          -out:${WORK}/app/HalvexExample.exe ${EXAMPLE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mcs ended with '${result}':\n${output}")
endif()
# MONO_PATH names the package's folder of the assembly, as a project's
# reference to it does.
execute_process(
  COMMAND ${isolated} MONO_PATH=${installed}/lib/net45
          ${MONO} ${WORK}/app/HalvexExample.exe
  INPUT_FILE /dev/null
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ ${EXPECTED_OUTPUT} expected)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL expected)
  message(FATAL_ERROR "The example ended with '${result}', printed\n${output}"
                      "and on standard error\n${errors}"
                      "instead of\n${expected}")
endif()
