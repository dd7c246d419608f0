# Builds the Python wheel that carries the shipped native libraries:
#
#   cmake -DBUILD_DIR=<Halvex's build> -DCONFIG=<configuration>
#         -DPACKAGE_DIR=<bindings/python> -DSTAGE=<work folder>
#         -DWHEEL=<wheel file to write> -DPLATFORM=<platform tag>
#         -DPYTHON=<python with pip, setuptools and wheel>
#         -P build_wheel.cmake
#
# The libraries come from the build's install step, stripped as every
# package ships them, with their installed run path ($ORIGIN) and not the
# build tree's.
foreach(variable IN ITEMS BUILD_DIR CONFIG PACKAGE_DIR STAGE WHEEL PLATFORM PYTHON)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build_wheel.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${STAGE})
set(tree ${STAGE}/tree)
set(prefix ${STAGE}/prefix)
file(MAKE_DIRECTORY ${tree}/halvex/_native)
file(GLOB sources ${PACKAGE_DIR}/halvex/*.py)
# With fixed permissions: the wheel records them, and a checkout's depend
# on its umask.
set(permissions FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY ${sources} ${PACKAGE_DIR}/halvex/py.typed
     DESTINATION ${tree}/halvex ${permissions})
file(COPY ${PACKAGE_DIR}/pyproject.toml DESTINATION ${tree} ${permissions})

# The core library, when built here, installs as a component of its own.
foreach(component IN ITEMS runtime core_runtime)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG}
      --prefix ${prefix} --component ${component} --strip)
endforeach()
# Each library under the name that the others ask for (its SONAME).
file(GLOB libraries ${prefix}/lib/*.so.*)
set(copied 0)
foreach(library IN LISTS libraries)
  cmake_path(GET library FILENAME name)
  if(name MATCHES "\\.so\\.[0-9]+$")
    file(REAL_PATH ${library} file)
    file(COPY_FILE ${file} ${tree}/halvex/_native/${name})
    math(EXPR copied "${copied} + 1")
  endif()
endforeach()
if(copied EQUAL 0)
  message(FATAL_ERROR "the install step put no library into ${prefix}/lib")
endif()
file(COPY ${prefix}/share/doc/halvex/LICENSE
          ${prefix}/share/doc/halvex/THIRD-PARTY-NOTICES
     DESTINATION ${tree})

# Python code for any Python 3 (py3-none), native files for this platform.
file(WRITE ${tree}/setup.cfg "\
[bdist_wheel]
python_tag = py3
plat_name = ${PLATFORM}
")

cmake_path(GET WHEEL PARENT_PATH dist)
file(REMOVE ${WHEEL})
run(${CMAKE_COMMAND} -E env PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1
    ${PYTHON} -m pip wheel --no-build-isolation --no-index --no-deps
    --quiet --wheel-dir ${dist} ${tree})
if(NOT EXISTS ${WHEEL})
  message(FATAL_ERROR "pip did not write ${WHEEL}")
endif()
