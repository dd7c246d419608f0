// Tests of the .NET binding against the C library; exits 1 on a failure.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Threading;
using Halvex;

static class HalvexTests {
  static int failures;
  static readonly string Sharp =
      HalvexLibrary.SupportsSharpSymbol() ? "\u266f" : "#";

  static void Expect(bool condition, string what) {
    if (condition) return;
    ++failures;
    Console.WriteLine("FAILED: " + what);
  }

  static void ExpectEqual<T>(T expected, T actual, string what) {
    Expect(EqualityComparer<T>.Default.Equals(expected, actual),
           what + ": expected '" + expected + "', got '" + actual + "'");
  }

  static void ExpectThrows<E>(Action action, string what) where E : Exception {
    try {
      action();
    } catch (E) {
      return;
    } catch (Exception error) {
      Expect(false, what + ": threw " + error.GetType().Name);
      return;
    }
    Expect(false, what + ": threw nothing");
  }

  static void Notes() {
    var frequencies = new[] {
      new { Hz = 440f, Note = 0, Octave = 4 },
      new { Hz = 261.63f, Note = 3, Octave = 3 },
      new { Hz = 28159.99f, Note = 12, Octave = 9 },
      new { Hz = 28160f, Note = 0, Octave = 10 },  // above the range
      new { Hz = -5f, Note = 0, Octave = -1 },     // below it
      new { Hz = float.NaN, Note = 0, Octave = 10 },
    };
    foreach (var row in frequencies) {
      int octave;
      int note = HalvexLibrary.NoteFromFrequency(row.Hz, out octave);
      ExpectEqual(row.Note + "/" + row.Octave, note + "/" + octave,
                  "NoteFromFrequency(" + row.Hz + ")");
    }
    // The batch call answers as the single one, at an offset in each array.
    var hz = new[] { 1f, 440f, 261.63f, 28159.99f, 28160f, -5f, float.NaN };
    var notes = new int[hz.Length];
    var octaves = new int[hz.Length];
    HalvexLibrary.NotesFromFrequencies(hz, 1, hz.Length - 1, notes, octaves);
    for (int i = 1; i < hz.Length; ++i) {
      int octave;
      int note = HalvexLibrary.NoteFromFrequency(hz[i], out octave);
      ExpectEqual(note + "/" + octave, notes[i] + "/" + octaves[i],
                  "NotesFromFrequencies(" + hz[i] + ")");
    }
    ExpectEqual("0/0", notes[0] + "/" + octaves[0], "before the offset");
    HalvexLibrary.NotesFromFrequencies(hz, hz.Length, 0, notes, octaves);
    foreach (var range in new[] { new[] { -1, 1 }, new[] { 0, -1 },
                                  new[] { 0, hz.Length + 1 },
                                  new[] { hz.Length, 1 } })
      ExpectThrows<ArgumentOutOfRangeException>(
          () => HalvexLibrary.NotesFromFrequencies(hz, range[0], range[1],
                                                   notes, octaves),
          "NotesFromFrequencies at " + range[0] + " of " + range[1]);
    ExpectThrows<ArgumentOutOfRangeException>(
        () => HalvexLibrary.NotesFromFrequencies(hz, 0, hz.Length, notes,
                                                 new int[1]),
        "NotesFromFrequencies into a short array");
    ExpectThrows<ArgumentNullException>(
        () => HalvexLibrary.NotesFromFrequencies(null, 0, 0, notes, octaves),
        "NotesFromFrequencies of null");

    var names = new[] {
      new { Note = 0, Octave = 4, Flats = false, Text = "A4" },
      new { Note = 1, Octave = 4, Flats = false, Text = "A" + Sharp + "/Bb4" },
      new { Note = 1, Octave = 4, Flats = true, Text = "Bb4" },
      new { Note = 3, Octave = 3, Flats = false, Text = "C4" },
      new { Note = 11, Octave = 2, Flats = true, Text = "Ab3" },
      new { Note = 12, Octave = 3, Flats = false, Text = "A4" },
      new { Note = 4, Octave = -1, Flats = true, Text = "Db" },
      new { Note = 3, Octave = int.MaxValue, Flats = false,
            Text = "C2147483648" },
    };
    foreach (var row in names)
      ExpectEqual(row.Text, HalvexLibrary.NoteName(row.Note, row.Octave,
                                                   row.Flats),
                  "NoteName(" + row.Note + ", " + row.Octave + ")");
    foreach (int note in new[] { -1, 13, int.MinValue })
      ExpectThrows<ArgumentException>(() => HalvexLibrary.NoteName(note, 4),
                                      "NoteName(" + note + ", 4)");
    Expect(!HalvexLibrary.SupportsFlatSymbol(), "SupportsFlatSymbol");
  }

  static readonly string[,] Handlers = {
    { "ZeltAiff", "775C126D-5387-4AF8-AA44-2209D40B102A" },
    { "ZeltApe", "071DA83C-BAA2-46FF-992A-C70AD80231F3" },
    { "ZeltAT", "345FFA79-2BDA-42DD-844B-CA7D18FF7A26" },
    { "Quon", "C2254BC4-85B8-428C-8160-E74C5E8C7A5B" },
    { "Sorel", "4DC9F8D1-353D-431D-8651-79507B3ED9AA" },
    { "Fernbridge", "8DCE4400-7F61-4423-8009-5AD4F2570D18" },
    { "ZeltLSF", "CAF0F3DE-96BE-4E2F-85A7-AC6E61310FCB" },
    { "ZeltMF", "AC69A2ED-8AA1-41ED-A952-79F6C155ACAF" },
    { "ZeltMP2", "08E931A6-B7EE-4F0C-8EFA-213C25E9C6DC" },
    { "ZeltMP3", "EA4740A7-E67E-4070-BED8-3BD3727779DB" },
    { "ZeltQT", "01914214-F044-47F7-A43B-5E98267FAFD0" },
    { "ZeltTwoLame", "21FD2336-DCA3-4600-B32D-A51AC5FB3E67" },
    { "ZeltWav", "60DF8553-00C8-4FD7-8A07-6F25E30AB79C" },
  };

  static void MediaHandlers() {
    for (int index = 0; index < Handlers.GetLength(0); ++index) {
      string name = Handlers[index, 0], id = Handlers[index, 1];
      ExpectEqual(id, HalvexLibrary.NativeHandlerId(index),
                  "NativeHandlerId(" + index + ")");
      ExpectEqual(name, HalvexLibrary.HandlerName(id), "HandlerName " + id);
      ExpectEqual(name, HalvexLibrary.HandlerName(id.ToLowerInvariant()),
                  "HandlerName lower case " + id);
      ExpectEqual(id, HalvexLibrary.HandlerId(name), "HandlerId " + name);
    }
    foreach (string miss in new[] { "", "nothing", "zeltwav", "Zelt\u00e9" }) {
      ExpectEqual(null, HalvexLibrary.HandlerName(miss), "miss " + miss);
      ExpectEqual(null, HalvexLibrary.HandlerId(miss), "miss " + miss);
    }
    foreach (int index in new[] { -1, 13 })
      ExpectThrows<ArgumentException>(
          () => HalvexLibrary.NativeHandlerId(index),
          "NativeHandlerId(" + index + ")");
    foreach (string bad in new[] { "Zelt\0Wav", "\udc80", null })
      ExpectThrows<ArgumentException>(() => HalvexLibrary.HandlerId(bad),
                                      "HandlerId of a refused text");
  }

  static void Predicates() {
    // initialized, event loop running, will terminate, terminating
    string[] expected = { "0000", "1000", "1100", "1110", "1010", "0011" };
    for (int state = 0; state < expected.Length; ++state) {
      HalvexLibrary.NotifyAppStateChanged(state);
      string actual = (HalvexLibrary.IsInitialized() ? "1" : "0") +
                      (HalvexLibrary.IsEventLoopRunning() ? "1" : "0") +
                      (HalvexLibrary.WillTerminate() ? "1" : "0") +
                      (HalvexLibrary.IsTerminating() ? "1" : "0");
      ExpectEqual(expected[state], actual, "predicates of state " + state);
    }
    HalvexLibrary.NotifyAppStateChanged(-7);  // any value is taken
    ExpectEqual(1u, HalvexLibrary.AbiVersion(), "AbiVersion");
    Expect(System.Text.RegularExpressions.Regex.IsMatch(
               HalvexLibrary.Version(), @"^\d+\.\d+\.\d+$"),
           "Version " + HalvexLibrary.Version());
  }

  // On a thread of its own, which has ended before the collection: Mono scans
  // stacks conservatively, and a stale slot of ours could keep the delegate.
  static WeakReference SubscribeForgotten(List<int> calls, out ulong token) {
    WeakReference alive = null;
    ulong subscribed = 0;
    var thread = new Thread(() => {
      Action<int> callback = state => calls.Add(state);
      subscribed = HalvexLibrary.SubscribeAppState(callback);
      alive = new WeakReference(callback);
    });
    thread.Start();
    thread.Join();
    token = subscribed;
    return alive;
  }

  static void Subscriptions() {
    var calls = new List<string>();
    ulong first = HalvexLibrary.SubscribeAppState(s => calls.Add("a" + s));
    ulong second = HalvexLibrary.SubscribeAppActivated(a => calls.Add("b" + a));
    HalvexLibrary.NotifyAppStateChanged(2);
    HalvexLibrary.NotifyAppActivated(true);
    HalvexLibrary.NotifyAppActivated(false);
    HalvexLibrary.Unsubscribe(first);
    HalvexLibrary.Unsubscribe(second);
    HalvexLibrary.NotifyAppStateChanged(1);
    ExpectEqual("a2 bTrue bFalse", string.Join(" ", calls), "callbacks");
    try {
      HalvexLibrary.Unsubscribe(first);
      Expect(false, "a second Unsubscribe threw nothing");
    } catch (HalvexException error) {
      ExpectEqual("HALVEX_E_NOT_FOUND", error.StatusName, "second Unsubscribe");
    }
    ExpectThrows<ArgumentNullException>(
        () => HalvexLibrary.SubscribeAppState(null), "null callback");

    // The delegate lives until its release, however the caller forgets it.
    var states = new List<int>();
    ulong token;
    WeakReference alive = SubscribeForgotten(states, out token);
    GC.Collect();
    GC.WaitForPendingFinalizers();
    HalvexLibrary.NotifyAppStateChanged(3);
    ExpectEqual("3", string.Join(" ", states), "forgotten delegate");
    HalvexLibrary.Unsubscribe(token);
    GC.Collect();
    GC.WaitForPendingFinalizers();
    Expect(!alive.IsAlive, "delegate still alive after its release");
    ExpectEqual(0, HalvexLibrary.LiveSubscriptions, "live subscriptions");

    // Unsubscribing inside its own callback.
    var once = new List<int>();
    ulong self = 0;
    self = HalvexLibrary.SubscribeAppState(state => {
      once.Add(state);
      HalvexLibrary.Unsubscribe(self);
    });
    HalvexLibrary.NotifyAppStateChanged(1);
    HalvexLibrary.NotifyAppStateChanged(2);
    ExpectEqual("1", string.Join(" ", once), "unsubscribed inside");
    ExpectEqual(0, HalvexLibrary.LiveSubscriptions, "released inside");
  }

  static void CallbackExceptions() {
    var published = new List<string>();
    Action<Exception> collect = error => published.Add(error.Message);
    HalvexLibrary.CallbackFailed += collect;
    var later = new List<int>();
    ulong failing = HalvexLibrary.SubscribeAppState(state => {
      throw new InvalidOperationException("failed at " + state);
    });
    ulong second = HalvexLibrary.SubscribeAppState(state => {
      throw new FormatException("also failed");
    });
    ulong recording = HalvexLibrary.SubscribeAppState(later.Add);
    try {
      HalvexLibrary.NotifyAppStateChanged(3);
      Expect(false, "a failing callback's exception was lost");
    } catch (InvalidOperationException error) {
      ExpectEqual("failed at 3", error.Message, "rethrown exception");
    }
    ExpectEqual("also failed", string.Join(" ", published), "published");
    ExpectEqual("3", string.Join(" ", later), "later callbacks ran");
    Expect(HalvexLibrary.WillTerminate(), "state stored despite exceptions");
    HalvexLibrary.Unsubscribe(second);
    HalvexLibrary.Unsubscribe(recording);

    // A report that no Notify call of this binding made: native code.
    published.Clear();
    ExpectEqual(0, NativeReport(2), "native report");
    ExpectEqual("failed at 2", string.Join(" ", published), "native report");
    HalvexLibrary.Unsubscribe(failing);

    // A Notify inside a callback throws its own callbacks' exceptions, not
    // those that the outer Notify collected before it.
    published.Clear();
    var caught = new List<string>();
    using (HalvexLibrary.SubscribeToAppState(s => {
             throw new InvalidOperationException("outer first");
           }))
    using (HalvexLibrary.SubscribeToAppActivated(a => {
             throw new FormatException("inner");
           }))
    using (HalvexLibrary.SubscribeToAppState(s => {
             try {
               HalvexLibrary.NotifyAppActivated(true);
             } catch (FormatException error) {
               caught.Add(error.Message);
             }
           })) {
      try {
        HalvexLibrary.NotifyAppStateChanged(AppState.Running);
        Expect(false, "the outer exception was lost");
      } catch (InvalidOperationException error) {
        ExpectEqual("outer first", error.Message, "outer exception");
      }
    }
    ExpectEqual("inner", string.Join(" ", caught), "nested exception");
    ExpectEqual("", string.Join(" ", published), "nested: none published");
    HalvexLibrary.CallbackFailed -= collect;
  }

  static int NativeReport(int state) {
    return (int)typeof(HalvexLibrary).Assembly
        .GetType("Halvex.NativeMethods")
        .GetMethod("halvex_notify_app_state_changed",
                   System.Reflection.BindingFlags.Static |
                   System.Reflection.BindingFlags.NonPublic)
        .Invoke(null, new object[] { state });
  }

  static void ReportsRacingUnsubscribe() {
    bool stop = false;
    var errors = new List<Exception>();
    var reporters = new List<Thread>();
    for (int i = 0; i < 4; ++i) {
      var reporter = new Thread(() => {
        try {
          while (!Volatile.Read(ref stop))
            HalvexLibrary.NotifyAppStateChanged(2);
        } catch (Exception error) {
          lock (errors) errors.Add(error);
        }
      });
      reporter.Start();
      reporters.Add(reporter);
    }
    try {
      for (int i = 0; i < 300; ++i)
        HalvexLibrary.Unsubscribe(HalvexLibrary.SubscribeAppState(s => {}));
    } finally {
      Volatile.Write(ref stop, true);
      foreach (Thread reporter in reporters) reporter.Join();
    }
    ExpectEqual(0, errors.Count, "exceptions of racing reports");
    ExpectEqual(0, HalvexLibrary.LiveSubscriptions, "released after races");
  }

  static void AppStates() {
    var names = (AppState[])Enum.GetValues(typeof(AppState));
    var received = new List<string>();
    using (HalvexLibrary.SubscribeToAppState(state => received.Add(
               state + "=" + (int)state))) {
      foreach (AppState state in names) {
        HalvexLibrary.NotifyAppStateChanged(state);
        ExpectEqual(state >= AppState.Initialized &&
                        state <= AppState.StoppedWillTerminate,
                    HalvexLibrary.IsInitialized(), "initialized in " + state);
      }
      HalvexLibrary.NotifyAppStateChanged(7);  // no name: the number stays
      HalvexLibrary.NotifyAppStateChanged((AppState)(-2));
    }
    ExpectEqual("Uninitialized=0 Initialized=1 Running=2 " +
                    "RunningWillTerminate=3 StoppedWillTerminate=4 " +
                    "Terminating=5 7=7 -2=-2",
                string.Join(" ", received), "states received");
  }

  static void SubscriptionObjects() {
    var calls = new List<string>();
    Subscription state = HalvexLibrary.SubscribeToAppState(
        s => calls.Add("s" + (int)s));
    Subscription activated = HalvexLibrary.SubscribeToAppActivated(
        a => calls.Add("a" + a));
    Expect(state.Token != 0 && state.Token != activated.Token, "tokens");
    HalvexLibrary.NotifyAppStateChanged(AppState.Running);
    HalvexLibrary.NotifyAppActivated(true);
    state.Dispose();
    state.Dispose();  // harmless
    HalvexLibrary.Unsubscribe(activated.Token);
    activated.Dispose();  // already unsubscribed: harmless too
    HalvexLibrary.NotifyAppStateChanged(AppState.Initialized);
    HalvexLibrary.NotifyAppActivated(false);
    ExpectEqual("s2 aTrue", string.Join(" ", calls), "object callbacks");
    ExpectEqual(0, HalvexLibrary.LiveSubscriptions, "disposed and released");
    ExpectThrows<ArgumentNullException>(
        () => HalvexLibrary.SubscribeToAppState(null), "null state callback");
    ExpectThrows<ArgumentNullException>(
        () => HalvexLibrary.SubscribeToAppActivated(null),
        "null activated callback");
  }

  // .NET on Windows reads it; Mono ignores it.
  static void SearchPaths() {
    var attribute = (DefaultDllImportSearchPathsAttribute)Attribute
        .GetCustomAttribute(typeof(HalvexLibrary).Assembly,
                            typeof(DefaultDllImportSearchPathsAttribute));
    Expect(attribute != null, "DefaultDllImportSearchPaths is missing");
    if (attribute != null)
      ExpectEqual(DllImportSearchPath.AssemblyDirectory |
                      DllImportSearchPath.SafeDirectories,
                  attribute.Paths, "DLL search paths");
  }

  static int Main() {
    Notes();
    MediaHandlers();
    Predicates();
    Subscriptions();
    CallbackExceptions();
    ReportsRacingUnsubscribe();
    AppStates();
    SubscriptionObjects();
    SearchPaths();
    Console.WriteLine(failures == 0 ? "all passed" : failures + " failed");
    return failures == 0 ? 0 : 1;
  }
}
