# Run by CPack on the staged files before it builds the Debian packages: each
# gets its copyright and changelog in /usr/share/doc/<package>/, as Debian
# requires, and dpkg-shlibdeps learns where the other packages' libraries
# are.
find_program(gzip_executable gzip REQUIRED)
# The date of the release: SOURCE_DATE_EPOCH, when set, as for every other
# time in the packages.
string(TIMESTAMP release_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(entry IN LISTS CPACK_HALVEX_DEB_PACKAGES)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry 1 package)
  set(doc_dir
      "${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc_dir}")
  file(COPY_FILE "${CPACK_HALVEX_DEB_COPYRIGHT}" "${doc_dir}/copyright")
  file(WRITE "${doc_dir}/changelog.Debian"
       "halvex (${CPACK_HALVEX_DEB_VERSION}) unstable; urgency=medium\n\n"
       "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
       " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${release_date}\n")
  execute_process(COMMAND "${gzip_executable}" -9nf "${doc_dir}/changelog.Debian"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${doc_dir}/copyright" "${doc_dir}/changelog.Debian.gz"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(CHMOD "${doc_dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# Halvex's libraries need each other: dpkg-shlibdeps finds them in the other
# packages' staging folders, and their packages are named in Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
foreach(entry IN LISTS CPACK_HALVEX_DEB_PACKAGES)
  string(REGEX REPLACE "=.*" "" component "${entry}")
  list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
       "${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}/lib")
endforeach()
