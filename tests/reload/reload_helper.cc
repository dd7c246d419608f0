// A module of the host for the reload test: one call of every service that
// Halvex offers, each through the core library where Halvex uses it, so that
// every thread-local and one-time initialisation of the libraries is made
// before they are unloaded again.
#include <cstring>
#include <exception>
#include <string>

#include <halvex/utility.h>
#include <pellmar/standin/trace_settings.h>
#include <pellmar/standin/translations.h>
#include <pellmar/utility/u16string.h>

#if defined(_WIN32)
#define RELOAD_HELPER_API extern "C" __declspec(dllexport)
#else
#define RELOAD_HELPER_API extern "C" __attribute__((visibility("default")))
#endif

namespace {

namespace hu = halvex::utility;

void CountLine(const char* line, void* context) {
  if (std::strstr(line, "<AppStateChanged> <5> State=2") != nullptr) {
    ++*static_cast<int*>(context);
  }
}

hu::U16String Wide(const char* text) {
  return pellmar::utility::AsciiToUTF16(text, std::strlen(text));
}

// 0 when every call answered as expected, else the number of the first that
// did not.
int UseEveryService() {
  int lines = 0;
  pellmar::trace::SetTraceSink(CountLine, &lines);
  pellmar::trace::SetTraceLevel("AppStateChanged", 5);
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  pellmar::trace::ClearTraceSettings();
  pellmar::trace::SetTraceSink(nullptr, nullptr);
  if (lines != 1 || !hu::IsEventLoopRunning()) return 1;

  static const char kTranslations[] = "$$$/halvex/MusicalNotes/A=La\n";
  if (!pellmar::standin::InstallTranslations(kTranslations,
                                             sizeof kTranslations - 1)) {
    return 2;
  }
  hu::U16String note;
  hu::GetNoteString(note, 0, 4, false);
  pellmar::standin::ClearTranslations();
  if (note != Wide("La4")) return 3;

  hu::U16String guid;
  hu::U16String name;
  if (!hu::TranslateFromHumanReadableMediaHandler(Wide("ZeltWav"), guid) ||
      !hu::TranslateToHumanReadableMediaHandler(guid, name) ||
      name != Wide("ZeltWav")) {
    return 4;
  }
  return 0;
}

}  // namespace

// Never lets an exception out into the C host.
RELOAD_HELPER_API int reload_helper_use_every_service() {
  try {
    return UseEveryService();
  } catch (const std::exception&) {
    return 10;
  } catch (...) {
    return 11;
  }
}
