/*
 * Scans a translation text line by line and stops at the first fault, giving its line number and
 * kind. Each pass cuts one line off the front of the view, so no text is copied. An empty text
 * yields number 0.
 */
#include "text/translation_check.h"

namespace halvex::tool {

MalformedLine FirstMalformedLine(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
    // Comes before the comment test, so a NUL inside a "#" line is reported too.
    if (line.find('\0') != std::string_view::npos) {
      return {number, LineFault::kNul};
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (blank || line.front() == '#') continue;
    if (line.find('=') == std::string_view::npos) {
      return {number, LineFault::kNoEquals};
    }
  }
  return {0, LineFault::kNone};
}

}  // namespace halvex::tool
