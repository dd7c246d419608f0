"""The notes of many frequencies in one call, from a buffer of float32 or
float64 values."""

from __future__ import annotations

import array
import ctypes
import sys
from typing import Any, Tuple

from ._errors import check
from ._library import native

# The C calls count their values in an int32_t.
CHUNK = 2**31 - 1
_NATIVE_ORDER = "<" if sys.byteorder == "little" else ">"
_KINDS = {prefix + kind: kind for kind in "fd"
          for prefix in ("", "@", "=", _NATIVE_ORDER)}
_ITEM_SIZES = {"f": 4, "d": 8}
_C_TYPES = {"f": ctypes.c_float, "d": ctypes.c_double}
_FUNCTIONS = {"f": "halvex_notes_from_frequencies",
              "d": "halvex_notes_from_double_frequencies"}
_ZERO = array.array("i", [0])


def notes_from_frequencies(
        frequencies: Any) -> Tuple[array.array[int], array.array[int]]:
    """The notes and octaves of many frequencies in hertz, each as
    note_from_frequency answers it, as two array.array('i') of the same
    length: notes[i] and octaves[i] for frequencies[i].

    `frequencies` is any object of the buffer protocol holding float32
    (format 'f') or float64 ('d') values in the machine's byte order:
    array.array('f') or ('d'), a memoryview, a numpy array of float32 or
    float64. A buffer of several dimensions is read in C order; one that is
    not C-contiguous (a slice with a step) is copied first. float64 values
    are rounded to the nearest float32 as ctypes.c_float rounds them, so
    those beyond the range of float32 become infinities. Any other buffer,
    or an object that is none, raises TypeError."""
    values, kind = _flat_values(frequencies)
    count = len(values)
    notes = _ZERO * count
    octaves = _ZERO * count
    name = _FUNCTIONS[kind]
    function = getattr(native, name)
    c_type = _C_TYPES[kind]
    for start in range(0, count, CHUNK):
        status = function(
            c_type.from_buffer(values, _ITEM_SIZES[kind] * start),
            min(CHUNK, count - start),
            ctypes.c_int32.from_buffer(notes, 4 * start),
            ctypes.c_int32.from_buffer(octaves, 4 * start))
        check(name, status)
    return notes, octaves


def _flat_values(frequencies: Any) -> Tuple[memoryview, str]:
    """A flat, writable view of the float32 ('f') or float64 ('d') values,
    and which of the two: the buffer's own when it is one, else a copy."""
    try:
        view = memoryview(frequencies)
    except TypeError:
        raise TypeError(
            f"frequencies must be a buffer of float32 or float64 values, "
            f"not {type(frequencies).__name__}") from None
    kind = _KINDS.get(view.format)
    if kind is None or view.itemsize != _ITEM_SIZES[kind]:
        raise TypeError(
            f"frequencies must hold float32 ('f') or float64 ('d') values "
            f"in the machine's byte order, not format {view.format!r}")
    if not view.c_contiguous:
        view = memoryview(view.tobytes())
    raw = view.cast("B")
    if raw.readonly:
        # ctypes takes the address of writable buffers alone.
        copy = array.array(kind)
        copy.frombytes(raw)
        return memoryview(copy), kind
    return raw.cast(kind), kind
