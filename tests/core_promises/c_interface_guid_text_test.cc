// The C interface writes ids in upper case itself: with the core library's
// AsString writing lower case, every id it answers is still upper case.

#include <cctype>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>
#include <pellmar/controls.h>

namespace {

namespace hu = halvex::utility;

// Room for the 36 characters of an id and its terminator, with space to spare.
constexpr std::int32_t kCapacity = 64;

// Narrows each 16-bit unit to a char, which keeps the text only when it is ASCII. The hex digits
// and dashes of an id are.
std::string Ascii(const hu::U16String& text) {
  return std::string(text.begin(), text.end());
}

// Works on its own copy. The cast to unsigned char is needed because toupper is undefined for a
// negative char.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

class CInterfaceGuidTextTest : public ::testing::Test {
 protected:
  // TearDown undoes this switch, so that a later test does not inherit lower case.
  void SetUp() override { pellmar::controls::WriteGuidsInLowerCase(true); }
  void TearDown() override { pellmar::controls::ResetControls(); }
};

TEST_F(CInterfaceGuidTextTest, IdsAreUpperCaseWhateverTheCoreLibraryWrites) {
  const std::string lowerWav =
      Ascii(hu::GetNativeHandlerID(hu::kNativePluginIndex_ZeltWav).AsString());
  // Proves that the switch took effect. Without it the test could pass on a core library that
  // still wrote upper case.
  ASSERT_EQ(lowerWav, "60df8553-00c8-4fd7-8a07-6f25e30ab79c");

  for (std::int32_t index = 0; index < hu::kNativePluginCount; ++index) {
    SCOPED_TRACE("handler " + std::to_string(index));
    const std::string coreText =
        Ascii(hu::GetNativeHandlerID(static_cast<hu::NativePluginIndex>(index))
                  .AsString());
    const std::string expected = UpperCase(coreText);
    // An id without a hex letter would read the same in both cases and prove nothing.
    ASSERT_NE(coreText, expected);

    char id[kCapacity];
    // No length is -1, so the 36 expected below must have been written by the call. It leaves out
    // the terminator.
    std::int32_t length = -1;
    ASSERT_EQ(halvex_native_handler_id(index, id, kCapacity, &length),
              HALVEX_OK);
    EXPECT_EQ(std::string(id), expected);
    EXPECT_EQ(length, 36);

    char name[kCapacity];
    // The lookup gets the lower case text, so ids must match whatever their case, and a null
    // length pointer is accepted.
    ASSERT_EQ(
        halvex_handler_name_from_id(coreText.c_str(), name, kCapacity, nullptr),
        HALVEX_OK);
    char idOfName[kCapacity];
    length = -1;
    // Closes the circle from id to name to id: the answer must be upper case again although the
    // lookup began with lower case.
    ASSERT_EQ(halvex_handler_id_from_name(name, idOfName, kCapacity, &length),
              HALVEX_OK);
    EXPECT_EQ(std::string(idOfName), expected) << name;
    EXPECT_EQ(length, 36);
  }
}

}  // namespace
