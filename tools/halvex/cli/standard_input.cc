/*
 * Reads standard input line by line, splits each line into words and hands them to the caller's
 * callback. ReadLine works in a buffer of fixed size and uses gcount to tell the end of the input
 * from a line that is too long. Blank and skipped lines are numbered too, so the number in a
 * message matches the input.
 */
#include "cli/standard_input.h"

#include <istream>
#include <limits>
#include <ostream>

namespace halvex::tool {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

enum class LineRead { kLine, kTooLong, kEnd };

LineRead ReadLine(std::istream& in, std::string& line) {
  // The extra byte is for the terminating null, so a line of exactly 4096 bytes still fits.
  char buffer[kLongestInputLine + 1];
  in.getline(buffer, sizeof buffer);
  const auto count = static_cast<std::size_t>(in.gcount());
  if (in.fail()) {
    if (count == 0) return LineRead::kEnd;
    // getline sets failbit when the buffer fills up, and ignore would extract nothing until that
    // is cleared.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return LineRead::kTooLong;
  }
  // gcount counts the line break too, unless the input ended first.
  line.assign(buffer, in.eof() ? count : count - 1);
  return LineRead::kLine;
}

// A word that begins with "#" begins a comment; a "#" inside a word is a
// sharp sign ("C#4").
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t start = line.find_first_not_of(kBlanks);
       start != std::string_view::npos && line[start] != '#';) {
    const std::size_t end = line.find_first_of(kBlanks, start);
    words.push_back(line.substr(start, end - start));
    // After a word that ends the line, end is npos; the search from there finds nothing and the
    // loop stops.
    start = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

}  // namespace

bool ReadsStandardInput(const std::vector<std::string>& operands,
                        const Console& console) {
  return (operands.size() == 1 && operands[0] == "-") ||
         (operands.empty() && !console.inputIsTerminal);
}

void ReadStandardInput(const std::string& command, Console& console,
                       Outcome& outcome, const AnswerLine& answer) {
  std::string line;
  for (long number = 1;; ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    switch (ReadLine(console.in, line)) {
      case LineRead::kEnd:
        return;
      case LineRead::kTooLong:
        console.err << "halvex " << command << ": " << where << "longer than "
                    << kLongestInputLine << " bytes, skipped\n";
        outcome.MarkBadUsage();
        break;
      case LineRead::kLine:
        if (const auto words = Words(line); !words.empty()) {
          // The words are views into line, which the next round overwrites, so answer must copy
          // what it wants to keep.
          answer(words, where);
        }
        break;
    }
  }
}

}  // namespace halvex::tool
