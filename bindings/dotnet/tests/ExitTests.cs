// Child processes whose runtime shuts down while other threads call Halvex,
// or whose ProcessExit handlers subscribe: every child must exit 0 within
// its deadline, and print what its case expects.
//
//   ExitTests.exe MONO RUNS     runs each case RUNS times; exits 1 on a failure
//   ExitTests.exe child CASE    one child
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Linq;
using System.Threading;
using Halvex;

static class ExitTests {
  const int DeadlineMs = 15000;
  const int Parallel = 4;

  // What a child of each case prints when it ended as it should.
  static readonly Dictionary<string, string> Cases =
      new Dictionary<string, string> {
        { "threads", "live 0" },
        { "slow-callback", "live 0" },
        { "blocked-callback", "aborted, live 0" },
        { "handler-first-use", "handler done" },
        { "handler-before", "live 0" },
        { "handler-after", "refused HALVEX_E_SHUTDOWN" },
      };

  static int Main(string[] args) {
    if (args.Length == 2 && args[0] == "child") return Child(args[1]);
    if (args.Length != 2) {
      Console.Error.WriteLine("usage: ExitTests.exe MONO RUNS");
      return 2;
    }
    return Parent(args[0], int.Parse(args[1]));
  }

  static int Parent(string mono, int runs) {
    string self = typeof(ExitTests).Assembly.Location;
    int failedCases = 0;
    foreach (var entry in Cases) {
      var failures = new List<string>();
      var elapsed = new List<double>();
      var slots = new SemaphoreSlim(Parallel);
      var children = new List<Thread>();
      for (int run = 0; run < runs; ++run) {
        slots.Wait();
        var child = new Thread(() => {
          try {
            string failure;
            double seconds = RunChild(mono, self, entry.Key, entry.Value,
                                      out failure);
            lock (failures) {
              elapsed.Add(seconds);
              if (failure != null) failures.Add(failure);
            }
          } finally {
            slots.Release();
          }
        });
        child.Start();
        children.Add(child);
      }
      foreach (Thread child in children) child.Join();
      Console.WriteLine("{0}: {1} of {2} children failed (slowest {3:F2} s)",
                        entry.Key, failures.Count, runs, elapsed.Max());
      foreach (string failure in failures.Take(3))
        Console.WriteLine("  " + failure);
      if (failures.Count > 0) ++failedCases;
    }
    Console.WriteLine(failedCases == 0 ? "all passed"
                                       : failedCases + " cases failed");
    return failedCases == 0 ? 0 : 1;
  }

  static double RunChild(string mono, string self, string name,
                         string expected, out string failure) {
    var start = new ProcessStartInfo(mono, "--debug \"" + self + "\" child " +
                                               name) {
      UseShellExecute = false,
      RedirectStandardOutput = true,
      RedirectStandardError = true,
    };
    Stopwatch clock = Stopwatch.StartNew();
    using (Process process = Process.Start(start)) {
      var output = process.StandardOutput.ReadToEndAsync();
      var errors = process.StandardError.ReadToEndAsync();
      if (!process.WaitForExit(DeadlineMs)) {
        process.Kill();
        process.WaitForExit();
        failure = "did not end within " + DeadlineMs + " ms";
        return clock.Elapsed.TotalSeconds;
      }
      double seconds = clock.Elapsed.TotalSeconds;
      string printed = output.Result;
      failure = null;
      if (process.ExitCode != 0) {
        failure = "exit status " + process.ExitCode + ": " +
                  Tail(errors.Result + printed);
      } else if (!printed.Split('\n').Contains(expected) ||
                 printed.Contains("unexpected")) {
        failure = "printed '" + printed.Trim() + "', not '" + expected + "'";
      }
      return seconds;
    }
  }

  static string Tail(string text) {
    text = text.Trim().Replace('\n', ' ');
    return text.Length > 300 ? "..." + text.Substring(text.Length - 300) : text;
  }

  // ------------------------------------------------------------------ child

  static int Child(string name) {
    switch (name) {
      case "threads": return Threads();
      case "slow-callback": return SlowCallback();
      case "blocked-callback": return BlockedCallback();
      case "handler-first-use": return HandlerFirstUse();
      case "handler-before": return HandlerBefore();
      case "handler-after": return HandlerAfter();
    }
    Console.Error.WriteLine("no case " + name);
    return 2;
  }

  // After the binding's own handler, which the first subscription registers.
  static void ReportLiveAtExit() {
    AppDomain.CurrentDomain.ProcessExit += (sender, args) =>
        Console.WriteLine("live " + HalvexLibrary.LiveSubscriptions);
  }

  // The binding's refusal, or the runtime's abort of a background thread.
  static bool IsShutdown(Exception error) {
    if (error is ThreadAbortException) return true;
    var halvex = error as HalvexException;
    return halvex != null && halvex.StatusName == "HALVEX_E_SHUTDOWN";
  }

  // Runs `step` until the runtime refuses it; any other exception is
  // printed, which fails the child.
  static void Background(Action step) {
    var thread = new Thread(() => {
      try {
        for (;;) step();
      } catch (Exception error) {
        if (!IsShutdown(error)) Console.WriteLine("unexpected " + error);
      }
    });
    thread.IsBackground = true;
    thread.Start();
  }

  static int Threads() {
    HalvexLibrary.Unsubscribe(HalvexLibrary.SubscribeAppState(state => {}));
    ReportLiveAtExit();
    Background(() => HalvexLibrary.NotifyAppStateChanged(2));
    Background(() => HalvexLibrary.NotifyAppActivated(true));
    Background(() => HalvexLibrary.Unsubscribe(
                   HalvexLibrary.SubscribeAppState(state => {})));
    Background(() => HalvexLibrary.SubscribeAppActivated(activated => {}));
    Thread.Sleep(30);
    return 0;
  }

  // A callback still running when the runtime shuts down, which returns
  // within the binding's wait: the release runs before the wait ends.
  static int SlowCallback() {
    var entered = new ManualResetEventSlim();
    HalvexLibrary.SubscribeAppState(state => {
      entered.Set();
      Thread.Sleep(300);
    });
    ReportLiveAtExit();
    var thread = new Thread(() => HalvexLibrary.NotifyAppStateChanged(1));
    thread.IsBackground = true;
    thread.Start();
    entered.Wait();
    return 0;
  }

  // A callback still running on a background thread when the runtime
  // aborts that thread: the abort waits until the thread is out of native
  // code, whose call ends, and the release with it.
  static int BlockedCallback() {
    var entered = new ManualResetEventSlim();
    HalvexLibrary.SubscribeAppState(state => {
      entered.Set();
      Thread.Sleep(Timeout.Infinite);
    });
    ReportLiveAtExit();
    var thread = new Thread(() => {
      try {
        HalvexLibrary.NotifyAppStateChanged(1);
      } catch (ThreadAbortException) {
        Console.WriteLine("aborted, live " + HalvexLibrary.LiveSubscriptions);
      }
    });
    thread.IsBackground = true;
    thread.Start();
    entered.Wait();
    return 0;
  }

  // The first use of the binding comes inside a ProcessExit handler.
  static int HandlerFirstUse() {
    AppDomain.CurrentDomain.ProcessExit += (sender, args) => {
      try {
        HalvexLibrary.SubscribeAppState(state => {});
        HalvexLibrary.NotifyAppStateChanged(5);
      } catch (Exception error) {
        if (!IsShutdown(error)) Console.WriteLine("unexpected " + error);
      }
      Console.WriteLine("handler done");
    };
    return 0;
  }

  // A handler that runs before the binding's subscribes.
  static int HandlerBefore() {
    AppDomain.CurrentDomain.ProcessExit += (sender, args) => {
      HalvexLibrary.SubscribeAppState(state => {});
      HalvexLibrary.SubscribeAppActivated(activated => {});
    };
    HalvexLibrary.SubscribeAppState(state => {});
    ReportLiveAtExit();
    return 0;
  }

  // A handler that runs after the binding's is refused.
  static int HandlerAfter() {
    HalvexLibrary.SubscribeAppState(state => {});
    AppDomain.CurrentDomain.ProcessExit += (sender, args) => {
      try {
        HalvexLibrary.SubscribeAppState(state => {});
        Console.WriteLine("subscribed");
      } catch (HalvexException error) {
        Console.WriteLine("refused " + error.StatusName);
      }
    };
    return 0;
  }
}
