"""The application's lifecycle states."""

import enum


class AppState(enum.IntEnum):
    """The lifecycle states, with the values of the C library's
    HALVEX_APP_STATE_ names. A host may report any other int32 too."""

    UNINITIALIZED = 0
    INITIALIZED = 1
    RUNNING = 2
    RUNNING_WILL_TERMINATE = 3
    STOPPED_WILL_TERMINATE = 4
    TERMINATING = 5
