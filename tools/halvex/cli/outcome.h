#ifndef HALVEX_TOOLS_HALVEX_CLI_OUTCOME_H_
#define HALVEX_TOOLS_HALVEX_CLI_OUTCOME_H_

#include <algorithm>

#include "cli/cli.h"

namespace halvex::tool {

// The exit status of a run that answers several arguments: the worst of
// theirs, a failed read before bad usage before not found.
class Outcome {
 public:
  void MarkNotFound() { Mark(kNotFound); }
  void MarkBadUsage() { Mark(kBadUsage); }
  void MarkReadFailed() { Mark(kReadOrWriteFailed); }
  int status() const { return status_; }

 private:
  void Mark(int status) { status_ = std::max(status_, status); }

  int status_ = kAllAnswered;
};

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_OUTCOME_H_
