// Statuses as exceptions and text as UTF-8, between .NET and the C library.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Halvex {

internal static class Marshalling {
  private static readonly UTF8Encoding Utf8 = new UTF8Encoding(false, true);
  private const int Attempts = 8;
  // More than any built-in name and most translations: one C call answers.
  private const int FirstCapacity = 128;

  // Per thread, since no text call of the library calls back into .NET.
  [ThreadStatic] private static byte[] textIn;
  [ThreadStatic] private static byte[] textOut;

  internal static void Check(string function, int status) {
    switch (status) {
      case HalvexStatus.Ok:
        return;
      case HalvexStatus.Argument:
        throw new ArgumentException(function + ": an argument is out of range");
      case HalvexStatus.NoMemory:
        throw new OutOfMemoryException(function +
                                       ": the library ran out of memory");
      default:
        throw new HalvexException(function, status,
            StaticText(NativeMethods.StatusName(status)));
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

  // Zero-terminated UTF-8, valid until this thread's next TextIn. Throws
  // ArgumentException (EncoderFallbackException) for a lone surrogate, which
  // has no UTF-8.
  internal static byte[] TextIn(string text, string what) {
    if (text == null) throw new ArgumentNullException(what);
    if (text.IndexOf('\0') >= 0)
      throw new ArgumentException(what + " contains a zero character", what);
    int size = Utf8.GetByteCount(text) + 1;
    byte[] bytes = textIn;
    if (size > FirstCapacity) {
      bytes = new byte[size];
    } else if (bytes == null) {
      bytes = textIn = new byte[FirstCapacity];
    }
    bytes[Utf8.GetBytes(text, 0, text.Length, bytes, 0)] = 0;
    return bytes;
  }

  // Asks for the length only when the first buffer was too small; a status
  // equal to `missing` answers null.
  internal static string TextOut<T>(string function,
                                    NativeMethods.TextOut<T> call, T input,
                                    int missing = HalvexStatus.Ok) {
    byte[] buffer = textOut ?? (textOut = new byte[FirstCapacity]);
    int length;
    int status = call(input, buffer, buffer.Length, out length);
    // The text may grow between the calls (a translation installed meanwhile),
    // but not forever.
    for (int attempt = 0;
         attempt < Attempts && status == HalvexStatus.Buffer; ++attempt) {
      buffer = new byte[length + 1];
      status = call(input, buffer, buffer.Length, out length);
    }
    if (missing != HalvexStatus.Ok && status == missing) return null;
    Check(function, status);
    return Utf8.GetString(buffer, 0, length);
  }
}

}
