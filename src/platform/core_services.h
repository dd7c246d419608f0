#ifndef HALVEX_SRC_PLATFORM_CORE_SERVICES_H_
#define HALVEX_SRC_PLATFORM_CORE_SERVICES_H_

// The core library services that Halvex uses, under one roof, so that the
// subsystems name them in one way whichever core library the build links.

#include <pellmar/config/localizer.h>
#include <pellmar/thread/current_thread.h>
#include <pellmar/trace/trace.h>
#include <pellmar/utility/guid.h>
#include <pellmar/utility/small_block_allocator.h>
#include <pellmar/utility/u16string.h>

namespace halvex::platform {

using pellmar::config::Localizer;
using pellmar::thread::GetCurrentThreadID;
using pellmar::trace::Trace;
using pellmar::trace::TraceChangeCount;
using pellmar::trace::TraceEnabled;
using pellmar::utility::AsciiToUTF16;
using pellmar::utility::Guid;
using pellmar::utility::SmallBlockAllocator;
using pellmar::utility::STLAllocator;
using pellmar::utility::U16String;

}  // namespace halvex::platform

#endif  // HALVEX_SRC_PLATFORM_CORE_SERVICES_H_
