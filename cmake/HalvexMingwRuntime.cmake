# The mingw-w64 toolchain's runtime DLLs, which every module it builds
# imports: the C++ library, the GCC support library and the threads library.
set(halvex_mingw_runtime_dll_names
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)

# Sets `out_var` to the full paths of the runtime DLLs, as the compiler finds
# them.
function(halvex_find_mingw_runtime_dlls out_var)
  set(paths)
  foreach(dll IN LISTS halvex_mingw_runtime_dll_names)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE dll_path
                    OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
      message(FATAL_ERROR "The cross compiler does not know ${dll}")
    endif()
    cmake_path(NORMAL_PATH dll_path)
    list(APPEND paths ${dll_path})
  endforeach()
  set(${out_var} ${paths} PARENT_SCOPE)
endfunction()
