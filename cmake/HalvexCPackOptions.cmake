# Read by CPack for each generator.
if(CPACK_GENERATOR STREQUAL "DEB")
  # One package per component; the debug information ships in the -debug
  # archive.
  set(CPACK_COMPONENTS_GROUPING IGNORE)
  list(REMOVE_ITEM CPACK_COMPONENTS_ALL debug)
  # Each package's description brings its own synopsis.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_HALVEX_DEB_STAGING_SCRIPT}")
endif()
if(CPACK_HALVEX_CLEAR_PE_TIMESTAMP)
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_HALVEX_PE_SCRIPT}")
endif()
