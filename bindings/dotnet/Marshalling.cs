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

  internal static void Check(string function, int status) {
    if (status != HalvexStatus.Ok) throw Failure(function, status);
  }

  // The exception of a status other than HALVEX_OK.
  private static Exception Failure(string function, int status) {
    switch (status) {
      case HalvexStatus.Argument:
        return new ArgumentException(function +
                                     ": an argument is out of range");
      case HalvexStatus.NoMemory:
        return new OutOfMemoryException(function +
                                        ": the library ran out of memory");
      default:
        return new HalvexException(function, status,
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

  // Zero-terminated UTF-8 of `text` for `use`, which must not keep the
  // pointer. Throws ArgumentException (EncoderFallbackException) for a lone
  // surrogate, which has no UTF-8.
  internal static unsafe string TextIn(string text, string what,
                                       Func<IntPtr, string> use) {
    if (text == null) throw new ArgumentNullException(what);
    if (text.Length < FirstCapacity) {
      byte* room = stackalloc byte[FirstCapacity];
      if (EncodeAscii(text, what, room)) return use(new IntPtr(room));
    }
    if (text.IndexOf('\0') >= 0) throw ContainsZero(what);
    var bytes = new byte[Utf8.GetByteCount(text) + 1];
    Utf8.GetBytes(text, 0, text.Length, bytes, 0);
    fixed (byte* pinned = bytes) return use(new IntPtr(pinned));
  }

  // Writes `text` and its zero into `room`, when every character is ASCII.
  private static unsafe bool EncodeAscii(string text, string what,
                                         byte* room) {
    fixed (char* characters = text) {
      for (int i = 0; i < text.Length; ++i) {
        char character = characters[i];
        if (character >= 0x80) return false;
        if (character == '\0') throw ContainsZero(what);
        room[i] = (byte)character;
      }
    }
    room[text.Length] = 0;
    return true;
  }

  private static ArgumentException ContainsZero(string what) {
    return new ArgumentException(what + " contains a zero character", what);
  }

  // Asks for the length only when the first buffer was too small; a status
  // equal to `missing` answers null.
  internal static unsafe string TextOut<T>(string function,
                                           NativeMethods.TextOut<T> call,
                                           T input,
                                           int missing = HalvexStatus.Ok) {
    byte* first = stackalloc byte[FirstCapacity];
    int length;
    int status = call(input, first, FirstCapacity, &length);
    if (status == HalvexStatus.Ok) return Decode(first, length);
    // The text may grow between the calls (a translation installed meanwhile),
    // but not forever.
    for (int attempt = 0;
         attempt < Attempts && status == HalvexStatus.Buffer; ++attempt) {
      var buffer = new byte[length + 1];
      fixed (byte* pinned = buffer) {
        status = call(input, pinned, buffer.Length, &length);
        if (status == HalvexStatus.Ok) return Decode(pinned, length);
      }
    }
    if (missing != HalvexStatus.Ok && status == missing) return null;
    throw Failure(function, status);
  }

  // ASCII, the common case, goes straight into the new string, which nothing
  // else can see yet.
  private static unsafe string Decode(byte* text, int length) {
    for (int i = 0; i < length; ++i)
      if (text[i] >= 0x80) return new string((sbyte*)text, 0, length, Utf8);
    if (length == 0) return string.Empty;
    var decoded = new string('\0', length);
    fixed (char* characters = decoded)
      for (int i = 0; i < length; ++i) characters[i] = (char)text[i];
    return decoded;
  }
}

}
