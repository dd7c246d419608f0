// Builds against an installed Halvex as a host module would, with its public
// headers alone.

#include <cstdio>
#include <string>

#include <halvex/text.h>
#include <halvex/utility.h>

int main() {
  namespace hu = halvex::utility;
  int reports = 0;
  boost::signals2::scoped_connection connection =
      hu::GetAppStateSignal().connect([&](hu::AppState) { ++reports; });
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  const hu::U16String wide = pellmar::utility::AsciiToUTF16("ok", 2);

  hu::U16String label;
  hu::GetNoteString(label, 1, 4, /*flatsOnly=*/false);
  const std::string name = hu::ToUtf8(label);
  // U+266F is E2 99 AF in UTF-8.
  const std::string expected =
      hu::SupportsSharpSymbol() ? "A\xE2\x99\xAF/Bb4" : "A#/Bb4";

  const bool passed = reports == 1 && hu::IsEventLoopRunning() &&
                      wide.size() == 2 && hu::Guid() == hu::Guid() &&
                      name == expected;
  std::printf("consumer: %s, note 1 of octave 4 is %s\n",
              passed ? "ok" : "FAILED", name.c_str());
  return passed ? 0 : 1;
}
