#ifndef HALVEX_HALVEX_C_H_
#define HALVEX_HALVEX_C_H_

/** @file
   Halvex's C interface: the same services as the C++ interface of
   <halvex/utility.h>, for every compiler and language that calls C. It
   shares the one process-wide state of the C++ library: a C caller and a C++
   module of one process see the same lifecycle state, the same signals and
   the same translations. Every function may be called from any thread.

   Rules that every function follows:
   - Booleans cross as int32_t: answers are 1 or 0, inputs take any nonzero
     value as true.
   - Every function that can fail returns one of the status codes below, and
     no exception ever leaves the library.
   - Text in and out is UTF-8 and ends with a zero byte. Input that is not
     valid UTF-8 is HALVEX_E_ARGUMENT.
   - Text out goes into the caller's `buffer` of `capacity` bytes. On
     HALVEX_OK the buffer holds the text and a terminating zero. `*length`,
     when `length` is not null, receives the text's length in bytes without
     the zero, on HALVEX_OK and on HALVEX_E_BUFFER. On HALVEX_E_BUFFER the
     buffer is not written at all. `buffer` may be null when `capacity` is
     0: that asks for the length alone and answers HALVEX_E_BUFFER. A
     negative capacity, or a null buffer with a capacity above 0, is
     HALVEX_E_ARGUMENT. On any status but HALVEX_OK and HALVEX_E_BUFFER,
     neither the buffer nor `*length` is written.
   - The library never allocates memory that the caller frees. */

#include <stddef.h>
#include <stdint.h>

/** Marks the functions that halvex_c exports. */
#if defined(_WIN32)
#if defined(HALVEX_C_BUILDING_LIBRARY)
#define HALVEX_C_API __declspec(dllexport)
#else
#define HALVEX_C_API __declspec(dllimport)
#endif
#else
#define HALVEX_C_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** The version of the interface that this header declares; the library
   answers its own with halvex_abi_version. */
#define HALVEX_C_ABI_VERSION 1

/* clang-format off */
/** @name Status codes
   Every function that can fail returns one. */
/** @{ */
#define HALVEX_OK 0              /**< done */
#define HALVEX_E_ARGUMENT (-1)   /**< a null pointer, a value out of range, text that is not UTF-8 */
#define HALVEX_E_BUFFER (-2)     /**< the buffer is too small; *length says what is needed */
#define HALVEX_E_NOT_FOUND (-3)  /**< no such handler, no such subscription */
#define HALVEX_E_NO_MEMORY (-4)  /**< memory ran out */
#define HALVEX_E_CALLBACK (-5)   /**< a slot or the trace threw; the state was stored */
#define HALVEX_E_INTERNAL (-6)   /**< any other exception */
#define HALVEX_E_SHUTDOWN (-7)   /**< the process is ending: see "The end of the process" */
/** @} */
/* clang-format on */

/** HALVEX_C_ABI_VERSION of the library, which may be newer than the header. */
HALVEX_C_API uint32_t halvex_abi_version(void);

/** The library's version, "0.1.0"; static text. */
HALVEX_C_API const char* halvex_version(void);

/** The name of a status code, "HALVEX_E_BUFFER" for one, and "unknown status"
   for any other value; static text. */
HALVEX_C_API const char* halvex_status_name(int32_t status);

/* ----------------------------------------------------------------------
   Application lifecycle, as NotifyAppStateChanged and the predicates. */

/* clang-format off */
/** @name Lifecycle states
   The values of the C++ AppState. */
/** @{ */
#define HALVEX_APP_STATE_UNINITIALIZED 0           /**< kAppState_Uninitialized */
#define HALVEX_APP_STATE_INITIALIZED 1             /**< kAppState_Initialized */
#define HALVEX_APP_STATE_RUNNING 2                 /**< kAppState_Running */
#define HALVEX_APP_STATE_RUNNING_WILL_TERMINATE 3  /**< kAppState_RunningWillTerminate */
#define HALVEX_APP_STATE_STOPPED_WILL_TERMINATE 4  /**< kAppState_StoppedWillTerminate */
#define HALVEX_APP_STATE_TERMINATING 5             /**< kAppState_Terminating */
/** @} */
/* clang-format on */

/** Stores `state` (any value, one of the HALVEX_APP_STATE_ names or not),
   traces it and calls every slot of the state signal on this thread.
   HALVEX_E_CALLBACK when the trace or a C++ slot threw, HALVEX_E_NO_MEMORY
   when memory ran out: the state is stored even then, and a slot that threw
   kept the later ones from running. */
HALVEX_C_API int32_t halvex_notify_app_state_changed(int32_t state);

/** Calls every slot of the activated signal; nonzero is true.
   HALVEX_E_CALLBACK or HALVEX_E_NO_MEMORY as above. */
HALVEX_C_API int32_t halvex_notify_app_activated(int32_t activated);

/** 1 or 0, as the C++ predicates answer: IsInitialized. */
HALVEX_C_API int32_t halvex_is_initialized(void);
/** IsEventLoopRunning. */
HALVEX_C_API int32_t halvex_is_event_loop_running(void);
/** WillTerminate. */
HALVEX_C_API int32_t halvex_will_terminate(void);
/** IsTerminating. */
HALVEX_C_API int32_t halvex_is_terminating(void);

/** @name Subscriptions to the two signals

   A callback runs on the reporting thread, connected at the back of its
   signal (ungrouped), so in the order of subscription among the other
   ungrouped slots, C++ ones included. No lock of the library is held while
   it runs; it may subscribe and unsubscribe, its own token included.

   halvex_unsubscribe may be called from any thread and does not wait: no
   report that begins after it returns calls the callback, while a call
   already under way on another thread may still start once.

   `release(user)`, when `release` is not null, runs exactly once per
   subscription, after halvex_unsubscribe and after the last call of the
   callback has returned, on whichever thread ends last (possibly a
   reporting thread inside halvex_notify_*): that is where a binding may free
   what `user` points to.

   A successful subscribe sets `*token`, never 0 and never reused while the
   library is loaded; a failed one sets no token and calls nothing.
   Unsubscribing a token that is unknown or already unsubscribed is
   HALVEX_E_NOT_FOUND.

   Once a subscription was made, the library stays loaded until the process
   ends, so that no signal is left holding its code.

   The end of the process. Other threads may still be calling when the
   process ends. The library's exit step runs before libhalvex destroys its
   signals and its handler maps: from then on halvex_notify_*,
   halvex_subscribe_*, halvex_unsubscribe, halvex_handler_name_from_id and
   halvex_handler_id_from_name answer HALVEX_E_SHUTDOWN without touching
   them, and the step waits, for at most about one second in all, until the
   calls already inside those functions have returned. Then every subscription
   still in place is disconnected and its release runs. A callback that has
   not returned by then, or a callback that calls exit, is the host's own:
   the signals are destroyed under it. The exit step runs when `exit` is
   called or `main` returns on Linux, and when the library is unloaded by
   FreeLibrary on Windows. When Windows ends the process (ExitProcess, which
   `main` returning calls), the other threads are already gone and may have
   left locks held and the heap half-changed, so the DLLs take no lock and
   free nothing: no subscription is disconnected and no release runs. A
   binding therefore unsubscribes before its own runtime shuts down, since
   its callbacks and releases cannot run after that.

   The C++ interface keeps its own contract: the references that
   GetAppStateSignal and GetAppActivatedSignal return must not be used once
   the exit step began; only the C interface refuses calls then. */
/** @{ */

/** A state callback: the state as reported, and the subscription's `user`. */
typedef void (*halvex_state_callback)(int32_t state, void* user);
/** An activated callback: 1 or 0, and the subscription's `user`. */
typedef void (*halvex_activated_callback)(int32_t activated, void* user);
/** Runs once per subscription, when it can free `user`. */
typedef void (*halvex_release_callback)(void* user);

/** Connects `callback` to the state signal; HALVEX_E_ARGUMENT for a null
   callback or token. */
HALVEX_C_API int32_t halvex_subscribe_app_state(halvex_state_callback callback,
                                                void* user,
                                                halvex_release_callback release,
                                                uint64_t* token);
/** Connects `callback` to the activated signal, as
   halvex_subscribe_app_state. */
HALVEX_C_API int32_t halvex_subscribe_app_activated(
    halvex_activated_callback callback, void* user,
    halvex_release_callback release, uint64_t* token);
/** Ends the subscription of `token`; HALVEX_E_NOT_FOUND for a token that is
   unknown or already unsubscribed. */
HALVEX_C_API int32_t halvex_unsubscribe(uint64_t token);
/** @} */

/* ----------------------------------------------------------------------
   Musical notes */

/** As GetNoteFromFrequency: the note (0 to 12) nearest to `frequency` in
   hertz, and through `octave`, when not null, its octave index. */
HALVEX_C_API int32_t halvex_note_from_frequency(float frequency,
                                                int32_t* octave);

/** The notes and octave indexes of `count` frequencies at once, as
   halvex_note_from_frequency answers each: notes[i] and octaves[i] for
   frequencies[i]. The three arrays must not overlap. A negative count, or a
   null pointer with a count above 0, is HALVEX_E_ARGUMENT and writes
   nothing; a count of 0 is HALVEX_OK. */
HALVEX_C_API int32_t halvex_notes_from_frequencies(const float* frequencies,
                                                   int32_t count,
                                                   int32_t* notes,
                                                   int32_t* octaves);

/** As halvex_notes_from_frequencies, for double frequencies: each is first
   rounded to float as a C cast rounds it, to the nearest float, with values
   beyond the float range becoming infinities and NaN staying NaN. The same
   arguments are refused. */
HALVEX_C_API int32_t halvex_notes_from_double_frequencies(
    const double* frequencies, int32_t count, int32_t* notes, int32_t* octaves);

/** Exactly the text of GetNoteString for `note` 0 to 12 (the same names and
   translations, the sharp sign where halvex_supports_sharp_symbol, and no
   number for a negative octave), by the text-out rules above. A note
   outside 0 to 12 is HALVEX_E_ARGUMENT. */
HALVEX_C_API int32_t halvex_note_name(int32_t note, int32_t octave,
                                      int32_t flats_only, char* buffer,
                                      int32_t capacity, int32_t* length);

/** 1 or 0, as SupportsSharpSymbol. */
HALVEX_C_API int32_t halvex_supports_sharp_symbol(void);
/** 0, as SupportsFlatSymbol. */
HALVEX_C_API int32_t halvex_supports_flat_symbol(void);

/** @name Native media handlers
   An id is the GUID's text in upper case, for example
   "60DF8553-00C8-4FD7-8A07-6F25E30AB79C". Answers follow the text-out rules
   above. */
/** @{ */

/** The id of the handler at `index`; outside 0 to 12 HALVEX_E_ARGUMENT. */
HALVEX_C_API int32_t halvex_native_handler_id(int32_t index, char* buffer,
                                              int32_t capacity,
                                              int32_t* length);

/** The name ("ZeltWav") of the handler whose id is `id`, in either letter
   case; HALVEX_E_NOT_FOUND for any other text. */
HALVEX_C_API int32_t halvex_handler_name_from_id(const char* id, char* buffer,
                                                 int32_t capacity,
                                                 int32_t* length);

/** The id of the handler named exactly (case and length) `name`;
   HALVEX_E_NOT_FOUND for any other text. */
HALVEX_C_API int32_t halvex_handler_id_from_name(const char* name, char* buffer,
                                                 int32_t capacity,
                                                 int32_t* length);
/** @} */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* HALVEX_HALVEX_C_H_ */
