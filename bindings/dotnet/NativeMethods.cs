// The C interface of halvex_c, as P/Invoke declarations: booleans cross as
// int, text as zero-terminated UTF-8 in byte arrays.
using System;
using System.Runtime.InteropServices;

namespace Halvex {

internal static class NativeMethods {
  // Halvex.dll.config maps this name to the versioned libhalvex_c.so.1.
  private const string Library = "halvex_c";

  internal const int Ok = 0;
  internal const int ErrorArgument = -1;
  internal const int ErrorBuffer = -2;
  internal const int ErrorNotFound = -3;
  internal const int ErrorNoMemory = -4;

  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  internal delegate void ValueCallback(int value, IntPtr user);
  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  internal delegate void ReleaseCallback(IntPtr user);

  internal delegate int TextOut(byte[] buffer, int capacity, out int length);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern uint halvex_abi_version();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern IntPtr halvex_version();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern IntPtr halvex_status_name(int status);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_notify_app_state_changed(int state);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_notify_app_activated(int activated);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_is_initialized();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_is_event_loop_running();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_will_terminate();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_is_terminating();

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_subscribe_app_state(
      ValueCallback callback, IntPtr user, ReleaseCallback release,
      out ulong token);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_subscribe_app_activated(
      ValueCallback callback, IntPtr user, ReleaseCallback release,
      out ulong token);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_unsubscribe(ulong token);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_note_from_frequency(float frequency,
                                                        out int octave);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_note_name(int note, int octave,
                                              int flatsOnly,
                                              [Out] byte[] buffer,
                                              int capacity, out int length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_supports_sharp_symbol();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_supports_flat_symbol();

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_native_handler_id(int index,
                                                      [Out] byte[] buffer,
                                                      int capacity,
                                                      out int length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_handler_name_from_id(
      [In] byte[] id, [Out] byte[] buffer, int capacity, out int length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  internal static extern int halvex_handler_id_from_name(
      [In] byte[] name, [Out] byte[] buffer, int capacity, out int length);
}

}
