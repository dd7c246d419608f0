# What a release ships: on Windows the toolchain's runtime DLLs beside
# Halvex's, so that the installed bin/ runs as it lies; and the CPack
# archives: halvex-<version>-win64.zip from the Windows build,
# halvex-<version>-Linux-x86_64.tar.gz and Debian packages from the Linux
# build, each archive with a -debug archive of the debug information beside
# it.

if(WIN32 AND MINGW)
  include(HalvexMingwRuntime)
  halvex_find_mingw_runtime_dlls(halvex_runtime_dlls)
  # The toolchain's copies carry their symbols (libstdc++-6.dll is twelve
  # times its stripped size); a release ships them stripped.
  set(halvex_stripped_runtime_dlls)
  foreach(dll IN LISTS halvex_runtime_dlls)
    cmake_path(GET dll FILENAME name)
    set(stripped ${PROJECT_BINARY_DIR}/toolchain-runtime/${name})
    add_custom_command(OUTPUT ${stripped}
      COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${dll}
      COMMAND ${HALVEX_CLEAR_PE_TIMESTAMP} ${stripped}
      DEPENDS ${dll}
      COMMENT "Stripping ${name}"
      VERBATIM)
    list(APPEND halvex_stripped_runtime_dlls ${stripped})
  endforeach()
  add_custom_target(halvex_toolchain_runtime ALL
                    DEPENDS ${halvex_stripped_runtime_dlls})
  install(FILES ${halvex_stripped_runtime_dlls}
          DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()

set(CPACK_PACKAGE_NAME halvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VENDOR "The Halvex developers")
set(HALVEX_PACKAGE_MAINTAINER
    "The Halvex developers <maintainers@halvex.org>"
    CACHE STRING "Maintainer of the Debian packages: name <address>")
set(CPACK_PACKAGE_CONTACT "${HALVEX_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME
    ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
# The archives unpack into the folder a host copies, not one named after the
# archive.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# Every component installed so far: whatever a part of the tree installs
# lands in a package without being listed here.
get_cmake_property(halvex_components COMPONENTS)
list(REMOVE_ITEM halvex_components Unspecified)
set(CPACK_COMPONENTS_ALL ${halvex_components})

# One archive of what runs and builds, one of the debug information.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_ARCHIVE_SHIPPED_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
set(CPACK_ARCHIVE_DEBUG_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-debug)

if(NOT WIN32)
  include(HalvexDebianPackages)
endif()
# Per generator: the Debian packages are one per component, without the
# debug component.
# CPack strips the binaries once more, and strip stamps its time into them.
set(CPACK_HALVEX_CLEAR_PE_TIMESTAMP ${HALVEX_CLEAR_PE_TIMESTAMP})
set(CPACK_HALVEX_PE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/HalvexClearPeTimestamps.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/HalvexCPackOptions.cmake)

include(CPack)

cpack_add_component_group(shipped DISPLAY_NAME "Halvex")
cpack_add_component_group(debug DISPLAY_NAME "Debug information")
foreach(component IN LISTS halvex_components)
  if(component STREQUAL "debug")
    cpack_add_component(debug GROUP debug DISPLAY_NAME "Debug information")
  else()
    cpack_add_component(${component} GROUP shipped)
  endif()
endforeach()
