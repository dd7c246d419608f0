// Reports a few lifecycle transitions with their trace lines on.

#include <cstdio>

#include <halvex/utility.h>
#include <pellmar/standin/trace_settings.h>

namespace hu = halvex::utility;

int main() {
  pellmar::trace::SetTraceLevel("AppStateChanged", 5);
  // Connected before the loop, since a signal doesn't replay earlier reports to a new slot;
  // leaving main disconnects it.
  boost::signals2::scoped_connection connection =
      hu::GetAppStateSignal().connect([](hu::AppState state) {
        std::printf(
            "state %d: initialized=%d running=%d will-terminate=%d "
            "terminating=%d\n",
            static_cast<int>(state), hu::IsInitialized(),
            hu::IsEventLoopRunning(), hu::WillTerminate(), hu::IsTerminating());
        // Stdout is usually fully buffered when it goes to a pipe or file, so without this the
        // lines would appear late and out of step with other output.
        std::fflush(stdout);
      });
  for (hu::AppState state :
       {hu::kAppState_Initialized, hu::kAppState_Running,
        hu::kAppState_RunningWillTerminate, hu::kAppState_StoppedWillTerminate,
        hu::kAppState_Terminating}) {
    hu::NotifyAppStateChanged(state);
  }
  return 0;
}
