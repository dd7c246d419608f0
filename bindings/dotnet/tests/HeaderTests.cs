// Compares halvex_c.h with what the binding declares: the status codes with
// HalvexStatus, the lifecycle states with AppState, the ABI version, and the
// functions with NativeMethods' DllImports and their parameter counts.
//
//   HeaderTests.exe HEADER     exits 1 on a difference
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Text.RegularExpressions;
using Halvex;

static class HeaderTests {
  static int failures;

  static void Compare(string what, IDictionary<string, long> header,
                      IDictionary<string, long> binding) {
    Console.WriteLine(what + ": " + header.Count + " in the header");
    if (header.Count == 0) {
      ++failures;
      Console.WriteLine("FAILED: the header has no " + what);
    }
    foreach (string name in header.Keys.Union(binding.Keys).OrderBy(n => n)) {
      long inHeader, inBinding;
      bool hasHeader = header.TryGetValue(name, out inHeader);
      bool hasBinding = binding.TryGetValue(name, out inBinding);
      if (hasHeader && hasBinding && inHeader == inBinding) continue;
      ++failures;
      Console.WriteLine("FAILED: " + what + " " + name + ": the header has " +
                        (hasHeader ? inHeader.ToString() : "nothing") +
                        ", the binding " +
                        (hasBinding ? inBinding.ToString() : "nothing"));
    }
  }

  // RUNNING_WILL_TERMINATE becomes RunningWillTerminate.
  static string DotNetName(string words) {
    return string.Concat(words.Split('_').Select(
        word => word.Substring(0, 1) + word.Substring(1).ToLowerInvariant()));
  }

  static Dictionary<string, long> Defines(string header, string pattern) {
    var found = new Dictionary<string, long>();
    foreach (Match match in Regex.Matches(
                 header, @"^#define " + pattern + @" \(?(-?\d+)\)?",
                 RegexOptions.Multiline))
      found.Add(DotNetName(match.Groups[1].Value),
                long.Parse(match.Groups[2].Value));
    return found;
  }

  static int Main(string[] args) {
    string header = File.ReadAllText(args[0]);

    var statuses = Defines(header, @"HALVEX_(?:E_)?((?:OK|(?<=E_)[A-Z_]+))");
    Compare("status", statuses,
            typeof(HalvexStatus)
                .GetFields(BindingFlags.Public | BindingFlags.Static)
                .Where(field => field.IsLiteral)
                .ToDictionary(field => field.Name,
                              field => (long)(int)field.GetValue(null)));

    Compare("state", Defines(header, @"HALVEX_APP_STATE_([A-Z_]+)"),
            Enum.GetValues(typeof(AppState)).Cast<AppState>().ToDictionary(
                state => state.ToString(), state => (long)state));

    Compare("ABI version", Defines(header, @"HALVEX_C_(ABI_VERSION)"),
            new Dictionary<string, long> {
              { "AbiVersion", HalvexLibrary.ExpectedAbiVersion }
            });

    var functions = new Dictionary<string, long>();
    foreach (Match match in Regex.Matches(
                 header,
                 @"HALVEX_C_API\s[^;(]*?\b(halvex_\w+)\s*\(([^)]*)\)")) {
      string parameters = match.Groups[2].Value.Trim();
      functions.Add(match.Groups[1].Value,
                    parameters == "void" ? 0 : parameters.Split(',').Length);
    }
    Type native =
        typeof(HalvexLibrary).Assembly.GetType("Halvex.NativeMethods");
    Compare("function", functions,
            native.GetMethods(BindingFlags.NonPublic | BindingFlags.Static)
                .Where(method => (method.Attributes &
                                  MethodAttributes.PinvokeImpl) != 0)
                .ToDictionary(method => method.Name,
                              method => (long)method.GetParameters().Length));

    Console.WriteLine(failures == 0 ? "all passed" : failures + " failed");
    return failures == 0 ? 0 : 1;
  }
}
