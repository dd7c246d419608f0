# Cross build for 64-bit Windows with mingw-w64 (posix thread model); CTest
# runs the Windows executables under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(halvex_mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${halvex_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${halvex_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${halvex_mingw_triplet}-windres)

# Headers and libraries come from the mingw-w64 tree only: the native ones
# in /usr/include and /usr/lib are built for another system. A project adds
# the folders of the Windows packages it uses (-DCMAKE_FIND_ROOT_PATH=...).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${halvex_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's 64-bit Wine: `wine` runs wine64 when no 32-bit Wine is installed.
find_program(HALVEX_WINE NAMES wine wine64
             PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(HALVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HALVEX_WINE})
endif()

# Header-only libraries are shared with the native build: a folder in the
# build tree links to just their headers and package files, so that neither
# the rest of the native /usr/include nor a native library comes along.
get_property(halvex_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT halvex_in_try_compile)
  set(halvex_header_root ${CMAKE_BINARY_DIR}/mingw-header-only)
  foreach(entry IN ITEMS include/boost include/CLI include/nlohmann
                         share/cmake/CLI11 share/cmake/nlohmann_json)
    if(EXISTS /usr/${entry} AND NOT EXISTS ${halvex_header_root}/${entry})
      cmake_path(GET entry PARENT_PATH parent)
      file(MAKE_DIRECTORY ${halvex_header_root}/${parent})
      file(CREATE_LINK /usr/${entry} ${halvex_header_root}/${entry} SYMBOLIC)
    endif()
  endforeach()
  set(Boost_INCLUDE_DIR ${halvex_header_root}/include CACHE PATH
      "Boost headers for the Windows build")
  set(Boost_NO_BOOST_CMAKE ON CACHE BOOL "")
  # Their package files find the headers relative to themselves.
  set(CLI11_DIR ${halvex_header_root}/share/cmake/CLI11 CACHE PATH "")
  set(nlohmann_json_DIR ${halvex_header_root}/share/cmake/nlohmann_json
      CACHE PATH "")
endif()
