using System;

namespace Halvex {

/// <summary>
/// Halvex for .NET: the application's lifecycle state, musical notes and the
/// native media handlers, through the C library halvex_c.
/// </summary>
/// <remarks>
/// <para>Every method may be called from any thread. A status of the library
/// throws ArgumentException (an argument out of range), OutOfMemoryException
/// or <see cref="HalvexException"/> (any other status, named in its
/// StatusName).</para>
/// <para>The native library is loaded and checked at the first call. When it
/// is missing, is not halvex_c, or has another ABI version, that call and
/// every later one throw DllNotFoundException, EntryPointNotFoundException or
/// NotSupportedException, whose message names the library and what is
/// wrong.</para>
/// <para>When the runtime shuts down (AppDomain.ProcessExit) the binding
/// ends every subscription and waits, for at most about a second, for the
/// releases of callbacks still running on other threads; from then on a
/// subscription is refused with a HalvexException of status
/// <see cref="HalvexStatus.Shutdown"/>. Callbacks cannot run once the
/// runtime is gone, and the C library's own end comes after that.</para>
/// </remarks>
public static class HalvexLibrary {
  /// <summary>The ABI version of halvex_c that this binding was written
  /// for.</summary>
  public const uint ExpectedAbiVersion = 1;

  private static readonly Func<int, int> NotifyState =
      NativeMethods.NotifyAppStateChanged;
  private static readonly Func<int, int> NotifyActivated =
      NativeMethods.NotifyAppActivated;

  private struct NoteQuery {
    internal int Note, Octave, FlatsOnly;
  }

  /// <summary>The ABI version of the loaded library.</summary>
  public static uint AbiVersion() {
    NativeLoader.Ensure();
    return NativeMethods.AbiVersion();
  }

  /// <summary>The library's version, such as "0.1.0".</summary>
  public static string Version() {
    NativeLoader.Ensure();
    return Marshalling.StaticText(NativeMethods.Version());
  }

  /// <summary>Reports the application's state, any value, to every
  /// subscriber.</summary>
  /// <param name="state">A state, one of <see cref="AppState"/>'s values or
  /// not.</param>
  public static void NotifyAppStateChanged(int state) {
    NativeLoader.Ensure();
    Subscriptions.Report("halvex_notify_app_state_changed", NotifyState,
                         state);
  }

  /// <summary>Reports the application's state to every subscriber.</summary>
  /// <param name="state">The state.</param>
  public static void NotifyAppStateChanged(AppState state) {
    NotifyAppStateChanged((int)state);
  }

  /// <summary>Reports whether the application is activated to every
  /// subscriber.</summary>
  /// <param name="activated">True when activated.</param>
  public static void NotifyAppActivated(bool activated) {
    NativeLoader.Ensure();
    Subscriptions.Report("halvex_notify_app_activated", NotifyActivated,
                         activated ? 1 : 0);
  }

  /// <summary>Whether the last state reported is initialised or
  /// later.</summary>
  public static bool IsInitialized() {
    NativeLoader.Ensure();
    return NativeMethods.IsInitialized() != 0;
  }

  /// <summary>Whether the last state reported has the event loop
  /// running.</summary>
  public static bool IsEventLoopRunning() {
    NativeLoader.Ensure();
    return NativeMethods.IsEventLoopRunning() != 0;
  }

  /// <summary>Whether the last state reported says the application will
  /// terminate.</summary>
  public static bool WillTerminate() {
    NativeLoader.Ensure();
    return NativeMethods.WillTerminate() != 0;
  }

  /// <summary>Whether the last state reported is terminating.</summary>
  public static bool IsTerminating() {
    NativeLoader.Ensure();
    return NativeMethods.IsTerminating() != 0;
  }

  /// <summary>Calls <paramref name="callback"/> with every reported state,
  /// on the reporting thread.</summary>
  /// <param name="callback">Receives the state as the host reported it,
  /// any int.</param>
  /// <returns>The token for <see cref="Unsubscribe"/>.</returns>
  public static ulong SubscribeAppState(Action<int> callback) {
    NativeLoader.Ensure();
    return Subscriptions.Add("halvex_subscribe_app_state",
                             NativeMethods.SubscribeAppState,
                             callback);
  }

  /// <summary>Calls <paramref name="callback"/> with every activation
  /// reported, on the reporting thread.</summary>
  /// <param name="callback">Receives true when activated.</param>
  /// <returns>The token for <see cref="Unsubscribe"/>.</returns>
  public static ulong SubscribeAppActivated(Action<bool> callback) {
    if (callback == null) throw new ArgumentNullException("callback");
    NativeLoader.Ensure();
    return Subscriptions.Add("halvex_subscribe_app_activated",
                             NativeMethods.SubscribeAppActivated,
                             activated => callback(activated != 0));
  }

  /// <summary>Calls <paramref name="callback"/> with every reported state,
  /// on the reporting thread, until the subscription is disposed.</summary>
  /// <param name="callback">Receives the state cast to
  /// <see cref="AppState"/>: a value the host reported outside the named
  /// ones keeps its number.</param>
  /// <returns>The subscription; disposing it unsubscribes.</returns>
  public static Subscription SubscribeToAppState(Action<AppState> callback) {
    if (callback == null) throw new ArgumentNullException("callback");
    return new Subscription(
        SubscribeAppState(state => callback((AppState)state)));
  }

  /// <summary>Calls <paramref name="callback"/> with every activation
  /// reported, on the reporting thread, until the subscription is
  /// disposed.</summary>
  /// <param name="callback">Receives true when activated.</param>
  /// <returns>The subscription; disposing it unsubscribes.</returns>
  public static Subscription SubscribeToAppActivated(Action<bool> callback) {
    return new Subscription(SubscribeAppActivated(callback));
  }

  /// <summary>Unsubscribes: no report that begins afterwards calls the
  /// callback, while one already under way on another thread may still call
  /// it once.</summary>
  /// <param name="token">A token of a Subscribe call.</param>
  /// <exception cref="HalvexException">HALVEX_E_NOT_FOUND for a token that is
  /// unknown or already unsubscribed, other than one the runtime's shutdown
  /// ended.</exception>
  public static void Unsubscribe(ulong token) {
    NativeLoader.Ensure();
    Subscriptions.Remove(token);
  }

  /// <summary>The number of delegates that the library may still
  /// call.</summary>
  public static int LiveSubscriptions {
    get { return Subscriptions.Count; }
  }

  /// <summary>Exceptions of callbacks that no Notify call of this thread
  /// throws: those of reports made by C or C++ code, and all but the first
  /// of one Notify call.</summary>
  public static event Action<Exception> CallbackFailed {
    add { Subscriptions.Failed += value; }
    remove { Subscriptions.Failed -= value; }
  }

  /// <summary>The note nearest to a frequency, and its octave.</summary>
  /// <param name="hz">The frequency in hertz.</param>
  /// <param name="octave">The octave: octave k begins at 27.5 * 2^k
  /// Hz.</param>
  /// <returns>The note, 0 (A) to 12; 3 is C.</returns>
  public static int NoteFromFrequency(float hz, out int octave) {
    NativeLoader.Ensure();
    return NativeMethods.NoteFromFrequency(hz, out octave);
  }

  /// <summary>The notes and octaves of many frequencies in one call, as
  /// <see cref="NoteFromFrequency"/> answers each: notes[offset + i] and
  /// octaves[offset + i] for frequencies[offset + i], i from 0 to
  /// count - 1.</summary>
  /// <param name="frequencies">The frequencies in hertz.</param>
  /// <param name="offset">Where the frequencies begin, and their answers in
  /// the other arrays.</param>
  /// <param name="count">How many.</param>
  /// <param name="notes">Receives the notes, 0 to 12.</param>
  /// <param name="octaves">Receives the octaves.</param>
  /// <exception cref="ArgumentOutOfRangeException">The range does not lie
  /// within every array.</exception>
  public static void NotesFromFrequencies(float[] frequencies, int offset,
                                          int count, int[] notes,
                                          int[] octaves) {
    if (frequencies == null) throw new ArgumentNullException("frequencies");
    CheckBatch(frequencies.Length, offset, count, notes, octaves);
    NativeLoader.Ensure();
    Marshalling.Check("halvex_notes_from_frequencies",
                      NativeMethods.NotesFromFrequencies(
                          frequencies, offset, count, notes, octaves));
  }

  /// <summary>The notes and octaves of many double frequencies in one
  /// call: each is first rounded to a float, as a cast to float rounds it
  /// (beyond the float range to an infinity), then answered as
  /// <see cref="NoteFromFrequency"/> answers it.</summary>
  /// <param name="frequencies">The frequencies in hertz.</param>
  /// <param name="offset">Where the frequencies begin, and their answers in
  /// the other arrays.</param>
  /// <param name="count">How many.</param>
  /// <param name="notes">Receives the notes, 0 to 12.</param>
  /// <param name="octaves">Receives the octaves.</param>
  /// <exception cref="ArgumentOutOfRangeException">The range does not lie
  /// within every array.</exception>
  public static void NotesFromFrequencies(double[] frequencies, int offset,
                                          int count, int[] notes,
                                          int[] octaves) {
    if (frequencies == null) throw new ArgumentNullException("frequencies");
    CheckBatch(frequencies.Length, offset, count, notes, octaves);
    NativeLoader.Ensure();
    Marshalling.Check("halvex_notes_from_double_frequencies",
                      NativeMethods.NotesFromDoubleFrequencies(
                          frequencies, offset, count, notes, octaves));
  }

  private static void CheckBatch(int frequencies, int offset, int count,
                                 int[] notes, int[] octaves) {
    if (notes == null) throw new ArgumentNullException("notes");
    if (octaves == null) throw new ArgumentNullException("octaves");
    int shortest = Math.Min(frequencies, Math.Min(notes.Length, octaves.Length));
    if (offset < 0 || offset > shortest)
      throw new ArgumentOutOfRangeException("offset");
    if (count < 0 || count > shortest - offset)
      throw new ArgumentOutOfRangeException("count");
  }

  /// <summary>Whether note names carry the sharp sign rather than
  /// '#'.</summary>
  public static bool SupportsSharpSymbol() {
    NativeLoader.Ensure();
    return NativeMethods.SupportsSharpSymbol() != 0;
  }

  /// <summary>Whether note names carry the flat sign rather than
  /// 'b'.</summary>
  public static bool SupportsFlatSymbol() {
    NativeLoader.Ensure();
    return NativeMethods.SupportsFlatSymbol() != 0;
  }

  /// <summary>The localised name of a note, such as "A4" or
  /// "Bb4".</summary>
  /// <param name="note">The note, 0 to 12.</param>
  /// <param name="octave">The octave; a negative one gives no
  /// number.</param>
  /// <param name="flatsOnly">Names a note between two with its flat
  /// alone.</param>
  public static unsafe string NoteName(int note, int octave,
                                      bool flatsOnly = false) {
    NativeLoader.Ensure();
    var query = new NoteQuery {
      Note = note, Octave = octave, FlatsOnly = flatsOnly ? 1 : 0
    };
    return Marshalling.TextOut("halvex_note_name",
        (NoteQuery q, byte* buffer, int capacity, int* length) =>
            NativeMethods.NoteName(q.Note, q.Octave, q.FlatsOnly, buffer,
                                   capacity, length),
        query);
  }

  /// <summary>The GUID text of a native handler.</summary>
  /// <param name="index">The handler's index, 0 to 12.</param>
  public static unsafe string NativeHandlerId(int index) {
    NativeLoader.Ensure();
    return Marshalling.TextOut("halvex_native_handler_id",
        (int i, byte* buffer, int capacity, int* length) =>
            NativeMethods.NativeHandlerId(i, buffer, capacity, length),
        index);
  }

  /// <summary>The name of the native handler of a GUID text, or
  /// null.</summary>
  /// <param name="handlerId">The GUID text, in either letter case.</param>
  public static unsafe string HandlerName(string handlerId) {
    NativeLoader.Ensure();
    return Marshalling.TextIn(handlerId, "handlerId",
        id => Marshalling.TextOut("halvex_handler_name_from_id",
            (IntPtr text, byte* buffer, int capacity, int* length) =>
                NativeMethods.HandlerNameFromId((byte*)text, buffer,
                                                capacity, length),
            id, HalvexStatus.NotFound));
  }

  /// <summary>The GUID text of the native handler of a name, or
  /// null.</summary>
  /// <param name="name">The name, exactly ("ZeltWav").</param>
  public static unsafe string HandlerId(string name) {
    NativeLoader.Ensure();
    return Marshalling.TextIn(name, "name",
        text => Marshalling.TextOut("halvex_handler_id_from_name",
            (IntPtr input, byte* buffer, int capacity, int* length) =>
                NativeMethods.HandlerIdFromName((byte*)input, buffer,
                                                capacity, length),
            text, HalvexStatus.NotFound));
  }
}

}
