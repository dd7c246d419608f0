/*
 * Translates native media handlers between index, GUID text and name. Translate tries these three
 * readings in a fixed order and records in `given` which one matched; the printers choose what to
 * show by that tag. A text that matches nothing does not stop the run: it is reported, marked in
 * the outcome and, with --json, still answered.
 */
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <halvex/text.h>
#include <halvex/utility.h>

#include "commands/command_table.h"
#include "commands/native_handlers.h"
#include "text/number_parsing.h"
#include "text/quoted_text.h"
#include "text/utf_conversion.h"

namespace halvex::tool {
namespace {

enum class Given { kNothingKnown, kIndex, kGuid, kName };

// `name` and `guid` are both filled for any match and both empty for kNothingKnown, so `given` is
// what tells a match from a miss.
struct HandlerAnswer {
  std::string input;  // valid UTF-8
  Given given;
  std::string name;
  std::string guid;
};

// The index of a native handler, in decimal digits alone, as `handlers` lists
// them.
std::optional<int> HandlerIndex(const std::string& text) {
  // Rules out a sign, so "+3" and "-1" are not indexes. As the value then cannot be negative, only
  // the upper bound is tested below.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const ParsedInteger parsed = ParseInteger(text);
  if (parsed.kind != WholeNumber::kValid) return std::nullopt;
  // With indexes 0 to 12, "13" stops here. That is not yet a miss: Translate goes on to try it as
  // a GUID and as a name.
  if (parsed.value >= utility::kNativePluginCount) return std::nullopt;
  return parsed.value;
}

HandlerAnswer Translate(const std::string& text) {
  const utility::U16String wide = FromUtf8(text);
  // Converting to UTF-16 and back makes `input` valid UTF-8 whatever bytes were given, which
  // PrintJson needs because dump() throws on anything else.
  HandlerAnswer answer{utility::ToUtf8(wide), Given::kNothingKnown, "", ""};
  utility::U16String result;
  // A text that is an index is settled in this branch: if its GUID has no name, the answer stays
  // kNothingKnown and the other readings are not tried.
  if (const std::optional<int> index = HandlerIndex(text)) {
    const utility::U16String guid = GuidOfIndex(*index);
    if (utility::TranslateToHumanReadableMediaHandler(guid, result)) {
      answer.given = Given::kIndex;
      answer.name = utility::ToUtf8(result);
      answer.guid = utility::ToUtf8(guid);
    }
  } else if (utility::TranslateToHumanReadableMediaHandler(wide, result)) {
    answer.given = Given::kGuid;
    answer.name = utility::ToUtf8(result);
    // Rebuilt from the parsed GUID instead of copied from the input, so it has the spelling of
    // AsString. PrintJson depends on that when it compares this text with GuidOfIndex.
    answer.guid = utility::ToUtf8(utility::Guid::StringToGUID(wide).AsString());
  } else if (utility::TranslateFromHumanReadableMediaHandler(wide, result)) {
    answer.given = Given::kName;
    answer.name = answer.input;
    answer.guid = utility::ToUtf8(result);
  }
  return answer;
}

void PrintText(const HandlerAnswer& answer, std::ostream& out) {
  out << answer.input << "  ";
  // Shows what the user did not type: both texts for an index, the GUID for a name, the name for a
  // GUID. RunHandler does not send kNothingKnown here.
  switch (answer.given) {
    case Given::kIndex:
      out << answer.name << "  " << answer.guid;
      break;
    case Given::kName:
      out << answer.guid;
      break;
    case Given::kGuid:
    case Given::kNothingKnown:
      out << answer.name;
      break;
  }
  out << '\n';
}

void PrintJson(const HandlerAnswer& answer, std::ostream& out) {
  nlohmann::json object = {{"input", answer.input},
                           {"found", answer.given != Given::kNothingKnown}};
  if (answer.given != Given::kNothingKnown) {
    object["name"] = answer.name;
    object["guid"] = answer.guid;
    // The index is searched for by GUID text, so it appears for a GUID or a name too, not just
    // when an index was given. If no handler matches, the key is left out.
    for (int index = 0; index < utility::kNativePluginCount; ++index) {
      if (utility::ToUtf8(GuidOfIndex(index)) == answer.guid) {
        object["index"] = index;
      }
    }
  }
  out << object.dump() << '\n';
}

struct HandlerOptions {
  std::vector<std::string> texts;
  bool json = false;
};

void RunHandler(const HandlerOptions& options, Console& console,
                Outcome& outcome) {
  for (const std::string& text : options.texts) {
    const HandlerAnswer answer = Translate(text);
    if (answer.given == Given::kNothingKnown) {
      console.err << "halvex handler: " << Quoted(text)
                  << " is neither the index (0 to "
                  << utility::kNativePluginCount - 1
                  << "), the GUID nor the name of a native handler\n";
      outcome.MarkNotFound();
      // Keeps one object per operand on standard output, in order, with "found" false for a miss.
      // The text form prints nothing there for a miss.
      if (options.json) PrintJson(answer, console.out);
    } else if (options.json) {
      PrintJson(answer, console.out);
    } else {
      PrintText(answer, console.out);
    }
  }
}

}  // namespace

void AddHandlerCommand(CLI::App& app, Console& console, Outcome& outcome) {
  auto options = std::make_shared<HandlerOptions>();
  CLI::App* handler = app.add_subcommand(
      "handler",
      "Translates native media handlers: an index (0 to 12, as 'handlers' "
      "lists them) gives the name and the GUID text, a GUID text the name, "
      "a name the GUID text");
  // Being required, a missing TEXT is refused by the parser itself, so RunHandler needs no test
  // for an empty list.
  handler->add_option("TEXT", options->texts, "Indexes, GUID texts or names")
      ->type_name("TEXT")
      ->required();
  handler->add_flag("--json", options->json, "One JSON object per answer");
  handler->callback([options, &console, &outcome] {
    RunHandler(*options, console, outcome);
  });
}

}  // namespace halvex::tool
