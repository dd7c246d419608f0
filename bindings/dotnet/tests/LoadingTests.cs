// The binding's first call with a missing or wrong native library, and with
// the library where a NuGet package or an installed prefix puts it, each in
// a child process of its own.
//
//   LoadingTests.exe MONO FIXTURES   runs every case; exits 1 on a failure
//   LoadingTests.exe child           calls the binding twice, prints each
//                                    answer
//
// FIXTURES holds a folder per case, laid out by the build.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using Halvex;

static class LoadingTests {
  const int DeadlineMs = 20000;

  class Case {
    internal string Name;
    // The folder of the child's copy of the program and of Halvex.dll, under
    // FIXTURES; null for the one beside this program.
    internal string ProgramFolder;
    // LD_LIBRARY_PATH, under FIXTURES; null for none at all.
    internal string LibraryPath;
    // What each of the child's two calls prints.
    internal string[] Expected;
  }

  static readonly Case[] Cases = {
    new Case {
      Name = "absent", LibraryPath = "absent",
      Expected = new[] { "System.DllNotFoundException", "libhalvex_c.so.1",
                         "cannot open shared object file",
                         "beside Halvex.dll" },
    },
    new Case {
      Name = "libhalvex as halvex_c", LibraryPath = "not-halvex-c",
      Expected = new[] { "System.EntryPointNotFoundException",
                         "libhalvex_c.so.1 has no function halvex_abi_version",
                         "not Halvex's C library" },
    },
    new Case {
      Name = "another ABI version", LibraryPath = "other-abi",
      Expected = new[] { "System.NotSupportedException",
                         "libhalvex_c.so.1 has ABI version 2, " +
                         "this binding needs 1" },
    },
    new Case {
      Name = "NuGet package layout", ProgramFolder = "package/lib/net45",
      Expected = new[] { "ok" },
    },
    new Case {
      Name = "installed prefix layout", ProgramFolder = "prefix/lib/cli/halvex",
      Expected = new[] { "ok" },
    },
  };

  static int Main(string[] args) {
    if (args.Length == 1 && args[0] == "child") return Child();
    if (args.Length != 2) {
      Console.Error.WriteLine("usage: LoadingTests.exe MONO FIXTURES");
      return 2;
    }
    int failures = 0;
    foreach (Case test in Cases) {
      string failure = Run(args[0], args[1], test);
      if (failure == null) continue;
      ++failures;
      Console.WriteLine("FAILED: " + test.Name + ": " + failure);
    }
    Console.WriteLine(failures == 0 ? "all passed" : failures + " failed");
    return failures == 0 ? 0 : 1;
  }

  static string Run(string mono, string fixtures, Case test) {
    string program = test.ProgramFolder == null
        ? typeof(LoadingTests).Assembly.Location
        : Path.Combine(Path.Combine(fixtures, test.ProgramFolder),
                       "LoadingTests.exe");
    var start = new ProcessStartInfo(mono,
                                     "--debug \"" + program + "\" child") {
      UseShellExecute = false,
      RedirectStandardOutput = true,
      RedirectStandardError = true,
    };
    start.EnvironmentVariables.Remove("LD_LIBRARY_PATH");
    start.EnvironmentVariables.Remove("MONO_PATH");
    if (test.LibraryPath != null)
      start.EnvironmentVariables["LD_LIBRARY_PATH"] =
          Path.Combine(fixtures, test.LibraryPath);
    using (Process process = Process.Start(start)) {
      var output = process.StandardOutput.ReadToEndAsync();
      var errors = process.StandardError.ReadToEndAsync();
      if (!process.WaitForExit(DeadlineMs)) {
        process.Kill();
        return "did not end within " + DeadlineMs + " ms";
      }
      string[] answers = output.Result.Split(
          new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries);
      if (process.ExitCode != 0 || answers.Length != 2)
        return "exit status " + process.ExitCode + ", printed '" +
               output.Result + "' and '" + errors.Result + "'";
      foreach (string answer in answers) {
        string missing = test.Expected.FirstOrDefault(
            part => !answer.Contains(part));
        if (missing != null)
          return "'" + answer + "' does not say '" + missing + "'";
      }
      return null;
    }
  }

  // Calls of each kind: direct, through a delegate, and subscriptions.
  static int Child() {
    for (int call = 0; call < 2; ++call) {
      try {
        HalvexLibrary.IsInitialized();
        HalvexLibrary.NoteName(0, 4);
        HalvexLibrary.Unsubscribe(HalvexLibrary.SubscribeAppState(s => {}));
        Console.WriteLine("ok " + HalvexLibrary.Version());
      } catch (Exception error) {
        Console.WriteLine(error.GetType().FullName + ": " +
                          error.Message.Replace('\n', ' '));
      }
    }
    return 0;
  }
}
