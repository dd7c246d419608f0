// Shows a note, a handler and a lifecycle subscription.
using System;
using Halvex;

static class HalvexExample {
  static void Main() {
    int octave;
    int note = HalvexLibrary.NoteFromFrequency(466.16f, out octave);
    Console.WriteLine("466.16 Hz is " +
                      HalvexLibrary.NoteName(note, octave, flatsOnly: true));
    Console.WriteLine("ZeltWav is " + HalvexLibrary.HandlerId("ZeltWav"));
    Console.WriteLine("unknown handler: " +
                      (HalvexLibrary.HandlerName("nothing") ?? "null"));

    using (HalvexLibrary.SubscribeToAppState(
               state => Console.WriteLine("state " + state))) {
      HalvexLibrary.NotifyAppStateChanged(AppState.Running);
      Console.WriteLine("event loop running: " +
                        HalvexLibrary.IsEventLoopRunning());
    }

    try {
      HalvexLibrary.NativeHandlerId(13);
    } catch (ArgumentException error) {
      Console.WriteLine("refused: " + error.Message);
    }
  }
}
