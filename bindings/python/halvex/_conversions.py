"""Python values to and from the C types of the interface."""

from __future__ import annotations

import ctypes
import operator
from typing import Any, Callable, Optional, Tuple

from ._errors import raise_status
from ._statuses import E_BUFFER, OK

INT32_MIN = -2**31
INT32_MAX = 2**31 - 1
_INT32_RANGE = range(INT32_MIN, INT32_MAX + 1)
_UINT64_RANGE = range(0, 2**64)
# More than any name of the library takes, so that one call is the rule; a
# longer translation asks for the length.
FIRST_CAPACITY = 128
FirstBuffer = ctypes.c_char * FIRST_CAPACITY
_ATTEMPTS = 8


def int32(value: int, what: str) -> int:
    value = operator.index(value)
    if value not in _INT32_RANGE:
        raise ValueError(f"{what} {value} is out of the range of int32")
    return value


def uint64(value: int, what: str) -> int:
    value = operator.index(value)
    if value not in _UINT64_RANGE:
        raise ValueError(f"{what} {value} is out of the range of uint64")
    return value


def text_in(value: str, what: str) -> bytes:
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a str, not {type(value).__name__}")
    if "\0" in value:
        raise ValueError(f"{what} contains a zero character")
    return value.encode("utf-8")


def text_after(function: Callable[..., Any], arguments: Tuple[Any, ...],
               status: int, buffer: Any,
               length: ctypes.c_int32) -> Tuple[int, str]:
    """The status and text of a text-out call that answered `status` into
    `buffer` and `length`: calls again with a buffer of the length while the
    text did not fit."""
    # The text may grow between the calls (a translation installed meanwhile),
    # but not forever.
    for _ in range(_ATTEMPTS):
        if status != E_BUFFER:
            break
        buffer = ctypes.create_string_buffer(length.value + 1)
        status = function(*arguments, buffer, len(buffer), length)
    if status != OK:
        return status, ""
    return status, str(buffer[:length.value].decode("utf-8"))


def text_out_after(function: Callable[..., Any], arguments: Tuple[Any, ...],
                   status: int, buffer: Any, length: ctypes.c_int32) -> str:
    """As text_after, raising for a status other than HALVEX_OK."""
    status, text = text_after(function, arguments, status, buffer, length)
    if status != OK:
        raise_status(function.__name__, status)
    return text


def text_or_none_after(function: Callable[..., Any],
                       arguments: Tuple[Any, ...], status: int, buffer: Any,
                       length: ctypes.c_int32, missing: int) -> Optional[str]:
    """As text_out_after, but a status equal to `missing` answers None."""
    status, text = text_after(function, arguments, status, buffer, length)
    if status == missing:
        return None
    if status != OK:
        raise_status(function.__name__, status)
    return text


def text_out(function: Callable[..., Any], *arguments: Any) -> str:
    """Calls a text-out function with a buffer that fits any name; asks for
    the length and calls again only when the text did not fit."""
    buffer = FirstBuffer()
    length = ctypes.c_int32()
    status = function(*arguments, buffer, FIRST_CAPACITY, length)
    return text_out_after(function, arguments, status, buffer, length)


def text_out_or_none(function: Callable[..., Any], *arguments: Any,
                     missing: int) -> Optional[str]:
    """As text_out, but a status equal to `missing` answers None."""
    buffer = FirstBuffer()
    length = ctypes.c_int32()
    status = function(*arguments, buffer, FIRST_CAPACITY, length)
    return text_or_none_after(function, arguments, status, buffer, length,
                              missing)
