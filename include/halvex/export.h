#ifndef HALVEX_EXPORT_H_
#define HALVEX_EXPORT_H_

/// @file
/// The export macro of the C++ interface.

/// HALVEX_API marks the functions that the shared library exports; the build
/// gives everything else hidden visibility.
#if defined(_WIN32)
#if defined(HALVEX_BUILDING_LIBRARY)
#define HALVEX_API __declspec(dllexport)
#else
#define HALVEX_API __declspec(dllimport)
#endif
#else
#define HALVEX_API __attribute__((visibility("default")))
#endif

#endif  // HALVEX_EXPORT_H_
