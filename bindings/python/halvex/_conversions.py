"""Python values to and from the C types of the interface."""

import ctypes
import operator

from ._errors import check
from ._library import E_BUFFER, OK

_INT32_RANGE = range(-2**31, 2**31)
_UINT64_RANGE = range(0, 2**64)
_ATTEMPTS = 8


def int32(value, what):
    value = operator.index(value)
    if value not in _INT32_RANGE:
        raise ValueError(f"{what} {value} is out of the range of int32")
    return value


def uint64(value, what):
    value = operator.index(value)
    if value not in _UINT64_RANGE:
        raise ValueError(f"{what} {value} is out of the range of uint64")
    return value


def text_in(value, what):
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a str, not {type(value).__name__}")
    if "\0" in value:
        raise ValueError(f"{what} contains a zero character")
    return value.encode("utf-8")


def text_out(function, *arguments, missing=None):
    """Calls a text-out function: first for the length, then with a buffer
    of that size. A status equal to `missing` answers None."""
    length = ctypes.c_int32()
    buffer = None
    status = function(*arguments, None, 0, ctypes.byref(length))
    # The text may grow between the calls (a translation installed meanwhile),
    # but not forever.
    for _ in range(_ATTEMPTS):
        if status != E_BUFFER:
            break
        buffer = ctypes.create_string_buffer(length.value + 1)
        status = function(*arguments, buffer, len(buffer), ctypes.byref(length))
    if missing is not None and status == missing:
        return None
    check(function.__name__, status)
    if buffer is None:
        return ""
    return buffer.raw[:length.value].decode("utf-8")
