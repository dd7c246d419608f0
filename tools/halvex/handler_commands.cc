/*
 * Implements two subcommands over the library's native media handlers: handler translates texts
 * between GUID and name, and handlers lists the whole table. Both convert between the tool's UTF-8
 * and the library's UTF-16 at each library call. Answers go to the output stream and complaints to
 * the error stream, and something not found is marked in the outcome without ending the run.
 */
#include <iomanip>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <halvex/text.h>
#include <halvex/utility.h>

#include "commands.h"
#include "quoted_text.h"
#include "utf_conversion.h"

namespace halvex::tool {
namespace {

// Which side the input matched; PrintText uses it to print the opposite one.
enum class Given { kNothingKnown, kGuid, kName };

struct HandlerAnswer {
  std::string input;  // valid UTF-8
  Given given;
  std::string name;
  std::string guid;
};

// Tries the text as a GUID first and as a name only when that fails. The input is converted to
// UTF-16 and back so that the answer holds valid UTF-8, without which nlohmann's dump() throws.
HandlerAnswer Translate(const std::string& text) {
  const utility::U16String wide = FromUtf8(text);
  HandlerAnswer answer{utility::ToUtf8(wide), Given::kNothingKnown, "", ""};
  utility::U16String result;
  if (utility::TranslateToHumanReadableMediaHandler(wide, result)) {
    answer.given = Given::kGuid;
    answer.name = utility::ToUtf8(result);
    // Parsed and written out again, so the answer shows the library's spelling of the GUID and not
    // the user's; `input` keeps the text as given. A name, in contrast, is echoed as typed.
    answer.guid = utility::ToUtf8(utility::Guid::StringToGUID(wide).AsString());
  } else if (utility::TranslateFromHumanReadableMediaHandler(wide, result)) {
    answer.given = Given::kName;
    answer.name = answer.input;
    answer.guid = utility::ToUtf8(result);
  }
  return answer;
}

// Prints the input and its counterpart. RunHandler calls it only for a match, since otherwise the
// second column would be empty.
void PrintText(const HandlerAnswer& answer, std::ostream& out) {
  out << answer.input << "  "
      << (answer.given == Given::kName ? answer.guid : answer.name) << '\n';
}

// An unknown text gives only "input" and "found": false; the keys "name" and "guid" are absent
// then, not empty.
void PrintJson(const HandlerAnswer& answer, std::ostream& out) {
  nlohmann::json object = {{"input", answer.input},
                           {"found", answer.given != Given::kNothingKnown}};
  if (answer.given != Given::kNothingKnown) {
    object["name"] = answer.name;
    object["guid"] = answer.guid;
  }
  out << object.dump() << '\n';
}

struct HandlerOptions {
  std::vector<std::string> texts;
  bool json = false;
};

// An unknown text does not stop the ones after it. With --json it still gets an object besides its
// message, so the output has one line per input, in the same order.
void RunHandler(const HandlerOptions& options, Console& console,
                Outcome& outcome) {
  for (const std::string& text : options.texts) {
    const HandlerAnswer answer = Translate(text);
    if (answer.given == Given::kNothingKnown) {
      console.err << "halvex handler: " << Quoted(text)
                  << " is neither the GUID nor the name of a native handler\n";
      outcome.NotFound();
      if (options.json) PrintJson(answer, console.out);
    } else if (options.json) {
      PrintJson(answer, console.out);
    } else {
      PrintText(answer, console.out);
    }
  }
}

struct HandlerRow {
  int index;
  bool named;  // false only when the library could not allocate the name
  std::string name;
  std::string guid;
};

// Walks the plugin indexes from 0, takes the GUID of each and looks the name up from that GUID. A
// failed lookup keeps its row, marked as unnamed, so the list has no gaps in its indexes.
std::vector<HandlerRow> HandlerRows() {
  std::vector<HandlerRow> rows;
  for (int index = 0; index < utility::kNativePluginCount; ++index) {
    const utility::U16String guid =
        utility::GetNativeHandlerID(
            static_cast<utility::NativePluginIndex>(index))
            .AsString();
    utility::U16String name;
    const bool named =
        utility::TranslateToHumanReadableMediaHandler(guid, name);
    rows.push_back(
        {index, named, utility::ToUtf8(name), utility::ToUtf8(guid)});
  }
  return rows;
}

// Goes over the rows twice: first to report the nameless ones, then to print the table, so that no
// message falls between its lines. Nameless rows are printed as well.
void ListHandlers(bool json, Console& console, Outcome& outcome) {
  const std::vector<HandlerRow> rows = HandlerRows();
  for (const HandlerRow& row : rows) {
    if (row.named) continue;
    console.err << "halvex handlers: no name for handler " << row.index << '\n';
    outcome.NotFound();
  }
  if (!json) {
    // setw holds for the next item only, so each column repeats it, with the same widths here and
    // in the rows below. The columns take 7 and 13 characters, which starts the GUID at the 21st;
    // a name of 13 characters or more would leave no space before it.
    console.out << std::left << std::setw(7) << "index" << std::setw(13)
                << "name"
                << "GUID\n";
  }
  for (const HandlerRow& row : rows) {
    if (json) {
      console.out << nlohmann::json{{"index", row.index},
                                    {"name", row.name},
                                    {"guid", row.guid}}
                         .dump()
                  << '\n';
    } else {
      console.out << std::left << std::setw(7) << row.index << std::setw(13)
                  << row.name << row.guid << '\n';
    }
  }
}

}  // namespace

void AddHandlerCommands(CLI::App& app, Console& console, Outcome& outcome) {
  auto options = std::make_shared<HandlerOptions>();
  CLI::App* handler = app.add_subcommand(
      "handler",
      "Translates native media handlers both ways: a GUID text gives the "
      "name, a name gives the GUID text");
  handler->add_option("TEXT", options->texts, "GUID texts or names")
      ->type_name("TEXT")
      ->required();
  handler->add_flag("--json", options->json, "One JSON object per answer");
  handler->callback([options, &console, &outcome] {
    RunHandler(*options, console, outcome);
  });

  // On the heap because add_flag keeps a reference to the bool and the callback reads it after
  // this function has returned; a local would be gone by then.
  auto listJson = std::make_shared<bool>(false);
  CLI::App* handlers = app.add_subcommand(
      "handlers", "Lists the native media handlers: index, name and GUID");
  handlers->add_flag("--json", *listJson, "One JSON object per handler");
  handlers->callback([listJson, &console, &outcome] {
    ListHandlers(*listJson, console, outcome);
  });
}

}  // namespace halvex::tool
