/*
 * Puts a command's naming options into effect by installing translation files into the core
 * library, then reading back what the library now calls its seven letters. The translations live
 * in the library, not in the object, so an InstalledNaming must stay alive while names are read or
 * printed, and its destructor puts the plain letters back. Construction installs the --lang file
 * first and the --translations file second, and stops at the first failure after reporting it.
 * Callers test installed() before they use Read or Name.
 */
#include "commands/note_naming.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string_view>

#include <pellmar/standin/translations.h>

#include "text/note_text.h"
#include "text/quoted_text.h"
#include "text/text_file.h"
#include "text/translation_check.h"

namespace halvex::tool {
namespace {

// Each entry is also the stem of a file in the translations folder: "fr" leads to fr.txt. The
// option's help and the refusal message spell the list out again, so a new entry has to be added
// there too.
constexpr std::string_view kLanguages[] = {"fr", "it", "es"};

// The library's own letters, as keys without a translation give them.
constexpr std::string_view kLibraryLetters =
    "$$$/halvex/MusicalNotes/A=A\n$$$/halvex/MusicalNotes/B=B\n"
    "$$$/halvex/MusicalNotes/C=C\n$$$/halvex/MusicalNotes/D=D\n"
    "$$$/halvex/MusicalNotes/E=E\n$$$/halvex/MusicalNotes/F=F\n"
    "$$$/halvex/MusicalNotes/G=G\n";

// Passes pointer and length, since a string_view need not end in a NUL.
bool Install(std::string_view text) {
  return pellmar::standin::InstallTranslations(text.data(), text.size());
}

// The library's note numbers of the letters A to G.
constexpr int kLetterNotes[] = {0, 2, 3, 5, 7, 8, 10};

// Finds the letters by naming one natural note for each, so no accidental mixes in: index 2 asks
// for note 3, which is C. The loop runs to the size of LetterNames, so kLetterNotes needs an entry
// for each of its slots. Call it only after the installs, as it sees whatever is in force at that
// moment.
LetterNames InstalledLetters() {
  LetterNames letters;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    letters[i] = NoteName(kLetterNotes[i], -1, false, false);
  }
  return letters;
}

// The match is exact, so "FR" is refused. The constructor builds a file name from the text, and
// this test keeps other text out of that path.
bool IsShippedLanguage(const std::string& language) {
  for (const std::string_view known : kLanguages) {
    if (language == known) return true;
  }
  return false;
}

// The switch has no default, so compilers that check enum switches can point out a new fault left
// without a text. InstallFile asks only about lines that have a fault, so the empty string is
// never printed.
const char* FaultText(LineFault fault) {
  switch (fault) {
    case LineFault::kNul:
      return "a NUL character";
    case LineFault::kNoEquals:
      return "no '=' between key and text";
    case LineFault::kNone:
      break;
  }
  return "";
}

// Reads, checks and installs one translation file; false, with a message,
// when it cannot.
bool InstallFile(const std::filesystem::path& path, const std::string& prefix,
                 Console& console, Outcome& outcome) {
  const std::string shown = Quoted(PathToUtf8(path));
  const ReadFile file = ReadWholeFile(path);
  switch (file.result) {
    case FileRead::kFailed:
      console.err << prefix << "cannot read translations " << shown << ": "
                  << file.reason << '\n';
      outcome.MarkReadFailed();
      return false;
    case FileRead::kTooLarge:
      console.err << prefix << "translations " << shown << " are larger than "
                  << kLargestInputFile << " bytes\n";
      outcome.MarkBadUsage();
      return false;
    case FileRead::kRead:
      break;
  }
  // Runs before the install because Install answers only true or false, while this check can give
  // the user a line number and a reason.
  if (const MalformedLine line = FirstMalformedLine(file.bytes);
      line.fault != LineFault::kNone) {
    console.err << prefix << "translations " << shown << ", line "
                << line.number << ": " << FaultText(line.fault) << '\n';
    outcome.MarkBadUsage();
    return false;
  }
  if (!Install(file.bytes)) {
    console.err << prefix << "translations " << shown
                << " were refused by the core library\n";
    outcome.MarkBadUsage();
    return false;
  }
  return true;
}

}  // namespace

// CLI11 keeps references to the fields and fills them during parsing, so `options` must outlive
// the parse. The commands hold it in a shared_ptr that their callbacks capture.
void AddNamingOptions(CLI::App& command, NamingOptions& options) {
  command.add_flag("--flats", options.flatsOnly,
                   "Name black keys by their flat alone");
  command.add_flag("--ascii", options.ascii, "Show '#' for the sharp sign");
  command
      .add_option("--lang", options.language,
                  "Note letters in French, Italian or Spanish solfège (fr, "
                  "it, es), from the translations shipped with the tool. "
                  "Octave numbers stay scientific in every language: middle "
                  "C is Do4, not Do3")
      ->type_name("LANG");
  command
      .add_option("--translations", options.translations,
                  "Note letters from a translation file of the core "
                  "library's format (lines such as "
                  "$$$/halvex/MusicalNotes/A=La), after --lang")
      ->type_name("FILE");
}

// An early return leaves installed_ false, yet the object is still fully constructed and its
// destructor runs. If --lang succeeds and --translations then fails, the letters of the first file
// are therefore still taken back. `options` is kept by reference and must outlive the object.
InstalledNaming::InstalledNaming(const NamingOptions& options,
                                 const std::string& command, Console& console,
                                 Outcome& outcome)
    : options_(options) {
  const std::string prefix = "halvex " + command + ": ";
  if (options.language) {
    if (!IsShippedLanguage(*options.language)) {
      console.err << prefix << "--lang " << Quoted(*options.language)
                  << " is none of fr, it, es\n";
      outcome.MarkBadUsage();
      return;
    }
    // Set before the attempt, so that the destructor restores the letters whether or not the
    // install succeeds.
    changed_ = true;
    const std::filesystem::path file =
        console.languages / (*options.language + ".txt");
    if (!InstallFile(file, prefix, console, outcome)) return;
  }
  if (options.translations) {
    changed_ = true;
    const std::filesystem::path file = PathFromUtf8(*options.translations);
    if (!InstallFile(file, prefix, console, outcome)) return;
  }
  // Read once both files are in, so that Read accepts the letters in their final state. Without
  // either option these are the letters the library already had.
  letters_ = InstalledLetters();
  installed_ = true;
}

// With neither file attempted there is nothing to undo. Otherwise the seven letters are installed
// again as their own translations, and nothing may be thrown from here, since an exception leaving
// a destructor ends the process.
InstalledNaming::~InstalledNaming() {
  if (!changed_) return;
  try {
    Install(kLibraryLetters);
  } catch (...) {
    // Out of memory at the end of a run: the run is over either way.
  }
}

ReadName InstalledNaming::Read(std::string_view text) const {
  return ReadNoteName(text, letters_);
}

std::string InstalledNaming::Name(MidiNumber midi) const {
  return ScientificName(midi, options_.flatsOnly, options_.ascii);
}

}  // namespace halvex::tool
