// Both ways of reading UTF-8: kRefuse takes exactly the well-formed texts,
// kReplace gives one U+FFFD per maximal subpart; through a pointer (with its
// ASCII chunks) and through any output iterator alike.

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/detail/utf8.h>
#include <halvex/text.h>
#include <halvex/utility.h>

namespace {

namespace detail = halvex::utility::detail;
using detail::InvalidUtf8;
using Units = std::vector<unsigned short>;

constexpr unsigned short kFffd = 0xFFFD;

// One input with both expected outcomes. For a well-formed row, replaced is also what kRefuse must
// write, since nothing in it needs replacing.
struct Row {
  const char* what;
  std::string bytes;
  Units replaced;  // what kReplace gives
  bool wellFormed;
};

// A maximal subpart is the longest start of a sequence that could still have become valid, or else
// a single byte. E2 99 is a good start cut short and gives one U+FFFD, but E0 80 AF gives three:
// after E0 only A0 to BF may follow, so each byte fails alone. Literals are split before letters
// such as 'A' or 'b' because a hex escape would take them in as further digits. Texts with a zero
// byte need an explicit length.
const Row kRows[] = {
    {"empty", "", {}, true},
    {"ASCII", "A4", {'A', '4'}, true},
    {"U+0000 is kept", std::string("a\0b", 3), {'a', 0, 'b'}, true},
    {"U+007F", "\x7F", {0x7F}, true},
    {"U+0080, the smallest of two bytes", "\xC2\x80", {0x80}, true},
    {"U+07FF, the largest of two bytes", "\xDF\xBF", {0x7FF}, true},
    {"U+0800, the smallest of three bytes", "\xE0\xA0\x80", {0x800}, true},
    {"U+D7FF, below the surrogates", "\xED\x9F\xBF", {0xD7FF}, true},
    {"U+E000, above the surrogates", "\xEE\x80\x80", {0xE000}, true},
    {"U+FFFF, the largest of three bytes", "\xEF\xBF\xBF", {0xFFFF}, true},
    {"U+10000, the smallest of four bytes",
     "\xF0\x90\x80\x80",
     {0xD800, 0xDC00},
     true},
    {"U+10FFFF, the largest scalar",
     "\xF4\x8F\xBF\xBF",
     {0xDBFF, 0xDFFF},
     true},
    {"the sharp sign after ASCII", "A\xE2\x99\xAF", {'A', 0x266F}, true},

    {"a stray continuation byte", "\x80", {kFffd}, false},
    {"two stray continuation bytes", "\x80\xBF", {kFffd, kFffd}, false},
    {"C0 starts nothing", "\xC0\x80", {kFffd, kFffd}, false},
    {"U+007F as two bytes", "\xC1\xBF", {kFffd, kFffd}, false},
    {"'/' as three bytes", "\xE0\x80\xAF", {kFffd, kFffd, kFffd}, false},
    {"U+07FF as three bytes", "\xE0\x9F\xBF", {kFffd, kFffd, kFffd}, false},
    {"'/' as four bytes",
     "\xF0\x80\x80\xAF",
     {kFffd, kFffd, kFffd, kFffd},
     false},
    {"U+FFFF as four bytes",
     "\xF0\x8F\xBF\xBF",
     {kFffd, kFffd, kFffd, kFffd},
     false},
    {"U+D800, the first surrogate",
     "\xED\xA0\x80",
     {kFffd, kFffd, kFffd},
     false},
    {"U+DFFF, the last surrogate",
     "\xED\xBF\xBF",
     {kFffd, kFffd, kFffd},
     false},
    {"U+110000, above the scalars",
     "\xF4\x90\x80\x80",
     {kFffd, kFffd, kFffd, kFffd},
     false},
    {"a lead byte above F4",
     "\xF5\x80\x80\x80",
     {kFffd, kFffd, kFffd, kFffd},
     false},
    {"FE and FF", "\xFE\xFF", {kFffd, kFffd}, false},
    {"a lead of two at the end", "a\xC2", {'a', kFffd}, false},
    {"three bytes cut after two", "\xE2\x99", {kFffd}, false},
    {"four bytes cut after three", "\xF0\x9F\x8E", {kFffd}, false},
    {"a cut sequence before ASCII",
     "\xE2\x99"
     "A",
     {kFffd, 'A'},
     false},
    {"a cut sequence before a whole one",
     "\xE2\xE2\x99\xAF",
     {kFffd, 0x266F},
     false},
    // The Unicode standard's own example of maximal subparts.
    {"the standard's example",
     "a\xF1\x80\x80\xE1\x80\xC2"
     "b\x80"
     "c\x80\xBF"
     "d",
     {'a', kFffd, kFffd, kFffd, 'b', kFffd, 'c', kFffd, kFffd, 'd'},
     false},
    // Around the ASCII chunks of sixteen bytes: after a whole one, and in
    // the second half of one.
    {"an ill-formed byte after a chunk",
     std::string(16, 'a') + "\x80"
                            "b",
     [] {
       // The sixteen letters fill one chunk exactly, so the bad byte at offset 16 is the first one
       // after it. Parentheses matter here: braces would make a vector of the two elements 16 and
       // 'a'.
       Units units(16, 'a');
       units.insert(units.end(), {kFffd, 'b'});
       return units;
     }(),
     false},
    {"a whole sequence between chunks",
     std::string(24, 'a') + "\xE2\x99\xAF" + std::string(20, 'b'),
     [] {
       // The 24 letters are one chunk and a half, so the three-byte sequence takes offsets 24 to
       // 26, and the 20 letters after it are enough for another whole chunk.
       Units units(24, 'a');
       units.push_back(0x266F);
       units.insert(units.end(), 20, 'b');
       return units;
     }(),
     true},
};

// Through a pointer into a buffer sized once, as the C interface reads.
bool DecodeIntoBuffer(InvalidUtf8 mode, const std::string& bytes,
                      Units& units) {
  // One unit per byte is always enough: sequences of one to three bytes give one unit, four bytes
  // give two, and an ill-formed byte adds at most one U+FFFD.
  units.assign(bytes.size(), 0);
  unsigned short* end = units.data();
  // The mode is a template argument, so a value known only at run time has to choose between the
  // two instantiations.
  const bool decoded =
      mode == InvalidUtf8::kRefuse
          ? detail::DecodeUtf8<InvalidUtf8::kRefuse>(bytes, end)
          : detail::DecodeUtf8<InvalidUtf8::kReplace>(bytes, end);
  // The decoder has moved end past the last unit it wrote, so this cuts off the unused zeros: F0
  // 90 80 80 gets four slots and keeps two. After a refusal the remaining units mean nothing to
  // the tests.
  units.resize(static_cast<std::size_t>(end - units.data()));
  return decoded;
}

TEST(Utf8DecodingTest, ReplacingGivesOneReplacementPerMaximalSubpart) {
  for (const Row& row : kRows) {
    Units buffered;
    // Replacing has to report success for ill-formed rows too.
    EXPECT_TRUE(DecodeIntoBuffer(InvalidUtf8::kReplace, row.bytes, buffered));
    EXPECT_EQ(buffered, row.replaced) << row.what;

    // The same row again through an iterator that is no pointer, into a string that grows as
    // needed; both routes have to give the same units.
    halvex::utility::U16String appended;
    auto out = std::back_inserter(appended);
    EXPECT_TRUE(detail::DecodeUtf8<InvalidUtf8::kReplace>(row.bytes, out));
    EXPECT_EQ(Units(appended.begin(), appended.end()), row.replaced)
        << row.what;
  }
}

TEST(Utf8DecodingTest, RefusingTakesExactlyTheWellFormedTexts) {
  for (const Row& row : kRows) {
    Units units;
    EXPECT_EQ(DecodeIntoBuffer(InvalidUtf8::kRefuse, row.bytes, units),
              row.wellFormed)
        << row.what;
    // For a refused text only the return value is checked, not what was written before the
    // refusal.
    if (row.wellFormed) {
      EXPECT_EQ(units, row.replaced) << row.what;
    }
  }
}

// Compares two routes to the same bytes: repairing the input directly, and encoding the expected
// units. The expected units hold no lone surrogate, so ToUtf8 has nothing of its own to replace.
TEST(Utf8DecodingTest, ValidUtf8IsTheReplacedTextEncoded) {
  for (const Row& row : kRows) {
    std::string valid;
    // The result can be longer than the input, as the single byte 80 becomes the three bytes EF BF
    // BD, so it is appended to a growing string.
    detail::ReplaceInvalidUtf8(row.bytes, std::back_inserter(valid));
    const halvex::utility::U16String replaced(row.replaced.begin(),
                                              row.replaced.end());
    EXPECT_EQ(valid, halvex::utility::ToUtf8(replaced)) << row.what;
    // Well-formed text has to come through byte for byte, which also checks the row's units
    // against its bytes.
    if (row.wellFormed) {
      EXPECT_EQ(valid, row.bytes) << row.what;
    }
  }
}

}  // namespace
