#include "cli/cli.h"

#include <cstddef>
#include <exception>
#include <ios>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include <halvex/version.h>

#include "cli/argument_preparation.h"
#include "cli/usage_errors.h"
#include "commands/command_table.h"
#include "text/quoted_text.h"

namespace halvex::tool {
namespace {

// An exception's message may quote arguments; it is escaped and cut too, at
// a length that leaves room for its words.
constexpr std::size_t kFailureLengthLimit = 4 * kQuotedLengthLimit;

std::string VersionText() {
  return "halvex " + std::to_string(HALVEX_VERSION_MAJOR) + "." +
         std::to_string(HALVEX_VERSION_MINOR) + "." +
         std::to_string(HALVEX_VERSION_PATCH);
}

// ": reason" when the failure carries the operating system's reason.
std::string Reason(const std::exception& failure) {
  const auto* system = dynamic_cast<const std::system_error*>(&failure);
  if (system == nullptr ||
      system->code().category() == std::iostream_category())
    return "";
  return ": " + system->code().message();
}

// Each message on the error stream follows the output written before it, as
// a terminal or a file that takes both shows them. Undone before the run's
// failure is reported, so that reporting a failed write does not write again.
class ErrorFollowsOutput {
 public:
  explicit ErrorFollowsOutput(Console& console)
      : err_(console.err), previous_(console.err.tie(&console.out)) {}
  ErrorFollowsOutput(const ErrorFollowsOutput&) = delete;
  ErrorFollowsOutput& operator=(const ErrorFollowsOutput&) = delete;
  ~ErrorFollowsOutput() { err_.tie(previous_); }

 private:
  std::ostream& err_;
  std::ostream* previous_;
};

int ParseAndRun(CLI::App& app, const std::vector<std::string>& args,
                Console& console, const Outcome& outcome) {
  const PreparedArguments prepared = PrepareArguments(app, args);
  if (!prepared.fault.empty()) {
    console.err << UsageMessage(prepared.who, prepared.fault);
    return kBadUsage;
  }
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(prepared.args.rbegin(),
                                    prepared.args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {  // --help and --version
      app.exit(error, console.out, console.err);
      console.out.flush();
      return kAllAnswered;
    }
    const UsageFault fault = DescribeParseFailure(app, prepared.args, error);
    console.err << UsageMessage(fault.who, fault.fault);
    return kBadUsage;
  }
  console.out.flush();
  return outcome.status();
}

}  // namespace

int RunCli(const std::vector<std::string>& args, Console& console) {
  CLI::App app(
      "Halvex: musical notes, native media handlers and the "
      "application lifecycle, from the shell.",
      "halvex");
  app.set_version_flag("--version", VersionText());
  app.require_subcommand(1);
  app.footer(
      "Notes are named in scientific pitch notation: A4 = 440 Hz, middle C = "
      "C4 = MIDI 60, C0 = MIDI 12, in every language.\n"
      "Exit status: 0 all answered, 1 something not found, 2 bad usage, a "
      "value that is no number or a malformed file, 3 a failed read or "
      "write, 4 an internal failure such as exhausted memory.");

  Outcome outcome;
  AddCommands(app, console, outcome);
  for (CLI::App* sub :
       app.get_subcommands([](const CLI::App*) { return true; })) {
    sub->set_version_flag("--version", VersionText());
  }
  DropMarksOnParse(app);

  try {
    console.in.exceptions(std::ios::badbit);
    console.out.exceptions(std::ios::badbit);
    const ErrorFollowsOutput errorFollowsOutput(console);
    return ParseAndRun(app, args, console, outcome);
  } catch (const std::exception& failure) {
    if (console.out.bad()) {
      console.err << "halvex: cannot write to standard output"
                  << Reason(failure) << '\n';
    } else if (console.in.bad()) {
      console.err << "halvex: cannot read standard input" << Reason(failure)
                  << '\n';
    } else {
      console.err << "halvex: " << Escaped(failure.what(), kFailureLengthLimit)
                  << '\n';
      return kInternalFailure;
    }
    return kReadOrWriteFailed;
  } catch (...) {
    console.err << "halvex: unknown failure\n";
    return kInternalFailure;
  }
}

}  // namespace halvex::tool
