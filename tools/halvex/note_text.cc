/*
 * Returns the library's note text as UTF-8; with `ascii`, each sharp sign becomes '#' first, while
 * it is still a single UTF-16 unit.
 */
#include "note_text.h"

#include <algorithm>

#include <halvex/utility.h>

#include "utf_conversion.h"

namespace halvex::tool {

std::string NoteName(int note, int octave, bool flatsOnly, bool ascii) {
  constexpr unsigned short kSharpSign = 0x266F;
  constexpr unsigned short kNumberSign = '#';
  utility::U16String text;
  utility::GetNoteString(text, note, octave, flatsOnly);
  if (ascii) std::replace(text.begin(), text.end(), kSharpSign, kNumberSign);
  return ToUtf8(text);
}

}  // namespace halvex::tool
