#include <map>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

constexpr long kHung = -1;

// Runs the child in `mode` and answers its exit code, or kHung when it has
// not ended within ten seconds (it is killed then).
long RunChild(const std::string& mode) {
  std::string command = std::string(PELLMAR_PROCESS_END_CHILD) + " " + mode;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &child)) {
    ADD_FAILURE() << "cannot start " << command << ": " << ::GetLastError();
    return -2;
  }
  ::CloseHandle(child.hThread);
  long code = kHung;
  if (::WaitForSingleObject(child.hProcess, 10000) == WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    code = ::GetExitCodeProcess(child.hProcess, &exitCode)
               ? static_cast<long>(exitCode)
               : -3;
  } else {
    ::TerminateProcess(child.hProcess, 1);
    ::WaitForSingleObject(child.hProcess, INFINITE);
  }
  ::CloseHandle(child.hProcess);
  return code;
}

class ProcessEndTest : public ::testing::TestWithParam<const char*> {};

// The end of the process kills the held thread wherever it was; as the
// stand-in is unloaded then it must neither wait for what that thread held
// nor free memory.
TEST_P(ProcessEndTest, EndsWhileAThreadIsHeldInsideTheStandIn) {
  constexpr int kRuns = 20;
  // Exit code to runs; kHung for a child that hung, 4 for one that freed.
  std::map<long, int> endings;
  int hung = 0;
  for (int run = 0; run < kRuns && hung < 3; ++run) {
    const long code = RunChild(GetParam());
    ++endings[code];
    if (code == kHung) ++hung;
  }
  EXPECT_EQ(endings, (std::map<long, int>{{0, kRuns}}));
}

// ExitProcess with the C runtime's heap locked by the held thread; main
// returning with the thread held by the stand-in's pause control, or in a
// sink.
INSTANTIATE_TEST_SUITE_P(Modes, ProcessEndTest,
                         ::testing::Values("heap", "paused", "sink"));

}  // namespace
