# Two builds of one commit give the same binaries, wherever they lie and
# whenever they run: paths in debug information and macros start at the
# source folder, and Windows binaries carry no link time. Times come from
# SOURCE_DATE_EPOCH, which scripts/build-release.sh sets from the commit.
if(NOT MSVC)
  add_compile_options(
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>)
endif()
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
