#ifndef HALVEX_TESTING_CHILD_CHECKS_H_
#define HALVEX_TESTING_CHILD_CHECKS_H_

// Checks for child processes of death tests, which tell their parent only an
// exit code and their stderr.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace halvex::testing {

// Exit codes of a death test's child.
inline constexpr int kChildPassed = 0;
inline constexpr int kChildCheckFailed = 1;

// Collects failed checks, for a test to report or for a death test's child,
// whose parent sees its exit code and, when that is not the expected one,
// its stderr.
class Checks {
 public:
  void Expect(bool passed, const std::string& what) {
    if (!passed) failures_ += "check failed: " + what + "\n";
  }

  bool Passed() const { return failures_.empty(); }
  const std::string& Failures() const { return failures_; }

  // Ends the process, running exit-time destructors and leak checks.
  [[noreturn]] void ExitChild(int codeWhenPassed = kChildPassed) const {
    std::fputs(failures_.c_str(), stderr);
    std::fflush(stderr);
    std::exit(Passed() ? codeWhenPassed : kChildCheckFailed);
  }

 private:
  std::string failures_;
};

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_CHILD_CHECKS_H_
