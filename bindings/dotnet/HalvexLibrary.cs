// Halvex for .NET: the application's lifecycle state, musical notes and the
// native media handlers, through the C library halvex_c. Every method may
// be called from any thread. A status of the library throws
// ArgumentException (an argument out of range), OutOfMemoryException or
// HalvexException (any other status, named in its StatusName).
using System;

namespace Halvex {

public static class HalvexLibrary {
  public const uint ExpectedAbiVersion = 1;

  static HalvexLibrary() {
    uint found = NativeMethods.halvex_abi_version();
    if (found != ExpectedAbiVersion)
      throw new NotSupportedException("halvex_c has ABI version " + found +
                                      ", this binding needs " +
                                      ExpectedAbiVersion);
  }

  public static uint AbiVersion() { return NativeMethods.halvex_abi_version(); }

  // The library's version, such as "0.1.0".
  public static string Version() {
    return Marshalling.StaticText(NativeMethods.halvex_version());
  }

  // Reports the application's state (any value) to every subscriber.
  public static void NotifyAppStateChanged(int state) {
    Subscriptions.Report("halvex_notify_app_state_changed",
        () => NativeMethods.halvex_notify_app_state_changed(state));
  }

  public static void NotifyAppActivated(bool activated) {
    Subscriptions.Report("halvex_notify_app_activated",
        () => NativeMethods.halvex_notify_app_activated(activated ? 1 : 0));
  }

  public static bool IsInitialized() {
    return NativeMethods.halvex_is_initialized() != 0;
  }

  public static bool IsEventLoopRunning() {
    return NativeMethods.halvex_is_event_loop_running() != 0;
  }

  public static bool WillTerminate() {
    return NativeMethods.halvex_will_terminate() != 0;
  }

  public static bool IsTerminating() {
    return NativeMethods.halvex_is_terminating() != 0;
  }

  // Calls `callback` with every reported state; returns the token.
  public static ulong SubscribeAppState(Action<int> callback) {
    return Subscriptions.Add("halvex_subscribe_app_state",
                             NativeMethods.halvex_subscribe_app_state,
                             callback);
  }

  public static ulong SubscribeAppActivated(Action<bool> callback) {
    if (callback == null) throw new ArgumentNullException("callback");
    return Subscriptions.Add("halvex_subscribe_app_activated",
                             NativeMethods.halvex_subscribe_app_activated,
                             activated => callback(activated != 0));
  }

  // No report that begins afterwards calls the subscription. An unknown
  // token throws HalvexException (HALVEX_E_NOT_FOUND).
  public static void Unsubscribe(ulong token) {
    Marshalling.Check("halvex_unsubscribe",
                      NativeMethods.halvex_unsubscribe(token));
  }

  // The number of delegates that the library may still call.
  public static int LiveSubscriptions {
    get { return Subscriptions.Count; }
  }

  // Exceptions of callbacks that no Notify call of this thread throws.
  public static event Action<Exception> CallbackFailed {
    add { Subscriptions.Failed += value; }
    remove { Subscriptions.Failed -= value; }
  }

  // The note of a frequency in hertz (0 is A, 3 is C) and its octave
  // (octave k begins at 27.5 * 2^k Hz).
  public static int NoteFromFrequency(float hz, out int octave) {
    return NativeMethods.halvex_note_from_frequency(hz, out octave);
  }

  public static bool SupportsSharpSymbol() {
    return NativeMethods.halvex_supports_sharp_symbol() != 0;
  }

  public static bool SupportsFlatSymbol() {
    return NativeMethods.halvex_supports_flat_symbol() != 0;
  }

  // The localised name of a note from 0 to 12, such as "A4" or "Bb4"; no
  // octave number for a negative octave.
  public static string NoteName(int note, int octave, bool flatsOnly = false) {
    return Marshalling.TextOut("halvex_note_name",
        (byte[] buffer, int capacity, out int length) =>
            NativeMethods.halvex_note_name(note, octave, flatsOnly ? 1 : 0,
                                           buffer, capacity, out length));
  }

  // The GUID text of the native handler of an index from 0 to 12.
  public static string NativeHandlerId(int index) {
    return Marshalling.TextOut("halvex_native_handler_id",
        (byte[] buffer, int capacity, out int length) =>
            NativeMethods.halvex_native_handler_id(index, buffer, capacity,
                                                   out length));
  }

  // The name of the native handler of a GUID text (either case), or null.
  public static string HandlerName(string handlerId) {
    byte[] id = Marshalling.TextIn(handlerId, "handlerId");
    return Marshalling.TextOut("halvex_handler_name_from_id",
        (byte[] buffer, int capacity, out int length) =>
            NativeMethods.halvex_handler_name_from_id(id, buffer, capacity,
                                                      out length),
        NativeMethods.ErrorNotFound);
  }

  // The GUID text of the native handler of a name, or null.
  public static string HandlerId(string name) {
    byte[] text = Marshalling.TextIn(name, "name");
    return Marshalling.TextOut("halvex_handler_id_from_name",
        (byte[] buffer, int capacity, out int length) =>
            NativeMethods.halvex_handler_id_from_name(text, buffer, capacity,
                                                      out length),
        NativeMethods.ErrorNotFound);
  }
}

}
