#ifndef HALVEX_VERSION_H_
#define HALVEX_VERSION_H_

/// @file
/// The library's version, read by the build as well as by callers.

/// The major version, the number in the SONAME (libhalvex.so.0).
#define HALVEX_VERSION_MAJOR 0
/// The minor version.
#define HALVEX_VERSION_MINOR 1
/// The patch version.
#define HALVEX_VERSION_PATCH 0

#endif  // HALVEX_VERSION_H_
