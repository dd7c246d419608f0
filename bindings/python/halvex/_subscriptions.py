"""Python callables behind the C library's callbacks.

One C function of each kind serves every subscription: the user pointer is
a key into a registry that holds the Python callable until the library's
release callback runs, so a callable stays alive exactly as long as the
library may still call it.

An exception raised by a callable does not stop the other subscribers. When
the report came from this module's notify functions on the same thread, the
first such exception is raised again from that notify call (later ones go to
sys.unraisablehook); a report from elsewhere (C or C++ code) hands it to
sys.unraisablehook, through ctypes.
"""

import atexit
import ctypes
import itertools
import threading

from ._conversions import uint64
from ._errors import check
from ._library import (ACTIVATED_CALLBACK, OK, RELEASE_CALLBACK,
                       STATE_CALLBACK, native)

_lock = threading.Lock()
_callables = {}
_tokens = {}
_keys = itertools.count(1)
_reports = threading.local()


def _failed(error):
    pending = getattr(_reports, "pending", None)
    if pending is None or pending:
        raise error
    pending.append(error)


def _on_state(state, key):
    try:
        _callables[key](state)
    except BaseException as error:
        _failed(error)


def _on_activated(activated, key):
    try:
        _callables[key](bool(activated))
    except BaseException as error:
        _failed(error)


def _on_release(key):
    with _lock:
        del _callables[key]
        _tokens.pop(key, None)


_STATE = STATE_CALLBACK(_on_state)
_ACTIVATED = ACTIVATED_CALLBACK(_on_activated)
_RELEASE = RELEASE_CALLBACK(_on_release)


def report(function, *arguments):
    """Calls a notify function, raising the first exception of a callable
    that it ran on this thread."""
    outer = getattr(_reports, "pending", None)
    _reports.pending = []
    try:
        status = function(*arguments)
    finally:
        pending, _reports.pending = _reports.pending, outer
    if status != OK:
        try:
            check(function.__name__, status)
        except Exception as error:
            if pending:
                raise error from pending[0]
            raise
    if pending:
        raise pending[0]


def subscribe(subscribe_function, trampoline, callback):
    if not callable(callback):
        raise TypeError("the callback must be callable")
    with _lock:
        key = next(_keys)
        _callables[key] = callback
    token = ctypes.c_uint64()
    status = subscribe_function(trampoline, key, _RELEASE, ctypes.byref(token))
    if status != OK:
        # A failed subscribe calls nothing, release included.
        with _lock:
            del _callables[key]
        check(subscribe_function.__name__, status)
    with _lock:
        # The release may already have run (an unsubscribe on another thread).
        if key in _callables:
            _tokens[key] = token.value
    return token.value


def subscribe_app_state(callback):
    """Calls callback(state) on every reported state; returns the token."""
    return subscribe(native.halvex_subscribe_app_state, _STATE, callback)


def subscribe_app_activated(callback):
    """Calls callback(activated: bool) on every activation report; returns
    the token."""
    return subscribe(native.halvex_subscribe_app_activated, _ACTIVATED,
                     callback)


def unsubscribe(token):
    """Ends a subscription: no report that begins afterwards calls it. An
    unknown token raises HalvexError (HALVEX_E_NOT_FOUND)."""
    check("halvex_unsubscribe",
          native.halvex_unsubscribe(uint64(token, "token")))


def live_subscriptions():
    """The number of callables that the library may still call."""
    with _lock:
        return len(_callables)


@atexit.register
def _unsubscribe_all():
    # No callback may reach this interpreter once it is finalized.
    with _lock:
        tokens = list(_tokens.values())
    for token in tokens:
        native.halvex_unsubscribe(token)
