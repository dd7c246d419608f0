# Installs a Halvex build and configures the consumer against it twice: with
# the Boost that Halvex was built with, which must work, and with a Boost
# package of the next release, which must fail with a message naming both.
#   BUILD_DIR SOURCE_DIR WORK_DIR GENERATOR BOOST_VERSION (major.minor.patch)
#   PELLMAR_DIR  the core library's package, when installed apart
foreach(variable BUILD_DIR SOURCE_DIR WORK_DIR GENERATOR BOOST_VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} failed")
endif()

set(core_option)
if(PELLMAR_DIR)
  set(core_option -Dpellmar_DIR=${PELLMAR_DIR})
endif()

function(configure_consumer name result_var output_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/${name}
            -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} ${core_option} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

configure_consumer(same-boost result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the consumer failed with Halvex's own Boost:\n${output}")
endif()

# A Boost package of the next release: only its version matters here.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)" _ "${BOOST_VERSION}")
math(EXPR next_minor "${CMAKE_MATCH_2} + 1")
set(other ${CMAKE_MATCH_1}.${next_minor}.0)
set(other_dir ${WORK_DIR}/other-boost/lib/cmake/Boost-${other})
file(WRITE ${other_dir}/BoostConfig.cmake
     "if(NOT TARGET Boost::headers)\n"
     "  add_library(Boost::headers INTERFACE IMPORTED)\n"
     "endif()\n")
file(WRITE ${other_dir}/BoostConfigVersion.cmake
     "set(PACKAGE_VERSION ${other})\n"
     "set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
     "if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n"
     "  set(PACKAGE_VERSION_COMPATIBLE FALSE)\n"
     "endif()\n")
configure_consumer(other-boost result output -DBoost_DIR=${other_dir})
string(REGEX MATCH "^([0-9]+\\.[0-9]+)" built "${BOOST_VERSION}")
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the consumer accepted Boost ${other}:\n${output}")
endif()
if(NOT flat MATCHES "built with Boost ${built} and works only with that release, but Boost ${other} was found")
  message(FATAL_ERROR "no plain message on Boost ${other}:\n${output}")
endif()
message(STATUS "Boost ${other} refused as it should be")
