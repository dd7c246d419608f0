"""Statuses of the C library as Python exceptions."""

from ._library import E_ARGUMENT, E_NO_MEMORY, OK, native


class HalvexError(Exception):
    """A status of the C library that has no Python counterpart."""

    def __init__(self, function, status):
        self.function = function
        self.status = status
        self.status_name = native.halvex_status_name(status).decode()
        super().__init__(f"{function}: {self.status_name}")


def check(function, status):
    """Raises the exception for a status other than OK."""
    if status == OK:
        return
    if status == E_ARGUMENT:
        raise ValueError(f"{function}: an argument is out of range")
    if status == E_NO_MEMORY:
        raise MemoryError(f"{function}: the library ran out of memory")
    raise HalvexError(function, status)
