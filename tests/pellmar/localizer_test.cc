#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <pellmar/config/localizer.h>

namespace {

using pellmar::config::Localizer;
using pellmar::utility::AsciiToUTF16;
using pellmar::utility::U16String;

U16String Wide(const std::string& text) {
  return AsciiToUTF16(text.data(), text.size());
}

class LocalizerTest : public ::testing::Test {
 protected:
  void TearDown() override { localizer().ClearTranslations(); }
  static Localizer& localizer() { return Localizer::Get(); }
  static bool Install(const std::string& text) {
    return localizer().InstallTranslations(text.data(), text.size());
  }
};

TEST_F(LocalizerTest, IsOneObject) {
  EXPECT_EQ(&Localizer::Get(), &localizer());
}

TEST_F(LocalizerTest, WithoutTranslationAnswersTheDefault) {
  const struct {
    const char* key;
    const char* expected;
  } cases[] = {
      {"$$$/halvex/MusicalNotes/A=A", "A"},
      {"$$$/halvex/Group/Name=two words", "two words"},
      {"$$$/halvex/Group/Name=a=b", "a=b"},
      {"$$$/halvex/Group/Empty=", ""},
      {"$$$/halvex/Group/NoDefault", "$$$/halvex/Group/NoDefault"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(localizer().LookupString(row.key), Wide(row.expected)) << row.key;
  }
  EXPECT_TRUE(localizer().LookupString(nullptr).empty());
}

TEST_F(LocalizerTest, InstalledTranslationReplacesTheDefault) {
  ASSERT_TRUE(
      Install("# solfege\n$$$/halvex/MusicalNotes/A=La\r\n\n"
              "$$$/halvex/MusicalNotes/C=Do"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"),
            Wide("La"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/C=C"),
            Wide("Do"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/B=B"), Wide("B"));

  ASSERT_TRUE(Install("$$$/halvex/MusicalNotes/A=Lah"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"),
            Wide("Lah"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/C=C"),
            Wide("Do"));

  localizer().ClearTranslations();
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"), Wide("A"));
}

TEST_F(LocalizerTest, MalformedTextInstallsNothing) {
  EXPECT_FALSE(Install("$$$/halvex/MusicalNotes/A=La\nno equals sign\n"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"), Wide("A"));
}

TEST_F(LocalizerTest, DecodesUtf8IntoUtf16) {
  ASSERT_TRUE(
      Install("$$$/t/g/sharp=\xE2\x99\xAF\n"
              "$$$/t/g/clef=\xF0\x9D\x84\x9E\n"
              "$$$/t/g/bad=a\xFF"
              "b\xE2\x99\n"));
  EXPECT_EQ(localizer().LookupString("$$$/t/g/sharp=#"), U16String(1, 0x266F));
  EXPECT_EQ(localizer().LookupString("$$$/t/g/clef=?"),
            U16String({0xD834, 0xDD1E}));
  EXPECT_EQ(localizer().LookupString("$$$/t/g/bad=?"),
            U16String({'a', 0xFFFD, 'b', 0xFFFD}));
}

TEST_F(LocalizerTest, InstallsFromAFile) {
  const auto path =
      std::filesystem::temp_directory_path() / "halvex_localizer_test.txt";
  {
    std::ofstream file(path, std::ios::binary);
    file << "$$$/halvex/MusicalNotes/G=Sol\n";
  }
  EXPECT_TRUE(localizer().InstallTranslationsFromFile(path.string().c_str()));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/G=G"),
            Wide("Sol"));
  std::filesystem::remove(path);
  EXPECT_FALSE(localizer().InstallTranslationsFromFile(path.string().c_str()));
  EXPECT_FALSE(localizer().InstallTranslationsFromFile(nullptr));
}

// Files made on Windows often start with a byte-order mark; editors leave
// lines of blanks.
TEST_F(LocalizerTest, SkipsALeadingByteOrderMarkAndLinesOfBlanks) {
  const struct {
    std::string text;
    bool accepted;
    const char* key;
    const char* expected;
  } cases[] = {
      {"\xEF\xBB\xBF$$$/k/g/A=La", true, "$$$/k/g/A=A", "La"},
      {"\xEF\xBB\xBF# comment\n$$$/k/g/A=La", true, "$$$/k/g/A=A", "La"},
      {"\xEF\xBB\xBF", true, "$$$/k/g/A=A", "A"},
      {" \t \n$$$/k/g/A=La\n\t\r\n  ", true, "$$$/k/g/A=A", "La"},
      {"\xEF\xBB\xBF \r\n$$$/k/g/A=La\r\n", true, "$$$/k/g/A=A", "La"},
      // Only one mark, and only at the very start, is skipped.
      {"\xEF\xBB\xBF\xEF\xBB\xBF$$$/k/g/A=La", true, "$$$/k/g/A=A", "A"},
      {"$$$/k/g/A=La\n\xEF\xBB\xBF$$$/k/g/B=Si", true, "$$$/k/g/B=B", "B"},
      {"\xEF\xBB\xBF", true, "\xEF\xBB\xBF=x", "x"},
      // Blanks belong to the key and the text.
      {"$$$/k/g/A = La", true, "$$$/k/g/A=A", "A"},
      {"$$$/k/g/A = La", true, "$$$/k/g/A =A", " La"},
      // A comment starts at the first byte; a blank before "#" makes a line
      // without "=".
      {" # comment\n$$$/k/g/A=La", false, "$$$/k/g/A=A", "A"},
      {"\xEF\xBB\xBFno equals sign", false, "$$$/k/g/A=A", "A"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << '"' << row.text << '"');
    EXPECT_EQ(Install(row.text), row.accepted);
    EXPECT_EQ(localizer().LookupString(row.key), Wide(row.expected));
    localizer().ClearTranslations();
  }
}

// A file that opens but cannot be read whole must not throw nor install a
// part of it.
TEST_F(LocalizerTest, AFileThatCannotBeReadAnswersFalseAndInstallsNothing) {
  ASSERT_TRUE(Install("$$$/halvex/MusicalNotes/G=Sol"));
  const auto directory = std::filesystem::temp_directory_path();
  std::vector<std::string> paths = {
      directory.string(),
      (directory / "halvex_localizer_test_missing.txt").string(),
  };
#if defined(__linux__)
  paths.push_back("/proc/self/mem");  // opens, every read fails
#endif
  for (const std::string& path : paths) {
    bool installed = true;
    EXPECT_NO_THROW(installed =
                        localizer().InstallTranslationsFromFile(path.c_str()))
        << path;
    EXPECT_FALSE(installed) << path;
    EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/G=G"),
              Wide("Sol"))
        << path;
  }
}

TEST_F(LocalizerTest, InstallsAFileWithAByteOrderMarkAndWindowsLineEnds) {
  const auto path =
      std::filesystem::temp_directory_path() / "halvex_localizer_bom_test.txt";
  {
    std::ofstream file(path, std::ios::binary);
    file << "\xEF\xBB\xBF# solf\xC3\xA8ge\r\n\r\n \t\r\n"
            "$$$/halvex/MusicalNotes/A=La\r\n";
    ASSERT_TRUE(file.flush());
  }
  EXPECT_TRUE(localizer().InstallTranslationsFromFile(path.string().c_str()));
  std::filesystem::remove(path);
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"),
            Wide("La"));
}

TEST_F(LocalizerTest, LookupsRunAlongsideInstalls) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        const U16String text =
            Localizer::Get().LookupString("$$$/halvex/MusicalNotes/E=E");
        ASSERT_TRUE(text == Wide("E") || text == Wide("Mi"));
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    Install("$$$/halvex/MusicalNotes/E=Mi");
    localizer().ClearTranslations();
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace
