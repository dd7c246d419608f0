/*
 * Reads key=value lines into a map, converting each value to UTF-16 while the key keeps its bytes.
 * A nonblank, non-comment line without an equals sign refuses the whole text.
 */
#include "translation_text.h"

#include "utf8.h"

namespace pellmar::detail {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::optional<Translations> ParseTranslations(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  Translations parsed;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // IsBlank is true for an empty line, so front() always has a character to read.
    if (IsBlank(line) || line.front() == '#') continue;
    // The first equals sign splits, so "a=b=c" maps "a" to "b=c"; blanks around it are kept, and a
    // repeated key takes its last value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    parsed[std::string(line.substr(0, equals))] =
        Utf8ToUtf16(line.substr(equals + 1));
  }
  return parsed;
}

}  // namespace pellmar::detail
