# Applies HALVEX_SANITIZE to everything built here; every report stops the
# program at once.
if(HALVEX_SANITIZE)
  add_compile_options(-fsanitize=${HALVEX_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${HALVEX_SANITIZE})
  # GCC's flow analysis of instrumented Boost.Signals2 code reports
  # uninitialised reads that are not there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
