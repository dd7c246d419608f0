// Builds against an installed Halvex as a host module would.

#include <cstdio>

#include <halvex/utility.h>

int main() {
  namespace hu = halvex::utility;
  int reports = 0;
  boost::signals2::scoped_connection connection =
      hu::GetAppStateSignal().connect([&](hu::AppState) { ++reports; });
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  const hu::U16String wide = pellmar::utility::AsciiToUTF16("ok", 2);
  const bool passed = reports == 1 && hu::IsEventLoopRunning() &&
                      wide.size() == 2 && hu::Guid() == hu::Guid();
  std::puts(passed ? "consumer: ok" : "consumer: FAILED");
  return passed ? 0 : 1;
}
