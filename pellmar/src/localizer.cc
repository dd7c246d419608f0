#include "pellmar/config/localizer.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pellmar/standin/translations.h"

#if defined(PELLMAR_WITH_CONTROLS)
#include <pellmar/controls.h>
#endif

#include "hazard_pointers.h"
#include "process_termination.h"
#include "translation_table.h"
#include "translation_text.h"

namespace pellmar {
namespace {

using detail::Translations;
using utility::U16String;

// Replaced whole by every install and clear, never changed once published.
struct TranslationSet : detail::Retirable {
  explicit TranslationSet(Translations entries) : table(std::move(entries)) {
    liveSets.fetch_add(1, std::memory_order_relaxed);
  }
  ~TranslationSet() override {
    liveSets.fetch_sub(1, std::memory_order_relaxed);
  }
  const detail::TranslationTable table;
  static inline std::atomic<std::size_t> liveSets{0};
};

// Null while nothing is installed.
std::atomic<const TranslationSet*> installedSet{nullptr};
// Installs and clears one at a time, so that none is lost; lookups never
// take it.
detail::KeptAtTermination<std::mutex> installMutex;
const bool installMutexFreeInForkedChild = [] {
  detail::HoldAcrossFork(*installMutex);
  return true;
}();

void Publish(const TranslationSet* next) {
  const TranslationSet* const previous =
      installedSet.exchange(next, std::memory_order_seq_cst);
  if (previous != nullptr) detail::Retire(previous);
}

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

namespace config {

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
    detail::HazardGuard guard;
    if (const TranslationSet* set = guard.Protect(installedSet)) {
      if (const U16String* found = set->table.Find(name)) return *found;
    }
  }
  const std::string_view fallback =
      equals == std::string_view::npos ? whole : whole.substr(equals + 1);
  return utility::AsciiToUTF16(fallback.data(), fallback.size());
}

}  // namespace config

namespace standin {

bool InstallTranslations(const char* utf8Text, std::size_t length) {
  if (utf8Text == nullptr && length != 0) return false;
  auto parsed = detail::ParseTranslations(std::string_view(utf8Text, length));
  if (!parsed) return false;
  std::lock_guard lock(*installMutex);
  if (const TranslationSet* set =
          installedSet.load(std::memory_order_relaxed)) {
    // Keys of the new text win: insert skips keys already there.
    parsed->insert(set->table.entries().begin(), set->table.entries().end());
  }
  Publish(new TranslationSet(std::move(*parsed)));
  return true;
}

bool InstallTranslationsFromFile(const char* path) {
  if (path == nullptr) return false;
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return false;
  return InstallTranslations(text->data(), text->size());
}

void ClearTranslations() {
  std::lock_guard lock(*installMutex);
  Publish(nullptr);
}

}  // namespace standin
}  // namespace pellmar

#if defined(PELLMAR_WITH_CONTROLS)
namespace pellmar::controls {

std::size_t LiveTranslationSets() {
  return TranslationSet::liveSets.load(std::memory_order_relaxed);
}

}  // namespace pellmar::controls
#endif
