# Compares the names that LIBRARY exports with the list in EXPECTED.
# FORMAT is "pe" (export table, read with OBJDUMP) or "elf" (defined dynamic
# symbols, read with NM); CXXFILT demangles. Parameter lists are dropped, so
# each line names one exported entity, an overloaded name once per overload.
if(FORMAT STREQUAL "pe")
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY}
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table_start)
  if(table_start EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} has no export table")
  endif()
  string(SUBSTRING "${dump}" ${table_start} -1 dump)
  string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" entries "${dump}")
  list(TRANSFORM entries REPLACE "^\n\t\\[ *[0-9]+\\] " "")
elseif(FORMAT STREQUAL "elf")
  execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" entries "${dump}")
  list(TRANSFORM entries REPLACE "^[0-9a-f]* *[A-Za-z] " "")
  # Symbols the linker defines in every shared object.
  list(REMOVE_ITEM entries _init _fini _edata _end __bss_start)
else()
  message(FATAL_ERROR "FORMAT must be pe or elf, not '${FORMAT}'")
endif()

set(exported)
if(entries)
  execute_process(COMMAND ${CXXFILT} ${entries}
                  OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" exported "${names}")
  list(TRANSFORM exported REPLACE "\\(.*$" "")
endif()

file(STRINGS ${EXPECTED} expected REGEX "^[^#]")

set(unexpected ${exported})
list(REMOVE_ITEM unexpected ${expected})
set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
list(SORT exported)
list(SORT expected)
list(LENGTH exported exported_count)

if(unexpected OR missing OR NOT exported STREQUAL expected)
  list(JOIN unexpected "\n  " unexpected)
  list(JOIN missing "\n  " missing)
  list(JOIN exported "\n  " exported)
  message(FATAL_ERROR "${LIBRARY} exports the wrong names\n"
          "Unexpected:\n  ${unexpected}\nMissing:\n  ${missing}\n"
          "All ${exported_count} exports:\n  ${exported}")
endif()
message(STATUS "${LIBRARY} exports exactly the ${exported_count} expected names")
