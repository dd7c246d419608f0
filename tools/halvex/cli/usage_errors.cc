/*
 * Explains a failed CLI11 parse from the state that the parse left in the app.
 * DescribeParseFailure checks the top level first, then whether a subcommand was reached, then
 * that subcommand's own arguments. The helpers it asks return an empty string when they find
 * nothing, and the first text that is not empty becomes the fault. The exception itself is
 * consulted only when they all come back empty.
 */
#include "cli/usage_errors.h"

#include <cstddef>

#include "cli/argument_preparation.h"
#include "cli/closest_name.h"
#include "cli/parse_failures.h"
#include "text/quoted_text.h"

namespace halvex::tool {
namespace {

// With a filter, get_subcommands goes through the defined subcommands; without one it gives those
// that were parsed, which DescribeParseFailure needs.
const auto kAll = [](const auto*) { return true; };

bool IsOptionLike(const std::string& arg) {
  // A lone "-" counts as an operand, since ReadsStandardInput gives it a meaning of its own.
  return arg.size() > 1 && arg[0] == '-';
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
  for (const CLI::App* sub : app.get_subcommands(kAll)) {
    names.push_back(sub->get_name());
  }
  return names;
}

std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      // get_lnames gives names without dashes, while the typed text still has them; left off, they
      // would add two edits to the distance.
      names.push_back("--" + name);
    }
  }
  return names;
}

// "a, b or c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// The description of an option in the middle of a sentence: "Note names"
// becomes "note names", "GUID texts" stays.
std::string MidSentence(std::string text) {
  const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  // A second capital marks an abbreviation, which keeps its case.
  if (!text.empty() && isUpper(text[0]) &&
      (text.size() == 1 || !isUpper(text[1]))) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

// What CLI11 could not place at `app`'s own level: a name no subcommand or
// option has, or an operand too many. Empty when there is none.
std::string Extra(const CLI::App& app, bool topLevel) {
  // Passing false leaves out what subcommands could not place, so their leftovers are not blamed
  // on this level.
  const std::vector<std::string> extras = app.remaining(false);
  if (extras.empty()) return "";
  const std::string& first = extras.front();
  // A marked argument is an operand even if it begins with a dash. An unmarked word without a dash
  // can be a mistyped subcommand at the top level only; below it, it is one operand too many.
  if (IsMarked(first) || (!topLevel && !IsOptionLike(first))) {
    return "unexpected argument " + Quoted(Unmarked(first));
  }
  if (IsOptionLike(first)) return Unknown("option", first, OptionNames(app));
  return Unknown("subcommand", first, SubcommandNames(app));
}

// An option or operand of `sub` given more often than it is taken.
std::string TooMany(const CLI::App& sub) {
  for (const CLI::Option* option : sub.get_options()) {
    const auto most =
        static_cast<std::size_t>(option->get_items_expected_max());
    // An option that takes no values has no limit to exceed here, so repeating it is not reported.
    if (option->get_items_expected_max() == 0 || option->count() <= most) {
      continue;
    }
    if (option->get_positional()) {
      // Results count from 0, so index most is the first value too many: with a limit of 1 and the
      // values "a" and "b", it is "b".
      return "unexpected argument " +
             Quoted(Unmarked(option->results().at(most)));
    }
    const std::string name = option->get_name();
    return most == 1 ? name + " is given more than once"
                     : name + " is given more than " + std::to_string(most) +
                           " times";
  }
  return "";
}

// The value that the last argument, an option, would have taken.
std::string MissingValue(const CLI::App& sub,
                         const std::vector<std::string>& args) {
  if (args.empty()) return "";
  const CLI::Option* option = sub.get_option_no_throw(args.back());
  // The last argument may be a plain value, for which no option is found, or an option that can
  // stand without a value; neither lacks anything.
  if (option == nullptr || option->get_items_expected_min() == 0) return "";
  const std::string type = option->get_type_name();
  return "no value given for " + args.back() +
         (type.empty() ? "" : " (" + type + ")");
}

// Names the first required operand that got no value, in the order the subcommand lists its
// options.
std::string MissingOperand(const CLI::App& sub) {
  for (const CLI::Option* option : sub.get_options()) {
    if (option->get_positional() && option->get_required() &&
        option->count() == 0) {
      return NoOperandGiven(*option);
    }
  }
  return "";
}

}  // namespace

std::string NoOperandGiven(const CLI::Option& operand) {
  const std::string about = operand.get_description();
  return "no " + operand.get_name() + " given" +
         (about.empty() ? "" : " (" + MidSentence(about) + ")");
}

// The 7 is the length of "halvex " with its blank. Plain "halvex" has 6 characters, so its topic
// stays empty and the hint names the general help.
std::string UsageMessage(const std::string& who, const std::string& fault) {
  // "halvex note" asks "halvex help note".
  const std::string topic = who.size() > 7 ? " " + who.substr(7) : "";
  return who + ": " + fault + "\n" + who + ": see 'halvex help" + topic + "'\n";
}

UsageFault DescribeParseFailure(const CLI::App& app,
                                const std::vector<std::string>& args,
                                const CLI::ParseError& failure) {
  // This must come before the test for a missing subcommand: a mistyped one leaves parsed empty
  // too, and would be reported as not given.
  if (std::string extra = Extra(app, true); !extra.empty()) {
    return {"halvex", extra};
  }
  const std::vector<CLI::App*> parsed = app.get_subcommands();
  if (parsed.empty()) {
    return {"halvex",
            "no subcommand given (" + Listed(SubcommandNames(app)) + ")"};
  }
  const CLI::App& sub = *parsed.front();
  const std::string who = "halvex " + sub.get_name();
  // All four checks run before the loop starts; their order decides which fault is told when
  // several apply.
  for (const std::string& fault :
       {Extra(sub, false), TooMany(sub), MissingValue(sub, args),
        MissingOperand(sub)}) {
    if (!fault.empty()) return {who, fault};
  }
  return {who, ParseFailureText(failure)};
}

}  // namespace halvex::tool
