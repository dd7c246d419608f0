// Feeds arbitrary code units to both handler name translations and to both
// GUID parses, and checks every answer against what the handler table and
// the text form of a GUID imply. Each input is tried twice: one code unit
// per byte, which reaches names and GUID texts quickly, and one per pair of
// bytes, which reaches every code unit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <halvex/testing/handler_rows.h>
#include <halvex/testing/u16_text.h>
#include <halvex/utility.h>

namespace {

namespace hu = halvex::utility;
using halvex::testing::Wide;
using hu::Guid;
using hu::U16String;

// Each input becomes two UTF-16 texts, and both go through CheckTranslations. That parses the text
// as a GUID, lets CheckParse judge the parse, and then uses the parsed id and the raw text to
// predict what the two name translations must answer. The predictions rest on a handler list built
// once per process and on a GUID grammar written out here, separate from the library's parser. A
// prediction that fails prints its message and aborts, which the fuzzer sees as a crash.
void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

struct Handler {
  Guid id;
  U16String name;
};

// Built on the first call and not changed afterwards, so the pointers that CheckTranslations takes
// into the list stay valid.
const std::vector<Handler>& Handlers() {
  static const std::vector<Handler> handlers = [] {
    std::vector<Handler> all;
    for (const auto& row : halvex::testing::kHandlerRows) {
      all.push_back({hu::GetNativeHandlerID(row.index), Wide(row.name)});
    }
    return all;
  }();
  return handlers;
}

bool IsHexDigit(unsigned short unit) {
  return (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'f') ||
         (unit >= 'A' && unit <= 'F');
}

bool IsGuidText(const U16String& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The groups are 8-4-4-4-12 digits: eight digits put the first hyphen at 8, four more put the
    // next at 13, then 18 and 23. Braces or blanks around the GUID make it no GUID text.
    const bool hyphenOffset = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphenOffset ? text[i] != '-' : !IsHexDigit(text[i])) return false;
  }
  return true;
}

// CheckParse expects AsString in upper case, so a text with lower-case digits has to be raised
// before the comparison: 'a' (97) becomes 'A' (65).
U16String Upper(U16String text) {
  for (unsigned short& unit : text) {
    if (unit >= 'a' && unit <= 'z')
      unit = static_cast<unsigned short>(unit - 32);
  }
  return text;
}

void CheckParse(const U16String& text, const Guid& parsed) {
  Require(Guid::StringToGUID(parsed.AsString()) == parsed,
          "the text form parses back to the same Guid");
  if (IsGuidText(text)) {
    Require(parsed.AsString() == Upper(text),
            "a GUID text parses to its value");
  } else {
    Require(parsed == Guid(), "any other text parses to the empty Guid");
  }
}

void CheckTranslations(const U16String& text) {
  const Guid parsed = Guid::StringToGUID(text);
  CheckParse(text, parsed);

  const Handler* byId = nullptr;
  const Handler* byName = nullptr;
  for (const Handler& handler : Handlers()) {
    if (handler.id == parsed) byId = &handler;
    if (handler.name == text) byName = &handler;
  }

  // A marker that is not empty, so that a translation which clears or fills result before
  // answering false is caught.
  const U16String previous = Wide("held before");
  U16String result = previous;
  const bool named = hu::TranslateToHumanReadableMediaHandler(text, result);
  Require(named == (byId != nullptr),
          "a handler's GUID text, and only that, is named");
  Require(named ? result == byId->name : result == previous,
          "the name is the handler's; a false answer leaves result untouched");

  result = previous;
  const bool identified =
      hu::TranslateFromHumanReadableMediaHandler(text, result);
  Require(identified == (byName != nullptr),
          "a handler's exact name, and only that, is identified");
  // Compared as Guids, so the case of the digits in result does not matter here.
  Require(
      identified ? Guid::StringToGUID(result) == byName->id
                 : result == previous,
      "the GUID text is the handler's; a false answer leaves result untouched");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const U16String perByte = pellmar::utility::AsciiToUTF16(bytes, size);
  const Guid parsedBytes = Guid::StringToGUID(bytes, size);
  Require(parsedBytes == Guid::StringToGUID(perByte),
          "8-bit and 16-bit parses of the same text agree");
  CheckTranslations(perByte);

  U16String perPair;
  // The low byte comes first: 0x41 0x00 gives 0x0041, 'A'. An odd last byte is dropped, and
  // writing the test as i + 1 < size keeps it right for size 0, where size - 1 would wrap.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    perPair.push_back(static_cast<unsigned short>(data[i] | data[i + 1] << 8));
  }
  CheckTranslations(perPair);
  return 0;
}
