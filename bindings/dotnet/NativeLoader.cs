// Finds and checks halvex_c at the first call, so that a missing or wrong
// library is an exception that says what is wrong, thrown again by every
// later call, rather than a TypeInitializationException.
using System;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;

namespace Halvex {

internal static class NativeLoader {
  // The name that Halvex.dll.config maps halvex_c to.
  private const string UnixName = "libhalvex_c.so.1";
  private const string WindowsName = "halvex_c.dll";
  private const int RtldNow = 2;

  private static readonly object Lock = new object();
  private static volatile bool loaded;
  private static Func<Exception> failure;

  internal static void Ensure() {
    if (!loaded) Load();
  }

  private static void Load() {
    lock (Lock) {
      if (!loaded && failure == null) {
        failure = Check();
        loaded = failure == null;
      }
      if (failure != null) throw failure();
    }
  }

  private static bool IsUnix {
    get { return Environment.OSVersion.Platform == PlatformID.Unix; }
  }

  private static string AssemblyFolder {
    get {
      return Path.GetDirectoryName(typeof(NativeLoader).Assembly.Location) ??
             "";
    }
  }

  // Two folders up from the assembly: the root of a NuGet package
  // (lib/net45/) or an installed prefix's library folder (lib/cli/halvex/).
  private static string[] PackagedFolders() {
    string up = Path.GetDirectoryName(Path.GetDirectoryName(AssemblyFolder));
    if (string.IsNullOrEmpty(up)) return new string[0];
    return new[] {
      Path.Combine(Path.Combine(Path.Combine(up, "runtimes"), "linux-x64"),
                   "native"),
      up,
    };
  }

  private static Func<Exception> Check() {
    string preloadFailure = IsUnix ? Preload() : null;
    uint found;
    try {
      found = NativeMethods.AbiVersion();
    } catch (DllNotFoundException error) {
      string message = NotFoundMessage(preloadFailure);
      return () => new DllNotFoundException(message, error);
    } catch (EntryPointNotFoundException error) {
      string message = LibraryName + " has no function halvex_abi_version: " +
                       "it is not Halvex's C library " +
                       "(libhalvex is the C++ one)";
      return () => new EntryPointNotFoundException(message, error);
    }
    if (found != HalvexLibrary.ExpectedAbiVersion) {
      string message = LibraryName + " has ABI version " + found +
                       ", this binding needs " +
                       HalvexLibrary.ExpectedAbiVersion;
      return () => new NotSupportedException(message);
    }
    foreach (MethodInfo method in typeof(NativeMethods).GetMethods(
                 BindingFlags.Static | BindingFlags.NonPublic)) {
      try {
        Marshal.Prelink(method);
      } catch (EntryPointNotFoundException error) {
        string message = LibraryName + " of ABI version " + found +
                         " has no function " + method.Name;
        return () => new EntryPointNotFoundException(message, error);
      }
    }
    return null;
  }

  private static string LibraryName {
    get { return IsUnix ? UnixName : WindowsName; }
  }

  // Mono looks beside the assembly and on the system's library path, not in
  // a package's runtimes/ folder: a copy found there is loaded by its path,
  // and Mono's load by name then finds the library of that SONAME loaded.
  // Answers why a copy found did not load, or null.
  private static string Preload() {
    try {
      if (File.Exists(Path.Combine(AssemblyFolder, UnixName))) return null;
      foreach (string folder in PackagedFolders()) {
        string path = Path.Combine(folder, UnixName);
        if (!File.Exists(path)) continue;
        string error = Dl.Open(path);
        return error == null ? null : path + " did not load: " + error;
      }
    } catch (DllNotFoundException) {
      // No libdl (not glibc): Mono's own lookup alone.
    } catch (EntryPointNotFoundException) {
    }
    return null;
  }

  private static string NotFoundMessage(string preloadFailure) {
    string message;
    if (IsUnix) {
      message = "Halvex cannot load its native library " + UnixName + " (" +
                SystemLoadError() + "). It looks beside Halvex.dll (" +
                AssemblyFolder + "), in " +
                string.Join(" and ", PackagedFolders()) +
                ", then on the system's library path (LD_LIBRARY_PATH, " +
                "ldconfig's folders)";
    } else {
      message = "Halvex cannot load its native library " + WindowsName +
                ": it looks beside Halvex.dll (" + AssemblyFolder +
                ") and in the system's folders";
    }
    return preloadFailure == null ? message : message + "; " + preloadFailure;
  }

  private static string SystemLoadError() {
    try {
      return Dl.Open(UnixName) ??
             "it loads by its name, but Mono could not load it";
    } catch (DllNotFoundException) {
      return "not found";
    } catch (EntryPointNotFoundException) {
      return "not found";
    }
  }

  private static class Dl {
    [DllImport("libdl.so.2", CallingConvention = CallingConvention.Cdecl)]
    private static extern IntPtr dlopen(string path, int flags);
    [DllImport("libdl.so.2", CallingConvention = CallingConvention.Cdecl)]
    private static extern IntPtr dlerror();

    // Loads `path` for good; answers why it did not load, or null.
    internal static string Open(string path) {
      dlerror();  // an earlier error, which would be taken for this one
      if (dlopen(path, RtldNow) != IntPtr.Zero) return null;
      IntPtr error = dlerror();
      return error == IntPtr.Zero ? "no reason given"
                                  : Marshal.PtrToStringAnsi(error);
    }
  }
}

}
