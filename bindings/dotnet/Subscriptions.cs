// .NET delegates behind the C library's callbacks. One native callback of
// each kind serves every subscription: the user pointer is a slot of a table
// that holds the delegate until the library's release callback runs, so a
// delegate lives exactly as long as the library may still call it. A report
// reads its slot without a lock: slots change under the lock, and a slot is
// reused only after its release, which follows the last call.
//
// No exception may cross into native code: each callback catches its own.
// When the report came from this binding's Notify methods on the same
// thread, the first exception is thrown again from that call, after every
// callback ran; the others, and those of reports made elsewhere (C or C++
// code), go to the CallbackFailed event, or to standard error when it has no
// handler. A thread aborted inside a callback or a release (as the runtime
// ends background threads) has its abort put off until the binding's call
// that led there returns to .NET.
//
// No callback or release may reach the runtime once it has shut down, and
// the C library's own end comes after that: when the runtime begins to shut
// down, every subscription is ended and later ones are refused.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Runtime.ExceptionServices;
using System.Threading;

namespace Halvex {

internal static class Subscriptions {
  // How long the end of the runtime waits for releases still under way: a
  // callback running on another thread puts its release off until it returns.
  private static readonly TimeSpan EndBound = TimeSpan.FromSeconds(1);

  private static readonly object Lock = new object();
  // Grown by a copy, so that a report reading the old one still finds its
  // subscription there.
  private static volatile Entry[] slots = new Entry[8];
  private static readonly Stack<int> freeSlots = new Stack<int>();
  private static int usedSlots;
  private static int live;
  private static bool ended;
  // What the end unsubscribed, so that unsubscribing it again is no fault.
  private static HashSet<ulong> endedTokens;

  // Static, so that the native callbacks live as long as the library; of
  // static methods, so that Mono never frees their thunks.
  private static readonly NativeMethods.ValueCallback OnValue = Call;
  private static readonly NativeMethods.ReleaseCallback OnRelease = Release;

  // A first use inside a ProcessExit handler comes too late for that event;
  // Mono finalizes every object when it shuts down, this one included.
  private static readonly RuntimeEnd EndAtFinalization = new RuntimeEnd();

  [ThreadStatic] private static int reportDepth;
  [ThreadStatic] private static List<Exception> reportErrors;
  [ThreadStatic] private static ThreadAbortException deferredAbort;

  internal static event Action<Exception> Failed;

  static Subscriptions() {
    AppDomain.CurrentDomain.ProcessExit += (sender, args) => End();
    AppDomain.CurrentDomain.DomainUnload += (sender, args) => End();
  }

  private sealed class Entry {
    internal Action<int> Callback;
    // 0 until the subscribe call has answered.
    internal ulong Token;
  }

  private sealed class RuntimeEnd {
    ~RuntimeEnd() {
      End();
    }
  }

  internal delegate int Subscribe(NativeMethods.ValueCallback callback,
                                  IntPtr user,
                                  NativeMethods.ReleaseCallback release,
                                  out ulong token);

  internal static ulong Add(string function, Subscribe subscribe,
                            Action<int> callback) {
    if (callback == null) throw new ArgumentNullException("callback");
    var entry = new Entry { Callback = callback };
    int slot;
    lock (Lock) {
      // HasShutdownStarted: after every ProcessExit handler, ours or not.
      if (ended || Environment.HasShutdownStarted) throw Refused(function);
      slot = Occupy(entry);
    }
    ulong token;
    int status = subscribe(OnValue, new IntPtr(slot), OnRelease, out token);
    if (status != HalvexStatus.Ok) {
      // A failed subscribe calls nothing, release included.
      Forget(slot);
      Marshalling.Check(function, status);
    }
    bool refused;
    lock (Lock) {
      refused = ended;
      // The release may already have run (an unsubscribe on another thread),
      // and the slot gone to another subscription.
      if (!refused && slots[slot] == entry) entry.Token = token;
    }
    if (refused) {
      // The end began during the call and did not see this one.
      Unsubscribe(token);
      throw Refused(function);
    }
    return token;
  }

  // Under the lock.
  private static int Occupy(Entry entry) {
    int slot;
    if (freeSlots.Count > 0) {
      slot = freeSlots.Pop();
    } else {
      if (usedSlots == slots.Length) {
        var grown = new Entry[slots.Length * 2];
        Array.Copy(slots, grown, slots.Length);
        slots = grown;
      }
      slot = usedSlots++;
    }
    slots[slot] = entry;
    ++live;
    return slot;
  }

  private static HalvexException Refused(string function) {
    return new HalvexException(function, HalvexStatus.Shutdown,
                               "HALVEX_E_SHUTDOWN",
                               "the runtime is shutting down");
  }

  internal static void Remove(ulong token) {
    int status = Unsubscribe(token);
    if (status == HalvexStatus.NotFound && WasEnded(token)) return;
    Marshalling.Check("halvex_unsubscribe", status);
  }

  // The release may run inside, on this thread.
  internal static int Unsubscribe(ulong token) {
    int status = NativeMethods.Unsubscribe(token);
    ResumeAbort();
    return status;
  }

  private static bool WasEnded(ulong token) {
    lock (Lock) return endedTokens != null && endedTokens.Contains(token);
  }

  internal static int Count {
    get {
      lock (Lock) return live;
    }
  }

  internal static void Report(string function, Func<int, int> notify,
                              int value) {
    int mark = reportErrors == null ? 0 : reportErrors.Count;
    ++reportDepth;
    int status;
    Exception first = null;
    try {
      status = notify(value);
    } finally {
      --reportDepth;
      List<Exception> errors = reportErrors;
      if (errors != null && errors.Count > mark) {
        first = errors[mark];
        for (int i = mark + 1; i < errors.Count; ++i) Publish(errors[i]);
        errors.RemoveRange(mark, errors.Count - mark);
      }
    }
    // A status, or the thread's abort, goes before the callback's exception.
    if (first != null && (status != HalvexStatus.Ok || deferredAbort != null))
      Publish(first);
    ResumeAbort();
    Marshalling.Check(function, status);
    if (first != null) ExceptionDispatchInfo.Capture(first).Throw();
  }

  private static void Call(int value, IntPtr user) {
    try {
      slots[user.ToInt32()].Callback(value);
    } catch (ThreadAbortException abort) {
      Defer(abort);
    } catch (Exception error) {
      Contain(error);
    }
  }

  private static void Release(IntPtr user) {
    try {
      Forget(user.ToInt32());
    } catch (ThreadAbortException abort) {
      Defer(abort);
    } catch (Exception error) {
      Contain(error);
    }
  }

  // A ThreadAbortException is raised again at the end of the block that
  // caught it, which would carry it into native code: the abort is reset,
  // and ResumeAbort raises it again once the thread is back in .NET.
  private static void Defer(ThreadAbortException abort) {
    try {
      Thread.ResetAbort();
      deferredAbort = abort;
    } catch (Exception) {
      // Already reset.
    }
  }

  private static void ResumeAbort() {
    ThreadAbortException abort = deferredAbort;
    if (abort == null) return;
    deferredAbort = null;
    Thread.CurrentThread.Abort(abort.ExceptionState);
  }

  private static void Forget(int slot) {
    lock (Lock) {
      slots[slot] = null;
      --live;
      if (ended) Monitor.PulseAll(Lock);
      // Last, since it may run out of memory: the slot is then never reused.
      freeSlots.Push(slot);
    }
  }

  // Runs inside a catch block, so it must not throw itself.
  private static void Contain(Exception error) {
    try {
      if (reportDepth > 0) {
        if (reportErrors == null) reportErrors = new List<Exception>();
        reportErrors.Add(error);
        return;
      }
    } catch (Exception) {
      // No room to keep it for the Notify call: published below.
    }
    Publish(error);
  }

  private static void Publish(Exception error) {
    try {
      Action<Exception> handler = Failed;
      if (handler != null) {
        handler(error);
      } else {
        Console.Error.WriteLine("halvex: a callback failed: " + error);
      }
    } catch (Exception) {
      // Nowhere left to report it, and it may not reach native code.
    }
  }

  // Refuses later subscriptions, unsubscribes every one, and waits a bounded
  // time for the releases of callbacks still running on other threads.
  private static void End() {
    List<ulong> tokens;
    GC.SuppressFinalize(EndAtFinalization);
    lock (Lock) {
      ended = true;
      tokens = new List<ulong>();
      foreach (Entry entry in slots)
        if (entry != null && entry.Token != 0) tokens.Add(entry.Token);
      if (endedTokens == null) endedTokens = new HashSet<ulong>();
      endedTokens.UnionWith(tokens);
    }
    // One unsubscribed meanwhile answers HALVEX_E_NOT_FOUND, and one the C
    // library's own end refused HALVEX_E_SHUTDOWN: nothing left to do.
    foreach (ulong token in tokens) Unsubscribe(token);
    Stopwatch waited = Stopwatch.StartNew();
    lock (Lock) {
      while (live > 0) {
        TimeSpan left = EndBound - waited.Elapsed;
        if (left <= TimeSpan.Zero) return;
        Monitor.Wait(Lock, left);
      }
    }
  }
}

}
