#ifndef HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_MAPS_H_
#define HALVEX_SRC_MEDIA_HANDLERS_HANDLER_NAME_MAPS_H_

// The two maps between the native handlers' GUIDs and their names. Each is
// built whole by the first call of its getter and afterwards only read, from
// any number of threads without a lock, until unload.

#include <functional>
#include <map>
#include <utility>

#include "platform/core_services.h"

namespace halvex::media_handlers {

// Nodes from the core library's allocator, like the strings the maps hold.
template <class Key, class Value, class Order>
using CoreMap = std::map<Key, Value, Order,
                         platform::STLAllocator<std::pair<const Key, Value>>>;

// Keyed by the fields, since a Guid itself need not compare.
using HandlerNameById = CoreMap<platform::GuidFields, platform::U16String,
                                std::less<platform::GuidFields>>;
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
