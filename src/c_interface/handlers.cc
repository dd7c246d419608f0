/*
 * Exports C functions that give a native handler's ID by index and translate between IDs and
 * names. A translation checks its arguments, converts the input to UTF-16, asks the library and
 * writes the answer through WriteText, all inside Guarded so that exceptions become statuses. When
 * the library answers false, MissOfName or MissOfId picks the status to return.
 */
#include <cstdint>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

#include "status.h"
#include "text_out.h"
#include "utf8.h"

namespace hu = halvex::utility;
using halvex::c_interface::CheckBuffer;
using halvex::c_interface::Guarded;
using halvex::c_interface::Utf8ToUtf16;
using halvex::c_interface::WriteText;

namespace {

// The cast checks nothing; callers keep index from 0 up to, but not including, kNativePluginCount.
hu::Guid NativeId(int index) {
  return hu::GetNativeHandlerID(static_cast<hu::NativePluginIndex>(index));
}

bool IsNativeId(const hu::Guid& id) {
  for (int index = 0; index < hu::kNativePluginCount; ++index) {
    if (NativeId(index) == id) return true;
  }
  return false;
}

// The translations answer false both for a miss and for exhausted memory;
// these tell the two apart after the fact, on the miss path alone.
std::int32_t MissOfName(const hu::U16String& id) {
  // Compares parsed Guids, not texts, so an ID spelled differently but parsing to the same Guid
  // still counts as native. A native ID has a name, so its miss is put down to memory.
  return IsNativeId(hu::Guid::StringToGUID(id)) ? HALVEX_E_NO_MEMORY
                                                : HALVEX_E_NOT_FOUND;
}

std::int32_t MissOfId(const hu::U16String& name) {
  for (int index = 0; index < hu::kNativePluginCount; ++index) {
    hu::U16String nativeName;
    // Each ID asked about here is native, so a false answer is taken as exhausted memory, not as
    // an unknown ID.
    if (!hu::TranslateToHumanReadableMediaHandler(NativeId(index).AsString(),
                                                  nativeName)) {
      return HALVEX_E_NO_MEMORY;
    }
    // The name does exist, so the lookup that missed it must have run out of memory.
    // HALVEX_E_NOT_FOUND is returned only once every native name has been compared.
    if (nativeName == name) return HALVEX_E_NO_MEMORY;
  }
  return HALVEX_E_NOT_FOUND;
}

// Checks the arguments of a translation and converts its input.
std::int32_t PrepareTranslation(const char* input, const char* buffer,
                                std::int32_t capacity, hu::U16String& wide) {
  // The null test comes before the conversion that reads input. Callers treat any nonzero status
  // as failure, which relies on HALVEX_OK being zero.
  if (input == nullptr) return HALVEX_E_ARGUMENT;
  if (const std::int32_t status = CheckBuffer(buffer, capacity)) return status;
  return Utf8ToUtf16(input, wide) ? HALVEX_OK : HALVEX_E_ARGUMENT;
}

}  // namespace

extern "C" {

std::int32_t halvex_native_handler_id(std::int32_t index, char* buffer,
                                      std::int32_t capacity,
                                      std::int32_t* length) {
  if (index < 0 || index >= hu::kNativePluginCount) return HALVEX_E_ARGUMENT;
  if (const std::int32_t status = CheckBuffer(buffer, capacity)) return status;
  return Guarded([&] {
    return WriteText(NativeId(index).AsString(), buffer, capacity, length);
  });
}

std::int32_t halvex_handler_name_from_id(const char* id, char* buffer,
                                         std::int32_t capacity,
                                         std::int32_t* length) {
  // The conversion runs inside Guarded too, so a std::bad_alloc thrown there comes back as
  // HALVEX_E_NO_MEMORY.
  return Guarded([&] {
    hu::U16String wide;
    if (const std::int32_t status =
            PrepareTranslation(id, buffer, capacity, wide)) {
      return status;
    }
    hu::U16String name;
    if (!hu::TranslateToHumanReadableMediaHandler(wide, name)) {
      // A miss returns before WriteText, the one step that is given length.
      return MissOfName(wide);
    }
    return WriteText(name, buffer, capacity, length);
  });
}

std::int32_t halvex_handler_id_from_name(const char* name, char* buffer,
                                         std::int32_t capacity,
                                         std::int32_t* length) {
  return Guarded([&] {
    hu::U16String wide;
    if (const std::int32_t status =
            PrepareTranslation(name, buffer, capacity, wide)) {
      return status;
    }
    hu::U16String id;
    // Mirrors the lookup by ID, but a miss costs more: MissOfId may translate every native ID to
    // search for the name.
    if (!hu::TranslateFromHumanReadableMediaHandler(wide, id)) {
      return MissOfId(wide);
    }
    return WriteText(id, buffer, capacity, length);
  });
}

}  // extern "C"
