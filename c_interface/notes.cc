/*
 * Wraps the library's note functions for C callers: the frequency call and the symbol queries
 * return their answer directly, while a name is built in a local string, then written to the
 * caller's buffer, with a status returned.
 */
#include <cstdint>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

#include "status.h"
#include "text_out.h"

namespace hu = halvex::utility;
using halvex::c_interface::CheckBuffer;
using halvex::c_interface::Guarded;
using halvex::c_interface::WriteText;

extern "C" {

std::int32_t halvex_note_from_frequency(float frequency, std::int32_t* octave) {
  int octaveIndex = 0;
  const int note = hu::GetNoteFromFrequency(frequency, &octaveIndex);
  // The local takes the octave in every case, so a caller may pass null and still get the note.
  if (octave != nullptr) *octave = octaveIndex;
  return note;
}

std::int32_t halvex_note_name(std::int32_t note, std::int32_t octave,
                              std::int32_t flats_only, char* buffer,
                              std::int32_t capacity, std::int32_t* length) {
  // Note 0 passes too, since the frequency call can answer it; the octave goes on unchecked.
  if (note < 0 || note > 12) return HALVEX_E_ARGUMENT;
  if (const std::int32_t status = CheckBuffer(buffer, capacity)) return status;
  return Guarded([&] {
    hu::U16String text;
    hu::GetNoteString(text, note, octave, flats_only != 0);
    return WriteText(text, buffer, capacity, length);
  });
}

std::int32_t halvex_supports_sharp_symbol(void) {
  return hu::SupportsSharpSymbol();
}

std::int32_t halvex_supports_flat_symbol(void) {
  return hu::SupportsFlatSymbol();
}

}  // extern "C"
