#ifndef HALVEX_TESTING_HANDLER_ROWS_H_
#define HALVEX_TESTING_HANDLER_ROWS_H_

// What the tests expect of each native handler, written out independently of
// the library's own table.

#include <string_view>

#include <halvex/utility.h>

namespace halvex::testing {

struct HandlerRow {
  utility::NativePluginIndex index;
  std::string_view name;
  std::string_view guidText;
};

inline constexpr HandlerRow kHandlerRows[] = {
    {utility::kNativePluginIndex_ZeltAiff, "ZeltAiff",
     "775C126D-5387-4af8-AA44-2209D40B102A"},
    {utility::kNativePluginIndex_ZeltApe, "ZeltApe",
     "071DA83C-BAA2-46ff-992A-C70AD80231F3"},
    {utility::kNativePluginIndex_ZeltAT, "ZeltAT",
     "345FFA79-2BDA-42DD-844B-CA7D18FF7A26"},
    {utility::kNativePluginIndex_Quon, "Quon",
     "C2254BC4-85B8-428c-8160-E74C5E8C7A5B"},
    {utility::kNativePluginIndex_Sorel, "Sorel",
     "4DC9F8D1-353D-431D-8651-79507B3ED9AA"},
    {utility::kNativePluginIndex_Fernbridge, "Fernbridge",
     "8DCE4400-7F61-4423-8009-5AD4F2570D18"},
    {utility::kNativePluginIndex_ZeltLSF, "ZeltLSF",
     "caf0f3de-96be-4e2f-85a7-ac6e61310fcb"},
    {utility::kNativePluginIndex_ZeltMF, "ZeltMF",
     "AC69A2ED-8AA1-41ED-A952-79F6C155ACAF"},
    {utility::kNativePluginIndex_ZeltMP2, "ZeltMP2",
     "08E931A6-B7EE-4F0C-8EFA-213C25E9C6DC"},
    {utility::kNativePluginIndex_ZeltMP3, "ZeltMP3",
     "EA4740A7-E67E-4070-BED8-3BD3727779DB"},
    {utility::kNativePluginIndex_ZeltQT, "ZeltQT",
     "01914214-F044-47F7-A43B-5E98267FAFD0"},
    {utility::kNativePluginIndex_ZeltTwoLame, "ZeltTwoLame",
     "21fd2336-dca3-4600-b32d-a51ac5fb3e67"},
    {utility::kNativePluginIndex_ZeltWav, "ZeltWav",
     "60DF8553-00C8-4fd7-8A07-6F25E30AB79C"},
};

// The row with the longest name. Its name and its GUID text both outgrow
// the inline buffer of every standard library's short strings (10 code units
// at most), so copying either answer into a result always allocates.
inline constexpr const HandlerRow& LongestNameRow() {
  const HandlerRow* longest = &kHandlerRows[0];
  for (const HandlerRow& row : kHandlerRows) {
    if (row.name.size() > longest->name.size()) longest = &row;
  }
  return *longest;
}
static_assert(LongestNameRow().name.size() > 10);

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_HANDLER_ROWS_H_
