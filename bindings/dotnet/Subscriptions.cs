// .NET delegates behind the C library's callbacks. One native callback of
// each kind serves every subscription: the user pointer is a key into a
// table that holds the delegate until the library's release callback runs,
// so a delegate lives exactly as long as the library may still call it.
//
// No exception may cross into native code: each callback catches its own.
// When the report came from this binding's Notify methods on the same
// thread, the first exception is thrown again from that call, after every
// callback ran; the others, and those of reports made elsewhere (C or C++
// code), go to the CallbackFailed event, or to standard error when it has
// no handler.
using System;
using System.Collections.Generic;
using System.Runtime.ExceptionServices;

namespace Halvex {

internal static class Subscriptions {
  private static readonly object Lock = new object();
  private static readonly Dictionary<long, Action<int>> Callbacks =
      new Dictionary<long, Action<int>>();
  private static readonly Dictionary<long, ulong> Tokens =
      new Dictionary<long, ulong>();
  private static long lastKey;

  // Static, so that the native callbacks live as long as the library.
  private static readonly NativeMethods.ValueCallback OnValue = Call;
  private static readonly NativeMethods.ReleaseCallback OnRelease = Release;

  [ThreadStatic] private static List<Exception> pending;

  internal static event Action<Exception> Failed;

  static Subscriptions() {
    // No callback may reach this runtime once it shuts down.
    AppDomain.CurrentDomain.ProcessExit += (sender, args) => UnsubscribeAll();
    AppDomain.CurrentDomain.DomainUnload += (sender, args) => UnsubscribeAll();
  }

  internal delegate int Subscribe(NativeMethods.ValueCallback callback,
                                  IntPtr user,
                                  NativeMethods.ReleaseCallback release,
                                  out ulong token);

  internal static ulong Add(string function, Subscribe subscribe,
                            Action<int> callback) {
    if (callback == null) throw new ArgumentNullException("callback");
    long key;
    lock (Lock) {
      key = ++lastKey;
      Callbacks.Add(key, callback);
    }
    ulong token;
    int status = subscribe(OnValue, new IntPtr(key), OnRelease, out token);
    if (status != NativeMethods.Ok) {
      // A failed subscribe calls nothing, release included.
      lock (Lock) Callbacks.Remove(key);
      Marshalling.Check(function, status);
    }
    lock (Lock) {
      // The release may already have run (an unsubscribe on another thread).
      if (Callbacks.ContainsKey(key)) Tokens[key] = token;
    }
    return token;
  }

  internal static int Count {
    get {
      lock (Lock) return Callbacks.Count;
    }
  }

  internal static void Report(string function, Func<int> notify) {
    List<Exception> outer = pending;
    var errors = new List<Exception>();
    pending = errors;
    int status;
    try {
      status = notify();
    } finally {
      pending = outer;
    }
    for (int i = 1; i < errors.Count; ++i) Publish(errors[i]);
    if (status != NativeMethods.Ok && errors.Count > 0) Publish(errors[0]);
    Marshalling.Check(function, status);
    if (errors.Count > 0) ExceptionDispatchInfo.Capture(errors[0]).Throw();
  }

  private static void Call(int value, IntPtr user) {
    try {
      Action<int> callback;
      lock (Lock) callback = Callbacks[user.ToInt64()];
      callback(value);
    } catch (Exception error) {
      Fail(error);
    }
  }

  private static void Release(IntPtr user) {
    try {
      lock (Lock) {
        Callbacks.Remove(user.ToInt64());
        Tokens.Remove(user.ToInt64());
      }
    } catch (Exception error) {
      Fail(error);
    }
  }

  // Runs inside a catch block, so it must not throw itself.
  private static void Fail(Exception error) {
    try {
      if (pending != null) {
        pending.Add(error);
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

  private static void UnsubscribeAll() {
    List<ulong> tokens;
    lock (Lock) tokens = new List<ulong>(Tokens.Values);
    foreach (ulong token in tokens) NativeMethods.halvex_unsubscribe(token);
  }
}

}
