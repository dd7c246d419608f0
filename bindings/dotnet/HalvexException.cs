using System;

namespace Halvex {

// A status of the C library that has no .NET counterpart.
public sealed class HalvexException : Exception {
  public HalvexException(string function, int status, string statusName)
      : base(function + ": " + statusName) {
    Function = function;
    Status = status;
    StatusName = statusName;
  }

  public string Function { get; private set; }
  public int Status { get; private set; }
  public string StatusName { get; private set; }
}

}
