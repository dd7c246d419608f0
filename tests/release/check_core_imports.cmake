# Fails when LIBRARY imports a core library function that ALLOWED does not
# list. FORMAT is "pe" (import tables, read with OBJDUMP) or "elf" (undefined
# dynamic symbols, read with NM); CXXFILT demangles. ABI tags and parameter
# lists are dropped, so each line names one function.
if(FORMAT STREQUAL "pe")
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY}
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  # Import entries: address, hint, name.
  string(REGEX MATCHALL "\n\t[0-9a-f]+\t +[0-9]+  [^\n]+" entries "${dump}")
  list(TRANSFORM entries REPLACE "^\n\t[0-9a-f]+\t +[0-9]+  " "")
elseif(FORMAT STREQUAL "elf")
  execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY}
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" entries "${dump}")
  list(TRANSFORM entries REPLACE "^ *[A-Za-z] " "")
  list(TRANSFORM entries REPLACE "@.*$" "")
else()
  message(FATAL_ERROR "FORMAT must be pe or elf, not '${FORMAT}'")
endif()
list(FILTER entries INCLUDE REGEX "pellmar")
if(NOT entries)
  message(FATAL_ERROR "${LIBRARY} imports nothing of the core library: "
          "the import list was not read")
endif()

execute_process(COMMAND ${CXXFILT} ${entries}
                OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" imported "${names}")
list(TRANSFORM imported REPLACE "\\[abi:[^]]*\\]" "")
list(TRANSFORM imported REPLACE "\\(.*$" "")
list(REMOVE_DUPLICATES imported)

file(STRINGS ${ALLOWED} allowed REGEX "^[^#]")
set(unexpected ${imported})
list(REMOVE_ITEM unexpected ${allowed})
if(unexpected)
  list(JOIN unexpected "\n  " unexpected)
  message(FATAL_ERROR "${LIBRARY} imports core library functions beyond "
          "its core services:\n  ${unexpected}")
endif()
list(LENGTH imported imported_count)
message(STATUS "${LIBRARY} imports ${imported_count} core library functions, "
        "all of them core services")
