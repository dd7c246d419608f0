#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/testing/latch.h>
#include <pellmar/config/localizer.h>
#include <pellmar/controls.h>
#include <pellmar/standin/translations.h>

namespace {

using pellmar::config::Localizer;
using pellmar::controls::LiveTranslationSets;
using pellmar::utility::U16String;

constexpr int kKeys = 8;

std::string Key(int key) { return "$$$/t/g/k" + std::to_string(key); }

// Every key translated to the number of the generation.
bool InstallGeneration(int generation) {
  std::string text;
  for (int key = 0; key < kKeys; ++key) {
    text += Key(key) + "=" + std::to_string(generation) + "\n";
  }
  return pellmar::standin::InstallTranslations(text.data(), text.size());
}

// The generation a lookup answered, 0 for the default.
int GenerationOf(const U16String& text) {
  if (text == U16String({'n', 'o', 'n', 'e'})) return 0;
  int generation = 0;
  for (const unsigned short unit : text) {
    EXPECT_TRUE(unit >= '0' && unit <= '9') << unit;
    generation = generation * 10 + (unit - '0');
  }
  return generation;
}

TEST(LocalizerThreadsTest, ReplacedSetsAreFreedByTheInstallThatReplacesThem) {
  pellmar::standin::ClearTranslations();
  EXPECT_EQ(LiveTranslationSets(), 0u);
  ASSERT_TRUE(InstallGeneration(1));
  EXPECT_EQ(LiveTranslationSets(), 1u);
  ASSERT_TRUE(InstallGeneration(2));
  EXPECT_EQ(LiveTranslationSets(), 1u);
  EXPECT_FALSE(pellmar::standin::InstallTranslations("no equals sign", 14));
  EXPECT_EQ(LiveTranslationSets(), 1u);
  pellmar::standin::ClearTranslations();
  EXPECT_EQ(LiveTranslationSets(), 0u);
  pellmar::standin::ClearTranslations();
  EXPECT_EQ(LiveTranslationSets(), 0u);
}

// Sets are published in order, so a reader that moves from key to key never
// sees an older generation after a newer one: a set changed in place, or
// half installed, would show as a step back.
TEST(LocalizerThreadsTest, LookupsRacingInstallsAndClearsSeeWholeSets) {
  pellmar::standin::ClearTranslations();
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      int newest = 0;  // the newest generation seen
      int floor = 0;   // after a clear, older generations are gone for good
      for (int i = t; !stop.load(std::memory_order_relaxed); ++i) {
        const std::string key = Key(i % kKeys) + "=none";
        const int generation =
            GenerationOf(Localizer::Get().LookupString(key.c_str()));
        if (generation == 0) {
          floor = newest;
          continue;
        }
        ASSERT_GE(generation, newest) << "after " << newest;
        ASSERT_GT(generation, floor) << "after a clear";
        newest = generation;
      }
    });
  }
  for (int generation = 1; generation <= 2000; ++generation) {
    if (generation % 10 == 0) {
      pellmar::standin::ClearTranslations();
    } else {
      ASSERT_TRUE(InstallGeneration(generation));
    }
  }
  stop.store(true);
  for (auto& reader : readers) reader.join();
  ASSERT_TRUE(InstallGeneration(2001));
  EXPECT_EQ(LiveTranslationSets(), 1u);
  pellmar::standin::ClearTranslations();
  EXPECT_EQ(LiveTranslationSets(), 0u);
}

// Each install merges into the set that the one before it published, so
// installs made from several threads at once, while lookups run, lose no key
// and free no set that another install still merges from.
TEST(LocalizerThreadsTest, InstallsFromSeveralThreadsAtOnceKeepEveryKey) {
  Localizer& localizer = Localizer::Get();
  pellmar::standin::ClearTranslations();
  constexpr int kInstallers = 4;
  constexpr int kInstallsEach = 100;
  const auto installedKey = [](int installer, int install) {
    return "$$$/t/i" + std::to_string(installer) + "/" +
           std::to_string(install);
  };
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t) {
    readers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        const std::string key = installedKey(0, 0) + "=none";
        const int found = GenerationOf(localizer.LookupString(key.c_str()));
        ASSERT_TRUE(found == 0 || found == 1) << found;
      }
    });
  }
  halvex::testing::Latch start(kInstallers);
  std::vector<std::thread> installers;
  for (int installer = 0; installer < kInstallers; ++installer) {
    installers.emplace_back([&, installer] {
      start.arrive_and_wait();
      for (int install = 0; install < kInstallsEach; ++install) {
        const std::string line = installedKey(installer, install) + "=" +
                                 std::to_string(install + 1) + "\n";
        ASSERT_TRUE(
            pellmar::standin::InstallTranslations(line.data(), line.size()));
      }
    });
  }
  for (auto& installer : installers) installer.join();
  stop.store(true);
  for (auto& reader : readers) reader.join();
  for (int installer = 0; installer < kInstallers; ++installer) {
    for (int install = 0; install < kInstallsEach; ++install) {
      const std::string key = installedKey(installer, install) + "=none";
      EXPECT_EQ(GenerationOf(localizer.LookupString(key.c_str())), install + 1)
          << key;
    }
  }
  EXPECT_EQ(LiveTranslationSets(), 1u);
  pellmar::standin::ClearTranslations();
  EXPECT_EQ(LiveTranslationSets(), 0u);
}

}  // namespace
