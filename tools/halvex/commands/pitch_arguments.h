#ifndef HALVEX_TOOLS_HALVEX_COMMANDS_PITCH_ARGUMENTS_H_
#define HALVEX_TOOLS_HALVEX_COMMANDS_PITCH_ARGUMENTS_H_

#include <optional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/outcome.h"
#include "commands/note_naming.h"
#include "text/pitch_names.h"

namespace halvex::tool {

// A note name ("A4", "Bb4", "A♯4", or with the letters of --lang: "Ré4");
// nothing, with a message that says why and bad usage marked, for any other
// text. `where` ("line 2: ") begins the message after the command's name.
std::optional<MidiNumber> ReadPitchName(std::string_view text,
                                        const std::string& where,
                                        const InstalledNaming& naming,
                                        const std::string& command,
                                        Console& console, Outcome& outcome);

// What a command does with the reference pitch of --a4, which sets how far
// from 440 Hz it may go.
enum class ReferenceUse {
  kScalesFrequencies,  // note: each frequency is scaled by 440 / a4
  kGivesFrequencies,   // freq: each answer is a4 * 2^(semitones / 12)
};

// The reference pitch that --a4 gives: positive and finite, and one whose
// use keeps the answers finite floats (for note, a scaling that TuningFactor
// takes; for freq, C0's frequency a normal float). Nothing, with a message
// and bad usage marked, for any other text.
std::optional<double> ReadReferencePitch(const std::string& text,
                                         const std::string& command,
                                         ReferenceUse use, Console& console,
                                         Outcome& outcome);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_COMMANDS_PITCH_ARGUMENTS_H_
