// A process whose main thread ends it while another thread is held inside
// the stand-in: with ExitProcess in mode heap, else by returning from main.
// Exits 0 once the end of the process has run, 2 for a wrong argument, 3
// when the thread could not be held, or with the witness's code.
//
// Libraries are unloaded at the end in the reverse order of their start. So
// the child loads the C++ runtime first, whose own end frees memory too,
// then the witness, and last the holder with the stand-in: the witness sees
// what the stand-in frees and nothing else.
#include <cstring>
#include <windows.h>

namespace {

constexpr const wchar_t* kRuntimeDlls[] = {PELLMAR_RUNTIME_DLLS};

using HoldAThread = bool (*)(const char*);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (const wchar_t* runtime : kRuntimeDlls) {
    if (::LoadLibraryW(runtime) == nullptr) return 3;
  }
  if (::LoadLibraryW(PELLMAR_PROCESS_END_WITNESS) == nullptr) return 3;
  const HMODULE holder = ::LoadLibraryW(PELLMAR_PROCESS_END_HOLDER);
  if (holder == nullptr) return 3;
  const auto hold = reinterpret_cast<HoldAThread>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(holder, "HoldAThreadInsideTheStandIn")));
  if (hold == nullptr || !hold(argv[1])) return 3;
  if (std::strcmp(argv[1], "heap") == 0) ::ExitProcess(0);
  return 0;
}
