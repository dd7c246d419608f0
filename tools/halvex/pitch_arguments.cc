/*
 * Turns a note name argument into a MIDI number, or into a message on the error stream that says
 * why it was refused. Only a valid name returns from inside the switch; the refusals fall to the
 * shared end, which marks bad usage.
 */
#include "pitch_arguments.h"

#include <ostream>

#include "quoted_text.h"

namespace halvex::tool {

std::optional<MidiNumber> ReadPitchName(const std::string& text,
                                        const std::string& command,
                                        Console& console, Outcome& outcome) {
  const ReadName read = ReadNoteName(text);
  const std::string prefix = "halvex " + command + ": ";
  switch (read.reading) {
    case NameReading::kValid:
      return read.midi;
    case NameReading::kBelowC0:
      // Quoted writes control characters as escapes, so a line break in the argument cannot split
      // the message.
      console.err << prefix << Quoted(text)
                  << " is below C0, the lowest note name taken\n";
      break;
    case NameReading::kOutOfRange:
      console.err << prefix << "the octave of " << Quoted(text)
                  << " is out of range (0 to 2147483647)\n";
      break;
    case NameReading::kNotAName:
      console.err << prefix << Quoted(text)
                  << " is not a note name (a letter A to G, then # or b if "
                     "wanted, then the octave number: A4, C#5, Bb3)\n";
      break;
  }
  outcome.MarkBadUsage();
  return std::nullopt;
}

}  // namespace halvex::tool
