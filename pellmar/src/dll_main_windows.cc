#include <windows.h>

#include "process_termination.h"

// The C runtime calls it on unload before it runs the library's exit
// handlers, on the same thread. A reserved pointer that is not null means
// that the process is ending, not FreeLibrary.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr) {
    pellmar::detail::NoteProcessTerminating();
  }
  return TRUE;
}
