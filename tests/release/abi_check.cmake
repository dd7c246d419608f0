# The ABI guard. Reads the ABI of LIBRARY with ABIDW, taking as public only
# the types of the HEADERS_DIRS (a list), and compares it with BASELINE with
# ABIDIFF. MODE=check fails on any change that could break a program linked
# against the baseline's build; added functions pass. MODE=update rewrites
# BASELINE, and refuses a breaking change that keeps the baseline's SONAME.
# ABIDW_OPTIONS (a list, optional) go to ABIDW as well.
foreach(variable ABIDW ABIDIFF LIBRARY HEADERS_DIRS BASELINE MODE WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

cmake_path(GET BASELINE FILENAME baseline_name)
set(current ${WORK_DIR}/${baseline_name})
file(MAKE_DIRECTORY ${WORK_DIR})

set(header_options)
foreach(dir IN LISTS HEADERS_DIRS)
  list(APPEND header_options --headers-dir ${dir})
endforeach()
# Without paths and line numbers, so that moving code or building elsewhere
# leaves the baseline as it is.
execute_process(
  COMMAND ${ABIDW} ${header_options} ${ABIDW_OPTIONS}
          --drop-private-types --no-corpus-path
          --no-comp-dir-path --no-show-locs --type-id-style hash
          --out-file ${current} ${LIBRARY}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "abidw failed (${result}) on ${LIBRARY}")
endif()

function(read_soname abi_file out_var)
  file(STRINGS ${abi_file} corpus_line LIMIT_COUNT 1 REGEX "<abi-corpus ")
  string(REGEX MATCH "soname='([^']*)'" _ "${corpus_line}")
  set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# abidiff's status is a bit set: 1 error, 2 usage error, 4 ABI change,
# 8 incompatible change. Added functions alone are no change here.
function(compare out_status out_report)
  execute_process(
    COMMAND ${ABIDIFF} --no-added-syms --no-unreferenced-symbols
            ${BASELINE} ${current}
    RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT status MATCHES "^[0-9]+$" OR status EQUAL 1 OR status EQUAL 2 OR
     status EQUAL 3)
    message(FATAL_ERROR "abidiff failed (${status}):\n${report}")
  endif()
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_report} "${report}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "check")
  if(NOT EXISTS ${BASELINE})
    message(FATAL_ERROR "No ABI baseline ${BASELINE}; build the target "
            "update_abi_baselines to write it")
  endif()
  compare(status report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} changed its ABI against ${BASELINE}; "
            "programs linked against the baseline's build may break.\n"
            "${report}\nA deliberate break raises the SONAME (the major "
            "version) and then rewrites the baseline (update_abi_baselines).")
  endif()
  message(STATUS "${LIBRARY} keeps the ABI of ${BASELINE}")
elseif(MODE STREQUAL "update")
  if(EXISTS ${BASELINE})
    compare(status report)
    read_soname(${BASELINE} old_soname)
    read_soname(${current} new_soname)
    if(NOT status EQUAL 0 AND old_soname STREQUAL new_soname)
      message(FATAL_ERROR "${LIBRARY} breaks the ABI of ${BASELINE} but "
              "keeps its SONAME ${new_soname}: raise the SONAME first.\n"
              "${report}")
    endif()
  endif()
  file(COPY_FILE ${current} ${BASELINE})
  message(STATUS "Wrote ${BASELINE}")
else()
  message(FATAL_ERROR "MODE must be check or update, not '${MODE}'")
endif()
