#ifndef HALVEX_UTILITY_H_
#define HALVEX_UTILITY_H_

/// @file
/// Halvex: the application's lifecycle state and signals, musical notes from
/// frequencies, and the identities of the native media handlers. Every
/// function may be called from any thread while the library is loaded; none
/// keeps a lock while it calls back into the caller's code.

#include <cstdint>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

#include <halvex/export.h>
#include <halvex/version.h>
#include <pellmar/utility/guid.h>
#include <pellmar/utility/u16string.h>

namespace halvex::utility {

using pellmar::utility::Guid;
using pellmar::utility::U16String;

// ---------------------------------------------------------------------------
// Application lifecycle

/// The lifecycle states that the host reports, in the order it passes
/// through them; a report may also carry any other value.
enum AppState : std::int32_t {
  kAppState_Uninitialized = 0,
  kAppState_Initialized = 1,
  kAppState_Running = 2,
  kAppState_RunningWillTerminate = 3,
  kAppState_StoppedWillTerminate = 4,
  kAppState_Terminating = 5,
};

/// The signal of state reports: its slots receive the reported state.
using AppStateSignal = boost::signals2::signal<void(AppState)>;
/// The signal of activation reports: its slots receive true when the host
/// was activated, false when it was deactivated.
using AppActivatedSignal = boost::signals2::signal<void(bool)>;

/// Stores `state` (any value, unchecked), writes the "AppStateChanged" trace
/// line at level 5 while that category is enabled, then invokes the state
/// signal with `state`. Exceptions from the trace or from a slot reach the
/// caller, with the state already stored; after a trace failure no slot runs.
HALVEX_API void NotifyAppStateChanged(AppState state);

/// True while the state is kAppState_Initialized to
/// kAppState_StoppedWillTerminate (1 to 4). Never throws.
HALVEX_API bool IsInitialized();

/// True while the state is kAppState_Running or
/// kAppState_RunningWillTerminate (2 or 3). Never throws.
HALVEX_API bool IsEventLoopRunning();

/// True while the state is kAppState_RunningWillTerminate (3) or above,
/// values beyond the named ones included. Never throws.
HALVEX_API bool WillTerminate();

/// True while the state is kAppState_Terminating (5) or above. Never throws.
HALVEX_API bool IsTerminating();

/// The process-wide signal that NotifyAppStateChanged invokes. The same object
/// from load to unload; never throws. Its slots run on the reporting thread.
HALVEX_API AppStateSignal& GetAppStateSignal();

/// The process-wide signal that NotifyAppActivated invokes; a different object
/// from the state signal, the same from load to unload. Never throws.
HALVEX_API AppActivatedSignal& GetAppActivatedSignal();

/// Invokes the activated signal with `activated` and nothing else. An
/// exception from a slot reaches the caller.
HALVEX_API void NotifyAppActivated(bool activated);

// ---------------------------------------------------------------------------
// Musical notes

/// The note nearest to `frequency` in hertz, in semitones from the A at the
/// bottom of its octave (0 to 12; 12 is the A that begins the next octave),
/// and through `octave`, when not null, the octave index: -1 below 27.5 Hz,
/// k from 27.5 * 2^k Hz, 10 from 28160 Hz and for NaN. Frequencies below
/// about 14.15 Hz give note 0 of octave -1; one on a boundary between notes
/// gets the upper one. The same answer on every platform. Never throws.
HALVEX_API int GetNoteFromFrequency(float frequency, int* octave);

/// The octave index GetNoteFromFrequency answers from 28160 Hz upward and for
/// NaN, one above the highest octave of notes.
inline constexpr int kAboveRangeOctave = 10;

/// The musical sharp sign that GetNoteString shows where SupportsSharpSymbol().
inline constexpr unsigned short kMusicSharpSign = 0x266F;

/// Replaces `text` with the localised name of `note` (0 to 12; any other value
/// leaves `text` as it was), then appends the octave number in scientific
/// pitch notation when `octave` is 0 or more: `octave` + 1 from C (note 3)
/// upward, so note 3 of octave INT_MAX shows 2147483648. Black keys show both
/// names, the sharp as U+266F where SupportsSharpSymbol() and "#" elsewhere,
/// or only the flat one when `flatsOnly` is true. Throws std::bad_alloc when
/// the allocator fails: while the name is built `text` is left as it was,
/// while the number is added it holds the name alone.
HALVEX_API void GetNoteString(U16String& text, int note, int octave,
                              bool flatsOnly);

/// Whether the system shows the musical sharp sign U+266F (Windows 6.0 or
/// later). Never throws.
HALVEX_API bool SupportsSharpSymbol();

/// Always false: note names show the flat as "b". Never throws.
HALVEX_API bool SupportsFlatSymbol();

// ---------------------------------------------------------------------------
// Media handler identity

/// The indexes of the native media handlers, as GetNativeHandlerID takes
/// them.
enum NativePluginIndex : std::int32_t {
  kNativePluginIndex_ZeltAiff = 0,
  kNativePluginIndex_ZeltApe = 1,
  kNativePluginIndex_ZeltAT = 2,
  kNativePluginIndex_Quon = 3,
  kNativePluginIndex_Sorel = 4,
  kNativePluginIndex_Fernbridge = 5,
  kNativePluginIndex_ZeltLSF = 6,
  kNativePluginIndex_ZeltMF = 7,
  kNativePluginIndex_ZeltMP2 = 8,
  kNativePluginIndex_ZeltMP3 = 9,
  kNativePluginIndex_ZeltQT = 10,
  kNativePluginIndex_ZeltTwoLame = 11,
  kNativePluginIndex_ZeltWav = 12,
};

/// How many native handlers there are: their indices run from 0 to
/// kNativePluginIndex_ZeltWav.
inline constexpr int kNativePluginCount = kNativePluginIndex_ZeltWav + 1;

/// The GUID of the native handler at `index`, or the empty Guid for any value
/// outside 0 to 12. Never throws.
HALVEX_API Guid GetNativeHandlerID(NativePluginIndex index);

/// When `handler` is the GUID text (36 characters, either letter case) of a
/// native handler, sets `result` to its name, for example "ZeltWav", and
/// answers true. Otherwise, also when the allocator fails, answers false and
/// leaves `result` untouched. The first call builds the map of names, which
/// later calls read without a lock. Never throws; copying `handler` into the
/// call may.
HALVEX_API bool TranslateToHumanReadableMediaHandler(U16String handler,
                                                     U16String& result);

/// When `handler` is exactly (case and length) the name of a native handler,
/// sets `result` to the text of its GUID and answers true. Otherwise, also
/// when the allocator fails, answers false and leaves `result` untouched.
/// The first call builds the map of GUIDs, which later calls read without a
/// lock. Never throws; copying `handler` into the call may.
HALVEX_API bool TranslateFromHumanReadableMediaHandler(U16String handler,
                                                       U16String& result);

}  // namespace halvex::utility

#endif  // HALVEX_UTILITY_H_
