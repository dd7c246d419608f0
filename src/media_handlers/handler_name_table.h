#ifndef HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_TABLE_H_
#define HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_TABLE_H_

// The human-readable names of the native media handlers. Constant data:
// safe to read from any thread.

#include <halvex/utility.h>

namespace halvex::media_handlers {

struct HandlerNameRow {
  const char* name;  // ASCII letters and digits; empty only in the end row
  utility::NativePluginIndex index;
};

// The end row's index, never read.
inline constexpr utility::NativePluginIndex kEndRowIndex{-1};

// Walks stop at the end row, whose name is empty.
inline constexpr HandlerNameRow kHandlerNameTable[] = {
    {"ZeltAiff", utility::kNativePluginIndex_ZeltAiff},
    {"ZeltApe", utility::kNativePluginIndex_ZeltApe},
    {"ZeltAT", utility::kNativePluginIndex_ZeltAT},
    {"Quon", utility::kNativePluginIndex_Quon},
    {"Sorel", utility::kNativePluginIndex_Sorel},
    {"Fernbridge", utility::kNativePluginIndex_Fernbridge},
    {"ZeltLSF", utility::kNativePluginIndex_ZeltLSF},
    {"ZeltMF", utility::kNativePluginIndex_ZeltMF},
    {"ZeltMP2", utility::kNativePluginIndex_ZeltMP2},
    {"ZeltMP3", utility::kNativePluginIndex_ZeltMP3},
    {"ZeltQT", utility::kNativePluginIndex_ZeltQT},
    {"ZeltTwoLame", utility::kNativePluginIndex_ZeltTwoLame},
    {"ZeltWav", utility::kNativePluginIndex_ZeltWav},
    {"", kEndRowIndex},
};

}  // namespace halvex::media_handlers

#endif  // HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_TABLE_H_
