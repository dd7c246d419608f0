"""Statuses of the C library as Python exceptions."""

from __future__ import annotations

from typing import NoReturn

from ._statuses import (E_ARGUMENT, E_NO_MEMORY, E_SHUTDOWN, OK,
                        STATUS_NAMES)


class NativeLibraryError(ImportError):
    """The C library could not be loaded, or is not one this binding can
    use; the message names the file or where the package looked."""


class HalvexError(Exception):
    """A status of the C library that has no Python counterpart: `function`
    is the C function, `status` the code and `status_name` its name, such as
    "HALVEX_E_NOT_FOUND"."""

    def __init__(self, function: str, status: int) -> None:
        self.function = function
        self.status = status
        self.status_name = status_name(status)
        super().__init__(f"{function}: {self.status_name}")


class HalvexShutdownError(HalvexError):
    """HALVEX_E_SHUTDOWN: the interpreter or the process is ending, and the
    library takes no more subscriptions (nor, once the process ends, reports
    or unsubscriptions)."""


def status_name(status: int) -> str:
    known = STATUS_NAMES.get(status)
    if known is not None:
        return known
    # A status newer than this binding, which the library can still name.
    from ._library import native
    return str(native.halvex_status_name(status).decode())


def raise_status(function: str, status: int) -> NoReturn:
    """Raises the exception of a status other than HALVEX_OK."""
    if status == E_ARGUMENT:
        raise ValueError(f"{function}: an argument is out of range")
    if status == E_NO_MEMORY:
        raise MemoryError(f"{function}: the library ran out of memory")
    if status == E_SHUTDOWN:
        raise HalvexShutdownError(function, status)
    raise HalvexError(function, status)


def check(function: str, status: int) -> None:
    """Raises the exception of a status other than HALVEX_OK."""
    if status != OK:
        raise_status(function, status)
