/*
 * Finds the known name nearest to a typed one by computing a Levenshtein distance to each
 * candidate, one table row at a time, and keeping the smallest that passes both limits.
 */
#include "cli/closest_name.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace halvex::tool {
namespace {

// Typed texts are cut here, so that a long argument costs little.
constexpr std::size_t kLongestCompared = 64;

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j - 1, which row[j - 1] no longer has once it is
    // overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace =
          diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string ClosestName(const std::string& typed,
                        const std::vector<std::string>& known) {
  const std::string compared = typed.substr(0, kLongestCompared);
  std::string best;
  std::size_t bestDistance = 3;
  for (const std::string& name : known) {
    const std::size_t distance = EditDistance(compared, name);
    // The strict comparison keeps the earlier of two equally close names. One edit in "nots"
    // passes, since 2 < 4; one edit in a two-letter text does not, since 2 < 2 is false.
    if (distance < bestDistance && 2 * distance < compared.size()) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace halvex::tool
