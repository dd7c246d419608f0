"""Python callables behind the C library's callbacks.

One C function of each kind serves every subscription: the user pointer is
a key into a registry that holds the Python callable until the library's
release callback runs, so a callable stays alive exactly as long as the
library may still call it.

An exception raised by a callable does not stop the other subscribers. When
the report came from this module's notify functions on the same thread, the
first such exception is raised again from that notify call (later ones go to
sys.unraisablehook); a report from elsewhere (C or C++ code) hands it to
sys.unraisablehook, through ctypes. A callback runs on the stack of the
Python frame that called into the library, so the trampoline tells a notify
of this module by that frame's code, and a notify pays nothing for the
bookkeeping unless a callable raised.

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
from types import FrameType
from typing import Any, Callable, Dict

from ._conversions import INT32_MAX, INT32_MIN, int32, uint64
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
_STATES = {int(state): state for state in AppState}
# The types of states that need no conversion, for a cheap check.
_STATE_TYPES = (int, AppState)
# The first exception of a callable, by the frame of the notify call (of
# this module, on the callable's thread) that it is raised again from.
_failures: Dict[FrameType, BaseException] = {}


def _failed(error: BaseException) -> None:
    # Called by a trampoline, which the library called from `reporter`.
    reporter = sys._getframe(1).f_back
    if (reporter is None or reporter.f_code not in _REPORTER_CODES
            or reporter in _failures):
        raise error
    _failures[reporter] = error


def _on_state(state: int, key: int) -> None:
    try:
        try:
            named: int = _STATES[state]
        except KeyError:
            named = state
        _callables[key](named)
    except BaseException as error:
        _failed(error)


def _on_activated(activated: int, key: int) -> None:
    try:
        _callables[key](activated != 0)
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


def notify_app_state_changed(state: int) -> None:
    """Stores the application's state, an AppState or any other int32, and
    reports it to every subscriber on this thread."""
    if type(state) not in _STATE_TYPES or not INT32_MIN <= state <= INT32_MAX:
        state = int32(state, "state")
    status = native.halvex_notify_app_state_changed(state)
    if status != OK or _failures:
        _raise_failures("halvex_notify_app_state_changed", status,
                        sys._getframe())


def notify_app_activated(activated: bool) -> None:
    """Reports to every subscriber that the application was activated (any
    true value) or deactivated."""
    status = native.halvex_notify_app_activated(1 if activated else 0)
    if status != OK or _failures:
        _raise_failures("halvex_notify_app_activated", status,
                        sys._getframe())


_REPORTER_CODES = {notify_app_state_changed.__code__,
                   notify_app_activated.__code__}


def _raise_failures(name: str, status: int, reporter: FrameType) -> None:
    """Raises for the status of a notify call made from `reporter`, or else
    the first exception of a callable that it ran."""
    failure = _failures.pop(reporter, None)
    if status != OK:
        try:
            check(name, status)
        except Exception as error:
            if failure is not None:
                raise error from failure
            raise
    if failure is not None:
        raise failure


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
