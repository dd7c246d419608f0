/*
 * Exports the marked names when building the library, imports them otherwise; off Windows, keeps
 * them visible.
 */
#ifndef PELLMAR_EXPORT_H_
#define PELLMAR_EXPORT_H_

#if defined(_WIN32)
#if defined(PELLMAR_BUILDING_LIBRARY)
#define PELLMAR_API __declspec(dllexport)
#else
#define PELLMAR_API __declspec(dllimport)
#endif
#else
#define PELLMAR_API __attribute__((visibility("default")))
#endif

#endif  // PELLMAR_EXPORT_H_
