/*
 * Checks how installed translations change what the Localizer answers, how their text is parsed
 * and decoded, and what refused input leaves behind. A test typically installs lines of the form
 * key=text, then looks up a string of the form key=default and compares the UTF-16 result with the
 * text or, where nothing was installed for the key, with the default. The translations are shared
 * by the whole process, loaded modules included, so the fixture clears them after each test. The
 * last test runs lookups on other threads while the main thread installs and clears.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <pellmar/config/localizer.h>
#include <pellmar/standin/translations.h>

#include "shared_library.h"

namespace {

using pellmar::config::Localizer;
using pellmar::utility::AsciiToUTF16;
using pellmar::utility::U16String;

// Used only for plain ASCII expectations; the decoding test spells out its UTF-16 units instead.
U16String Wide(const std::string& text) {
  return AsciiToUTF16(text.data(), text.size());
}

class LocalizerTest : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT ends a test early, so no translation leaks into the next test.
  void TearDown() override { pellmar::standin::ClearTranslations(); }
  static Localizer& localizer() { return Localizer::Get(); }
  static bool Install(const std::string& text) {
    return pellmar::standin::InstallTranslations(text.data(), text.size());
  }
};

// Two modules loaded apart, each its own shared library, reach one object:
// what one installs, the other and the host look up.
TEST_F(LocalizerTest, IsOneObjectForModulesLoadedApart) {
  using ModuleLocalizer = const void* (*)();
  using ModuleInstall = bool (*)(const char*, std::size_t);
  using ModuleLookup = void (*)(const char*, U16String*);
  const halvex::testing::SharedLibrary a(HALVEX_LOCALIZER_MODULE_A);
  const halvex::testing::SharedLibrary b(HALVEX_LOCALIZER_MODULE_B);
  const auto localizerOfA =
      reinterpret_cast<ModuleLocalizer>(a.Find("ModuleLocalizer"));
  const auto localizerOfB =
      reinterpret_cast<ModuleLocalizer>(b.Find("ModuleLocalizer"));
  const auto installThroughA =
      reinterpret_cast<ModuleInstall>(a.Find("ModuleInstall"));
  const auto lookUpThroughB =
      reinterpret_cast<ModuleLookup>(b.Find("ModuleLookup"));
  // A fatal check, because the calls below go through these pointers and a null one would crash
  // the test program.
  ASSERT_TRUE(localizerOfA && localizerOfB && installThroughA &&
              lookUpThroughB);

  // Were the object a static copied into each module, the addresses would differ. Together the two
  // checks tie both modules and the host to one address.
  EXPECT_EQ(localizerOfA(), localizerOfB());
  EXPECT_EQ(localizerOfA(), &localizer());

  const std::string text = "$$$/halvex/MusicalNotes/D=Re";
  ASSERT_TRUE(installThroughA(text.data(), text.size()));
  U16String seen;
  // The module assigns the result to a string owned by the host, so a string also crosses the
  // library boundary here.
  lookUpThroughB("$$$/halvex/MusicalNotes/D=D", &seen);
  EXPECT_EQ(seen, Wide("Re"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/D=D"),
            Wide("Re"));
}

TEST_F(LocalizerTest, WithoutTranslationAnswersTheDefault) {
  // The default is what follows the first "=", so "Name=a=b" answers "a=b" and "Empty=" answers
  // the empty string. Without any "=" the whole argument comes back.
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
  // One text covers a comment, a CRLF ending, an empty line and a last line without a line end.
  // The "\r" must not reach the value, or "La" would not compare equal.
  ASSERT_TRUE(
      Install("# solfege\n$$$/halvex/MusicalNotes/A=La\r\n\n"
              "$$$/halvex/MusicalNotes/C=Do"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"),
            Wide("La"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/C=C"),
            Wide("Do"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/B=B"), Wide("B"));

  // A second install merges into the first: A changes to "Lah", while C, which this text does not
  // name, keeps "Do".
  ASSERT_TRUE(Install("$$$/halvex/MusicalNotes/A=Lah"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"),
            Wide("Lah"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/C=C"),
            Wide("Do"));

  pellmar::standin::ClearTranslations();
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"), Wide("A"));
}

// Of two lines with the same key the later wins, within one text and over
// an earlier install; the empty text, null included, changes nothing.
TEST_F(LocalizerTest, TheLaterLineForAKeyWins) {
  ASSERT_TRUE(Install("$$$/k/g/A=first\n$$$/k/g/B=Si\n$$$/k/g/A=second"));
  EXPECT_EQ(localizer().LookupString("$$$/k/g/A=A"), Wide("second"));
  ASSERT_TRUE(Install("$$$/k/g/A=third\n$$$/k/g/A=fourth\n"));
  EXPECT_EQ(localizer().LookupString("$$$/k/g/A=A"), Wide("fourth"));
  EXPECT_EQ(localizer().LookupString("$$$/k/g/B=B"), Wide("Si"));

  EXPECT_TRUE(pellmar::standin::InstallTranslations(nullptr, 0));
  EXPECT_TRUE(Install(""));
  EXPECT_EQ(localizer().LookupString("$$$/k/g/A=A"), Wide("fourth"));
  // Null with a nonzero length is refused, unlike null with length 0, and "fourth" stays in place.
  EXPECT_FALSE(pellmar::standin::InstallTranslations(nullptr, 1));
  EXPECT_EQ(localizer().LookupString("$$$/k/g/A=A"), Wide("fourth"));
}

TEST_F(LocalizerTest, MalformedTextInstallsNothing) {
  // The first line is valid by itself, yet it must not take effect: the line without "=" makes the
  // whole text fail, so A still answers its default.
  EXPECT_FALSE(Install("$$$/halvex/MusicalNotes/A=La\nno equals sign\n"));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/A=A"), Wide("A"));
}

// Each byte that starts no sequence, and each longest start of a sequence
// that cannot be completed, gives one U+FFFD; decoding goes on at the byte
// that broke it.
TEST_F(LocalizerTest, DecodesUtf8IntoUtf16) {
  // A literal is split before "b" because b is a hex digit and would otherwise be read as part of
  // the \x escape. In the row ED A0 80, A0 cannot follow ED, so ED gives one U+FFFD, and A0 and
  // 80, which start nothing, give one each: three in all.
  const struct {
    std::string bytes;
    // Points above U+FFFF take two units. For F0 9D 84 9E, U+1D11E less 0x10000 is 0xD11E; its
    // upper ten bits, 0x34, give 0xD834 and its lower ten, 0x11E, give 0xDD1E.
    U16String expected;
  } cases[] = {
      {"a", {'a'}},
      {"\xC2\x80", {0x0080}},
      {"\xDF\xBF", {0x07FF}},
      {"\xE0\xA0\x80", {0x0800}},
      {"\xE2\x99\xAF", {0x266F}},
      {"\xED\x9F\xBF", {0xD7FF}},
      {"\xEE\x80\x80", {0xE000}},
      {"\xEF\xBF\xBF", {0xFFFF}},
      {"\xF0\x90\x80\x80", {0xD800, 0xDC00}},
      {"\xF0\x9D\x84\x9E", {0xD834, 0xDD1E}},
      {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},  // U+10FFFF, the last point
      // Surrogates, alone or paired, are no text.
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xED\xBF\xBF", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xED\xA0\xBD\xED\xB2\xA9",
       {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // U+110000
      // Bytes that start nothing take nothing after them.
      {"\xC0\x80", {0xFFFD, 0xFFFD}},
      {"\xC1\xBF", {0xFFFD, 0xFFFD}},
      {"\xF5\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xF8\x88\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"a\xFF"
       "b",
       {'a', 0xFFFD, 'b'}},
      {"\x80", {0xFFFD}},
      {"\xBF\x80", {0xFFFD, 0xFFFD}},
      // Overlong forms.
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xE0\x9F\xBF", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xF0\x80\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xF0\x8F\xBF\xBF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      // Truncated: one U+FFFD for what was there, then the next byte anew.
      {"\xE2\x99", {0xFFFD}},
      {"\xE2\x99"
       "b",
       {0xFFFD, 'b'}},
      {"\xF0\x9D\x84", {0xFFFD}},
      {"\xF0\x9D\x84"
       "b",
       {0xFFFD, 'b'}},
      {"\xE2\xE2\x99\xAF", {0xFFFD, 0x266F}},
      {"\xF4\x8F\xBF\xF4\x8F\xBF\xBF", {0xFFFD, 0xDBFF, 0xDFFF}},
      {"\xC2", {0xFFFD}},
  };
  for (const auto& row : cases) {
    // Each row replaces the text of the same key, so no clear is needed in between. The default
    // "?" is expected by no row and would show that the install had no effect.
    ASSERT_TRUE(Install("$$$/t/g/text=" + row.bytes));
    EXPECT_EQ(localizer().LookupString("$$$/t/g/text=?"), row.expected)
        << testing::PrintToString(row.bytes);
  }
}

TEST_F(LocalizerTest, InstallsFromAFile) {
  const auto path =
      std::filesystem::temp_directory_path() / "halvex_localizer_test.txt";
  {
    // The inner block closes the stream, which writes out its buffer before the file is read.
    // Binary mode keeps "\n" from becoming "\r\n" on Windows.
    std::ofstream file(path, std::ios::binary);
    file << "$$$/halvex/MusicalNotes/G=Sol\n";
  }
  EXPECT_TRUE(
      pellmar::standin::InstallTranslationsFromFile(path.string().c_str()));
  EXPECT_EQ(localizer().LookupString("$$$/halvex/MusicalNotes/G=G"),
            Wide("Sol"));
  std::filesystem::remove(path);
  EXPECT_FALSE(
      pellmar::standin::InstallTranslationsFromFile(path.string().c_str()));
  EXPECT_FALSE(pellmar::standin::InstallTranslationsFromFile(nullptr));
}

// Files made on Windows often start with a byte-order mark; editors leave
// lines of blanks.
TEST_F(LocalizerTest, SkipsALeadingByteOrderMarkAndLinesOfBlanks) {
  // A second mark becomes part of the key: that line still has its "=" and is accepted, but a
  // lookup of the plain key finds nothing and answers the default.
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
    // Not fatal, so that a failing row still reaches the clear below and the remaining rows run.
    EXPECT_EQ(Install(row.text), row.accepted);
    EXPECT_EQ(localizer().LookupString(row.key), Wide(row.expected));
    // Rows share keys: an "La" left by one row would break a later row that expects the default
    // "A".
    pellmar::standin::ClearTranslations();
  }
}

// A file that opens but cannot be read whole must not throw nor install a
// part of it.
TEST_F(LocalizerTest, AFileThatCannotBeReadAnswersFalseAndInstallsNothing) {
  // Installed first, to show that a failed load also leaves earlier translations untouched.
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
    // Starts as true so that a throw, which skips the assignment, fails the check for false as
    // well.
    bool installed = true;
    EXPECT_NO_THROW(
        installed = pellmar::standin::InstallTranslationsFromFile(path.c_str()))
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
    // Reports a failed write here rather than as a puzzling failure of the install.
    ASSERT_TRUE(file.flush());
  }
  EXPECT_TRUE(
      pellmar::standin::InstallTranslationsFromFile(path.string().c_str()));
  // Removed before the lookup, which must answer from what was installed and not from the file.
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
        // Either answer is right, depending on whether the lookup falls before or after an install
        // or a clear; anything else would be a damaged result. A failure here ends only this
        // thread's function.
        ASSERT_TRUE(text == Wide("E") || text == Wide("Mi"));
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    Install("$$$/halvex/MusicalNotes/E=Mi");
    pellmar::standin::ClearTranslations();
  }
  // Destroying a std::thread that is still joinable terminates the program, and the readers must
  // be done before the fixture clears.
  for (auto& thread : threads) thread.join();
}

}  // namespace
