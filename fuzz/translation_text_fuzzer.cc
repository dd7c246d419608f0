// Feeds arbitrary bytes to the translation text parser and checks the
// result against the lines themselves: a text is accepted exactly when every
// line that is neither blank nor a comment holds a "=", the keys are those of
// the lines, each translation is valid UTF-16 that spells the line's text
// when the text is valid UTF-8, and the installed Localizer answers the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include <pellmar/config/localizer.h>
#include <pellmar/standin/translations.h>

#include "translation_text.h"

namespace {

using pellmar::utility::U16String;

// A text is parsed by ParseTranslations, split again by SplitLines into the raw bytes of each key,
// and installed in the Localizer; all three must agree on whether it is accepted. For an accepted
// text, EncodeUtf8 turns each translation back into bytes to hold against the raw ones.
// IsValidUtf8 decides whether they must match exactly or the translation must hold a replacement
// character. Installed translations outlive a call, so the table is cleared before each install.
void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// The raw text of each key, the last line for a key winning; false when a
// line is malformed.
bool SplitLines(std::string_view text,
                std::map<std::string, std::string>& out) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool blank = true;
    // An empty line leaves blank true, so line[0] below is read only where there is a first byte.
    // A '#' makes a comment only in the first column: " #x=1" is an entry with the key " #x".
    for (const char byte : line) blank = blank && (byte == ' ' || byte == '\t');
    if (blank || line[0] == '#') continue;
    // The first "=" splits the line, so "a=b=c" gives the key "a" and the text "b=c". Neither side
    // is trimmed, and either may be empty.
    const std::size_t equals = line.find('=');
    // Lines before the malformed one are already in out by now; the caller uses the map only after
    // a true answer.
    if (equals == std::string_view::npos) return false;
    out[std::string(line.substr(0, equals))] =
        std::string(line.substr(equals + 1));
  }
  return true;
}

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // low and high bound the second byte alone, which is enough to refuse the bad ranges. E0 80
    // would begin an overlong form, ED A0 the surrogate U+D800, and F4 90 the value U+110000.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // Leads 0xC0 and 0xC1 are left to the refusal below, since they could only spell code points
      // under 0x80 in two bytes.
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto unit = static_cast<unsigned char>(text[i + k]);
      if (unit < (k == 1 ? low : 0x80) || unit > (k == 1 ? high : 0xBF)) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

// UTF-8 of valid UTF-16; false for an unpaired surrogate.
bool EncodeUtf8(const U16String& wide, std::string& out) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t point = wide[i];
    if (point >= 0xDC00 && point <= 0xDFFF) return false;
    if (point >= 0xD800 && point <= 0xDBFF) {
      // The end is tested first, so that a high surrogate as the last unit is refused before the
      // next unit is looked at.
      if (i + 1 == wide.size() || wide[i + 1] < 0xDC00 ||
          wide[i + 1] > 0xDFFF) {
        return false;
      }
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The ++i consumes the low half;
      // otherwise the next turn would refuse it as unpaired.
      point = 0x10000 + ((point - 0xD800) << 10) + (wide[++i] - 0xDC00u);
    }
    if (point < 0x80) {
      out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
      out.push_back(static_cast<char>(0xC0 | point >> 6));
      out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
      // U+20AC, for example, becomes E2 82 AC: its top four bits, then two groups of six.
      out.push_back(static_cast<char>(0xE0 | point >> 12));
      out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | point >> 18));
      out.push_back(static_cast<char>(0x80 | (point >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = pellmar::detail::ParseTranslations(text);
  std::map<std::string, std::string> lines;
  const bool wellFormed = SplitLines(text, lines);
  Require(parsed.has_value() == wellFormed,
          "a text is accepted exactly when every line is well formed");

  auto& localizer = pellmar::config::Localizer::Get();
  // A refused text returns below without clearing, and this call also keeps entries of an earlier
  // input from answering the lookups for this one.
  pellmar::standin::ClearTranslations();
  Require(pellmar::standin::InstallTranslations(text.data(), text.size()) ==
              wellFormed,
          "InstallTranslations accepts the same texts as the parser");
  if (!parsed) {
    // Looks up the empty key, which a line such as "=x" would set, so the fallback comes back only
    // if no such line was installed.
    Require(localizer.LookupString("=fallback") ==
                pellmar::utility::AsciiToUTF16("fallback", 8),
            "a refused text installs nothing");
    return 0;
  }

  // Equal counts, together with finding each key of lines in parsed below, rule out extra keys in
  // parsed.
  Require(parsed->size() == lines.size(), "one translation per key");
  for (const auto& [key, raw] : lines) {
    const auto found = parsed->find(key);
    Require(found != parsed->end(), "every key of the lines is parsed");
    const U16String& translation = found->second;
    std::string encoded;
    Require(EncodeUtf8(translation, encoded), "translations are valid UTF-16");
    if (IsValidUtf8(raw)) {
      Require(encoded == raw, "valid UTF-8 is decoded unchanged");
    } else {
      Require(translation.find(0xFFFD) != U16String::npos,
              "invalid UTF-8 leaves U+FFFD");
    }
    // One to three bytes of valid UTF-8 give one unit and four bytes give a surrogate pair, so a
    // translation is never longer than its bytes. For invalid input this limits the replacement
    // characters too.
    Require(translation.size() <= raw.size(),
            "no byte gives more than one code unit of its own");
    // LookupString takes a C string, so a key with a NUL would be cut short there. A key cannot
    // hold "=", so the one added here is the first and starts the fallback.
    if (key.find('\0') == std::string::npos) {
      Require(
          localizer.LookupString((key + "=fallback").c_str()) == translation,
          "the Localizer answers the line's translation");
    }
  }
  pellmar::standin::ClearTranslations();
  return 0;
}
