#ifndef HALVEX_TOOLS_HALVEX_OUTCOME_H_
#define HALVEX_TOOLS_HALVEX_OUTCOME_H_

#include <algorithm>

#include "cli.h"

namespace halvex::tool {

// The exit status of a run that answers several arguments: the worst of
// theirs, bad usage before not found.
class Outcome {
 public:
  void NotFound() { status_ = std::max(status_, kNotFound); }
  void BadUsage() { status_ = kBadUsage; }
  int status() const { return status_; }

 private:
  int status_ = kAllAnswered;
};

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_OUTCOME_H_
