#include "pellmar/config/localizer.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "utf8.h"

namespace pellmar::config {
namespace {

using utility::U16String;
using Translations = std::map<std::string, U16String, std::less<>>;

std::shared_mutex translationsMutex;
Translations translations;

std::optional<Translations> ParseTranslations(std::string_view text) {
  Translations parsed;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    parsed[std::string(line.substr(0, equals))] =
        detail::Utf8ToUtf16(line.substr(equals + 1));
  }
  return parsed;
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
  auto parsed = ParseTranslations(std::string_view(utf8Text, length));
  if (!parsed) return false;
  std::unique_lock lock(translationsMutex);
  parsed->merge(translations);
  translations = std::move(*parsed);
  return true;
}

bool Localizer::InstallTranslationsFromFile(const char* path) {
  if (path == nullptr) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::string text((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
  if (file.bad()) return false;
  return InstallTranslations(text.data(), text.size());
}

void Localizer::ClearTranslations() {
  std::unique_lock lock(translationsMutex);
  translations.clear();
}

}  // namespace pellmar::config
