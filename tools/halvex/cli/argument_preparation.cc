/*
 * Rewrites the arguments so that CLI11 reads operands as operands, and takes the rewriting back
 * during the parse. PrepareArguments puts a leading NUL on texts that CLI11 would misread and
 * drops the first "--"; the transforms that DropMarksOnParse installs remove the NUL from option
 * values. Both have to work on the same app, or the marks would stay in the values.
 */
#include "cli/argument_preparation.h"

#include <cstddef>

#include "text/number_parsing.h"
#include "text/quoted_text.h"

namespace halvex::tool {
namespace {

// No argument of a process holds a NUL, so none is marked by chance.
constexpr char kOperandMark = '\0';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number that CLI11 would read as an option.
bool IsMisreadNumber(const std::string& arg) {
  // "-.5" is marked, since '.' is no digit and the text is a number; "-5" fails the digit test and
  // needs no mark.
  return arg.size() > 1 && arg[0] == '-' && !IsDigit(arg[1]) &&
         ParseDouble(arg).has_value();
}

const CLI::App* SubcommandNamed(const CLI::App& app, const std::string& name) {
  const auto found = app.get_subcommands(
      [&name](const CLI::App* sub) { return sub->check_name(name); });
  return found.empty() ? nullptr : found.front();
}

std::string Marked(const std::string& arg) { return kOperandMark + arg; }

}  // namespace

PreparedArguments PrepareArguments(const CLI::App& app,
                                   const std::vector<std::string>& args) {
  PreparedArguments prepared;
  const CLI::App* current = &app;
  bool operandsOnly = false;
  for (const std::string& arg : args) {
    // This comes before the "--" test, so a second "--" is kept as a marked operand.
    if (operandsOnly || IsMisreadNumber(arg)) {
      prepared.args.push_back(Marked(arg));
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    // The first subcommand name settles where later options are looked up; another such name after
    // it changes nothing.
    if (current == &app) {
      if (const CLI::App* sub = SubcommandNamed(app, arg)) current = sub;
    }
    const std::size_t equals =
        arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    // Null without '=' or for an unknown name; such a text goes on to CLI11 as it is.
    const CLI::Option* option =
        equals == std::string::npos
            ? nullptr
            : current->get_option_no_throw(arg.substr(0, equals));
    if (option != nullptr && option->get_items_expected_max() == 0) {
      prepared.who =
          current == &app ? "halvex" : "halvex " + current->get_name();
      prepared.fault = "unexpected value " + Quoted(arg.substr(equals + 1)) +
                       " for " + arg.substr(0, equals) + ", which takes none";
      return prepared;
    }
    if (option != nullptr && equals + 1 == arg.size()) {
      prepared.args.push_back(arg.substr(0, equals));
      prepared.args.emplace_back();
      continue;
    }
    prepared.args.push_back(arg);
  }
  return prepared;
}

bool IsMarked(std::string_view text) {
  return !text.empty() && text[0] == kOperandMark;
}

std::string Unmarked(std::string_view text) {
  if (IsMarked(text)) text.remove_prefix(1);
  return std::string(text);
}

void DropMarksOnParse(CLI::App& app) {
  const auto all = [](const auto*) { return true; };
  // Covers only the options that exist now, so the commands must be added to the app before this
  // call.
  std::vector<CLI::App*> apps = app.get_subcommands(all);
  apps.push_back(&app);
  for (CLI::App* each : apps) {
    for (CLI::Option* option : each->get_options(all)) {
      if (option->get_items_expected_max() == 0) continue;
      option->transform(
          [](const std::string& value) { return Unmarked(value); }, "",
          "operand mark");
    }
  }
}

}  // namespace halvex::tool
