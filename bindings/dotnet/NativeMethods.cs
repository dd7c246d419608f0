// The C interface of halvex_c, as P/Invoke declarations: booleans cross as
// int, text as zero-terminated UTF-8 through pointers (Mono marshals a byte
// array by far slower than a pointer it only passes on). Only halvex_c's
// functions belong here: the loader checks each of them at first use, and a
// test compares them with the header.
//
// The rest of the binding calls them through the methods below, never
// directly. Mono resolves a P/Invoke when it compiles the method that makes
// the call, and keeps a failure for good; these methods are compiled at
// their first call, after NativeLoader.Ensure has loaded the library from
// where a package keeps it.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Halvex {

internal static class NativeMethods {
  // Halvex.dll.config maps this name to the versioned libhalvex_c.so.1.
  private const string Library = "halvex_c";
  private const MethodImplOptions Apart = MethodImplOptions.NoInlining;

  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  internal delegate void ValueCallback(int value, IntPtr user);
  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  internal delegate void ReleaseCallback(IntPtr user);

  // A text-out call of the C library with its inputs in `input`.
  internal unsafe delegate int TextOut<T>(T input, byte* buffer, int capacity,
                                          int* length);

  [MethodImpl(Apart)]
  internal static uint AbiVersion() { return halvex_abi_version(); }
  [MethodImpl(Apart)]
  internal static IntPtr Version() { return halvex_version(); }
  [MethodImpl(Apart)]
  internal static IntPtr StatusName(int status) {
    return halvex_status_name(status);
  }

  [MethodImpl(Apart)]
  internal static int NotifyAppStateChanged(int state) {
    return halvex_notify_app_state_changed(state);
  }
  [MethodImpl(Apart)]
  internal static int NotifyAppActivated(int activated) {
    return halvex_notify_app_activated(activated);
  }
  [MethodImpl(Apart)]
  internal static int IsInitialized() { return halvex_is_initialized(); }
  [MethodImpl(Apart)]
  internal static int IsEventLoopRunning() {
    return halvex_is_event_loop_running();
  }
  [MethodImpl(Apart)]
  internal static int WillTerminate() { return halvex_will_terminate(); }
  [MethodImpl(Apart)]
  internal static int IsTerminating() { return halvex_is_terminating(); }

  [MethodImpl(Apart)]
  internal static int SubscribeAppState(ValueCallback callback, IntPtr user,
                                        ReleaseCallback release,
                                        out ulong token) {
    return halvex_subscribe_app_state(callback, user, release, out token);
  }
  [MethodImpl(Apart)]
  internal static int SubscribeAppActivated(ValueCallback callback,
                                            IntPtr user,
                                            ReleaseCallback release,
                                            out ulong token) {
    return halvex_subscribe_app_activated(callback, user, release, out token);
  }
  [MethodImpl(Apart)]
  internal static int Unsubscribe(ulong token) {
    return halvex_unsubscribe(token);
  }

  [MethodImpl(Apart)]
  internal static int NoteFromFrequency(float frequency, out int octave) {
    return halvex_note_from_frequency(frequency, out octave);
  }
  // Pointers into the arrays at `offset`, pinned for the call.
  [MethodImpl(Apart)]
  internal static unsafe int NotesFromFrequencies(float[] frequencies,
                                                  int offset, int count,
                                                  int[] notes, int[] octaves) {
    fixed (float* hz = frequencies)
    fixed (int* note = notes)
    fixed (int* octave = octaves)
      return halvex_notes_from_frequencies(hz + offset, count, note + offset,
                                           octave + offset);
  }
  [MethodImpl(Apart)]
  internal static unsafe int NotesFromDoubleFrequencies(double[] frequencies,
                                                        int offset, int count,
                                                        int[] notes,
                                                        int[] octaves) {
    fixed (double* hz = frequencies)
    fixed (int* note = notes)
    fixed (int* octave = octaves)
      return halvex_notes_from_double_frequencies(
          hz + offset, count, note + offset, octave + offset);
  }
  [MethodImpl(Apart)]
  internal static unsafe int NoteName(int note, int octave, int flatsOnly,
                                      byte* buffer, int capacity,
                                      int* length) {
    return halvex_note_name(note, octave, flatsOnly, buffer, capacity, length);
  }
  [MethodImpl(Apart)]
  internal static int SupportsSharpSymbol() {
    return halvex_supports_sharp_symbol();
  }
  [MethodImpl(Apart)]
  internal static int SupportsFlatSymbol() {
    return halvex_supports_flat_symbol();
  }

  [MethodImpl(Apart)]
  internal static unsafe int NativeHandlerId(int index, byte* buffer,
                                             int capacity, int* length) {
    return halvex_native_handler_id(index, buffer, capacity, length);
  }
  [MethodImpl(Apart)]
  internal static unsafe int HandlerNameFromId(byte* id, byte* buffer,
                                               int capacity, int* length) {
    return halvex_handler_name_from_id(id, buffer, capacity, length);
  }
  [MethodImpl(Apart)]
  internal static unsafe int HandlerIdFromName(byte* name, byte* buffer,
                                               int capacity, int* length) {
    return halvex_handler_id_from_name(name, buffer, capacity, length);
  }

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern uint halvex_abi_version();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern IntPtr halvex_version();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern IntPtr halvex_status_name(int status);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_notify_app_state_changed(int state);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_notify_app_activated(int activated);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_is_initialized();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_is_event_loop_running();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_will_terminate();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_is_terminating();

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_subscribe_app_state(
      ValueCallback callback, IntPtr user, ReleaseCallback release,
      out ulong token);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_subscribe_app_activated(
      ValueCallback callback, IntPtr user, ReleaseCallback release,
      out ulong token);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_unsubscribe(ulong token);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_note_from_frequency(float frequency,
                                                       out int octave);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int halvex_notes_from_frequencies(
      float* frequencies, int count, int* notes, int* octaves);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int halvex_notes_from_double_frequencies(
      double* frequencies, int count, int* notes, int* octaves);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int halvex_note_name(int note, int octave,
                                                    int flatsOnly,
                                                    byte* buffer, int capacity,
                                                    int* length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_supports_sharp_symbol();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int halvex_supports_flat_symbol();

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int halvex_native_handler_id(int index,
                                                            byte* buffer,
                                                            int capacity,
                                                            int* length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int halvex_handler_name_from_id(
      byte* id, byte* buffer, int capacity, int* length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int halvex_handler_id_from_name(
      byte* name, byte* buffer, int capacity, int* length);
}

}
