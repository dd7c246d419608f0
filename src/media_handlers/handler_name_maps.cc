#include "media_handlers/handler_name_maps.h"

#include <cstring>

#include <halvex/utility.h>

#include "media_handlers/handler_name_table.h"
#include "platform/process_end.h"

namespace halvex::media_handlers {
namespace {

// Calls `setEntry(name, id)` for every row before the end row, in order.
template <class SetEntry>
void ForEachHandler(SetEntry setEntry) {
  for (const HandlerNameRow& row : kHandlerNameTable) {
    if (row.name[0] == '\0') break;
    setEntry(platform::AsciiToUTF16(row.name, std::strlen(row.name)),
             utility::GetNativeHandlerID(row.index));
  }
}

HandlerNameById BuildHandlerNameById() {
  HandlerNameById map;
  ForEachHandler([&map](platform::U16String name, const platform::Guid& id) {
    map.insert_or_assign(platform::GuidFields(id), std::move(name));
  });
  return map;
}

HandlerIdByName BuildHandlerIdByName() {
  HandlerIdByName map;
  ForEachHandler([&map](platform::U16String name, const platform::Guid& id) {
    map.insert_or_assign(std::move(name), id);
  });
  return map;
}

}  // namespace

// Function-local statics: the language makes their initialisation one-time
// and safe against concurrent first calls, registers the destruction only
// once the map is complete, and tries again after an exception. A built map
// costs later calls one acquire load of the guard.
//
// Each map is built aside and moved in by the allocator-extended move
// constructor, which copy elision cannot skip, so that an attempt that throws
// leaves the static's own storage unwritten. ThreadSanitizer needs this: it
// does not see the retry of an initialisation wait for the attempt that threw,
// and would report their writes to the same storage as a race.
//
// Freeing a map's nodes at the end of a Windows process could meet the heap
// as a killed thread left it, so they are kept then.
const HandlerNameById& GetHandlerNameById() {
  static const platform::KeptAtProcessEnd<HandlerNameById> map(
      BuildHandlerNameById(), HandlerNameById::allocator_type());
  return map.Get();
}

const HandlerIdByName& GetHandlerIdByName() {
  static const platform::KeptAtProcessEnd<HandlerIdByName> map(
      BuildHandlerIdByName(), HandlerIdByName::allocator_type());
  return map.Get();
}

}  // namespace halvex::media_handlers
