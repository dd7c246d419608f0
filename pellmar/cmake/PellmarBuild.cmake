# Build helpers of the stand-in, its own so that the project builds alone
# from this folder: warnings, debug information kept apart from the shipped
# binary, and a Windows version resource.

function(pellmar_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
      -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  endif()
endfunction()

# The binary keeps its debug information as built; a <binary>.debug file,
# named by its .gnu_debuglink, carries it apart for the debug component.
function(pellmar_keep_debug_info target)
  if(MSVC)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to keep ${target}'s debug information")
  endif()
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH project_dir)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-g -fdebug-prefix-map=${project_dir}=.>)
  set(binary $<TARGET_FILE:${target}>)
  # A command that sets the time objcopy stamps into a PE file back to 0,
  # given by a build that wants its binaries reproducible.
  set(clear_debug_time)
  set(clear_binary_time)
  if(PELLMAR_CLEAR_PE_TIMESTAMP)
    set(clear_debug_time COMMAND ${PELLMAR_CLEAR_PE_TIMESTAMP} ${binary}.debug)
    set(clear_binary_time COMMAND ${PELLMAR_CLEAR_PE_TIMESTAMP} ${binary})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${binary} ${binary}.debug
    ${clear_debug_time}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${binary}.debug ${binary}
    ${clear_binary_time}
    VERBATIM)
endfunction()

set(pellmar_version_resource_template
    ${CMAKE_CURRENT_LIST_DIR}/version_resource.rc.in)

# On Windows, a version resource with the project's version as file and
# product version.
function(pellmar_add_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PRODUCT;DESCRIPTION" "")
  set(version_numbers
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(version_text ${PROJECT_VERSION})
  set(product ${arg_PRODUCT})
  set(description ${arg_DESCRIPTION})
  set(file_type VFT_DLL)
  set(resource_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource)
  configure_file(${pellmar_version_resource_template}
                 ${resource_dir}/version.rc.in @ONLY)
  file(GENERATE OUTPUT ${resource_dir}/version.rc
       INPUT ${resource_dir}/version.rc.in TARGET ${target})
  add_library(${target}_version_resource OBJECT ${resource_dir}/version.rc)
  target_sources(${target} PRIVATE
                 $<TARGET_OBJECTS:${target}_version_resource>)
endfunction()
