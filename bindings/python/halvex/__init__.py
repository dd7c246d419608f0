"""Halvex for Python: the application's lifecycle state, musical notes and
the native media handlers, through the C library halvex_c.

The library is the file named by the environment variable HALVEX_C_LIBRARY,
or else libhalvex_c.so.1 (halvex_c.dll on Windows) as the system finds it.
Every function may be called from any thread. A status of the library
raises ValueError (an argument out of range), MemoryError, or HalvexError
(any other status, named in its status_name). A subscribed callable lives
until the library releases it; an exception that it raises is raised again
from this package's notify call on the same thread, or else handed to
sys.unraisablehook.
"""

import ctypes
import numbers

from ._conversions import int32, text_in, text_out
from ._errors import HalvexError
from ._library import E_NOT_FOUND, native
from ._subscriptions import (live_subscriptions, report,
                             subscribe_app_activated, subscribe_app_state,
                             unsubscribe)

__all__ = [
    "HalvexError", "abi_version", "handler_id", "handler_name",
    "is_event_loop_running", "is_initialized", "is_terminating",
    "live_subscriptions", "native_handler_id", "note_from_frequency",
    "note_name", "notify_app_activated", "notify_app_state_changed",
    "subscribe_app_activated", "subscribe_app_state",
    "supports_flat_symbol", "supports_sharp_symbol", "unsubscribe",
    "version", "will_terminate",
]


def abi_version():
    """The ABI version of the loaded library (1)."""
    return native.halvex_abi_version()


def version():
    """The library's version, such as "0.1.0"."""
    return native.halvex_version().decode()


def notify_app_state_changed(state):
    """Reports the application's state (any int32) to every subscriber."""
    report(native.halvex_notify_app_state_changed, int32(state, "state"))


def notify_app_activated(activated):
    """Reports that the application was activated (true) or deactivated."""
    report(native.halvex_notify_app_activated, 1 if activated else 0)


def is_initialized():
    return bool(native.halvex_is_initialized())


def is_event_loop_running():
    return bool(native.halvex_is_event_loop_running())


def will_terminate():
    return bool(native.halvex_will_terminate())


def is_terminating():
    return bool(native.halvex_is_terminating())


def supports_sharp_symbol():
    """True when note names show the sharp sign U+266F, else "#"."""
    return bool(native.halvex_supports_sharp_symbol())


def supports_flat_symbol():
    return bool(native.halvex_supports_flat_symbol())


def note_from_frequency(hz):
    """The (note, octave) of a frequency in hertz: note 0 is A, 3 is C;
    octave k begins at 27.5 * 2**k Hz."""
    if not isinstance(hz, numbers.Real):
        raise TypeError(f"hz must be a real number, not {type(hz).__name__}")
    octave = ctypes.c_int32()
    note = native.halvex_note_from_frequency(float(hz), ctypes.byref(octave))
    return note, octave.value


def note_name(note, octave, flats_only=False):
    """The localised name of a note from 0 to 12, such as "A4" or "Bb4";
    no octave number for a negative octave. Another note raises
    ValueError."""
    return text_out(native.halvex_note_name, int32(note, "note"),
                    int32(octave, "octave"), 1 if flats_only else 0)


def native_handler_id(index):
    """The GUID text of the native handler of an index from 0 to 12."""
    return text_out(native.halvex_native_handler_id, int32(index, "index"))


def handler_name(guid):
    """The name of the native handler of a GUID text (either case), or
    None."""
    return text_out(native.halvex_handler_name_from_id, text_in(guid, "guid"),
                    missing=E_NOT_FOUND)


def handler_id(name):
    """The GUID text of the native handler of a name, or None."""
    return text_out(native.halvex_handler_id_from_name,
                    text_in(name, "name"), missing=E_NOT_FOUND)
