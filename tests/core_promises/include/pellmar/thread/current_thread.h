#ifndef PELLMAR_THREAD_CURRENT_THREAD_H_
#define PELLMAR_THREAD_CURRENT_THREAD_H_

// No more than the core library promises.

#include <cstdint>

namespace pellmar::thread {

std::uint32_t GetCurrentThreadID();

}  // namespace pellmar::thread

#endif  // PELLMAR_THREAD_CURRENT_THREAD_H_
