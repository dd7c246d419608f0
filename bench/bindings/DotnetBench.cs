// The .NET binding beside its floor, in one process. Each row calls a
// method of the binding and its floor in alternating bursts: the floor is a
// raw P/Invoke of the same C signature into halvex_bench_floor, which
// forwards to halvex_c, so both do the same native work, with the
// conversions that give the same answer. The floor is the least the
// language needs for that: text through stack buffers and pointers, no
// checks beyond the status. What the binding costs beyond it is its own.
//
// A repeat runs five bursts of each side, in the order ABBA..., each about
// 20 ms long (--burst-ms); the table shows the median and the range over
// the repeats (--repeats, 9) of each side's time per call and of their
// ratio within a repeat.
//
//   mono DotnetBench.exe [--repeats N] [--burst-ms MS] [--json FILE]
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;
using System.Text;
using Halvex;

internal static class Floor {
  private const string Library = "halvex_bench_floor";
  private const int Capacity = 128;
  private const int NotFound = -3;
  private static readonly UTF8Encoding Utf8 = new UTF8Encoding(false, true);

  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  private delegate void StateCallback(int state, IntPtr user);

  // Static, so that the native code's pointer stays valid.
  private static readonly StateCallback OnState = CallSubscriber;
  private static Action<int> subscriber;

  private static void CallSubscriber(int state, IntPtr user) {
    subscriber(state);
  }

  internal static unsafe string NoteName(int note, int octave,
                                         bool flatsOnly) {
    byte* buffer = stackalloc byte[Capacity];
    int length;
    if (floor_note_name(note, octave, flatsOnly ? 1 : 0, buffer, Capacity,
                        &length) != 0)
      throw new ArgumentException("floor_note_name failed");
    return Utf8.GetString(buffer, length);
  }

  internal static unsafe string HandlerName(string handlerId) {
    int size = Utf8.GetMaxByteCount(handlerId.Length) + 1;
    byte* id = stackalloc byte[size];
    fixed (char* text = handlerId) {
      id[Utf8.GetBytes(text, handlerId.Length, id, size)] = 0;
    }
    byte* buffer = stackalloc byte[Capacity];
    int length;
    int status = floor_handler_name_from_id(id, buffer, Capacity, &length);
    if (status == NotFound) return null;
    if (status != 0)
      throw new ArgumentException("floor_handler_name_from_id failed");
    return Utf8.GetString(buffer, length);
  }

  internal static void NotifyAppStateChanged(int state) {
    if (floor_notify_app_state_changed(state) != 0)
      throw new InvalidOperationException(
          "floor_notify_app_state_changed failed");
  }

  internal static ulong Subscribe(Action<int> callback) {
    subscriber = callback;
    ulong token;
    if (floor_subscribe_app_state(OnState, IntPtr.Zero, IntPtr.Zero,
                                  out token) != 0)
      throw new InvalidOperationException("floor_subscribe_app_state failed");
    return token;
  }

  internal static void Unsubscribe(ulong token) {
    if (floor_unsubscribe(token) != 0)
      throw new InvalidOperationException("floor_unsubscribe failed");
  }

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int floor_note_name(int note, int octave,
                                                   int flatsOnly,
                                                   byte* buffer, int capacity,
                                                   int* length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern unsafe int floor_handler_name_from_id(byte* id,
                                                              byte* buffer,
                                                              int capacity,
                                                              int* length);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int floor_notify_app_state_changed(int state);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int floor_subscribe_app_state(StateCallback callback,
                                                      IntPtr user,
                                                      IntPtr release,
                                                      out ulong token);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  private static extern int floor_unsubscribe(ulong token);
}

// One side of a row: a burst of `count` calls, with what the burst needs in
// place (a subscription) around it.
internal sealed class Side {
  internal readonly string Name;
  private readonly Action<int> burst;
  private readonly Func<object> answer;
  private readonly Func<ulong> enter;
  private readonly Action<ulong> leave;
  internal int Count = 1;

  internal Side(string name, Action<int> burst, Func<object> answer,
                Func<ulong> enter = null, Action<ulong> leave = null) {
    Name = name;
    this.burst = burst;
    this.answer = answer;
    this.enter = enter ?? (() => 0);
    this.leave = leave ?? (token => {});
  }

  internal object Answer() {
    ulong token = enter();
    try {
      return answer();
    } finally {
      leave(token);
    }
  }

  // Seconds per call of one burst of Count calls.
  internal double Burst() {
    ulong token = enter();
    try {
      var watch = Stopwatch.StartNew();
      burst(Count);
      return watch.Elapsed.TotalSeconds / Count;
    } finally {
      leave(token);
    }
  }

  internal void Calibrate(double seconds) {
    Count = 1000;
    double perCall = Burst();
    while (perCall * Count < 0.01) {
      Count *= 10;
      perCall = Burst();
    }
    Count = Math.Max(1, (int)Math.Round(seconds / perCall));
  }
}

internal sealed class Row {
  internal readonly string Name;
  internal readonly Side Subject, Baseline;
  internal const double Goal = 1.3;

  internal Row(string name, Side subject, Side baseline) {
    Name = name;
    Subject = subject;
    Baseline = baseline;
  }
}

internal static class DotnetBench {
  private const int BurstPairs = 5;
  private static int received;

  private static void Subscriber(int state) {
    received = state;
  }

  private static List<Row> MakeRows() {
    string id = HalvexLibrary.NativeHandlerId(0);
    const int running = (int)AppState.Running;
    return new List<Row> {
      new Row("NoteName",
              new Side("binding", count => {
                for (int i = 0; i < count; ++i)
                  HalvexLibrary.NoteName(1, 4);
              }, () => HalvexLibrary.NoteName(1, 4)),
              new Side("floor", count => {
                for (int i = 0; i < count; ++i) Floor.NoteName(1, 4, false);
              }, () => Floor.NoteName(1, 4, false))),
      new Row("HandlerName",
              new Side("binding", count => {
                for (int i = 0; i < count; ++i) HalvexLibrary.HandlerName(id);
              }, () => HalvexLibrary.HandlerName(id)),
              new Side("floor", count => {
                for (int i = 0; i < count; ++i) Floor.HandlerName(id);
              }, () => Floor.HandlerName(id))),
      new Row("Notify, 1 subscriber",
              new Side("binding", count => {
                for (int i = 0; i < count; ++i)
                  HalvexLibrary.NotifyAppStateChanged(running);
              }, Received(() => HalvexLibrary.NotifyAppStateChanged(running)),
                       () => HalvexLibrary.SubscribeAppState(Subscriber),
                       HalvexLibrary.Unsubscribe),
              new Side("floor", count => {
                for (int i = 0; i < count; ++i)
                  Floor.NotifyAppStateChanged(running);
              }, Received(() => Floor.NotifyAppStateChanged(running)),
                       () => Floor.Subscribe(Subscriber), Floor.Unsubscribe)),
    };
  }

  // What the subscriber received from one notify.
  private static Func<object> Received(Action notify) {
    return () => {
      received = -1;
      notify();
      return received;
    };
  }

  private static double Median(List<double> values) {
    var sorted = values.OrderBy(value => value).ToList();
    int middle = sorted.Count / 2;
    return sorted.Count % 2 == 1
               ? sorted[middle]
               : (sorted[middle - 1] + sorted[middle]) / 2;
  }

  private static string Spread(List<double> values, string format) {
    return string.Format(CultureInfo.InvariantCulture, "{0} ({1}-{2})",
                         Median(values).ToString(format,
                                                 CultureInfo.InvariantCulture),
                         values.Min().ToString(format,
                                               CultureInfo.InvariantCulture),
                         values.Max().ToString(format,
                                               CultureInfo.InvariantCulture));
  }

  private static string Numbers(List<double> values) {
    return string.Join(", ", values.Select(
        value => value.ToString("R", CultureInfo.InvariantCulture)));
  }

  private static int Main(string[] arguments) {
    int repeats = 9;
    double burstSeconds = 0.02;
    string json = null;
    for (int i = 0; i + 1 < arguments.Length; i += 2) {
      if (arguments[i] == "--repeats") {
        repeats = int.Parse(arguments[i + 1], CultureInfo.InvariantCulture);
      } else if (arguments[i] == "--json") {
        json = arguments[i + 1];
      } else if (arguments[i] == "--burst-ms") {
        burstSeconds = double.Parse(arguments[i + 1],
                                    CultureInfo.InvariantCulture) / 1000;
      } else {
        Console.Error.WriteLine("usage: DotnetBench.exe [--repeats N] " +
                                "[--burst-ms MS] [--json FILE]");
        return 2;
      }
    }
    var started = Stopwatch.StartNew();
    var figures = new List<string>();
    List<Row> rows = MakeRows();
    Console.WriteLine("median (range) over {0} repeats of {1} burst pairs; " +
                      "ns per call", repeats, BurstPairs);
    Console.WriteLine("{0,-24} {1,22} {2,22} {3,18}  goal", "row", "binding",
                      "baseline", "ratio");
    foreach (Row row in rows) {
      object subject = row.Subject.Answer(), baseline = row.Baseline.Answer();
      if (!Equals(subject, baseline)) {
        Console.Error.WriteLine("{0}: the binding answered {1}, the floor {2}",
                                row.Name, subject, baseline);
        return 1;
      }
      row.Subject.Calibrate(burstSeconds);
      row.Baseline.Calibrate(burstSeconds);
      var subjectTimes = new List<double>();
      var baselineTimes = new List<double>();
      var ratios = new List<double>();
      for (int repeat = 0; repeat < repeats; ++repeat) {
        double subjectTotal = 0, baselineTotal = 0;
        for (int pair = 0; pair < BurstPairs; ++pair) {
          if (pair % 2 == 0) {
            subjectTotal += row.Subject.Burst();
            baselineTotal += row.Baseline.Burst();
          } else {
            baselineTotal += row.Baseline.Burst();
            subjectTotal += row.Subject.Burst();
          }
        }
        subjectTimes.Add(subjectTotal / BurstPairs * 1e9);
        baselineTimes.Add(baselineTotal / BurstPairs * 1e9);
        ratios.Add(subjectTotal / baselineTotal);
      }
      bool met = Median(ratios) <= Row.Goal;
      Console.WriteLine("{0,-24} {1,22} {2,22} {3,18}  <= {4:0.0}  {5}",
                        row.Name, Spread(subjectTimes, "0"),
                        row.Baseline.Name + " " + Spread(baselineTimes, "0"),
                        Spread(ratios, "0.00"), Row.Goal,
                        met ? "met" : "missed");
      figures.Add(string.Format(
          CultureInfo.InvariantCulture,
          "{{\"row\": \"{0}\", \"baseline\": \"{1}\", \"goal\": {2}, " +
              "\"binding_ns\": [{3}], \"baseline_ns\": [{4}], " +
              "\"ratio\": [{5}]}}",
          row.Name, row.Baseline.Name, Row.Goal, Numbers(subjectTimes),
          Numbers(baselineTimes), Numbers(ratios)));
    }
    Console.WriteLine("took {0:0} s", started.Elapsed.TotalSeconds);
    if (json == null) return 0;
    try {
      File.WriteAllText(json, "[\n" + string.Join(",\n", figures) + "\n]\n");
    } catch (Exception error) {
      Console.Error.WriteLine("cannot write {0}: {1}", json, error.Message);
      return 1;
    }
    return 0;
  }
}
