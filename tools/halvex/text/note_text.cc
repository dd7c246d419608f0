/*
 * Converts the library's UTF-16 note text to UTF-8. With `ascii` only the sharp sign is replaced;
 * any other character passes through as the library gave it.
 */
#include "text/note_text.h"

#include <algorithm>

#include <halvex/text.h>
#include <halvex/utility.h>

namespace halvex::tool {

std::string NoteName(int note, int octave, bool flatsOnly, bool ascii) {
  constexpr unsigned short kNumberSign = '#';
  utility::U16String text;
  utility::GetNoteString(text, note, octave, flatsOnly);
  if (ascii) {
    std::replace(text.begin(), text.end(), utility::kMusicSharpSign,
                 kNumberSign);
  }
  return utility::ToUtf8(text);
}

}  // namespace halvex::tool
