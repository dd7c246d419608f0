# Windows version resources: what Explorer and installers show of a binary.
set(halvex_version_resource_template
    ${CMAKE_CURRENT_LIST_DIR}/version_resource.rc.in)

# Gives `target` a version resource with VERSION (major.minor.patch) as file
# and product version. The resource is compiled in a target of its own, so
# that the target's C++ options never reach the resource compiler.
function(halvex_add_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION;PRODUCT;DESCRIPTION" "")
  foreach(argument IN ITEMS VERSION PRODUCT DESCRIPTION)
    if(NOT arg_${argument})
      message(FATAL_ERROR "halvex_add_version_resource: ${argument} missing")
    endif()
  endforeach()
  if(NOT arg_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "VERSION must be major.minor.patch, not ${arg_VERSION}")
  endif()
  set(version_numbers
      "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")
  set(version_text ${arg_VERSION})
  set(product ${arg_PRODUCT})
  set(description ${arg_DESCRIPTION})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(file_type VFT_APP)
  else()
    set(file_type VFT_DLL)
  endif()

  set(resource_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource)
  configure_file(${halvex_version_resource_template}
                 ${resource_dir}/version.rc.in @ONLY)
  # The file name is known at generation only.
  file(GENERATE OUTPUT ${resource_dir}/version.rc
       INPUT ${resource_dir}/version.rc.in TARGET ${target})
  add_library(${target}_version_resource OBJECT ${resource_dir}/version.rc)
  target_sources(${target} PRIVATE
                 $<TARGET_OBJECTS:${target}_version_resource>)
endfunction()
