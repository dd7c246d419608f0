// Note names in other languages: the shipped solfège files through --lang,
// any file through --translations, each checked by the tool so that an error
// names the file and the line.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/quoted_text.h"
#include "text/translation_check.h"
#include "tool_run.h"

namespace {

using halvex::tool::FirstMalformedLine;
using halvex::tool::Quoted;
using halvex::tool::testing::Lines;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::ToolRun;

// The UTF-8 bytes of U+266F, the sharp sign.
const std::string kSharp = "\xE2\x99\xAF";
// The count-and-character constructor is needed here: built from the literal "\0", the string
// would be empty, and the texts joined with it would hold no NUL.
const std::string kNulText(1, '\0');

// A file in the temporary directory that lives as long as the object. The path comes from the name
// alone, so objects alive at the same time need different names.
class TranslationFile {
 public:
  TranslationFile(const std::string& name, const std::string& text)
      : path_(std::filesystem::temp_directory_path() /
              ("halvex-tool-test-" + name)) {
    // Binary mode puts the bytes on disk as given. In text mode, Windows would write each \n as
    // \r\n and change the line ends under test.
    std::ofstream file(path_, std::ios::binary);
    file << text;
    // Closing before the check flushes the text, so a write that fails only at the flush is still
    // seen, and the tool finds the whole file.
    file.close();
    EXPECT_TRUE(file) << path_;
  }
  ~TranslationFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(HalvexCliTranslationsTest, ShippedLanguages) {
  // Pitches count from A as 0, so "1" "4" is the pitch between A and B in octave 4. Without
  // --flats both of its spellings appear, joined by a slash; with it, G#3 comes out as Lab3 alone.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"name", "--lang", "fr", "1", "4"}, "La" + kSharp + "/Sib4\n"},
      {{"name", "--lang", "fr", "D4"},
       "R\xC3\xA9"
       "4\n"},
      {{"name", "--lang", "it", "D4"}, "Re4\n"},
      {{"name", "--lang", "es", "G#3", "--flats"}, "Lab3\n"},
      // Octave numbers stay scientific: middle C is Do4.
      {{"note", "--lang", "fr", "261.63"},
       "261.63 Hz  Do4  +0 cents  MIDI 60\n"},
      {{"freq", "--lang", "it", "C4"}, "Do4  261.62558 Hz  MIDI 60\n"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.status, 0) << row.out;
    // A success must also be silent on standard error, so a stray warning fails the row.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, row.out);
  }
  // Each run's translations end with it.
  EXPECT_EQ(RunTool({"name", "C4"}).out, "C4\n");
  const ToolRun unknown = RunTool({"name", "--lang", "de", "C4"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "halvex name: --lang 'de' is none of fr, it, es\n");
  // An empty value is refused like an unknown language, not taken as if --lang were absent.
  EXPECT_EQ(RunTool({"name", "--lang", "", "C4"}).err,
            "halvex name: --lang '' is none of fr, it, es\n");
}

TEST(HalvexCliTranslationsTest, FilesAreCheckedAndNamedWithTheLine) {
  // A byte order mark, a comment and a blank line that end in CRLF, and a line of spaces all pass.
  // Only the key for A is given, so the run that adds --lang fr still finds C in the French names.
  const TranslationFile good(
      "good",
      "\xEF\xBB\xBF# comment\r\n\r\n   \n$$$/halvex/MusicalNotes/A=La\n");
  EXPECT_EQ(RunTool({"name", "--translations", good.path(), "A4"}).out,
            "La4\n");
  // The file comes after --lang and wins for its keys.
  EXPECT_EQ(
      RunTool({"name", "--lang", "fr", "--translations", good.path(), "C4"})
          .out,
      "Do4\n");

  const TranslationFile bad("bad",
                            "# solf\n$$$/halvex/MusicalNotes/A=La\nSi\n");
  const ToolRun malformed =
      RunTool({"note", "--translations", bad.path(), "440"});
  EXPECT_EQ(malformed.status, 2);
  EXPECT_EQ(malformed.out, "");
  EXPECT_EQ(malformed.err, "halvex note: translations " + Quoted(bad.path()) +
                               ", line 3: no '=' between key and text\n");
  // Nothing of it was installed.
  EXPECT_EQ(RunTool({"name", "A4"}).out, "A4\n");

  // The core library would take it, and the answer would carry the NUL.
  const TranslationFile nul(
      "nul", "# solf\n$$$/halvex/MusicalNotes/A=L" + kNulText + "a\n");
  const ToolRun withNul = RunTool({"name", "--translations", nul.path(), "A4"});
  EXPECT_EQ(withNul.status, 2);
  EXPECT_EQ(withNul.out, "");
  EXPECT_EQ(withNul.err, "halvex name: translations " + Quoted(nul.path()) +
                             ", line 2: a NUL character\n");

  // The directory exists and only the file does not, so the system's reason is a missing file.
  const std::string missing = good.path() + "-missing";
  const ToolRun unreadable = RunTool({"freq", "--translations", missing, "A4"});
  // A file that cannot be read gives status 3; one that was read but has bad contents gives 2.
  EXPECT_EQ(unreadable.status, 3);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err, "halvex freq: cannot read translations " +
                                Quoted(missing) +
                                ": No such file or directory\n");
#if !defined(_WIN32)
  // A directory can often be opened for reading and fails only at the first read, so this covers
  // more than a failed open.
  const ToolRun directory = RunTool({"name", "--translations", "/", "A4"});
  EXPECT_EQ(directory.status, 3);
  EXPECT_EQ(directory.err,
            "halvex name: cannot read translations '/': Is a directory\n");
  // This input has no end, so the run finishes only if the tool stops reading at its limit,
  // 1048576 bytes (1024 * 1024). The bytes are all NUL, yet the size is what gets reported.
  const ToolRun endless =
      RunTool({"name", "--translations", "/dev/zero", "A4"});
  EXPECT_EQ(endless.status, 2);
  EXPECT_EQ(endless.err,
            "halvex name: translations '/dev/zero' are larger than 1048576 "
            "bytes\n");
#endif
}

TEST(TranslationCheckTest, RefusesWhatTheLocalizerRefusesAndNul) {
  using halvex::tool::LineFault;
  constexpr LineFault kNone = LineFault::kNone;
  constexpr LineFault kNoEquals = LineFault::kNoEquals;
  constexpr LineFault kNul = LineFault::kNul;
  // Line numbers start at 1, and 0 goes with kNone. In "A=La\nSi\n" the first line has its '=' and
  // the second has none, which gives 2 and kNoEquals; the final newline starts no third line. On
  // one line a NUL outranks a missing '=', but a fault on an earlier line outranks both.
  const struct {
    std::string text;
    std::size_t line;
    LineFault fault;
  } cases[] = {
      {"", 0, kNone},
      {"A=La", 0, kNone},
      {"A=La\nB=Si\n", 0, kNone},
      {"\xEF\xBB\xBF"
       "A=La",
       0, kNone},
      {"\xEF\xBB\xBF"
       "A",
       1, kNoEquals},
      {"# comment\n \t\n\r\nA=La", 0, kNone},
      {" # not a comment\n", 1, kNoEquals},
      {"A=La\nSi\n", 2, kNoEquals},
      {"A=La\r\nB\r\n", 2, kNoEquals},
      {"A=La\rB\n", 0, kNone},  // a lone CR ends no line
      {"=\n", 0, kNone},
      {"A=La\nB", 2, kNoEquals},
      // A NUL anywhere, a comment or a blank line too; the first fault wins.
      {"A=La\nB=S" + kNulText + "i\n", 2, kNul},
      {"A=La\n#" + kNulText + "\n", 2, kNul},
      {kNulText + "\n", 1, kNul},
      {"A=La\r" + kNulText + "\n", 1, kNul},
      {"Si\nA=" + kNulText, 1, kNoEquals},
      {"A=La\nS" + kNulText + "i\n", 2, kNul},
  };
  for (const auto& row : cases) {
    const halvex::tool::MalformedLine found = FirstMalformedLine(row.text);
    // PrintToString escapes the NULs and control characters, which would garble a failure message
    // if written raw.
    EXPECT_EQ(found.number, row.line) << testing::PrintToString(row.text);
    EXPECT_EQ(found.fault, row.fault) << testing::PrintToString(row.text);
  }
}

}  // namespace
