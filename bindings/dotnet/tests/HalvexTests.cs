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
    // The batch call answers as the single one, within its range alone.
    var hz = new[] { 1f, 440f, 261.63f, 28159.99f, 28160f, -5f, float.NaN };
    foreach (var range in new[] { new[] { 0, hz.Length }, new[] { 1, 6 },
                                  new[] { 2, 3 }, new[] { 0, 1 },
                                  new[] { hz.Length - 1, 1 },
                                  new[] { hz.Length, 0 }, new[] { 3, 0 } }) {
      int offset = range[0], count = range[1];
      var notes = new int[hz.Length];
      var octaves = new int[hz.Length];
      for (int i = 0; i < hz.Length; ++i) notes[i] = octaves[i] = -99;
      HalvexLibrary.NotesFromFrequencies(hz, offset, count, notes, octaves);
      for (int i = 0; i < hz.Length; ++i) {
        int octave = -99;
        int note = i >= offset && i < offset + count
                       ? HalvexLibrary.NoteFromFrequency(hz[i], out octave)
                       : -99;
        ExpectEqual(note + "/" + octave, notes[i] + "/" + octaves[i],
                    "NotesFromFrequencies at " + offset + " of " + count +
                        ", frequency " + i);
      }
    }
    HalvexLibrary.NotesFromFrequencies(new float[0], 0, 0, new int[0],
                                       new int[0]);
    // Doubles answer as their cast to float does, beyond its range too.
    var doubles = new[] { 440.0, 261.63, 466.1637615180899, 1e300, -1e300,
                          3.5e38, 1e-300, double.NaN,
                          double.NegativeInfinity };
    var doubleNotes = new int[doubles.Length + 1];
    var doubleOctaves = new int[doubles.Length + 1];
    doubleNotes[0] = doubleOctaves[0] = -99;
    var shifted = new double[doubles.Length + 1];
    Array.Copy(doubles, 0, shifted, 1, doubles.Length);
    HalvexLibrary.NotesFromFrequencies(shifted, 1, doubles.Length,
                                       doubleNotes, doubleOctaves);
    ExpectEqual("-99/-99", doubleNotes[0] + "/" + doubleOctaves[0],
                "NotesFromFrequencies(double[]) before its offset");
    for (int i = 0; i < doubles.Length; ++i) {
      int octave;
      int note = HalvexLibrary.NoteFromFrequency((float)doubles[i], out octave);
      ExpectEqual(note + "/" + octave,
                  doubleNotes[i + 1] + "/" + doubleOctaves[i + 1],
                  "NotesFromFrequencies(double[]) of " + doubles[i]);
    }
    ExpectThrows<ArgumentOutOfRangeException>(
        () => HalvexLibrary.NotesFromFrequencies(shifted, 1, doubles.Length + 1,
                                                 doubleNotes, doubleOctaves),
        "NotesFromFrequencies(double[]) past its end");
    var few = new int[hz.Length];
    var ranges = new[] {
      new { Offset = -1, Count = 1, Notes = few, Octaves = few },
      new { Offset = 0, Count = -1, Notes = few, Octaves = few },
      new { Offset = 0, Count = hz.Length + 1, Notes = few, Octaves = few },
      new { Offset = hz.Length, Count = 1, Notes = few, Octaves = few },
      new { Offset = hz.Length + 1, Count = 0, Notes = few, Octaves = few },
      new { Offset = 1, Count = int.MaxValue, Notes = few, Octaves = few },
      new { Offset = int.MaxValue, Count = int.MaxValue, Notes = few,
            Octaves = few },
      new { Offset = 0, Count = hz.Length, Notes = few, Octaves = new int[1] },
      new { Offset = 1, Count = 2, Notes = new int[2], Octaves = few },
    };
    foreach (var row in ranges)
      ExpectThrows<ArgumentOutOfRangeException>(
          () => HalvexLibrary.NotesFromFrequencies(hz, row.Offset, row.Count,
                                                   row.Notes, row.Octaves),
          "NotesFromFrequencies at " + row.Offset + " of " + row.Count +
              " into " + row.Notes.Length + " and " + row.Octaves.Length);
    foreach (int missing in new[] { 0, 1, 2 })
      ExpectThrows<ArgumentNullException>(
          () => HalvexLibrary.NotesFromFrequencies(
              missing == 0 ? null : hz, 0, 0, missing == 1 ? null : few,
              missing == 2 ? null : few),
          "NotesFromFrequencies without array " + missing);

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
    // 127 characters and their zero fill the first buffer; beyond it, and
    // beyond ASCII, the text goes through a buffer of its own size.
    string wav = Handlers[12, 1];
    foreach (string miss in new[] {
               "", "nothing", "zeltwav", "Zelt\u00e9", wav + " ",
               wav + "\u00e9", new string('A', 127), new string('A', 128),
               new string('\u00e9', 100), wav + new string('\u00e9', 100) }) {
      ExpectEqual(null, HalvexLibrary.HandlerName(miss), "miss " + miss);
      ExpectEqual(null, HalvexLibrary.HandlerId(miss), "miss " + miss);
    }
    foreach (int index in new[] { -1, 13 })
      ExpectThrows<ArgumentException>(
          () => HalvexLibrary.NativeHandlerId(index),
          "NativeHandlerId(" + index + ")");
    foreach (string bad in new[] { "Zelt\0Wav", "\udc80", null, "\0",
                                   "\u00e9\0", new string('A', 200) + "\0",
                                   new string('A', 200) + "\udc80" }) {
      ExpectThrows<ArgumentException>(() => HalvexLibrary.HandlerId(bad),
                                      "HandlerId of a refused text");
      ExpectThrows<ArgumentException>(() => HalvexLibrary.HandlerName(bad),
                                      "HandlerName of a refused text");
    }
  }

  // A text call of the library that answers fakeTexts[k] at its k-th call
  // (the last one again after them), or fakeStatus when not HALVEX_OK.
  static string[] fakeTexts;
  static int fakeStatus, fakeCalls;
  static readonly List<int> fakeCapacities = new List<int>();

  static unsafe int FakeTextCall(int input, byte* buffer, int capacity,
                                 int* length) {
    fakeCapacities.Add(capacity);
    string text = fakeTexts[Math.Min(fakeCalls++, fakeTexts.Length - 1)];
    if (fakeStatus != HalvexStatus.Ok) return fakeStatus;
    byte[] bytes = System.Text.Encoding.UTF8.GetBytes(text);
    *length = bytes.Length;
    if (bytes.Length >= capacity) return HalvexStatus.Buffer;
    Marshal.Copy(bytes, 0, new IntPtr(buffer), bytes.Length);
    buffer[bytes.Length] = 0;
    return HalvexStatus.Ok;
  }

  // The binding's own text answer, which no name of the library is long
  // enough to take past its first buffer.
  static string TextOut(int status, int missing, params string[] texts) {
    const System.Reflection.BindingFlags Internal =
        System.Reflection.BindingFlags.Static |
        System.Reflection.BindingFlags.NonPublic;
    System.Reflection.Assembly binding = typeof(HalvexLibrary).Assembly;
    Type call = binding.GetType("Halvex.NativeMethods")
                    .GetNestedType("TextOut`1", Internal)
                    .MakeGenericType(typeof(int));
    var textOut = binding.GetType("Halvex.Marshalling")
                      .GetMethod("TextOut", Internal)
                      .MakeGenericMethod(typeof(int));
    fakeTexts = texts;
    fakeStatus = status;
    fakeCalls = 0;
    fakeCapacities.Clear();
    Delegate fake =
        Delegate.CreateDelegate(call, typeof(HalvexTests), "FakeTextCall");
    try {
      return (string)textOut.Invoke(null,
                                    new object[] { "fake", fake, 0, missing });
    } catch (System.Reflection.TargetInvocationException error) {
      System.Runtime.ExceptionServices.ExceptionDispatchInfo
          .Capture(error.InnerException).Throw();
      throw;
    }
  }

  static void TextAnswers() {
    string ascii200 = new string('x', 200);
    string sharps = "A" + new string('\u266f', 60) + "4";  // 182 bytes
    var answers = new[] {
      new { Texts = new[] { "A4" }, Text = "A4", Capacities = "128" },
      new { Texts = new[] { "" }, Text = "", Capacities = "128" },
      new { Texts = new[] { "A\u266f/B\u266d4" }, Text = "A\u266f/B\u266d4",
            Capacities = "128" },
      new { Texts = new[] { new string('y', 127) },
            Text = new string('y', 127), Capacities = "128" },
      new { Texts = new[] { new string('y', 128) },
            Text = new string('y', 128), Capacities = "128 129" },
      new { Texts = new[] { ascii200 }, Text = ascii200,
            Capacities = "128 201" },
      new { Texts = new[] { sharps }, Text = sharps, Capacities = "128 183" },
      // Grown between the length and the text, then shrunk.
      new { Texts = new[] { ascii200, sharps + ascii200, "B4" }, Text = "B4",
            Capacities = "128 201 383" },
    };
    foreach (var row in answers) {
      string what = "text answer of " + row.Texts.Length + " texts";
      try {
        ExpectEqual(row.Text + " after " + row.Capacities,
                    TextOut(HalvexStatus.Ok, HalvexStatus.Ok, row.Texts) +
                        " after " + string.Join(" ", fakeCapacities),
                    what);
      } catch (Exception error) {
        Expect(false, what + ": threw " + error.Message);
      }
    }

    var growing = new string[20];
    for (int i = 0; i < growing.Length; ++i)
      growing[i] = new string('z', 128 + i);
    try {
      TextOut(HalvexStatus.Ok, HalvexStatus.Ok, growing);
      Expect(false, "a text growing forever threw nothing");
    } catch (HalvexException error) {
      ExpectEqual("HALVEX_E_BUFFER after 9", error.StatusName + " after " +
                  fakeCalls, "a text growing forever");
    }

    ExpectEqual(null, TextOut(HalvexStatus.NotFound, HalvexStatus.NotFound,
                              "unused"), "missing text");
    ExpectThrows<ArgumentException>(
        () => TextOut(HalvexStatus.Argument, HalvexStatus.NotFound, ""),
        "HALVEX_E_ARGUMENT");
    ExpectThrows<OutOfMemoryException>(
        () => TextOut(HalvexStatus.NoMemory, HalvexStatus.NotFound, ""),
        "HALVEX_E_NO_MEMORY");
    foreach (int status in new[] { HalvexStatus.Internal,
                                   HalvexStatus.NotFound })
      ExpectThrows<HalvexException>(
          () => TextOut(status, HalvexStatus.Ok, ""), "status " + status);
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

    // Subscriptions ended and made again, past the binding's first table:
    // each report reaches those in place, in their order, and no other.
    var reached = new List<int>();
    var tokens = new List<ulong>();
    Action<int, int> subscribe = (from, to) => {
      for (int i = from; i < to; ++i) {
        int number = i;
        tokens.Add(HalvexLibrary.SubscribeAppState(s => reached.Add(number)));
      }
    };
    subscribe(0, 20);
    for (int i = 1; i < 20; i += 2) HalvexLibrary.Unsubscribe(tokens[i]);
    subscribe(20, 35);
    ExpectEqual(25, HalvexLibrary.LiveSubscriptions, "live after reuse");
    HalvexLibrary.NotifyAppStateChanged(1);
    for (int i = 0; i < 20; i += 2) HalvexLibrary.Unsubscribe(tokens[i]);
    HalvexLibrary.NotifyAppStateChanged(1);
    for (int i = 20; i < 35; ++i) HalvexLibrary.Unsubscribe(tokens[i]);
    HalvexLibrary.NotifyAppStateChanged(1);
    ExpectEqual("0 2 4 6 8 10 12 14 16 18 " +
                    "20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 " +
                    "20 21 22 23 24 25 26 27 28 29 30 31 32 33 34",
                string.Join(" ", reached), "reports after reuse");
    ExpectEqual(0, HalvexLibrary.LiveSubscriptions, "live after all ended");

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
    TextAnswers();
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
