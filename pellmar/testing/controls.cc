#include "pellmar/controls.h"

namespace pellmar::controls {

void ResetControls() {
  FailNthAllocation(0);
  FailEveryAllocation(false);
  CountAllocations(false);
  ReleaseTraceChangeCount();
  RecordTraceEnabledCalls(false);
  MakeTraceThrow(false);
  ReleasePausedTraceEnabled();
  MakeTraceEnabledThrow(false);
  ReleaseCurrentThreadID();
}

}  // namespace pellmar::controls
