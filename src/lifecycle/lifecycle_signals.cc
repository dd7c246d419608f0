#include <halvex/utility.h>

namespace halvex::utility {
namespace {

// Defined together, activated signal first: static initialisation builds them
// in this order, and unload destroys them in the reverse one.
AppActivatedSignal appActivatedSignal;
AppStateSignal appStateSignal;

}  // namespace

AppActivatedSignal& GetAppActivatedSignal() { return appActivatedSignal; }

AppStateSignal& GetAppStateSignal() { return appStateSignal; }

void NotifyAppActivated(bool activated) { appActivatedSignal(activated); }

}  // namespace halvex::utility
