#ifndef HALVEX_TOOLS_HALVEX_TEXT_NOTE_TEXT_H_
#define HALVEX_TOOLS_HALVEX_TEXT_NOTE_TEXT_H_

#include <string>

namespace halvex::tool {

// GetNoteString's text in UTF-8; with `ascii`, "#" stands for U+266F.
std::string NoteName(int note, int octave, bool flatsOnly, bool ascii);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_NOTE_TEXT_H_
