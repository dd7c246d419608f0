#include "pellmar/config/localizer.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "translation_text.h"

namespace pellmar::config {
namespace {

using detail::Translations;
using utility::U16String;

std::shared_mutex translationsMutex;
Translations translations;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole content of the file, or nullopt when it cannot be opened or a
// read fails (a directory, for one, opens but does not read).
std::optional<std::string> ReadWholeFile(const char* path) {
  const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path, "rb"));
  if (!file) return std::nullopt;
  std::string content;
  char buffer[16384];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) != 0) {
    content.append(buffer, count);
  }
  if (std::ferror(file.get()) != 0) return std::nullopt;
  return content;
}

}  // namespace

Localizer& Localizer::Get() {
  static Localizer localizer;
  return localizer;
}

U16String Localizer::LookupString(const char* key) const {
  if (key == nullptr) return U16String();
  const std::string_view whole(key);
  const std::size_t equals = whole.find('=');
  const std::string_view name = whole.substr(0, equals);
  {
    std::shared_lock lock(translationsMutex);
    if (auto found = translations.find(name); found != translations.end()) {
      return found->second;
    }
  }
  const std::string_view fallback =
      equals == std::string_view::npos ? whole : whole.substr(equals + 1);
  return utility::AsciiToUTF16(fallback.data(), fallback.size());
}

bool Localizer::InstallTranslations(const char* utf8Text, std::size_t length) {
  if (utf8Text == nullptr && length != 0) return false;
  auto parsed = detail::ParseTranslations(std::string_view(utf8Text, length));
  if (!parsed) return false;
  std::unique_lock lock(translationsMutex);
  parsed->merge(translations);
  translations = std::move(*parsed);
  return true;
}

bool Localizer::InstallTranslationsFromFile(const char* path) {
  if (path == nullptr) return false;
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return false;
  return InstallTranslations(text->data(), text->size());
}

void Localizer::ClearTranslations() {
  std::unique_lock lock(translationsMutex);
  translations.clear();
}

}  // namespace pellmar::config
