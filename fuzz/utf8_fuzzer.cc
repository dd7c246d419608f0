// Feeds arbitrary bytes to Halvex's UTF-8 reading and arbitrary code units
// to its UTF-8 writing (<halvex/detail/utf8.h>, and ToUtf8 over it).
// Replacing must give what the core library stand-in's decoder gives, the
// same through a pointer as through any output iterator; refusing must take
// exactly the texts that replacing leaves unchanged; and any UTF-16 must
// encode, in Utf8Length bytes, into UTF-8 that reads back as the same code
// points with each lone surrogate made U+FFFD.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <halvex/detail/utf8.h>
#include <halvex/text.h>
#include <halvex/utility.h>

#include "utf8.h"  // the stand-in's, pellmar/src/utf8.h

namespace {

namespace detail = halvex::utility::detail;
using detail::InvalidUtf8;
using halvex::utility::U16String;
using Units = std::vector<unsigned short>;

void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// Decoded into a buffer sized once, as the C interface and the tool do; the
// answer's size is the units written, or nothing when refused.
template <InvalidUtf8 onInvalid>
bool Decoded(std::string_view text, Units& units) {
  units.assign(text.size(), 0);
  unsigned short* end = units.data();
  const bool decoded = detail::DecodeUtf8<onInvalid>(text, end);
  if (!decoded) return false;
  Require(end <= units.data() + units.size(), "more units than bytes");
  units.resize(static_cast<std::size_t>(end - units.data()));
  return true;
}

std::string Encoded(const Units& units) {
  std::string text(detail::Utf8Length(units.data(), units.size()), '\0');
  char* const end = detail::EncodeUtf8(units.data(), units.size(), text.data());
  Require(end == text.data() + text.size(),
          "EncodeUtf8 wrote another length than Utf8Length");
  return text;
}

void CheckReading(std::string_view text) {
  Units replaced;
  Require(Decoded<InvalidUtf8::kReplace>(text, replaced),
          "replacing never refuses");

  const auto standIn = pellmar::detail::Utf8ToUtf16(text);
  Require(replaced == Units(standIn.begin(), standIn.end()),
          "replacing differs from the stand-in's decoder");

  Units appended;
  auto out = std::back_inserter(appended);
  detail::DecodeUtf8<InvalidUtf8::kReplace>(text, out);
  Require(appended == replaced, "a pointer and an iterator differ");

  const std::string reencoded = Encoded(replaced);
  Units strict;
  const bool accepted = Decoded<InvalidUtf8::kRefuse>(text, strict);
  Require(accepted == (reencoded == text),
          "refusing takes other texts than replacing leaves unchanged");
  if (accepted) Require(strict == replaced, "the two modes read differently");

  Units again;
  Require(Decoded<InvalidUtf8::kRefuse>(reencoded, again) && again == replaced,
          "replaced text is not valid UTF-16");

  std::string valid;
  detail::ReplaceInvalidUtf8(text, std::back_inserter(valid));
  Require(valid == reencoded, "ReplaceInvalidUtf8 differs from decoding");
}

bool IsHigh(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLow(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// What writing must keep of `units`, worked out unit by unit.
Units ExpectedUnits(const Units& units) {
  Units expected;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
      expected.insert(expected.end(), {units[i], units[i + 1]});
      ++i;
    } else {
      const bool lone = IsHigh(units[i]) || IsLow(units[i]);
      expected.push_back(lone ? 0xFFFD : units[i]);
    }
  }
  return expected;
}

void CheckWriting(const Units& units) {
  const std::string text = Encoded(units);
  Require(
      halvex::utility::ToUtf8(U16String(units.begin(), units.end())) == text,
      "ToUtf8 differs from EncodeUtf8");
  Units back;
  Require(Decoded<InvalidUtf8::kRefuse>(text, back),
          "written UTF-8 is invalid");
  Require(back == ExpectedUnits(units),
          "writing loses a code point or keeps a lone surrogate");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  CheckReading(std::string_view(reinterpret_cast<const char*>(data), size));
  // Two bytes a code unit reach every unit; one a unit reaches ASCII and
  // the shapes around it quickly.
  Units pairs;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    pairs.push_back(static_cast<unsigned short>(data[i] | (data[i + 1] << 8)));
  }
  CheckWriting(pairs);
  CheckWriting(Units(data, data + size));
  return 0;
}
