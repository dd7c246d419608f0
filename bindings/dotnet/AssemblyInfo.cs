using System.Reflection;
using System.Runtime.InteropServices;

[assembly: AssemblyTitle("Halvex")]
[assembly: AssemblyDescription(
    "Lifecycle, musical note and media handler utilities, through halvex_c")]
// .NET on Windows then loads halvex_c.dll from beside the assembly or from
// the system's own folders, never from the current or PATH folders.
[assembly: DefaultDllImportSearchPaths(DllImportSearchPath.AssemblyDirectory |
                                       DllImportSearchPath.SafeDirectories)]
