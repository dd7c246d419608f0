#ifndef HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_MAPS_H_
#define HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_MAPS_H_

// The two maps between the native handlers' GUIDs and their names. Each is
// built whole by the first call of its getter and afterwards only read, from
// any number of threads without a lock, until unload.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/core_services.h"

namespace halvex::media_handlers {

// Orders GUIDs as two signed 64-bit numbers, each read from its lowest byte
// up: first the three leading fields, then the final eight bytes.
struct GuidOrder {
  bool operator()(const platform::Guid& a,
                  const platform::Guid& b) const noexcept {
    const std::int64_t leadingA = Leading(a);
    const std::int64_t leadingB = Leading(b);
    if (leadingA != leadingB) return leadingA < leadingB;
    return Trailing(a) < Trailing(b);
  }

 private:
  static std::int64_t Leading(const platform::Guid& id) noexcept {
    return static_cast<std::int64_t>(std::uint64_t{id.Data1()} |
                                     std::uint64_t{id.Data2()} << 32 |
                                     std::uint64_t{id.Data3()} << 48);
  }

  static std::int64_t Trailing(const platform::Guid& id) noexcept {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < id.Data4().size(); ++i) {
      bits |= std::uint64_t{id.Data4()[i]} << (8 * i);
    }
    return static_cast<std::int64_t>(bits);
  }
};

// Nodes from the core library's allocator, like the strings the maps hold.
template <class Key, class Value, class Order>
using CoreMap = std::map<Key, Value, Order,
                         platform::STLAllocator<std::pair<const Key, Value>>>;

using HandlerNameById = CoreMap<platform::Guid, platform::U16String, GuidOrder>;
// Names compare code unit by code unit as unsigned numbers, so lookups are
// exact and case-sensitive.
using HandlerIdByName = CoreMap<platform::U16String, platform::Guid,
                                std::less<platform::U16String>>;

// The map of all thirteen handlers. Concurrent first calls wait while one of
// them builds it. When the allocator fails, the call throws std::bad_alloc
// and keeps nothing, so that the next call builds the map again.
const HandlerNameById& GetHandlerNameById();
const HandlerIdByName& GetHandlerIdByName();

}  // namespace halvex::media_handlers

#endif  // HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_MAPS_H_
