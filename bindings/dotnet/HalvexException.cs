using System;

namespace Halvex {

/// <summary>
/// A status of the C library that has no .NET counterpart, such as
/// HALVEX_E_NOT_FOUND for an unknown token or HALVEX_E_SHUTDOWN once the
/// process or the runtime is ending.
/// </summary>
public sealed class HalvexException : Exception {
  /// <summary>An exception for <paramref name="status"/>, returned by the C
  /// function <paramref name="function"/>.</summary>
  /// <param name="function">The C function, such as
  /// "halvex_unsubscribe".</param>
  /// <param name="status">The status code, one of
  /// <see cref="HalvexStatus"/>.</param>
  /// <param name="statusName">The status's name, such as
  /// "HALVEX_E_NOT_FOUND".</param>
  public HalvexException(string function, int status, string statusName)
      : this(function, status, statusName, null) {}

  internal HalvexException(string function, int status, string statusName,
                           string detail)
      : base(function + ": " + statusName +
             (detail == null ? "" : " (" + detail + ")")) {
    Function = function;
    Status = status;
    StatusName = statusName;
  }

  /// <summary>The C function that returned the status.</summary>
  public string Function { get; private set; }
  /// <summary>The status code, one of <see cref="HalvexStatus"/>.</summary>
  public int Status { get; private set; }
  /// <summary>The status's name, such as "HALVEX_E_NOT_FOUND".</summary>
  public string StatusName { get; private set; }
}

}
