"""Loads the C library and declares the prototypes of its functions."""

import ctypes
import os
import sys

ABI_VERSION = 1

OK = 0
E_ARGUMENT = -1
E_BUFFER = -2
E_NOT_FOUND = -3
E_NO_MEMORY = -4

STATE_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_int32, ctypes.c_void_p)
ACTIVATED_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_int32, ctypes.c_void_p)
RELEASE_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_void_p)

_int32 = ctypes.c_int32
_int32_p = ctypes.POINTER(ctypes.c_int32)
_text_out = [ctypes.c_char_p, _int32, _int32_p]

_PROTOTYPES = {
    "halvex_abi_version": (ctypes.c_uint32, []),
    "halvex_version": (ctypes.c_char_p, []),
    "halvex_status_name": (ctypes.c_char_p, [_int32]),
    "halvex_notify_app_state_changed": (_int32, [_int32]),
    "halvex_notify_app_activated": (_int32, [_int32]),
    "halvex_is_initialized": (_int32, []),
    "halvex_is_event_loop_running": (_int32, []),
    "halvex_will_terminate": (_int32, []),
    "halvex_is_terminating": (_int32, []),
    "halvex_subscribe_app_state":
        (_int32, [STATE_CALLBACK, ctypes.c_void_p, RELEASE_CALLBACK,
                  ctypes.POINTER(ctypes.c_uint64)]),
    "halvex_subscribe_app_activated":
        (_int32, [ACTIVATED_CALLBACK, ctypes.c_void_p, RELEASE_CALLBACK,
                  ctypes.POINTER(ctypes.c_uint64)]),
    "halvex_unsubscribe": (_int32, [ctypes.c_uint64]),
    "halvex_note_from_frequency": (_int32, [ctypes.c_float, _int32_p]),
    "halvex_note_name": (_int32, [_int32, _int32, _int32] + _text_out),
    "halvex_supports_sharp_symbol": (_int32, []),
    "halvex_supports_flat_symbol": (_int32, []),
    "halvex_native_handler_id": (_int32, [_int32] + _text_out),
    "halvex_handler_name_from_id": (_int32, [ctypes.c_char_p] + _text_out),
    "halvex_handler_id_from_name": (_int32, [ctypes.c_char_p] + _text_out),
}


def _library_name():
    # The unversioned name belongs to the development package; a binding
    # asks for the ABI it was written for.
    return "halvex_c.dll" if sys.platform == "win32" else "libhalvex_c.so.1"


def _load():
    path = os.environ.get("HALVEX_C_LIBRARY") or _library_name()
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise ImportError(
            f"cannot load the Halvex C library {path!r} (set HALVEX_C_LIBRARY "
            f"to its path): {error}") from error
    for name, (result, arguments) in _PROTOTYPES.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    found = library.halvex_abi_version()
    if found != ABI_VERSION:
        raise ImportError(f"{path!r} has ABI version {found}, this binding "
                          f"needs {ABI_VERSION}")
    return library


native = _load()
