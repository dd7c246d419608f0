# The Debian packages, split as a distribution splits a library: each
# runtime library package named for its SONAME (Halvex's libraries in
# libhalvex<N>, the core library stand-in in libpellmar<N>), libhalvex-dev
# with what a build against them takes, halvex with the tool, and the
# bindings, which load libhalvex<N>'s C library: python3-halvex with the
# Python package and libhalvex-cil with the .NET assembly. Any other
# component becomes a package halvex-<component>.

get_target_property(halvex_soversion halvex SOVERSION)
set(halvex_runtime_package libhalvex${halvex_soversion})
set(halvex_deb_version ${PROJECT_VERSION}-1)
set(halvex_same_version "(= ${halvex_deb_version})")
set(halvex_library_packages "${halvex_runtime_package} ${halvex_same_version}")
if(TARGET pellmar AND NOT HALVEX_USE_INSTALLED_CORE)
  get_target_property(pellmar_soversion pellmar SOVERSION)
  set(halvex_core_package libpellmar${pellmar_soversion})
  string(APPEND halvex_library_packages
         ", ${halvex_core_package} ${halvex_same_version}")
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE halvex)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HALVEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# Maintainer scripts 0755, every other control file 0644, whatever the
# source's modes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Libraries in the linker's folders get the ldconfig trigger. A postinst and
# postrm that exist nowhere keep CPack from writing its own scripts, which
# would call ldconfig themselves (CPack warns that it cannot add them).
set(halvex_deb_control ${PROJECT_BINARY_DIR}/debian-control)
file(WRITE ${halvex_deb_control}/triggers "activate-noawait ldconfig\n")
set(halvex_library_control_extra
    ${halvex_deb_control}/triggers
    ${halvex_deb_control}/no-maintainer-scripts/postinst
    ${halvex_deb_control}/no-maintainer-scripts/postrm)

set(halvex_about
    "Halvex gives a desktop audio application and its modules the\n"
    "application's lifecycle state with its predicates and Boost.Signals2\n"
    "signals, musical notes from frequencies with localised note names, and\n"
    "the identities of the application's native media handler plug-ins.\n")
string(CONCAT halvex_about ${halvex_about})
set(halvex_standin_about
    "This build of Halvex runs on a stand-in for the host's core library.\n")

set(halvex_deb_packages)
foreach(component IN LISTS halvex_components)
  if(component STREQUAL "debug")
    continue()
  endif()
  string(TOUPPER ${component} var)
  set(extra "")
  if(component STREQUAL "runtime")
    set(name ${halvex_runtime_package})
    set(summary "${PROJECT_DESCRIPTION} - shared library")
    set(extra "This package holds the shared libraries.\n")
    set(CPACK_DEBIAN_${var}_PACKAGE_CONTROL_EXTRA
        ${halvex_library_control_extra})
    if(halvex_core_package)
      set(CPACK_DEBIAN_${var}_PACKAGE_DEPENDS
          "${halvex_core_package} ${halvex_same_version}")
    endif()
  elseif(component STREQUAL "core_runtime")
    set(name ${halvex_core_package})
    set(summary "Core library stand-in for Halvex - shared library")
    set(extra "This package holds the stand-in for the core library: its\n"
              "strings, GUIDs, localisation and trace, as Halvex uses them.\n")
    set(CPACK_DEBIAN_${var}_PACKAGE_CONTROL_EXTRA
        ${halvex_library_control_extra})
  elseif(component STREQUAL "development")
    set(name libhalvex-dev)
    set(summary "${PROJECT_DESCRIPTION} - development files")
    set(extra "This package holds the headers, the link libraries, the CMake\n"
              "package and the pkg-config file.\n")
    set(CPACK_DEBIAN_${var}_PACKAGE_SECTION libdevel)
    # The public headers carry Boost.Signals2 types, whose layout may change
    # from one Boost release to the next: the one Halvex was built with.
    string(REGEX MATCH "^[0-9]+\\.[0-9]+" boost_release "${Boost_VERSION}")
    string(REPLACE "." ";" boost_parts "${boost_release}")
    list(GET boost_parts 0 boost_major)
    list(GET boost_parts 1 boost_minor)
    math(EXPR boost_next_minor "${boost_minor} + 1")
    set(CPACK_DEBIAN_${var}_PACKAGE_DEPENDS
        "${halvex_library_packages}, libboost-dev (>= ${boost_release}), libboost-dev (<< ${boost_major}.${boost_next_minor})")
  elseif(component STREQUAL "tool")
    set(name halvex)
    set(summary "${PROJECT_DESCRIPTION} - command-line tool")
    set(extra "This package holds the halvex tool, which answers notes for\n"
              "frequencies, note names, media handler names and GUIDs, and\n"
              "walks through the lifecycle states.\n")
    set(CPACK_DEBIAN_${var}_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_${var}_PACKAGE_DEPENDS "${halvex_library_packages}")
  elseif(component STREQUAL "python")
    set(name python3-halvex)
    set(summary "${PROJECT_DESCRIPTION} - Python 3 binding")
    set(extra "This package holds the Python 3 package halvex, which calls the\n"
              "C library of ${halvex_runtime_package} through ctypes.\n")
    set(CPACK_DEBIAN_${var}_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_${var}_PACKAGE_ARCHITECTURE all)
    # As dh_python3 does: the modules byte-compiled after the install and
    # their compiled files removed before the removal.
    set(CPACK_DEBIAN_${var}_PACKAGE_CONTROL_EXTRA
        ${CMAKE_CURRENT_LIST_DIR}/debian/python3-halvex/postinst
        ${CMAKE_CURRENT_LIST_DIR}/debian/python3-halvex/prerm)
    set(CPACK_DEBIAN_${var}_PACKAGE_DEPENDS
        "${halvex_runtime_package} ${halvex_same_version}, python3 (>= 3.8)")
  elseif(component STREQUAL "dotnet")
    set(name libhalvex-cil)
    set(summary "${PROJECT_DESCRIPTION} - .NET binding")
    set(extra "This package holds the .NET assembly Halvex.dll for Mono, which\n"
              "calls the C library of ${halvex_runtime_package} through P/Invoke.\n")
    set(CPACK_DEBIAN_${var}_PACKAGE_SECTION cli-mono)
    set(CPACK_DEBIAN_${var}_PACKAGE_ARCHITECTURE all)
    # The assemblies that Halvex.dll references, from Mono's 4.5 profile.
    set(CPACK_DEBIAN_${var}_PACKAGE_DEPENDS
        "${halvex_runtime_package} ${halvex_same_version}, mono-runtime (>= 6.8), libmono-corlib4.5-cil, libmono-system4.0-cil, libmono-system-core4.0-cil")
  else()
    string(REPLACE "_" "-" name "halvex-${component}")
    set(summary "${PROJECT_DESCRIPTION} - ${component} files")
    set(extra "This package holds the ${component} files.\n")
    set(CPACK_DEBIAN_${var}_PACKAGE_DEPENDS "${halvex_library_packages}")
  endif()
  string(CONCAT extra ${extra})
  set(CPACK_DEBIAN_${var}_PACKAGE_NAME ${name})
  set(CPACK_DEBIAN_${var}_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_${var}_DESCRIPTION
      "${summary}\n${halvex_about}\n${halvex_standin_about}\n${extra}")
  list(APPEND halvex_deb_packages "${component}=${name}")
endforeach()

# Read by the script that completes the staged packages.
set(CPACK_HALVEX_DEB_PACKAGES ${halvex_deb_packages})
set(CPACK_HALVEX_DEB_VERSION ${halvex_deb_version})
set(CPACK_HALVEX_DEB_COPYRIGHT ${CMAKE_CURRENT_LIST_DIR}/debian/copyright)
set(CPACK_HALVEX_DEB_STAGING_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/HalvexDebianStaging.cmake)
