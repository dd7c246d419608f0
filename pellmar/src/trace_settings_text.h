#ifndef PELLMAR_SRC_TRACE_SETTINGS_TEXT_H_
#define PELLMAR_SRC_TRACE_SETTINGS_TEXT_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pellmar::detail {

// The highest traced level of each category.
using TraceLevels = std::map<std::string, int, std::less<>>;

// The levels of a list in the form that trace::ParseTraceSettings documents,
// or nullopt when the list is malformed.
std::optional<TraceLevels> ParseTraceLevels(std::string_view list);

// The line, with its line end, that reports a refused PELLMAR_TRACE value.
// The value is quoted with every byte outside printable ASCII escaped, so
// that nothing reaches a terminal raw, and cut to a readable length.
std::string DescribeMalformedTraceEnvironment(std::string_view value);

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_TRACE_SETTINGS_TEXT_H_
