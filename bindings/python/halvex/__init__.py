"""Halvex for Python: the application's lifecycle state, musical notes and
the native media handlers, through the C library halvex_c.

Importing the package loads nothing: the first call that needs the library
loads the file named by the environment variable HALVEX_C_LIBRARY (an empty
value counts as unset), or else the one inside the package (_native/, as
the wheel carries it), or else libhalvex_c.so.1 (halvex_c.dll on Windows) as
the system finds it. A library that cannot be loaded, or that is not one
this binding can use, raises NativeLibraryError, an ImportError that names
the file or where the package looked.

Every function may be called from any thread. A status of the library
raises ValueError (an argument out of range), MemoryError, or HalvexError
(any other status, named in its status_name; HalvexShutdownError once the
interpreter is exiting). A subscribed callable lives until the library
releases it; an exception that it raises is raised again from this
package's notify call on the same thread, or else handed to
sys.unraisablehook.

At interpreter exit the package refuses new subscriptions, unsubscribes
every one and waits up to a second for callbacks still running on other
threads, so that nothing of the library calls into the interpreter once it
is finalised.
"""

from __future__ import annotations

import ctypes
import numbers
from typing import Any, Optional, Tuple

from ._conversions import (FIRST_CAPACITY, INT32_MAX, INT32_MIN,
                           FirstBuffer, int32, text_in, text_or_none_after,
                           text_out, text_out_after, text_out_or_none)
from ._errors import HalvexError, HalvexShutdownError, NativeLibraryError
from ._library import native
from ._notes_batch import notes_from_frequencies
from ._states import AppState
from ._statuses import E_NOT_FOUND, OK
from ._subscriptions import (live_subscriptions, notify_app_activated,
                             notify_app_state_changed,
                             subscribe_app_activated, subscribe_app_state,
                             unsubscribe)
from ._version import __version__

__all__ = [
    "AppState", "HalvexError", "HalvexShutdownError", "NativeLibraryError",
    "__version__", "abi_version", "handler_id", "handler_name",
    "is_event_loop_running", "is_initialized", "is_terminating",
    "live_subscriptions", "native_handler_id", "note_from_frequency",
    "note_name", "notes_from_frequencies", "notify_app_activated",
    "notify_app_state_changed",
    "subscribe_app_activated", "subscribe_app_state",
    "supports_flat_symbol", "supports_sharp_symbol", "unsubscribe",
    "version", "will_terminate",
]


def abi_version() -> int:
    """The ABI version of the loaded library (1)."""
    return int(native.halvex_abi_version())


def version() -> str:
    """The loaded library's version, such as "0.1.0"."""
    return str(native.halvex_version().decode())


def is_initialized() -> bool:
    """True while the state is from 1 (INITIALIZED) to 4
    (STOPPED_WILL_TERMINATE)."""
    return bool(native.halvex_is_initialized())


def is_event_loop_running() -> bool:
    """True while the state is 2 (RUNNING) or 3 (RUNNING_WILL_TERMINATE)."""
    return bool(native.halvex_is_event_loop_running())


def will_terminate() -> bool:
    """True while the state is 3 (RUNNING_WILL_TERMINATE) or more."""
    return bool(native.halvex_will_terminate())


def is_terminating() -> bool:
    """True while the state is 5 (TERMINATING) or more."""
    return bool(native.halvex_is_terminating())


def supports_sharp_symbol() -> bool:
    """True when note names show the sharp sign U+266F, else "#"."""
    return bool(native.halvex_supports_sharp_symbol())


def supports_flat_symbol() -> bool:
    """Whether the flat sign U+266D may be used: always False, and note
    names write "b"."""
    return bool(native.halvex_supports_flat_symbol())


def note_from_frequency(hz: float) -> Tuple[int, int]:
    """The (note, octave) of a frequency in hertz: note 0 is A, 3 is C;
    octave k begins at 27.5 * 2**k Hz."""
    kind = type(hz)
    if kind is not float and kind is not int:
        if not isinstance(hz, numbers.Real):
            raise TypeError(
                f"hz must be a real number, not {type(hz).__name__}")
        hz = float(hz)
    octave = ctypes.c_int32()
    note = native.halvex_note_from_frequency(hz, octave)
    return note, octave.value


def note_name(note: int, octave: int, flats_only: bool = False) -> str:
    """The localised name of a note from 0 to 12, such as "A4" or "Bb4";
    no octave number for a negative octave. Another note raises
    ValueError."""
    if not (type(note) is int and type(octave) is int
            and INT32_MIN <= note <= INT32_MAX
            and INT32_MIN <= octave <= INT32_MAX):
        note, octave = int32(note, "note"), int32(octave, "octave")
    flag = 1 if flats_only else 0
    buffer: Any = FirstBuffer()
    length = ctypes.c_int32()
    status = native.halvex_note_name(note, octave, flag, buffer,
                                     FIRST_CAPACITY, length)
    if status == OK:
        text: str = buffer[:length.value].decode()
        return text
    return text_out_after(native.halvex_note_name, (note, octave, flag),
                          status, buffer, length)


def native_handler_id(index: int) -> str:
    """The GUID text of the native handler of an index from 0 to 12."""
    return text_out(native.halvex_native_handler_id, int32(index, "index"))


def handler_name(guid: str) -> Optional[str]:
    """The name of the native handler of a GUID text (either case), or
    None."""
    if type(guid) is str and "\0" not in guid:
        id_text = guid.encode()
    else:
        id_text = text_in(guid, "guid")
    buffer: Any = FirstBuffer()
    length = ctypes.c_int32()
    status = native.halvex_handler_name_from_id(id_text, buffer,
                                                FIRST_CAPACITY, length)
    if status == OK:
        name: str = buffer[:length.value].decode()
        return name
    return text_or_none_after(native.halvex_handler_name_from_id, (id_text,),
                              status, buffer, length, missing=E_NOT_FOUND)


def handler_id(name: str) -> Optional[str]:
    """The GUID text of the native handler of a name, or None."""
    return text_out_or_none(native.halvex_handler_id_from_name,
                            text_in(name, "name"), missing=E_NOT_FOUND)

for _public in (AppState, HalvexError, HalvexShutdownError, NativeLibraryError):
    _public.__module__ = __name__
del _public
