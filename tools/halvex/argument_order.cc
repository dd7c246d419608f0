/*
 * Checks a command line against the options and subcommands declared in a CLI::App and rearranges
 * it for CLI11. OrderArguments makes one pass from left to right: top-level options, the
 * subcommand, then the rest, where options keep their order and positional texts are held back
 * until the end. The helpers query the app for names and value counts and word the faults. The
 * first fault ends the work, so a caller must look at the error before using the arguments, which
 * may then be incomplete.
 */
#include "argument_order.h"

#include <algorithm>
#include <cstddef>
#include <map>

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

// A lone "-" is no option, and neither is "-5", which parses as a number. "--" is not singled out
// here, so OrderArguments tests for it separately.
bool IsOptionLike(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && !ParseDouble(arg).has_value();
}

bool AsksForHelpOrVersion(const std::string& arg) {
  return arg == "-h" || arg == "--help" || arg == "--version";
}

// check_name also applies the app's aliases and case rules, so the typed name can differ from
// get_name().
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
  // Only a "--" name is cut at '='; otherwise equals is npos and substr keeps the whole text.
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

// The always-true filter asks for every declared subcommand; get_subcommands() without a filter
// gives only those that a parse has met.
std::vector<std::string> SubcommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub :
       app.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(sub->get_name());
  }
  return names;
}

// "a, b or c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // For three names, i = 1 puts ", " before the second and i = 2 puts " or " before the last; a
    // single name gets neither.
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

bool TakesValue(const CLI::Option& option) {
  return option.get_items_expected_min() > 0;
}

// What is wrong with `arg`, an occurrence of `option` that has been given
// `uses` times so far, counting this one; empty when nothing is.
std::string UseFault(const CLI::Option& option, const std::string& arg,
                     std::size_t uses) {
  const std::size_t equals =
      arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
  const std::string name = arg.substr(0, equals);
  // A flag may be repeated freely; only an attached value is a fault, so "--json=no" is refused
  // for its "no".
  if (!TakesValue(option)) {
    if (equals == std::string::npos) return "";
    return "unexpected value " + Quoted(arg.substr(equals + 1)) + " for " +
           name + ", which takes none";
  }
  const auto most = static_cast<std::size_t>(option.get_items_expected_max());
  // Other policies, such as taking the last value, allow repeats. Under Throw with a maximum of 1,
  // the second use makes 2 > 1 and is the fault.
  if (option.get_multi_option_policy() == CLI::MultiOptionPolicy::Throw &&
      uses > most) {
    return most == 1 ? name + " is given more than once"
                     : name + " is given more than " + std::to_string(most) +
                           " times";
  }
  return "";
}

std::string MissingValue(const CLI::Option& option, const std::string& arg) {
  const std::string type = option.get_type_name();
  return "no value given for " + arg + (type.empty() ? "" : " (" + type + ")");
}

// The description of an option in the middle of a sentence: "Note names"
// becomes "note names", "GUID texts" stays.
std::string MidSentence(std::string text) {
  const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (!text.empty() && isUpper(text[0]) &&
      (text.size() == 1 || !isUpper(text[1]))) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

// The first required positional argument of `sub` that `given` positional
// texts leave without a value, in the tool's words; empty when none is.
std::string MissingPositional(const CLI::App& sub, std::size_t given) {
  // Walks the positionals in the app's order and lets each take as many texts as it can. With two
  // required ones of one value each and given = 1, the first leaves 0, and 0 < 1 names the second.
  for (const CLI::Option* option : sub.get_options()) {
    if (!option->get_positional()) continue;
    const std::size_t least =
        option->get_required()
            ? std::max<std::size_t>(
                  1, static_cast<std::size_t>(option->get_items_expected_min()))
            : 0;
    if (given < least) {
      const std::string about = option->get_description();
      return "no " + option->get_name() + " given" +
             (about.empty() ? "" : " (" + MidSentence(about) + ")");
    }
    // The min keeps the unsigned count from wrapping below zero.
    given -= std::min(
        given, static_cast<std::size_t>(option->get_items_expected_max()));
  }
  return "";
}

std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    // get_lnames() leaves out the dashes. Short names are not collected, so they are never
    // suggested.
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
  // Stops at "--" or at the first text that is no option, which stands in the subcommand's place.
  for (; i < args.size() && IsOptionLike(args[i]) && args[i] != "--"; ++i) {
    const CLI::Option* option = FindOption(app, args[i]);
    if (option == nullptr) {
      ordered.error =
          UsageError("halvex", Unknown("option", args[i], OptionNames(app)));
      return ordered;
    }
    if (const std::string fault = UseFault(*option, args[i], 1);
        !fault.empty()) {
      ordered.error = UsageError("halvex", fault);
      return ordered;
    }
    helpOrVersion = helpOrVersion || AsksForHelpOrVersion(args[i]);
    ordered.args.push_back(args[i]);
  }
  if (i == args.size() || args[i] == "--") {
    // After --help or --version the rest goes to CLI11 unjudged, so that the request is answered
    // instead of an error.
    if (helpOrVersion) {
      AppendFrom(args, i, ordered.args);
    } else if (i + 1 < args.size()) {
      ordered.error =
          UsageError("halvex", "unexpected argument " + Quoted(args[i + 1]));
    } else {
      ordered.error =
          UsageError("halvex", "no subcommand given (" +
                                   Listed(SubcommandNames(app)) + ")");
    }
    return ordered;
  }
  const CLI::App* sub = FindSubcommand(app, args[i]);
  if (sub == nullptr) {
    // With --help or --version before it, an unknown name is passed on without an error.
    if (!helpOrVersion) {
      ordered.error = UsageError(
          "halvex", Unknown("subcommand", args[i], SubcommandNames(app)));
    }
    AppendFrom(args, i, ordered.args);
    return ordered;
  }
  ordered.args.push_back(args[i]);
  ordered.subcommand = sub->get_name();
  const std::string who = "halvex " + sub->get_name();

  std::vector<std::string> positionals;
  // Keyed by the option, not by its spelling, so a short and a long name for it share one count.
  std::map<const CLI::Option*, std::size_t> uses;
  bool positionalOnly = false;
  for (++i; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before "--", so a second "--" is a positional text; numbers such as "-5" come here
    // too.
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
      ordered.error =
          UsageError(who, Unknown("option", arg, OptionNames(*sub)));
      return ordered;
    }
    if (const std::string fault = UseFault(*option, arg, ++uses[option]);
        !fault.empty()) {
      ordered.error = UsageError(who, fault);
      return ordered;
    }
    helpOrVersion = helpOrVersion || AsksForHelpOrVersion(arg);
    const bool takesValue = TakesValue(*option);
    const bool valueAttached = arg.find('=') != std::string::npos;
    if (takesValue && !valueAttached && i + 1 == args.size()) {
      ordered.error = UsageError(who, MissingValue(*option, arg));
      return ordered;
    }
    // For "--a4=", equals is 4 and the size 5, so the empty value is passed as a text of its own.
    if (takesValue && valueAttached && equals + 1 == arg.size()) {
      // CLI11 would take the next argument for the empty "--a4=".
      ordered.args.push_back(arg.substr(0, equals));
      ordered.args.push_back("");
      continue;
    }
    ordered.args.push_back(arg);
    // The next argument is the value whatever it looks like, even "--" or "-5", and ++i keeps the
    // loop from reading it again.
    if (takesValue && !valueAttached && i + 1 < args.size()) {
      ordered.args.push_back(args[++i]);
    }
  }
  // The index of the first excess text equals the maximum: with 2 allowed and 3 given,
  // positionals[2] is named.
  if (positionals.size() > MostPositionals(*sub)) {
    ordered.error =
        UsageError(who, "unexpected argument " +
                            Quoted(positionals[MostPositionals(*sub)]));
    return ordered;
  }
  // As CLI11 does, --help and --version go before what is missing.
  if (const std::string missing = MissingPositional(*sub, positionals.size());
      !helpOrVersion && !missing.empty()) {
    ordered.error = UsageError(who, missing);
    return ordered;
  }
  // The loop dropped the typed "--"; this one stands before all positionals, so that CLI11 does
  // not read "-.5" as an option.
  if (!positionals.empty()) {
    ordered.args.push_back("--");
    ordered.args.insert(ordered.args.end(), positionals.begin(),
                        positionals.end());
  }
  return ordered;
}

}  // namespace halvex::tool
