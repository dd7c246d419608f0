# Configures, builds and runs a consumer project against an installed Halvex
# with find_package(halvex CONFIG), and natively also with pkg-config: a C++
# consumer of halvex and a C consumer of halvex_c.
#   BUILD_DIR  a Halvex build, installed first into WORK_DIR/prefix; or
#   PREFIX     an installed or unpacked Halvex, used as it is.
#   CORE_PREFIX  where the core library is installed, when not in the prefix.
#   TOOLCHAIN_FILE and WINE  cross-build the consumer and run it under Wine,
#              copied into the prefix's bin/ with WINEPATH unset, so that
#              only the DLLs shipped there can serve it.
#   CMAKE_BUILD_TYPE  of the consumer; Release when not given.
foreach(variable SOURCE_DIR WORK_DIR GENERATOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR}/build ${WORK_DIR}/consumer_pkg_config
     ${WORK_DIR}/consumer_c_pkg_config)
if(DEFINED BUILD_DIR)
  set(PREFIX ${WORK_DIR}/prefix)
  file(REMOVE_RECURSE ${PREFIX})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip)
elseif(NOT IS_DIRECTORY "${PREFIX}")
  message(FATAL_ERROR "Set BUILD_DIR, or PREFIX to an installed Halvex")
endif()

set(prefixes ${PREFIX})
if(CORE_PREFIX)
  list(APPEND prefixes ${CORE_PREFIX})
endif()
# Lists reach the consumer's configuration whole through an initial cache.
set(initial_cache ${WORK_DIR}/initial_cache.cmake)
file(WRITE ${initial_cache}
     "set(CMAKE_BUILD_TYPE ${CMAKE_BUILD_TYPE} CACHE STRING \"\")\n"
     "set(CMAKE_PREFIX_PATH \"${prefixes}\" CACHE PATH \"\")\n")
set(configure_options -C ${initial_cache})
if(TOOLCHAIN_FILE)
  # A cross build looks for packages under its root paths only.
  file(APPEND ${initial_cache}
       "set(CMAKE_FIND_ROOT_PATH \"${prefixes}\" CACHE PATH \"\")\n")
  list(APPEND configure_options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    ${configure_options})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

set(consumers consumer consumer_c)
if(WINE)
  # As a host runs: its executable beside the shipped DLLs.
  unset(ENV{WINEPATH})
  foreach(consumer IN LISTS consumers)
    file(COPY ${WORK_DIR}/build/${consumer}.exe DESTINATION ${PREFIX}/bin)
    run(${WINE} ${PREFIX}/bin/${consumer}.exe)
    file(REMOVE ${PREFIX}/bin/${consumer}.exe)
  endforeach()
  return()
endif()
foreach(consumer IN LISTS consumers)
  run(${WORK_DIR}/build/${consumer})
endforeach()

find_program(pkg_config pkg-config REQUIRED)
set(pkg_config_path)
set(run_paths)
foreach(prefix IN LISTS prefixes)
  file(GLOB pc_dirs ${prefix}/lib*/pkgconfig ${prefix}/lib/*/pkgconfig)
  list(APPEND pkg_config_path ${pc_dirs})
  foreach(pc_dir IN LISTS pc_dirs)
    cmake_path(GET pc_dir PARENT_PATH lib_dir)
    list(APPEND run_paths -Wl,-rpath,${lib_dir})
  endforeach()
endforeach()
string(REPLACE ";" ":" pkg_config_path "${pkg_config_path}")
set(ENV{PKG_CONFIG_PATH} ${pkg_config_path})
foreach(row IN ITEMS "halvex c++ -std=c++17 consumer.cc consumer_pkg_config"
                     "halvex_c cc -std=c99 consumer_c.c consumer_c_pkg_config")
  separate_arguments(row)
  list(POP_FRONT row package compiler standard source program)
  execute_process(COMMAND ${pkg_config} --cflags --libs ${package}
                  OUTPUT_VARIABLE flags RESULT_VARIABLE result
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know ${package}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${compiler} ${standard} ${SOURCE_DIR}/${source} ${flags} ${run_paths}
      -o ${WORK_DIR}/${program})
  run(${WORK_DIR}/${program})
endforeach()
