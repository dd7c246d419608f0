"""Finds and loads the C library on the first call that needs it, and
declares the prototypes of its functions.

The library is the first of: the file named by HALVEX_C_LIBRARY (an empty
value counts as unset), the one inside the package (_native/, where a wheel
puts it), on Windows the one in bin/ beside the package's folder (the ZIP's
layout), and the versioned name as the system's loader finds it.
"""

from __future__ import annotations

import ctypes
import os
import sys
import threading
from typing import Any, Dict, List, Optional, Tuple

from ._errors import NativeLibraryError

ABI_VERSION = 1

STATE_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_int32, ctypes.c_void_p)
ACTIVATED_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_int32, ctypes.c_void_p)
RELEASE_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_void_p)

_int32 = ctypes.c_int32
_int32_p = ctypes.POINTER(ctypes.c_int32)
_text_out: List[Any] = [ctypes.c_char_p, _int32, _int32_p]

PROTOTYPES: Dict[str, Tuple[Any, List[Any]]] = {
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
    "halvex_notes_from_frequencies":
        (_int32, [ctypes.POINTER(ctypes.c_float), _int32, _int32_p,
                  _int32_p]),
    "halvex_notes_from_double_frequencies":
        (_int32, [ctypes.POINTER(ctypes.c_double), _int32, _int32_p,
                  _int32_p]),
    "halvex_note_name": (_int32, [_int32, _int32, _int32] + _text_out),
    "halvex_supports_sharp_symbol": (_int32, []),
    "halvex_supports_flat_symbol": (_int32, []),
    "halvex_native_handler_id": (_int32, [_int32] + _text_out),
    "halvex_handler_name_from_id": (_int32, [ctypes.c_char_p] + _text_out),
    "halvex_handler_id_from_name": (_int32, [ctypes.c_char_p] + _text_out),
}

# The unversioned name belongs to the development package; a binding asks
# for the ABI it was written for.
LIBRARY_NAME = "halvex_c.dll" if sys.platform == "win32" else "libhalvex_c.so.1"
PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))
BUNDLED_FOLDER = os.path.join(PACKAGE_FOLDER, "_native")
ARCHIVE_FOLDER = os.path.normpath(
    os.path.join(PACKAGE_FOLDER, os.pardir, os.pardir, "bin"))


def _open() -> Tuple[ctypes.CDLL, str]:
    configured = os.environ.get("HALVEX_C_LIBRARY", "")
    bundled = os.path.join(BUNDLED_FOLDER, LIBRARY_NAME)
    archived = os.path.join(ARCHIVE_FOLDER, LIBRARY_NAME)
    if configured:
        path, origin = configured, "named by HALVEX_C_LIBRARY"
    elif os.path.exists(bundled):
        path, origin = bundled, "inside the package"
    elif sys.platform == "win32" and os.path.exists(archived):
        # By its path, so that Windows finds the DLLs it needs beside it.
        path, origin = archived, "in the archive's bin/ beside the package"
    else:
        path = LIBRARY_NAME
        origin = (f"by the system's search (HALVEX_C_LIBRARY is not set and "
                  f"{bundled} does not exist; set HALVEX_C_LIBRARY to the "
                  f"library's path)")
    try:
        return ctypes.CDLL(path), path
    except OSError as error:
        raise NativeLibraryError(
            f"cannot load the Halvex C library {path!r} {origin}: {error}",
            path=path) from error


def _declare(library: ctypes.CDLL, path: str) -> Dict[str, Any]:
    # The version first: a library of another ABI may lack any other name.
    try:
        abi_version = library.halvex_abi_version
    except AttributeError:
        raise NativeLibraryError(
            f"{path!r} is not the Halvex C library: it has no "
            f"halvex_abi_version", path=path) from None
    abi_version.restype = ctypes.c_uint32
    abi_version.argtypes = []
    found = abi_version()
    if found != ABI_VERSION:
        raise NativeLibraryError(
            f"{path!r} has ABI version {found}; this binding needs "
            f"{ABI_VERSION}", path=path)
    functions = {}
    missing = []
    for name, (result, arguments) in PROTOTYPES.items():
        try:
            function = getattr(library, name)
        except AttributeError:
            missing.append(name)
            continue
        function.restype = result
        function.argtypes = arguments
        functions[name] = function
    if missing:
        raise NativeLibraryError(
            f"{path!r} lacks {', '.join(missing)} of ABI version "
            f"{ABI_VERSION}", path=path)
    return functions


class _Native:
    """The C library's functions as attributes; the first one asked for
    loads the library."""

    def __init__(self) -> None:
        self._lock = threading.Lock()
        self.loaded_from: Optional[str] = None

    def __getattr__(self, name: str) -> Any:
        if not name.startswith("halvex_"):
            raise AttributeError(name)
        with self._lock:
            if self.loaded_from is None:
                library, path = _open()
                self.__dict__.update(_declare(library, path))
                self.loaded_from = path
        try:
            return self.__dict__[name]
        except KeyError:
            raise AttributeError(name) from None


native = _Native()
