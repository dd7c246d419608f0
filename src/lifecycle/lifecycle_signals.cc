#include <halvex/utility.h>

#include "platform/process_end.h"

namespace halvex::utility {
namespace {

// Defined together, activated signal first: static initialisation builds them
// in this order, and unload destroys them in the reverse one. Destroying a
// signal takes its mutex, which a thread killed at the end of a Windows
// process may have held.
platform::KeptAtProcessEnd<AppActivatedSignal> appActivatedSignal;
platform::KeptAtProcessEnd<AppStateSignal> appStateSignal;

}  // namespace

AppActivatedSignal& GetAppActivatedSignal() { return appActivatedSignal.Get(); }

AppStateSignal& GetAppStateSignal() { return appStateSignal.Get(); }

void NotifyAppActivated(bool activated) { appActivatedSignal.Get()(activated); }

}  // namespace halvex::utility
