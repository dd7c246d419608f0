# The shipped binaries carry debug information as built. Installed, they are
# stripped (cmake --install --strip, and CPack), and the debug component keeps
# the information apart: a <binary>.debug file that the binary names through
# its .gnu_debuglink, so that a debugger finds it beside the binary.
function(halvex_keep_debug_info target)
  if(MSVC)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to keep ${target}'s debug information")
  endif()
  # Source paths in the debug information start at the repository, so that
  # it and the ABI baselines read from it do not depend on where it lies.
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH repository)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-g -fdebug-prefix-map=${repository}=.>)
  set(binary $<TARGET_FILE:${target}>)
  set(clear_debug_time)
  set(clear_binary_time)
  if(HALVEX_CLEAR_PE_TIMESTAMP)
    # Before the link is added: it carries the debug file's CRC.
    set(clear_debug_time COMMAND ${HALVEX_CLEAR_PE_TIMESTAMP} ${binary}.debug)
    set(clear_binary_time COMMAND ${HALVEX_CLEAR_PE_TIMESTAMP} ${binary})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${binary} ${binary}.debug
    ${clear_debug_time}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${binary}.debug ${binary}
    ${clear_binary_time}
    VERBATIM)
endfunction()

function(halvex_install_debug_info target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION" "")
  if(MSVC)
    return()
  endif()
  install(FILES $<TARGET_FILE:${target}>.debug
          DESTINATION ${arg_DESTINATION} COMPONENT debug)
endfunction()
