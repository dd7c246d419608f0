#include "argument_order.h"

#include <cstddef>

#include "closest_name.h"
#include "number_parsing.h"
#include "quoted_text.h"

namespace halvex::tool {

std::string HelpHint(const std::string& who) {
  // "halvex note" asks "halvex help note".
  const std::string topic = who.size() > 7 ? who.substr(7) : "";
  return who + ": see 'halvex help" + (topic.empty() ? "" : " " + topic) +
         "'\n";
}

namespace {

bool IsOptionLike(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && !ParseDouble(arg).has_value();
}

bool AsksForHelpOrVersion(const std::string& arg) {
  return arg == "-h" || arg == "--help" || arg == "--version";
}

const CLI::App* FindSubcommand(const CLI::App& app, const std::string& name) {
  const auto found = app.get_subcommands(
      [&name](const CLI::App* sub) { return sub->check_name(name); });
  return found.empty() ? nullptr : found.front();
}

void AppendFrom(const std::vector<std::string>& args, std::size_t first,
                std::vector<std::string>& to) {
  for (std::size_t i = first; i < args.size(); ++i) to.push_back(args[i]);
}

// The option that `arg` names, with or without "=value".
const CLI::Option* FindOption(const CLI::App& app, const std::string& arg) {
  const std::size_t equals =
      arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
  return app.get_option_no_throw(arg.substr(0, equals));
}

std::size_t MostPositionals(const CLI::App& sub) {
  std::size_t most = 0;
  for (const CLI::Option* option : sub.get_options()) {
    if (!option->get_positional()) continue;
    most += static_cast<std::size_t>(option->get_items_expected_max());
  }
  return most;
}

std::string UsageError(const std::string& who, const std::string& what) {
  return who + ": " + what + "\n" + HelpHint(who);
}

std::string Unknown(const char* what, const std::string& typed,
                    const std::vector<std::string>& known) {
  std::string text = std::string("unknown ") + what + " " + Quoted(typed);
  const std::string closest = ClosestName(typed, known);
  if (!closest.empty()) text += "; did you mean " + Quoted(closest) + "?";
  return text;
}

std::vector<std::string> SubcommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub :
       app.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(sub->get_name());
  }
  return names;
}

std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      names.push_back("--" + name);
    }
  }
  return names;
}

}  // namespace

OrderedArguments OrderArguments(const CLI::App& app,
                                const std::vector<std::string>& args) {
  OrderedArguments ordered;
  std::size_t i = 0;
  bool helpOrVersion = false;
  for (; i < args.size() && IsOptionLike(args[i]) && args[i] != "--"; ++i) {
    if (FindOption(app, args[i]) == nullptr) {
      ordered.error =
          UsageError("halvex", Unknown("option", args[i], OptionNames(app)));
      return ordered;
    }
    helpOrVersion = helpOrVersion || AsksForHelpOrVersion(args[i]);
    ordered.args.push_back(args[i]);
  }
  if (i == args.size() || args[i] == "--") {
    AppendFrom(args, i, ordered.args);
    return ordered;
  }
  const CLI::App* sub = FindSubcommand(app, args[i]);
  if (sub == nullptr) {
    if (!helpOrVersion) {
      ordered.error = UsageError(
          "halvex", Unknown("subcommand", args[i], SubcommandNames(app)));
    }
    AppendFrom(args, i, ordered.args);
    return ordered;
  }
  ordered.args.push_back(args[i]);
  ordered.subcommand = sub->get_name();

  std::vector<std::string> positionals;
  bool positionalOnly = false;
  for (++i; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (positionalOnly || !IsOptionLike(arg)) {
      positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      positionalOnly = true;
      continue;
    }
    const std::size_t equals =
        arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const CLI::Option* option = sub->get_option_no_throw(arg.substr(0, equals));
    if (option == nullptr) {
      ordered.error = UsageError("halvex " + sub->get_name(),
                                 Unknown("option", arg, OptionNames(*sub)));
      return ordered;
    }
    const bool takesValue = option->get_items_expected_min() > 0;
    const bool valueAttached = arg.find('=') != std::string::npos;
    if (takesValue && valueAttached && equals + 1 == arg.size()) {
      // CLI11 would take the next argument for the empty "--a4=".
      ordered.args.push_back(arg.substr(0, equals));
      ordered.args.push_back("");
      continue;
    }
    ordered.args.push_back(arg);
    if (takesValue && !valueAttached && i + 1 < args.size()) {
      ordered.args.push_back(args[++i]);
    }
  }
  if (positionals.size() > MostPositionals(*sub)) {
    ordered.error = UsageError(
        "halvex " + sub->get_name(),
        "unexpected argument " + Quoted(positionals[MostPositionals(*sub)]));
    return ordered;
  }
  if (!positionals.empty()) {
    ordered.args.push_back("--");
    ordered.args.insert(ordered.args.end(), positionals.begin(),
                        positionals.end());
  }
  return ordered;
}

}  // namespace halvex::tool
