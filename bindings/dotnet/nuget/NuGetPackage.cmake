# The NuGet package: the assembly under lib/net45/, this build's native
# libraries under runtimes/linux-x64/native/ and, given a folder of them, a
# Windows build's DLLs under runtimes/win-x64/native/. Made with nuget pack
# from a staged folder, with HOME in the build folder so that no user's
# NuGet settings are read or written.
if(WIN32)
  message(FATAL_ERROR "The NuGet package is made by the Linux build, given "
                      "the Windows DLLs in HALVEX_NUGET_WINDOWS_DLLS")
endif()
if(HALVEX_SANITIZE)
  message(FATAL_ERROR "The NuGet package carries plain libraries: "
                      "build it without HALVEX_SANITIZE")
endif()
find_program(HALVEX_NUGET nuget REQUIRED)

set(nuget_dir ${dotnet_dir}/nuget)
set(stage ${nuget_dir}/stage)
set(nuget_home ${nuget_dir}/home)
set(nuget_package ${nuget_dir}/Halvex.${PROJECT_VERSION}.nupkg)

set(staged)
set(stage_commands)
foreach(file IN LISTS assembly_files)
  cmake_path(GET file FILENAME name)
  list(APPEND staged ${stage}/lib/net45/${name})
  list(APPEND stage_commands
       COMMAND ${CMAKE_COMMAND} -E copy ${file} ${stage}/lib/net45/${name})
endforeach()
foreach(file IN ITEMS LICENSE THIRD-PARTY-NOTICES)
  list(APPEND staged ${stage}/${file})
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy
       ${PROJECT_SOURCE_DIR}/${file} ${stage}/${file})
endforeach()

# halvex_c and what it loads, by their SONAMEs; the two of Halvex find the
# others beside them.
set(linux_native ${stage}/runtimes/linux-x64/native)
foreach(library IN ITEMS halvex_c halvex pellmar::pellmar
                         windows_version_standin)
  set(run_path OFF)
  if(library MATCHES "^halvex")
    set(run_path ON)
  endif()
  set(to ${linux_native}/$<TARGET_SONAME_FILE_NAME:${library}>)
  list(APPEND staged ${to})
  list(APPEND stage_commands
       COMMAND ${CMAKE_COMMAND} -DSTRIP=${CMAKE_STRIP}
               -DFROM=$<TARGET_FILE:${library}> -DTO=${to}
               -DRUN_PATH=${run_path}
               -P ${CMAKE_CURRENT_LIST_DIR}/stage_native_library.cmake)
endforeach()

set(nuget_windows_description "")
if(HALVEX_NUGET_WINDOWS_DLLS)
  file(GLOB windows_dlls CONFIGURE_DEPENDS
       ${HALVEX_NUGET_WINDOWS_DLLS}/*.dll)
  if(NOT EXISTS ${HALVEX_NUGET_WINDOWS_DLLS}/halvex_c.dll)
    message(FATAL_ERROR "HALVEX_NUGET_WINDOWS_DLLS "
                        "(${HALVEX_NUGET_WINDOWS_DLLS}) holds no halvex_c.dll")
  endif()
  foreach(dll IN LISTS windows_dlls)
    cmake_path(GET dll FILENAME name)
    set(to ${stage}/runtimes/win-x64/native/${name})
    list(APPEND staged ${to})
    list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy ${dll} ${to})
  endforeach()
  set(nuget_windows_description " and Windows x64")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_manifest.xml.in
               ${nuget_dir}/Halvex.nuspec @ONLY)

add_custom_command(OUTPUT ${nuget_package}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${nuget_package}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/lib/net45 ${linux_native}
          ${stage}/runtimes/win-x64/native ${nuget_home}
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E copy ${nuget_dir}/Halvex.nuspec ${stage}
  COMMAND ${CMAKE_COMMAND} -E env HOME=${nuget_home}
          XDG_CONFIG_HOME=${nuget_home}/.config
          ${HALVEX_NUGET} pack ${stage}/Halvex.nuspec -BasePath ${stage}
          -OutputDirectory ${nuget_dir} -NoPackageAnalysis -NonInteractive
  DEPENDS ${assembly_files} ${nuget_dir}/Halvex.nuspec
          halvex_c halvex pellmar::pellmar windows_version_standin
          ${CMAKE_CURRENT_LIST_DIR}/stage_native_library.cmake
          ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
          ${windows_dlls}
  COMMENT "Making the NuGet package Halvex.${PROJECT_VERSION}.nupkg"
  VERBATIM)
add_custom_target(dotnet_nuget_package ALL DEPENDS ${nuget_package})

if(HALVEX_TEST_NUGET AND BUILD_TESTING)
  find_program(HALVEX_MONO mono REQUIRED)
  # What the package must hold, apart by '|': a list would be split.
  set(expected_files
      "lib/net45/Halvex.dll|lib/net45/Halvex.xml|lib/net45/Halvex.dll.config")
  foreach(library IN ITEMS halvex_c halvex pellmar::pellmar
                           windows_version_standin)
    string(APPEND expected_files
           "|runtimes/linux-x64/native/$<TARGET_SONAME_FILE_NAME:${library}>")
  endforeach()
  if(HALVEX_NUGET_WINDOWS_DLLS)
    string(APPEND expected_files "|runtimes/win-x64/native/halvex_c.dll")
  endif()
  add_test(NAME dotnet_nuget_package_test
    COMMAND ${CMAKE_COMMAND}
      -DNUGET=${HALVEX_NUGET} -DMCS=${HALVEX_MCS} -DMONO=${HALVEX_MONO}
      -DPACKAGE=${nuget_package} -DVERSION=${PROJECT_VERSION}
      "-DEXPECTED_FILES=${expected_files}"
      -DEXAMPLE=${dotnet_source_dir}/examples/HalvexExample.cs
      -DEXPECTED_OUTPUT=${dotnet_source_dir}/examples/HalvexExample.expected
      -DWORK=${dotnet_dir}/nuget-test -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -P ${CMAKE_CURRENT_LIST_DIR}/nuget_package_test.cmake)
  # Nothing on LD_LIBRARY_PATH: the package finds its own native library.
  set_tests_properties(dotnet_nuget_package_test PROPERTIES TIMEOUT 120)
endif()
