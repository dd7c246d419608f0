namespace Halvex {

/// <summary>
/// The application's lifecycle states, with the values of the C library's
/// HALVEX_APP_STATE_ names and of the C++ AppState.
/// </summary>
/// <remarks>
/// A host may report any int value, named or not. A value outside this list
/// still reaches an <see cref="System.Action{AppState}"/> callback, cast to
/// <see cref="AppState"/> with its number kept: compare it with the named
/// values, or cast it back to int, rather than expecting it to be one of them.
/// </remarks>
public enum AppState {
  /// <summary>The application has not initialised yet.</summary>
  Uninitialized = 0,
  /// <summary>Initialised; the event loop does not run yet.</summary>
  Initialized = 1,
  /// <summary>The event loop runs.</summary>
  Running = 2,
  /// <summary>The event loop runs, and the application will
  /// terminate.</summary>
  RunningWillTerminate = 3,
  /// <summary>The event loop stopped, and the application will
  /// terminate.</summary>
  StoppedWillTerminate = 4,
  /// <summary>The application is terminating.</summary>
  Terminating = 5,
}

}
