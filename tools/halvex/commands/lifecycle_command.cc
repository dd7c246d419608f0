/*
 * Reports each lifecycle state to the library in turn and prints what its predicates answer during
 * the report. A slot connected to the state signal does the printing, so the loop in RunLifecycle
 * only sets the current name and notifies.
 */
#include <memory>
#include <optional>
#include <ostream>

#include <halvex/utility.h>
#include <pellmar/standin/trace_settings.h>

#include "commands/command_table.h"

namespace halvex::tool {
namespace {

struct NamedState {
  utility::AppState state;
  const char* name;
};

// The order here is the order in which the states are reported.
constexpr NamedState kStates[] = {
    {utility::kAppState_Uninitialized, "kAppState_Uninitialized"},
    {utility::kAppState_Initialized, "kAppState_Initialized"},
    {utility::kAppState_Running, "kAppState_Running"},
    {utility::kAppState_RunningWillTerminate, "kAppState_RunningWillTerminate"},
    {utility::kAppState_StoppedWillTerminate, "kAppState_StoppedWillTerminate"},
    {utility::kAppState_Terminating, "kAppState_Terminating"},
};

// `context` must be the Console that was given to SetTraceSink. Flushing here and in the state
// lines keeps the two streams in step when they share a terminal.
void WriteTraceLine(const char* line, void* context) {
  static_cast<Console*>(context)->err << line << std::flush;
}

const char* TrueOrFalse(bool answer) { return answer ? "true" : "false"; }

// Sends the state-change lines to the console while it lives, also when a
// failed write ends the run early.
class ConsoleTrace {
 public:
  explicit ConsoleTrace(Console& console) {
    pellmar::trace::SetTraceSink(&WriteTraceLine, &console);
    pellmar::trace::SetTraceLevel("AppStateChanged", 5);
  }
  // A copy's destructor would remove the sink while the first object still needs it.
  ConsoleTrace(const ConsoleTrace&) = delete;
  ConsoleTrace& operator=(const ConsoleTrace&) = delete;
  ~ConsoleTrace() {
    // Undone in reverse order: the level is lowered while the sink is still set.
    pellmar::trace::SetTraceLevel("AppStateChanged", -1);
    pellmar::trace::SetTraceSink(nullptr, nullptr);
  }
};

void RunLifecycle(bool trace, Console& console) {
  // Declared before the connection, so it is destroyed after it and covers every report.
  std::optional<ConsoleTrace> tracing;
  if (trace) tracing.emplace(console);
  // The signal passes only the state, so the slot reads the name from this variable by reference.
  // It must be set before each notification and outlive the connection.
  const char* currentName = "";
  // The scoped connection disconnects when the function ends, also by an exception; otherwise the
  // signal would keep a slot with references to dead locals.
  boost::signals2::scoped_connection connection =
      utility::GetAppStateSignal().connect([&](utility::AppState state) {
        console.out << "state " << static_cast<int>(state) << " " << currentName
                    << ": IsInitialized="
                    << TrueOrFalse(utility::IsInitialized())
                    << " IsEventLoopRunning="
                    << TrueOrFalse(utility::IsEventLoopRunning())
                    << " WillTerminate="
                    << TrueOrFalse(utility::WillTerminate())
                    << " IsTerminating="
                    << TrueOrFalse(utility::IsTerminating()) << '\n'
                    << std::flush;
      });
  for (const NamedState& named : kStates) {
    currentName = named.name;
    utility::NotifyAppStateChanged(named.state);
  }
}

}  // namespace

// The outcome has no name because this command records nothing in it; the parameter is there to
// fit AddCommand.
void AddLifecycleCommand(CLI::App& app, Console& console, Outcome&) {
  auto trace = std::make_shared<bool>(false);
  CLI::App* command = app.add_subcommand("lifecycle",
                                         "Reports each lifecycle state in turn "
                                         "and prints the predicates' answers");
  command->add_flag("--trace", *trace,
                    "Show the trace line of each report (on standard error)");
  command->callback([trace, &console] { RunLifecycle(*trace, console); });
}

}  // namespace halvex::tool
