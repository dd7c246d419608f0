#ifndef HALVEX_TOOLS_HALVEX_NUMBER_FORMATTING_H_
#define HALVEX_TOOLS_HALVEX_NUMBER_FORMATTING_H_

#include <string>

namespace halvex::tool {

// The shortest text that reads back as `value`: "28159.99", "1e-45", "inf",
// "-nan".
std::string ShortestText(float value);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_NUMBER_FORMATTING_H_
