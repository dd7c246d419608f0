namespace Halvex {

/// <summary>
/// The status codes of the C library, as <see cref="HalvexException.Status"/>
/// carries them.
/// </summary>
public static class HalvexStatus {
  /// <summary>HALVEX_OK: the call succeeded.</summary>
  public const int Ok = 0;
  /// <summary>HALVEX_E_ARGUMENT: a null pointer, a value out of range, or
  /// text that is not UTF-8 (thrown as ArgumentException).</summary>
  public const int Argument = -1;
  /// <summary>HALVEX_E_BUFFER: the buffer was too small (handled inside the
  /// binding).</summary>
  public const int Buffer = -2;
  /// <summary>HALVEX_E_NOT_FOUND: no such handler, no such
  /// subscription.</summary>
  public const int NotFound = -3;
  /// <summary>HALVEX_E_NO_MEMORY: the library ran out of memory (thrown as
  /// OutOfMemoryException).</summary>
  public const int NoMemory = -4;
  /// <summary>HALVEX_E_CALLBACK: a C++ slot or the trace threw; the state
  /// was stored.</summary>
  public const int Callback = -5;
  /// <summary>HALVEX_E_INTERNAL: any other failure inside the
  /// library.</summary>
  public const int Internal = -6;
  /// <summary>HALVEX_E_SHUTDOWN: the process or the runtime is ending, and
  /// the call was refused.</summary>
  public const int Shutdown = -7;
}

}
