// Halvex's replacing mode and the core library stand-in's own decoder give
// the same code units for every sequence of up to four bytes drawn from the
// bytes where UTF-8's rules change; and the refusing mode takes exactly the
// texts that replacing leaves unchanged.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/detail/utf8.h>
#include <halvex/text.h>
#include <halvex/utility.h>

#include "utf8.h"  // the stand-in's, pellmar/src/utf8.h

namespace {

namespace detail = halvex::utility::detail;
using detail::InvalidUtf8;
using Units = std::vector<unsigned short>;

// Each edge of a lead byte's range and of its second byte's ranges.
const unsigned char kEdgeBytes[] = {
    0x00, 0x41, 0x7F, 0x80, 0x81, 0x8E, 0x8F, 0x90, 0x99, 0x9F, 0xA0,
    0xAF, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xE2, 0xEC, 0xED,
    0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFE, 0xFF,
};

Units Replaced(const std::string& bytes) {
  Units units(bytes.size(), 0);
  unsigned short* end = units.data();
  detail::DecodeUtf8<InvalidUtf8::kReplace>(bytes, end);
  units.resize(static_cast<std::size_t>(end - units.data()));
  return units;
}

Units StandIn(const std::string& bytes) {
  const auto wide = pellmar::detail::Utf8ToUtf16(bytes);
  return Units(wide.begin(), wide.end());
}

bool Refused(const std::string& bytes) {
  Units units(bytes.size(), 0);
  unsigned short* end = units.data();
  return !detail::DecodeUtf8<InvalidUtf8::kRefuse>(bytes, end);
}

// Calls `check` with every text of up to `length` bytes from kEdgeBytes.
template <class Check>
void ForEveryEdgeText(std::size_t length, std::string& text, Check check) {
  check(text);
  if (text.size() == length) return;
  for (const unsigned char byte : kEdgeBytes) {
    text.push_back(static_cast<char>(byte));
    ForEveryEdgeText(length, text, check);
    text.pop_back();
  }
}

TEST(Utf8StandInAgreementTest, ReplacingMatchesTheStandInsDecoder) {
  std::string text;
  int differences = 0;
  ForEveryEdgeText(4, text, [&](const std::string& bytes) {
    const Units ours = Replaced(bytes);
    if (ours != StandIn(bytes) && ++differences <= 10) {
      ADD_FAILURE() << "differs for " << testing::PrintToString(bytes);
    }
  });
  EXPECT_EQ(differences, 0);
}

TEST(Utf8StandInAgreementTest, EveryPairOfBytesMatchesTheStandIn) {
  int differences = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string bytes = {static_cast<char>(first),
                                 static_cast<char>(second)};
      if (Replaced(bytes) != StandIn(bytes) && ++differences <= 10) {
        ADD_FAILURE() << "differs for " << testing::PrintToString(bytes);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Utf8StandInAgreementTest, RefusingTakesWhatReplacingLeavesUnchanged) {
  std::string text;
  int differences = 0;
  ForEveryEdgeText(4, text, [&](const std::string& bytes) {
    const Units replaced = Replaced(bytes);
    const bool unchanged = halvex::utility::ToUtf8(halvex::utility::U16String(
                               replaced.begin(), replaced.end())) == bytes;
    if (Refused(bytes) == unchanged && ++differences <= 10) {
      ADD_FAILURE() << (unchanged ? "refuses " : "takes ")
                    << testing::PrintToString(bytes);
    }
  });
  EXPECT_EQ(differences, 0);
}

}  // namespace
