#include <iomanip>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <halvex/utility.h>

#include "commands.h"
#include "utf_conversion.h"

namespace halvex::tool {
namespace {

constexpr int kNativeHandlerCount = 13;

struct HandlerOptions {
  std::vector<std::string> texts;
  bool json = false;
};

void Translate(const std::string& text, const HandlerOptions& options,
               Console& console, Outcome& outcome) {
  const utility::U16String wide = FromUtf8(text);
  const std::string shown = ToUtf8(wide);
  utility::U16String answer;
  nlohmann::json object = {{"input", shown}};
  if (utility::TranslateToHumanReadableMediaHandler(wide, answer)) {
    object["name"] = ToUtf8(answer);
    object["guid"] = ToUtf8(utility::Guid::StringToGUID(wide).AsString());
  } else if (utility::TranslateFromHumanReadableMediaHandler(wide, answer)) {
    object["name"] = shown;
    object["guid"] = ToUtf8(answer);
  } else {
    console.err << "halvex handler: '" << shown
                << "' is neither the GUID nor the name of a native handler\n";
    outcome.NotFound();
    if (!options.json) return;
    object["found"] = false;
    console.out << object.dump() << '\n';
    return;
  }
  if (options.json) {
    object["found"] = true;
    console.out << object.dump() << '\n';
  } else {
    const bool wasName = object["name"] == shown;
    console.out
        << shown << "  "
        << (wasName ? object["guid"] : object["name"]).get<std::string>()
        << '\n';
  }
}

void ListHandlers(bool json, Console& console) {
  if (!json) {
    console.out << std::left << std::setw(7) << "index" << std::setw(13)
                << "name"
                << "GUID\n";
  }
  for (int index = 0; index < kNativeHandlerCount; ++index) {
    const utility::U16String guidText =
        utility::GetNativeHandlerID(
            static_cast<utility::NativePluginIndex>(index))
            .AsString();
    utility::U16String name;
    utility::TranslateToHumanReadableMediaHandler(guidText, name);
    if (json) {
      console.out << nlohmann::json{{"index", index},
                                    {"name", ToUtf8(name)},
                                    {"guid", ToUtf8(guidText)}}
                         .dump()
                  << '\n';
    } else {
      console.out << std::left << std::setw(7) << index << std::setw(13)
                  << ToUtf8(name) << ToUtf8(guidText) << '\n';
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
    for (const std::string& text : options->texts) {
      Translate(text, *options, console, outcome);
    }
  });

  auto listJson = std::make_shared<bool>(false);
  CLI::App* handlers =
      app.add_subcommand("handlers", "The thirteen native media handlers");
  handlers->add_flag("--json", *listJson, "One JSON object per handler");
  handlers->callback(
      [listJson, &console] { ListHandlers(*listJson, console); });
}

}  // namespace halvex::tool
