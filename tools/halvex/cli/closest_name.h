#ifndef HALVEX_TOOLS_HALVEX_CLI_CLOSEST_NAME_H_
#define HALVEX_TOOLS_HALVEX_CLI_CLOSEST_NAME_H_

#include <string>
#include <vector>

namespace halvex::tool {

// The name of `known` closest to `typed` by edit distance (letter case
// ignored), when it is close enough to be what was meant: at most two
// edits, and fewer than half of the typed letters. Empty when none is.
std::string ClosestName(const std::string& typed,
                        const std::vector<std::string>& known);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_CLOSEST_NAME_H_
