// Statuses as exceptions and text as UTF-8, between .NET and the C library.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Halvex {

internal static class Marshalling {
  private static readonly UTF8Encoding Utf8 = new UTF8Encoding(false, true);
  private const int Attempts = 8;

  internal static void Check(string function, int status) {
    switch (status) {
      case NativeMethods.Ok:
        return;
      case NativeMethods.ErrorArgument:
        throw new ArgumentException(function + ": an argument is out of range");
      case NativeMethods.ErrorNoMemory:
        throw new OutOfMemoryException(function +
                                       ": the library ran out of memory");
      default:
        throw new HalvexException(function, status,
            StaticText(NativeMethods.halvex_status_name(status)));
    }
  }

  // A zero-terminated UTF-8 text that the library keeps.
  internal static string StaticText(IntPtr text) {
    int length = 0;
    while (Marshal.ReadByte(text, length) != 0) ++length;
    var bytes = new byte[length];
    Marshal.Copy(text, bytes, 0, length);
    return Utf8.GetString(bytes);
  }

  // Throws ArgumentException (EncoderFallbackException) for a lone
  // surrogate, which has no UTF-8.
  internal static byte[] TextIn(string text, string what) {
    if (text == null) throw new ArgumentNullException(what);
    if (text.IndexOf('\0') >= 0)
      throw new ArgumentException(what + " contains a zero character", what);
    var bytes = new byte[Utf8.GetByteCount(text) + 1];
    Utf8.GetBytes(text, 0, text.Length, bytes, 0);
    return bytes;
  }

  // First asks for the length, then passes a buffer of that size; a status
  // equal to `missing` answers null.
  internal static string TextOut(string function, NativeMethods.TextOut call,
                                 int missing = NativeMethods.Ok) {
    int length;
    byte[] buffer = null;
    int status = call(null, 0, out length);
    // The text may grow between the calls (a translation installed meanwhile),
    // but not forever.
    for (int attempt = 0;
         attempt < Attempts && status == NativeMethods.ErrorBuffer; ++attempt) {
      buffer = new byte[length + 1];
      status = call(buffer, buffer.Length, out length);
    }
    if (missing != NativeMethods.Ok && status == missing) return null;
    Check(function, status);
    return buffer == null ? "" : Utf8.GetString(buffer, 0, length);
  }
}

}
