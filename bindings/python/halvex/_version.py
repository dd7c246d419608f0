"""The package's version: the version of the C library it was made with,
which the tests compare with include/halvex/version.h."""

__version__ = "0.1.0"
