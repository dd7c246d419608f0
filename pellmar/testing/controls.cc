/*
 * Passes two controls on to the hazard pointer code and resets others one after another, so a
 * concurrent thread can see some already reset and others still on.
 */
#include "pellmar/controls.h"

#include "hazard_pointers.h"

namespace pellmar::controls {

bool ForgoProcessBarrier() { return detail::ForgoProcessBarrier(); }

std::size_t HazardRecords() { return detail::HazardRecordCount(); }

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
  WriteGuidsInLowerCase(false);
}

}  // namespace pellmar::controls
