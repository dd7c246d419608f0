// The installed program with standard error closed, full or a broken pipe:
// each message is lost, the exit status stays the command's, and no signal
// ends the process. SIGPIPE is ignored, as under many services, so that a
// broken pipe is a failed write the tool must live through.

#include <chrono>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// this process's environment.
extern char** environ;

namespace {

// Three ways for a write to descriptor 2 to fail: no open descriptor, a device with no space left,
// and a pipe without a reader.
enum class ErrorEnd { kClosed, kFull, kBrokenPipe };
// With kSameAsError the answer and the messages go to the same failing end.
enum class OutputEnd { kNull, kFull, kSameAsError };

// The switch has no default, so a compiler can warn when an enumerator is added without a name.
const char* NameOf(ErrorEnd end) {
  switch (end) {
    case ErrorEnd::kClosed:
      return "closed";
    case ErrorEnd::kFull:
      return "full";
    case ErrorEnd::kBrokenPipe:
      return "broken pipe";
  }
  return "";
}

// How a child ended: "exit status N", "signal N" or "did not end".
std::string Ending(int status) {
  // The exit code may be read only after WIFEXITED, and the signal number only after WIFSIGNALED.
  if (WIFEXITED(status)) {
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "did not end";
}

// Ignores SIGPIPE for its lifetime and then puts the earlier handling back. An ignored signal
// stays ignored across exec, so a child spawned meanwhile starts with it ignored too; a handler
// function would be reset to the default.
class SigpipeIgnored {
 public:
  SigpipeIgnored() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
  ~SigpipeIgnored() { std::signal(SIGPIPE, previous_); }
  // A copy would restore the earlier handling a second time, and perhaps too soon.
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  void (*previous_)(int);
};

// Runs the tool with standard input from `input`, its output and error as
// asked; at most 10 s.
std::string RunTool(const std::vector<std::string>& args, const char* input,
                    OutputEnd output, ErrorEnd error) {
  // -1 marks an end that was not opened, which the close after the spawn relies on.
  int brokenPipe[2] = {-1, -1};
  if (error == ErrorEnd::kBrokenPipe) {
    if (pipe(brokenPipe) != 0) return "no pipe";
    // The read end must be closed before the spawn. A child that inherited it would itself count
    // as a reader, and its writes would succeed.
    close(brokenPipe[0]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added. Standard error is therefore
  // set up before standard output, which may be a copy of it.
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  switch (error) {
    case ErrorEnd::kClosed:
      posix_spawn_file_actions_addclose(&actions, 2);
      break;
    case ErrorEnd::kFull:
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/full", O_WRONLY, 0);
      break;
    case ErrorEnd::kBrokenPipe:
      posix_spawn_file_actions_adddup2(&actions, brokenPipe[1], 2);
      break;
  }
  switch (output) {
    case OutputEnd::kNull:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      break;
    case OutputEnd::kFull:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case OutputEnd::kSameAsError:
      // Descriptor 2 is already closed at this point, so duplicating it would fail and the program
      // would not start. Closing 1 as well gives the same state.
      if (error == ErrorEnd::kClosed) {
        posix_spawn_file_actions_addclose(&actions, 1);
      } else {
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
      }
      break;
  }
  // The argument type lacks const, but posix_spawn does not change the strings. The pointers refer
  // into `args`, which outlives the call, and the list must end in a null pointer.
  std::vector<char*> argv{const_cast<char*>(HALVEX_TOOL_PROGRAM)};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, HALVEX_TOOL_PROGRAM, &actions,
                                  nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy by now; without this, each broken-pipe run would leave a descriptor
  // open in the test process.
  if (brokenPipe[1] >= 0) close(brokenPipe[1]);
  // posix_spawn returns its error number directly, with 0 for success.
  if (spawned != 0) return "not started";

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  // With WNOHANG, waitpid returns 0 as long as the child is running, so the loop can watch the
  // deadline.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // The killed child still has to be waited for, or it would remain a zombie. Its status is
      // dropped, so a hang reads "did not end" and not "signal 9".
      waitpid(child, &status, 0);
      return "did not end";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return Ending(status);
}

TEST(HalvexToolStandardErrorTest, AFailedMessageKeepsTheCommandsStatus) {
  std::vector<std::string> manyFrequencies = {"note"};
  // One long answer, used below with output and error sharing the failing end.
  for (int i = 1; i <= 3000; ++i) manyFrequencies.push_back(std::to_string(i));
  // The expected status does not depend on standard error. A failed write of the answer outranks
  // the command's own result: the handler miss gives 1 when output works and 3 when it is full.
  // With "/" as input, the open can succeed while the read fails.
  const struct {
    std::vector<std::string> args;
    const char* input;
    OutputEnd output;
    int status;
  } cases[] = {
      // Successes, with and without messages.
      {{"note", "440"}, "/dev/null", OutputEnd::kNull, 0},
      {{"lifecycle", "--trace"}, "/dev/null", OutputEnd::kNull, 0},
      {{"--help"}, "/dev/null", OutputEnd::kNull, 0},
      // A miss.
      {{"handler", "nothing", "12"}, "/dev/null", OutputEnd::kNull, 1},
      // Usage faults, of the commands and of the arguments.
      {{"name", "13", "4"}, "/dev/null", OutputEnd::kNull, 2},
      {{"note", "x", "440"}, "/dev/null", OutputEnd::kNull, 2},
      {{"freq", "A4", "--a4", "1e-300"}, "/dev/null", OutputEnd::kNull, 2},
      {{"note", "--lang", "fr", "--lang", "it"},
       "/dev/null",
       OutputEnd::kNull,
       2},
      {{"note", "--bogus"}, "/dev/null", OutputEnd::kNull, 2},
      {{}, "/dev/null", OutputEnd::kNull, 2},
      {{"help", "nam"}, "/dev/null", OutputEnd::kNull, 2},
      // Failed writes and reads of the standard streams.
      {{"note", "440"}, "/dev/null", OutputEnd::kFull, 3},
      {{"handler", "nothing", "12"}, "/dev/null", OutputEnd::kFull, 3},
      {{"lifecycle", "--trace"}, "/dev/null", OutputEnd::kFull, 3},
      {manyFrequencies, "/dev/null", OutputEnd::kSameAsError, 3},
      {{"note", "-"}, "/", OutputEnd::kNull, 3},
      {{"name", "--translations", "/", "A4"}, "/dev/null", OutputEnd::kNull, 3},
  };
  // Must exist before the first spawn and last through the loops, since each child takes over the
  // handling in force when it starts.
  const SigpipeIgnored sigpipeIgnored;
  for (const ErrorEnd error :
       {ErrorEnd::kClosed, ErrorEnd::kFull, ErrorEnd::kBrokenPipe}) {
    for (const auto& row : cases) {
      std::string shown = "halvex";
      // Three arguments are enough to recognize a row and keep the 3000 frequencies out of the
      // message.
      for (std::size_t i = 0; i < row.args.size() && i < 3; ++i) {
        shown += " " + row.args[i];
      }
      shown += std::string(", standard error ") + NameOf(error);
      EXPECT_EQ(RunTool(row.args, row.input, row.output, error),
                "exit status " + std::to_string(row.status))
          << shown;
    }
  }
}

}  // namespace
