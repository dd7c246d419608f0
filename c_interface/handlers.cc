#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

#include "exit_gate.h"
#include "media_handlers/handler_name_table.h"
#include "platform/core_services.h"
#include "status.h"
#include "text_out.h"
#include "utf8.h"

namespace hu = halvex::utility;
namespace platform = halvex::platform;
using halvex::c_interface::CheckBuffer;
using halvex::c_interface::ExitStepAt;
using halvex::c_interface::GatePass;
using halvex::c_interface::Guarded;
using halvex::c_interface::Utf8ToUtf16;
using halvex::c_interface::WriteText;
using halvex::media_handlers::kHandlerNameTable;

namespace {

hu::Guid NativeId(int index) {
  return hu::GetNativeHandlerID(static_cast<hu::NativePluginIndex>(index));
}

// An id's text: the 36-character 8-4-4-4-12 form with upper-case digits,
// written here from the GUID's fields, since the core library leaves the
// text of its own form open.
constexpr std::size_t kIdTextLength = 36;
using IdText = std::array<char, kIdTextLength>;

IdText FormatId(const hu::Guid& id) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const platform::GuidFields fields(id);
  IdText text;
  std::size_t offset = 0;
  auto put = [&](std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      text[offset++] = kDigits[(value >> shift) & 0xF];
    }
  };
  auto hyphen = [&] { text[offset++] = '-'; };
  put(fields.Data1(), 8);
  hyphen();
  put(fields.Data2(), 4);
  hyphen();
  put(fields.Data3(), 4);
  hyphen();
  put(fields.Data4()[0], 2);
  put(fields.Data4()[1], 2);
  hyphen();
  for (std::size_t i = 2; i < fields.Data4().size(); ++i) {
    put(fields.Data4()[i], 2);
  }
  return text;
}

// By the text-out rules, for a text of ASCII alone.
std::int32_t WriteId(const hu::Guid& id, char* buffer, std::int32_t capacity,
                     std::int32_t* length) {
  if (length != nullptr) *length = static_cast<std::int32_t>(kIdTextLength);
  if (static_cast<std::size_t>(capacity) <= kIdTextLength) {
    return HALVEX_E_BUFFER;
  }
  const IdText text = FormatId(id);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return HALVEX_OK;
}

// Branch-free, so that the loop is vectorised.
// Eight units at a time where SSE2 is had: a scalar pass over an id's 36
// units costs more than the rest of the C call's own work.
void UpperCaseAscii(hu::U16String& text) {
  unsigned short* unit = text.data();
  unsigned short* const end = unit + text.size();
#if defined(__SSE2__)
  const __m128i beforeA = _mm_set1_epi16('a' - 1);
  const __m128i afterZ = _mm_set1_epi16('z' + 1);
  const __m128i caseBit = _mm_set1_epi16('a' - 'A');
  for (; end - unit >= 8; unit += 8) {
    const __m128i units =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit));
    // Signed compares: a unit from 0x8000 up is negative, so never a letter.
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi16(units, beforeA),
                                        _mm_cmplt_epi16(units, afterZ));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(unit),
                     _mm_sub_epi16(units, _mm_and_si128(lower, caseBit)));
  }
#endif
  for (; unit != end; ++unit) {
    const bool lower = static_cast<unsigned short>(*unit - 'a') < 26;
    *unit = static_cast<unsigned short>(*unit - (lower ? 'a' - 'A' : 0));
  }
}

constexpr char FoldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The translations answer false both for a miss and for exhausted memory.
// The miss path tells the two apart: an input that a row answers means the
// memory ran out. UTF-8 of a valid text matches a row's ASCII name or GUID
// text exactly when its UTF-16 does. The inputs are compared a word at a
// time, so that a miss costs little more than a hit.

// A text in the 36-character form, in either letter case, parses to the
// GUID it writes: so the handlers' texts, folded to lower case once, tell an
// input that names a handler without a second parse.
std::uint64_t FirstWord(const char* text) {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  return word;
}

// Setting bit 5 of every byte leaves a handler's folded text as it is and
// folds every letter: a text whose first word, so set, differs from a
// handler's is not that handler's text in any letter case.
constexpr std::uint64_t kBit5OfEachByte = 0x2020202020202020u;

struct NativeIdText {
  std::uint64_t firstWord;
  IdText folded;
};

const std::array<NativeIdText, hu::kNativePluginCount>& NativeIdTexts() {
  static const auto texts = [] {
    std::array<NativeIdText, hu::kNativePluginCount> all{};
    for (int index = 0; index < hu::kNativePluginCount; ++index) {
      NativeIdText& native = all[static_cast<std::size_t>(index)];
      const IdText text = FormatId(NativeId(index));
      std::transform(text.begin(), text.end(), native.folded.begin(), FoldCase);
      native.firstWord = FirstWord(native.folded.data()) | kBit5OfEachByte;
    }
    return all;
  }();
  return texts;
}

std::int32_t MissOfName(std::string_view id) {
  if (id.size() != kIdTextLength) return HALVEX_E_NOT_FOUND;
  const std::uint64_t firstWord = FirstWord(id.data()) | kBit5OfEachByte;
  for (const NativeIdText& native : NativeIdTexts()) {
    if (native.firstWord != firstWord) continue;
    IdText folded;
    std::transform(id.begin(), id.end(), folded.begin(), FoldCase);
    if (folded == native.folded) return HALVEX_E_NO_MEMORY;
  }
  return HALVEX_E_NOT_FOUND;
}

// The names of the table the library fills its map from, each padded with
// zeros, which no name holds, to two words.
constexpr std::size_t kPaddedNameLength = 16;
using PaddedName = std::array<std::uint64_t, kPaddedNameLength / 8>;

constexpr PaddedName Padded(std::string_view name) {
  std::array<char, kPaddedNameLength> padded{};
  std::copy(name.begin(), name.end(), padded.begin());
  return std::bit_cast<PaddedName>(padded);
}

constexpr auto kPaddedNativeNames = [] {
  std::array<PaddedName, hu::kNativePluginCount> names{};
  for (std::size_t row = 0; row < names.size(); ++row) {
    names[row] = Padded(kHandlerNameTable[row].name);
  }
  return names;
}();

constexpr bool NativeNamesFit() {
  for (std::size_t row = 0; row < kPaddedNativeNames.size(); ++row) {
    const std::string_view name = kHandlerNameTable[row].name;
    if (name.empty() || name.size() >= kPaddedNameLength) return false;
  }
  return std::string_view(kHandlerNameTable[kPaddedNativeNames.size()].name)
      .empty();
}
static_assert(NativeNamesFit(),
              "one short name for each handler, then the end row");

std::int32_t MissOfId(std::string_view name) {
  if (name.size() >= kPaddedNameLength) return HALVEX_E_NOT_FOUND;
  std::array<char, kPaddedNameLength> padded{};
  std::memcpy(padded.data(), name.data(), name.size());
  const auto words = std::bit_cast<PaddedName>(padded);
  return std::find(kPaddedNativeNames.begin(), kPaddedNativeNames.end(),
                   words) != kPaddedNativeNames.end()
             ? HALVEX_E_NO_MEMORY
             : HALVEX_E_NOT_FOUND;
}

// Checks the arguments of a translation and converts its input, whose UTF-8
// goes to `text` for the miss path.
std::int32_t PrepareTranslation(const char* input, const char* buffer,
                                std::int32_t capacity, std::string_view& text,
                                hu::U16String& wide) {
  if (input == nullptr) return HALVEX_E_ARGUMENT;
  if (const std::int32_t status = CheckBuffer(buffer, capacity)) return status;
  text = input;
  return Utf8ToUtf16(text.data(), text.size(), wide) ? HALVEX_OK
                                                     : HALVEX_E_ARGUMENT;
}

}  // namespace

extern "C" {

std::int32_t halvex_native_handler_id(std::int32_t index, char* buffer,
                                      std::int32_t capacity,
                                      std::int32_t* length) {
  if (index < 0 || index >= hu::kNativePluginCount) return HALVEX_E_ARGUMENT;
  if (const std::int32_t status = CheckBuffer(buffer, capacity)) return status;
  return Guarded(
      [&] { return WriteId(NativeId(index), buffer, capacity, length); });
}

std::int32_t halvex_handler_name_from_id(const char* id, char* buffer,
                                         std::int32_t capacity,
                                         std::int32_t* length) {
  const GatePass pass;
  if (!pass) return HALVEX_E_SHUTDOWN;
  return Guarded([&] {
    std::string_view text;
    hu::U16String wide;
    if (const std::int32_t status =
            PrepareTranslation(id, buffer, capacity, text, wide)) {
      return status;
    }
    hu::U16String name;
    const bool found =
        hu::TranslateToHumanReadableMediaHandler(std::move(wide), name);
    // Built after the map that the call may have built, so destroyed first.
    static const ExitStepAt exitStepAfterMap;
    if (!found) {
      return MissOfName(text);
    }
    return WriteText(name, buffer, capacity, length);
  });
}

std::int32_t halvex_handler_id_from_name(const char* name, char* buffer,
                                         std::int32_t capacity,
                                         std::int32_t* length) {
  const GatePass pass;
  if (!pass) return HALVEX_E_SHUTDOWN;
  return Guarded([&] {
    std::string_view text;
    hu::U16String wide;
    if (const std::int32_t status =
            PrepareTranslation(name, buffer, capacity, text, wide)) {
      return status;
    }
    hu::U16String id;
    const bool found =
        hu::TranslateFromHumanReadableMediaHandler(std::move(wide), id);
    // Built after the map that the call may have built, so destroyed first.
    static const ExitStepAt exitStepAfterMap;
    if (!found) {
      return MissOfId(text);
    }
    // The core library's text, whose letter case it leaves open.
    UpperCaseAscii(id);
    return WriteText(id, buffer, capacity, length);
  });
}

}  // extern "C"
