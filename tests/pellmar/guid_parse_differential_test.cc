// The table-driven GUID parse against the digit-by-digit reference, over the
// fuzz corpus and many random and mutated texts, through both overloads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/testing/guid_parse_reference.h>
#include <pellmar/utility/guid.h>

namespace {

using halvex::testing::ReferenceGuid;
using halvex::testing::ReferenceGuidParse;
using pellmar::utility::Guid;
using pellmar::utility::U16String;

// Brings the parsed value into the reference's type, so that both parsers' answers meet in one
// comparison.
ReferenceGuid FieldsOf(const Guid& guid) {
  return {guid.Data1(), guid.Data2(), guid.Data3(), guid.Data4()};
}

// Checks one text of wide code units, and its 8-bit form when every unit
// fits in a byte. Answers whether the text is a GUID.
bool ExpectSameParse(const std::vector<unsigned short>& units) {
  const U16String wide(units.begin(), units.end());
  // One reference answer serves both overloads: units up to 0xFF have the same values in either
  // form.
  const ReferenceGuid expected = ReferenceGuidParse(wide.data(), wide.size());
  EXPECT_TRUE(FieldsOf(Guid::StringToGUID(wide)) == expected)
      << "16-bit text of " << units.size() << " units";
  bool fitsBytes = true;
  std::string narrow;
  for (const unsigned short unit : units) {
    fitsBytes = fitsBytes && unit <= 0xFF;
    // The mask may turn a wide unit into a digit, 0x130 into '0' (0x30) for example, so the narrow
    // text stands for the wide one only while fitsBytes holds.
    narrow.push_back(static_cast<char>(unit & 0xFF));
  }
  if (fitsBytes) {
    EXPECT_TRUE(FieldsOf(Guid::StringToGUID(narrow.data(), narrow.size())) ==
                expected)
        << "8-bit text \"" << narrow << '"';
  }
  // A refused text gives the empty GUID, so a well-formed text of zeros counts as no GUID here.
  // That touches the callers' tallies, not the comparison.
  return !(expected == ReferenceGuid());
}

std::vector<unsigned short> OneUnitPerByte(const std::string& bytes) {
  std::vector<unsigned short> units;
  // Through unsigned char first: where char is signed, byte 0xB0 would otherwise widen to 0xFFB0.
  for (const char byte : bytes)
    units.push_back(static_cast<unsigned char>(byte));
  return units;
}

// Low byte first: the bytes 0x30 0x01 give the unit 0x0130. An odd last byte is dropped, and
// testing i + 1 rather than size() - 1 keeps empty input from wrapping around.
std::vector<unsigned short> OneUnitPerPair(const std::string& bytes) {
  std::vector<unsigned short> units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<unsigned short>(
        static_cast<unsigned char>(bytes[i]) |
        static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return units;
}

// Makes texts from a seeded generator. Every draw advances the one engine, so adding or reordering
// draws changes all the texts after it.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  std::vector<unsigned short> RandomGuidText() {
    static constexpr char kDigits[] = "0123456789abcdefABCDEF";
    std::vector<unsigned short> text;
    for (std::size_t offset = 0; offset < 36; ++offset) {
      // Groups of 8, 4, 4, 4 and 12 digits: 32 digits and 4 hyphens make the 36 units.
      const bool hyphen =
          offset == 8 || offset == 13 || offset == 18 || offset == 23;
      // 22 digits, which leaves out the array's terminating zero.
      text.push_back(hyphen ? '-'
                            : static_cast<unsigned char>(kDigits[Below(22)]));
    }
    return text;
  }

  // Units that sit next to the rules: digits, hyphens, the neighbours of
  // each digit range, bytes above 0x7F and wide units whose low byte is a
  // digit or a hyphen.
  unsigned short InterestingUnit() {
    static constexpr unsigned short kUnits[] = {
        '0',   '9',    'a',    'f',    'A',    'F',    '-',    '/',    ':',
        '@',   'G',    '`',    'g',    0,      ' ',    '{',    0x7F,   0x80,
        0xB0,  0xC1,   0xE6,   0xFF,   0x100,  0x130,  0x139,  0x141,  0x161,
        0x12D, 0x3030, 0xFF10, 0xFF21, 0xFF0D, 0xD800, 0xFFFF, 0x2D00, 0x4100,
    };
    // One draw in four takes any 16-bit unit at all, so that the list does not limit what is
    // tried.
    if (Below(4) == 0) return static_cast<unsigned short>(Below(0x10000));
    return kUnits[Below(std::size(kUnits))];
  }

  void Mutate(std::vector<unsigned short>& text) {
    // From 0 to 3 changes; with none the text stays as it was.
    const std::size_t changes = Below(4);
    for (std::size_t i = 0; i < changes; ++i) {
      // An empty text must not reach Below, whose bound of 0 would wrap around. Position 0 is
      // still right for an insertion.
      const std::size_t where = text.empty() ? 0 : Below(text.size());
      switch (Below(5)) {
        case 0:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(where),
                      InterestingUnit());
          break;
        case 1:
          if (!text.empty()) {
            text.erase(text.begin() + static_cast<std::ptrdiff_t>(where));
          }
          break;
        // Three draws in five replace a unit, which keeps the length, so that many texts stay 36
        // units long and are wrong only inside.
        default:
          if (!text.empty()) text[where] = InterestingUnit();
          break;
      }
    }
  }

  // A value from 0 to bound - 1; bound must be at least 1.
  std::size_t Below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }

 private:
  std::mt19937 random_;
};

TEST(GuidParseDifferentialTest, AgreesOverTheFuzzCorpus) {
  const std::filesystem::path corpus = HALVEX_FUZZ_CORPUS_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  Mutator mutator(1);
  std::size_t files = 0;
  std::size_t guids = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.bad()) << entry.path();
    ++files;
    // The same bytes serve as 8-bit text and as 16-bit text, since a file may hold either.
    for (auto units : {OneUnitPerByte(bytes), OneUnitPerPair(bytes)}) {
      if (ExpectSameParse(units)) ++guids;
      for (int round = 0; round < 2000; ++round) {
        std::vector<unsigned short> mutated = units;
        mutator.Mutate(mutated);
        ExpectSameParse(mutated);
        // The helper's EXPECT checks do not end the test; this stops at the first text that
        // differs instead of reporting thousands.
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(files, 0u);
  EXPECT_GT(guids, 0u) << "the corpus holds GUID texts";
}

TEST(GuidParseDifferentialTest, AgreesOverRandomAndMutatedTexts) {
  Mutator mutator(2);
  std::size_t guids = 0;
  std::size_t others = 0;
  for (int round = 0; round < 200000; ++round) {
    std::vector<unsigned short> text = mutator.RandomGuidText();
    // Every eighth text stays whole: 25000 of the 200000, enough by themselves for the floor of
    // 20000 GUIDs below.
    if (round % 8 != 0) mutator.Mutate(text);
    (ExpectSameParse(text) ? guids : others) += 1;
    if (HasFailure()) break;
  }
  // The mutations must reach both answers for the comparison to mean much.
  EXPECT_GT(guids, 20000u);
  EXPECT_GT(others, 20000u);
}

}  // namespace
