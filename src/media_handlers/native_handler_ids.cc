#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include <halvex/utility.h>

#include "platform/core_services.h"

namespace halvex::utility {
namespace {

constexpr std::size_t kGuidTextLength = 36;

// Kept as text and parsed on every call. The letter case varies from row to
// row and carries no meaning.
constexpr std::string_view kNativeHandlerIdTexts[] = {
    "775C126D-5387-4af8-AA44-2209D40B102A",  // ZeltAiff
    "071DA83C-BAA2-46ff-992A-C70AD80231F3",  // ZeltApe
    "345FFA79-2BDA-42DD-844B-CA7D18FF7A26",  // ZeltAT
    "C2254BC4-85B8-428c-8160-E74C5E8C7A5B",  // Quon
    "4DC9F8D1-353D-431D-8651-79507B3ED9AA",  // Sorel
    "8DCE4400-7F61-4423-8009-5AD4F2570D18",  // Fernbridge
    "caf0f3de-96be-4e2f-85a7-ac6e61310fcb",  // ZeltLSF
    "AC69A2ED-8AA1-41ED-A952-79F6C155ACAF",  // ZeltMF
    "08E931A6-B7EE-4F0C-8EFA-213C25E9C6DC",  // ZeltMP2
    "EA4740A7-E67E-4070-BED8-3BD3727779DB",  // ZeltMP3
    "01914214-F044-47F7-A43B-5E98267FAFD0",  // ZeltQT
    "21fd2336-dca3-4600-b32d-a51ac5fb3e67",  // ZeltTwoLame
    "60DF8553-00C8-4fd7-8A07-6F25E30AB79C",  // ZeltWav
};

static_assert(std::size(kNativeHandlerIdTexts) ==
              kNativePluginIndex_ZeltWav + 1);
static_assert(std::ranges::all_of(kNativeHandlerIdTexts,
                                  [](std::string_view text) {
                                    return text.size() == kGuidTextLength;
                                  }));

}  // namespace

Guid GetNativeHandlerID(NativePluginIndex index) {
  // Unsigned, so that negative indexes fail the same comparison.
  const auto row = static_cast<std::uint32_t>(index);
  if (row > kNativePluginIndex_ZeltWav) return Guid();
  return platform::Guid::StringToGUID(kNativeHandlerIdTexts[row].data(),
                                      kGuidTextLength);
}

}  // namespace halvex::utility
