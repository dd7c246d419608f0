// Feeds arbitrary bytes to the tool's readers of its own inputs. The
// translation check must refuse what the core library's Localizer refuses,
// and more only for a NUL: it names a line that holds a NUL, or one that is
// neither blank nor a comment and has no "="; a note name read must be a pitch
// from C0 up that its own spelling, with sharps and with flats, reads back as,
// also when the letters of a language are read too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <pellmar/standin/translations.h>

#include "text/pitch_names.h"
#include "text/translation_check.h"

namespace {

using halvex::tool::MidiNumber;

void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// The line numbered `number` (from 1), after a leading byte-order mark.
std::string_view LineOf(std::string_view text, std::size_t number) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (std::size_t i = 1; i < number; ++i) {
    const std::size_t end = text.find('\n');
    Require(end != std::string_view::npos, "the named line exists");
    text.remove_prefix(end + 1);
  }
  std::string_view line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void CheckTranslations(std::string_view text) {
  using halvex::tool::LineFault;
  const halvex::tool::MalformedLine malformed =
      halvex::tool::FirstMalformedLine(text);
  const bool installed =
      pellmar::standin::InstallTranslations(text.data(), text.size());
  // Each input starts from none, so that the table stays small.
  pellmar::standin::ClearTranslations();
  Require((malformed.number == 0) == (malformed.fault == LineFault::kNone),
          "a fault names its line");
  if (malformed.fault == LineFault::kNone) {
    Require(installed, "the Localizer takes what the tool takes");
    return;
  }
  const std::string_view line = LineOf(text, malformed.number);
  if (malformed.fault == LineFault::kNul) {
    Require(line.find('\0') != std::string_view::npos,
            "the named line holds a NUL");
    return;
  }
  Require(!installed, "the Localizer refuses what the tool refuses");
  Require(line.find_first_not_of(" \t") != std::string_view::npos,
          "the named line is not blank");
  Require(line[0] != '#', "the named line is no comment");
  Require(line.find('=') == std::string_view::npos,
          "the named line has no '='");
}

std::string Spelled(MidiNumber midi, bool flats) {
  static const char* const kSharps[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                        "F#", "G",  "G#", "A",  "A#", "B"};
  static const char* const kFlats[] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                       "Gb", "G",  "Ab", "A",  "Bb", "B"};
  const MidiNumber octave = midi / 12 - 1;
  return std::string((flats ? kFlats : kSharps)[midi % 12]) +
         std::to_string(octave);
}

void CheckNoteName(std::string_view text) {
  const halvex::tool::ReadName read = halvex::tool::ReadNoteName(text);
  if (read.reading != halvex::tool::NameReading::kValid) {
    Require(read.midi == 0, "a name not read gives no pitch");
    return;
  }
  Require(read.midi >= halvex::tool::kLowestNamedPitch, "a name is C0 or up");
  for (const bool flats : {false, true}) {
    const halvex::tool::ReadName again =
        halvex::tool::ReadNoteName(Spelled(read.midi, flats));
    Require(again.reading == halvex::tool::NameReading::kValid &&
                again.midi == read.midi,
            "a pitch's own spelling reads back as it");
  }
  const halvex::tool::LibraryNote library =
      halvex::tool::LibraryNoteOf(read.midi);
  Require(library.note >= 0 && library.note < 12, "the library's note 0-11");
  Require(halvex::tool::MidiOf(library) == read.midi,
          "the library's numbers give the same pitch");
}

// With the letters of a language too, a scientific name reads as it does
// alone, and any other name read is a pitch from C0 up.
void CheckLocalizedName(std::string_view text) {
  static const halvex::tool::LetterNames kFrench = {
      "La", "Si", "Do", "R\xC3\xA9", "Mi", "Fa", "Sol"};
  const halvex::tool::ReadName alone = halvex::tool::ReadNoteName(text);
  const halvex::tool::ReadName read = halvex::tool::ReadNoteName(text, kFrench);
  if (alone.reading != halvex::tool::NameReading::kNotAName) {
    Require(read.reading == alone.reading && read.midi == alone.midi,
            "a scientific name reads alike with the letters of a language");
  }
  if (read.reading == halvex::tool::NameReading::kValid) {
    Require(read.midi >= halvex::tool::kLowestNamedPitch, "a name is C0 or up");
  } else {
    Require(read.midi == 0, "a name not read gives no pitch");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckTranslations(bytes);
  CheckNoteName(bytes);
  CheckLocalizedName(bytes);
  return 0;
}
