/*
 * Turns a CLI11 parse exception into a fixed sentence by testing its dynamic type against a table,
 * with a general sentence when no row matches.
 */
#include "cli/parse_failures.h"

namespace halvex::tool {
namespace {

template <typename Kind>
bool IsA(const CLI::ParseError& failure) {
  // The pointer form gives null on a mismatch, where a cast to a reference would throw.
  return dynamic_cast<const Kind*>(&failure) != nullptr;
}

struct Wording {
  bool (*matches)(const CLI::ParseError&);
  const char* text;
};

// The first match wins, so a row for a base class would have to follow the rows for its derived
// classes.
constexpr Wording kWordings[] = {
    {&IsA<CLI::RequiredError>,
     "a subcommand, argument or option that must be given is missing"},
    {&IsA<CLI::ArgumentMismatch>,
     "an option or argument is given too few or too many values"},
    {&IsA<CLI::ConversionError>, "a value is not of the kind its option takes"},
    {&IsA<CLI::ValidationError>, "a value is not one its option takes"},
    {&IsA<CLI::ExtrasError>, "more arguments are given than are taken"},
    {&IsA<CLI::ExcludesError>, "options that exclude each other are given"},
    {&IsA<CLI::RequiresError>, "an option is given without one it needs"},
};

}  // namespace

std::string ParseFailureText(const CLI::ParseError& failure) {
  for (const Wording& wording : kWordings) {
    if (wording.matches(failure)) return wording.text;
  }
  return "the arguments cannot be read";
}

}  // namespace halvex::tool
