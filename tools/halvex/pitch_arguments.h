#ifndef HALVEX_TOOLS_HALVEX_PITCH_ARGUMENTS_H_
#define HALVEX_TOOLS_HALVEX_PITCH_ARGUMENTS_H_

#include <optional>
#include <string>

#include "cli.h"
#include "outcome.h"
#include "pitch_names.h"

namespace halvex::tool {

// A note name argument ("A4", "Bb4", "A♯4"); nothing, with a message that
// says why and bad usage marked, for any other text.
std::optional<MidiNumber> ReadPitchName(const std::string& text,
                                        const std::string& command,
                                        Console& console, Outcome& outcome);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_PITCH_ARGUMENTS_H_
