using System;
using System.Threading;

namespace Halvex {

/// <summary>
/// A subscription to one of the library's signals, as
/// <see cref="HalvexLibrary.SubscribeToAppState"/> and
/// <see cref="HalvexLibrary.SubscribeToAppActivated"/> return it: disposing
/// it unsubscribes.
/// </summary>
/// <remarks>
/// Forgetting the object does not end the subscription: the binding holds the
/// callback until it is disposed, or until the runtime shuts down.
/// </remarks>
public sealed class Subscription : IDisposable {
  private int disposed;

  internal Subscription(ulong token) {
    Token = token;
  }

  /// <summary>The token, as the ulong forms of the calls take it.</summary>
  public ulong Token { get; private set; }

  /// <summary>
  /// Unsubscribes: no report that begins afterwards calls the callback,
  /// while one already under way on another thread may still call it once.
  /// Disposing again, or after the token was unsubscribed or the runtime
  /// ended the subscription, does nothing.
  /// </summary>
  public void Dispose() {
    if (Interlocked.Exchange(ref disposed, 1) != 0) return;
    int status = Subscriptions.Unsubscribe(Token);
    if (status != HalvexStatus.NotFound && status != HalvexStatus.Shutdown)
      Marshalling.Check("halvex_unsubscribe", status);
  }
}

}
