#ifndef PELLMAR_THREAD_CURRENT_THREAD_H_
#define PELLMAR_THREAD_CURRENT_THREAD_H_

#include <cstdint>

#include <pellmar/export.h>

namespace pellmar::thread {

// The operating system's identifier of the calling thread.
PELLMAR_API std::uint32_t GetCurrentThreadID() noexcept;

}  // namespace pellmar::thread

#endif  // PELLMAR_THREAD_CURRENT_THREAD_H_
