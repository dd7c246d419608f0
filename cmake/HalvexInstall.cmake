include(CMakePackageConfigHelpers)

set(halvex_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/halvex)

# The libraries and their headers install where they are defined, through
# halvex_add_shared_library; this adds the package files that find them.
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
foreach(package IN ITEMS halvex halvex_c)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${package}.pc.in
                 ${PROJECT_BINARY_DIR}/${package}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${package}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endforeach()

# Every package carries the licence, the archives and the .deb alike.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
