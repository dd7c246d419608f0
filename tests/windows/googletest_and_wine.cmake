# The test setup of the Windows build: GoogleTest for the cross compiler, and
# what every test needs to run under Wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "The Windows tests run under Wine, which was not found")
endif()

# GoogleTest built by the cross compiler, from the sources Debian ships.
set(HALVEX_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources for the Windows build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${HALVEX_GOOGLETEST_SOURCE_DIR} googletest
                 EXCLUDE_FROM_ALL SYSTEM)

# Every module shares the one C++ runtime DLL of the toolchain; Wine finds
# it, and the libraries of this build, through WINEPATH.
include(HalvexMingwRuntime)
halvex_find_mingw_runtime_dlls(halvex_runtime_dlls)
set(halvex_wine_path)
foreach(dll_path IN LISTS halvex_runtime_dlls)
  cmake_path(GET dll_path PARENT_PATH dll_dir)
  list(APPEND halvex_wine_path "Z:${dll_dir}")
endforeach()
# The test build of the stand-in, never the shipped one of the same name.
set(halvex_wine_core pellmar::pellmar)
if(TARGET pellmar::testing)
  set(halvex_wine_core pellmar::testing)
endif()
list(APPEND halvex_wine_path
     "Z:$<TARGET_FILE_DIR:halvex>" "Z:$<TARGET_FILE_DIR:halvex_c>"
     "Z:$<TARGET_FILE_DIR:${halvex_wine_core}>")
list(REMOVE_DUPLICATES halvex_wine_path)
string(REPLACE ";" "\\;" halvex_wine_path "${halvex_wine_path}")

# A prefix of the build's own, never the user's. Without its debugger, a
# crash on any thread ends the process with a failing status: Wine's
# debugger would end it with 0.
set(halvex_wine_environment
    "WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=winedbg.exe=d"
    "WINEPATH=${halvex_wine_path}")

# Under Wine a test needs the build's prefix and a wineserver that outlives
# it: otherwise each test process starts Wine's background processes anew.
function(halvex_run_under_wine test)
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine_server)
  # Quoted, so that the separators within WINEPATH stay escaped.
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
               "${halvex_wine_environment}")
endfunction()
