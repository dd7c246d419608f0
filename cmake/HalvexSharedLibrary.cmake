# Halvex's own shared libraries, set up alike: only what the export macros
# mark is visible, the SONAME carries the major version, users build against
# C++17 while the library itself is C++20, the project's warnings apply, the
# debug information is kept apart, a Windows build carries a version
# resource, and the library and its public headers install into the
# halvexTargets export.
#
#   halvex_add_shared_library(<name>
#     VERSION <major.minor.patch>
#     DESCRIPTION <text of the version resource>
#     INCLUDE_DIR <folder of the public headers, installed as it lies>
#     [EXPORT_DEFINE <macro the export header reads while building>]
#     [SOVERSION <number>]
#     [PRIVATE_RUNTIME] [HEADERS_INSTALLED_ELSEWHERE]
#     [SOURCES <file>...])
#
# SOVERSION, when the library's interface counts its versions apart from
# VERSION, names the file and the SONAME (libname.so.<SOVERSION>); VERSION
# stays the version resource's. PRIVATE_RUNTIME installs the runtime library
# alone, for a library that only Halvex's own libraries link: no headers, no
# link name. HEADERS_INSTALLED_ELSEWHERE is for a library whose INCLUDE_DIR
# another one installs.
#
# Also defines the alias halvex::<name>.
function(halvex_add_shared_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg
                        "PRIVATE_RUNTIME;HEADERS_INSTALLED_ELSEWHERE"
                        "VERSION;DESCRIPTION;INCLUDE_DIR;EXPORT_DEFINE;SOVERSION"
                        "SOURCES")
  if(NOT arg_VERSION OR NOT arg_DESCRIPTION OR NOT arg_INCLUDE_DIR)
    message(FATAL_ERROR "halvex_add_shared_library(${name}) needs VERSION, "
                        "DESCRIPTION and INCLUDE_DIR")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "halvex_add_shared_library(${name}): unknown "
                        "arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  cmake_path(ABSOLUTE_PATH arg_INCLUDE_DIR NORMALIZE)
  string(REGEX MATCH "^[0-9]+" soversion "${arg_VERSION}")
  set(file_version ${arg_VERSION})
  if(arg_SOVERSION)
    set(soversion ${arg_SOVERSION})
    set(file_version ${arg_SOVERSION})
  endif()

  add_library(${name} SHARED ${arg_SOURCES})
  add_library(halvex::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${arg_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  )
  target_compile_features(${name} PUBLIC cxx_std_17 PRIVATE cxx_std_20)
  if(arg_EXPORT_DEFINE)
    target_compile_definitions(${name} PRIVATE ${arg_EXPORT_DEFINE})
  endif()
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${file_version}
    SOVERSION ${soversion}
  )
  halvex_set_warnings(${name})
  halvex_add_version_resource(${name}
    VERSION ${arg_VERSION}
    PRODUCT Halvex
    DESCRIPTION "${arg_DESCRIPTION}")
  halvex_keep_debug_info(${name})

  if(NOT HALVEX_INSTALL)
    return()
  endif()
  if(WIN32)
    halvex_install_debug_info(${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    halvex_install_debug_info(${name} DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
  if(arg_PRIVATE_RUNTIME)
    install(TARGETS ${name} EXPORT halvexTargets
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
              NAMELINK_SKIP
    )
    return()
  endif()
  install(TARGETS ${name} EXPORT halvexTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
            NAMELINK_COMPONENT development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  )
  if(NOT arg_HEADERS_INSTALLED_ELSEWHERE)
    install(DIRECTORY ${arg_INCLUDE_DIR}/
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
  endif()
endfunction()
