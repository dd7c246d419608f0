// A module of the host, built into a shared library of its own and loaded at
// run time, that reaches the Localizer the way a plug-in does.

#include <cstddef>

#include <pellmar/config/localizer.h>
#include <pellmar/standin/translations.h>

#if defined(_WIN32)
#define LOCALIZER_MODULE_API extern "C" __declspec(dllexport)
#else
#define LOCALIZER_MODULE_API extern "C" __attribute__((visibility("default")))
#endif

using pellmar::config::Localizer;

LOCALIZER_MODULE_API const void* ModuleLocalizer() { return &Localizer::Get(); }

LOCALIZER_MODULE_API bool ModuleInstall(const char* text, std::size_t length) {
  return pellmar::standin::InstallTranslations(text, length);
}

LOCALIZER_MODULE_API void ModuleLookup(const char* key,
                                       pellmar::utility::U16String* text) {
  *text = Localizer::Get().LookupString(key);
}
