include(CMakePackageConfigHelpers)

set(halvex_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/halvex)

install(TARGETS halvex EXPORT halvexTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
          NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
)
if(WIN32)
  halvex_install_debug_info(halvex DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  halvex_install_debug_info(halvex DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/halvex
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT halvexTargets
  NAMESPACE halvex::
  DESTINATION ${halvex_cmake_dir}
  COMPONENT development
)

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/halvexConfig.cmake.in
  ${PROJECT_BINARY_DIR}/halvexConfig.cmake
  INSTALL_DESTINATION ${halvex_cmake_dir}
)
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/halvexConfigVersion.cmake
  COMPATIBILITY SameMajorVersion
)
install(FILES
  ${PROJECT_BINARY_DIR}/halvexConfig.cmake
  ${PROJECT_BINARY_DIR}/halvexConfigVersion.cmake
  DESTINATION ${halvex_cmake_dir}
  COMPONENT development
)

# The prefix is found from the file's own place, so the package stays usable
# when installed with --prefix.
file(RELATIVE_PATH halvex_pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(${CMAKE_CURRENT_LIST_DIR}/halvex.pc.in
               ${PROJECT_BINARY_DIR}/halvex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/halvex.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
