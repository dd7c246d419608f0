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
  # objcopy and strip (binutils 2.40) stamp the time they run into every PE
  # file they write; this command sets it back to 0 in the files named after
  # it. The core library stand-in's build uses it too.
  find_program(HALVEX_PERL perl REQUIRED)
  set(HALVEX_CLEAR_PE_TIMESTAMP
      ${HALVEX_PERL} ${CMAKE_CURRENT_LIST_DIR}/clear_pe_timestamp.pl)
  set(PELLMAR_CLEAR_PE_TIMESTAMP ${HALVEX_CLEAR_PE_TIMESTAMP})
endif()
