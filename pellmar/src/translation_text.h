#ifndef PELLMAR_SRC_TRANSLATION_TEXT_H_
#define PELLMAR_SRC_TRANSLATION_TEXT_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <pellmar/utility/u16string.h>

namespace pellmar::detail {

using Translations = std::map<std::string, utility::U16String, std::less<>>;

// The translations of a text in the form that standin::InstallTranslations
// documents, or nullopt when a line is malformed.
std::optional<Translations> ParseTranslations(std::string_view text);

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_TRANSLATION_TEXT_H_
