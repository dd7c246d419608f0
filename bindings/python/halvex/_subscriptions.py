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

At interpreter exit, before the interpreter begins to finalise, the package
refuses new subscriptions, unsubscribes every one and waits, for a bounded
time, until the library has released them all: a callback or release that
entered this interpreter once it is finalised would crash it.
"""

from __future__ import annotations

import atexit
import ctypes
import itertools
import sys
import threading
import time
from typing import Any, Callable, Dict, List, Optional

from ._conversions import uint64
from ._errors import HalvexShutdownError, check
from ._library import (ACTIVATED_CALLBACK, RELEASE_CALLBACK, STATE_CALLBACK,
                       native)
from ._states import AppState
from ._statuses import E_NOT_FOUND, E_SHUTDOWN, OK

# How long the exit handler waits for callbacks still running on other
# threads to return.
EXIT_WAIT_SECONDS = 1.0

_lock = threading.Lock()
_released = threading.Condition(_lock)
_callables: Dict[int, Callable[[Any], object]] = {}
_tokens: Dict[int, int] = {}
_keys = itertools.count(1)
_closed = False
_reports = threading.local()
_STATES = {int(state): state for state in AppState}


def _failed(error: BaseException) -> None:
    pending: Optional[List[BaseException]] = getattr(_reports, "pending",
                                                     None)
    if pending is None or pending:
        raise error
    pending.append(error)


def _on_state(state: int, key: int) -> None:
    try:
        _callables[key](_STATES.get(state, state))
    except BaseException as error:
        _failed(error)


def _on_activated(activated: int, key: int) -> None:
    try:
        _callables[key](bool(activated))
    except BaseException as error:
        _failed(error)


def _on_release(key: int) -> None:
    with _lock:
        del _callables[key]
        _tokens.pop(key, None)
        _released.notify_all()


_STATE = STATE_CALLBACK(_on_state)
_ACTIVATED = ACTIVATED_CALLBACK(_on_activated)
_RELEASE = RELEASE_CALLBACK(_on_release)


def report(function: Callable[[int], int], argument: int) -> None:
    """Calls a notify function, raising the first exception of a callable
    that it ran on this thread."""
    outer = getattr(_reports, "pending", None)
    _reports.pending = []
    try:
        status = function(argument)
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


def subscribe(subscribe_function: Any, trampoline: Any,
              callback: Callable[[Any], object]) -> int:
    if not callable(callback):
        raise TypeError("the callback must be callable")
    name = subscribe_function.__name__
    with _lock:
        if _closed:
            raise HalvexShutdownError(name, E_SHUTDOWN)
        key = next(_keys)
        _callables[key] = callback
    token = ctypes.c_uint64()
    status = subscribe_function(trampoline, key, _RELEASE, token)
    if status != OK:
        # A failed subscribe calls nothing, release included.
        with _lock:
            del _callables[key]
            _released.notify_all()
        check(name, status)
    with _lock:
        # The release may already have run (an unsubscribe on another thread).
        live = key in _callables
        late = live and _closed
        if live and not late:
            _tokens[key] = token.value
    if late:
        # The exit handler began during the call and did not see this token.
        native.halvex_unsubscribe(token.value)
        raise HalvexShutdownError(name, E_SHUTDOWN)
    return token.value


def subscribe_app_state(callback: Callable[[int], object]) -> int:
    """Calls callback(state) on every reported state, on the reporting
    thread: an AppState for the six named states, a plain int for any other
    value. Answers the token for unsubscribe. After the package's exit
    handler ran, raises HalvexShutdownError."""
    return subscribe(native.halvex_subscribe_app_state, _STATE, callback)


def subscribe_app_activated(callback: Callable[[bool], object]) -> int:
    """Calls callback(activated) with a bool on every activation report, on
    the reporting thread. Answers the token for unsubscribe. After the
    package's exit handler ran, raises HalvexShutdownError."""
    return subscribe(native.halvex_subscribe_app_activated, _ACTIVATED,
                     callback)


def unsubscribe(token: int) -> None:
    """Ends a subscription: no report that begins afterwards calls it. An
    unknown token raises HalvexError (HALVEX_E_NOT_FOUND); once the exit
    handler ended every subscription, HalvexShutdownError."""
    status = native.halvex_unsubscribe(uint64(token, "token"))
    if status == E_NOT_FOUND and _closed:
        status = E_SHUTDOWN
    check("halvex_unsubscribe", status)


def live_subscriptions() -> int:
    """The number of callables that the library may still call."""
    with _lock:
        return len(_callables)


@atexit.register
def _close() -> None:
    global _closed
    with _lock:
        _closed = True
        tokens = list(_tokens.values())
        _tokens.clear()
    for token in tokens:
        # HALVEX_E_NOT_FOUND: another thread unsubscribed it meanwhile.
        native.halvex_unsubscribe(token)
    deadline = time.monotonic() + EXIT_WAIT_SECONDS
    with _lock:
        # Waiting releases the lock and the GIL, so a release can run on the
        # thread whose report or callback still holds the subscription.
        while _callables and _released.wait(deadline - time.monotonic()):
            pass
        left = len(_callables)
    if left:
        print(f"halvex: the library still held {left} subscription(s) "
              f"{EXIT_WAIT_SECONDS} s after the interpreter began to exit, "
              f"with a callback running; their releases may reach the "
              f"finalised interpreter", file=sys.stderr)
