// The Localizer lookup beside the same lookup under a shared lock, the
// design it replaced: once with the Localizer's own table, so that the lock
// alone differs, and once with the tree it used before. Each at 1 and 8
// threads beside the machine's own scaling in the same run.

#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include <pellmar/config/localizer.h>
#include <pellmar/standin/translations.h>
#include <pellmar/utility/u16string.h>

#include "scaling_baselines.h"
#include "translation_table.h"

namespace {

using halvex::bench::OneAndEightThreads;
using pellmar::config::Localizer;
using pellmar::detail::TranslationTable;
using pellmar::utility::AsciiToUTF16;
using pellmar::utility::U16String;

// Each key carries its fallback after the equals sign, and each name before it has a line in
// kTranslations, so the baselines' lookups find an entry every time and never reach the fallback.
constexpr std::array<const char*, 7> kKeys = {
    "$$$/halvex/MusicalNotes/C=C", "$$$/halvex/MusicalNotes/D=D",
    "$$$/halvex/MusicalNotes/E=E", "$$$/halvex/MusicalNotes/F=F",
    "$$$/halvex/MusicalNotes/G=G", "$$$/halvex/MusicalNotes/A=A",
    "$$$/halvex/MusicalNotes/B=B"};

// Every line, the last included, must end in a newline. ParseEntries steps over end + 1
// characters, and if find gave npos that sum would wrap to 0, so its loop would never finish.
constexpr std::string_view kTranslations =
    "$$$/halvex/MusicalNotes/C=Do\n$$$/halvex/MusicalNotes/D=Re\n"
    "$$$/halvex/MusicalNotes/E=Mi\n$$$/halvex/MusicalNotes/F=Fa\n"
    "$$$/halvex/MusicalNotes/G=Sol\n$$$/halvex/MusicalNotes/A=La\n"
    "$$$/halvex/MusicalNotes/B=Si\n";

TranslationTable::Entries ParseEntries() {
  TranslationTable::Entries entries;
  std::string_view text = kTranslations;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // Splits at the first equals sign: in "$$$/halvex/MusicalNotes/G=Sol" it is at offset 25, so
    // the name is the 25 characters before it and the value "Sol" starts at 26.
    const std::size_t equals = line.find('=');
    const std::string_view value = line.substr(equals + 1);
    entries[std::string(line.substr(0, equals))] =
        AsciiToUTF16(value.data(), value.size());
  }
  return entries;
}

// The lookup as it was, a tree under a shared lock.
struct TreeUnderLock {
  const U16String* Find(std::string_view name) const {
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
  }
  TranslationTable::Entries entries = ParseEntries();
};

// The Localizer's own table under the same lock: the lock alone differs.
struct TableUnderLock {
  const U16String* Find(std::string_view name) const {
    return table.Find(name);
  }
  TranslationTable table{ParseEntries()};
};

// Map must be default-constructible, filling itself, and offer a const Find that returns a pointer
// to the stored text, or null when the name is absent.
template <class Map>
class SharedLockLocalizer {
 public:
  [[gnu::noinline]] U16String LookupString(const char* key) const {
    if (key == nullptr) return U16String();
    const std::string_view whole(key);
    const std::size_t equals = whole.find('=');
    // In a key with no equals sign, equals is npos and the name is the whole key.
    const std::string_view name = whole.substr(0, equals);
    {
      std::shared_lock lock(mutex_);
      // The text is copied into the return value before the lock is released, so the pointer from
      // Find is never used outside it.
      if (const U16String* found = map_.Find(name)) return *found;
    }
    // A miss turns "$$$/halvex/MusicalNotes/C=C" into "C", and a key without an equals sign into
    // itself. The conversion runs after the lock is released.
    const std::string_view fallback =
        equals == std::string_view::npos ? whole : whole.substr(equals + 1);
    return AsciiToUTF16(fallback.data(), fallback.size());
  }

 private:
  mutable std::shared_mutex mutex_;
  Map map_;
};

const Localizer& InstalledLocalizer() {
  // The static's initializer runs once, and benchmark threads that arrive meanwhile wait for it,
  // so none looks up a key before the translations are installed.
  static Localizer& localizer = []() -> Localizer& {
    pellmar::standin::InstallTranslations(kTranslations.data(),
                                          kTranslations.size());
    return Localizer::Get();
  }();
  return localizer;
}

template <class Lookup>
void RunLookups(benchmark::State& state, const Lookup& lookup) {
  // Spreads the threads over the keys: of eight, threads 0 to 6 start at keys 0 to 6 and thread 7
  // at key 0 again.
  std::size_t next =
      static_cast<std::size_t>(state.thread_index()) % kKeys.size();
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup.LookupString(kKeys[next]));
    next = next + 1 == kKeys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LocalizerLookup(benchmark::State& state) {
  const Localizer& localizer = InstalledLocalizer();
  // Key 0 translates to "Do", so getting "C" means the fallback was taken and the run would time
  // the wrong path.
  if (localizer.LookupString(kKeys[0]) == AsciiToUTF16("C", 1)) {
    state.SkipWithError("translations not installed");
    return;
  }
  RunLookups(state, localizer);
}

template <class Map>
void BM_SharedLockLookup(benchmark::State& state) {
  // One instance per Map, shared by all threads, so that they contend for the same mutex.
  static const SharedLockLocalizer<Map> baseline;
  RunLookups(state, baseline);
}

BENCHMARK(BM_LocalizerLookup)->Apply(OneAndEightThreads);
BENCHMARK(BM_SharedLockLookup<TableUnderLock>)
    ->Name("BM_SharedLockLookup/table")
    ->Apply(OneAndEightThreads);
BENCHMARK(BM_SharedLockLookup<TreeUnderLock>)
    ->Name("BM_SharedLockLookup/tree")
    ->Apply(OneAndEightThreads);
HALVEX_BENCHMARK_SCALING_BASELINES();

}  // namespace
