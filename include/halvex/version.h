#ifndef HALVEX_VERSION_H_
#define HALVEX_VERSION_H_

// The library's version, read by the build as well as by callers.
#define HALVEX_VERSION_MAJOR 0
#define HALVEX_VERSION_MINOR 1
#define HALVEX_VERSION_PATCH 0

#endif  // HALVEX_VERSION_H_
