/*
 * Keeps one map from token to connection behind a mutex, which settles who breaks a connection
 * when calls race. A token is reserved before the connect, then attached or forgotten. Remove and
 * Close take entries out under the lock, and an Attach that comes after them finds no entry and
 * answers false.
 */
#include "subscription_table.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace halvex::c_interface {
namespace {

alignas(SubscriptionTable) unsigned char storage[sizeof(SubscriptionTable)];
// Placement new registers no destructor to run at exit, so the mutex and map outlive static
// destruction.
SubscriptionTable& subscriptions = *new (storage) SubscriptionTable;

}  // namespace

void SubscriptionTable::Close() noexcept {
  std::unordered_map<std::uint64_t, boost::signals2::connection> remaining;
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    // A release callback that calls Remove during the loop below finds the map empty and gets
    // false, instead of blocking on a mutex its own thread holds.
    remaining.swap(connections_);
  }
  for (auto& [token, connection] : remaining) {
    try {
      connection.disconnect();
    } catch (...) {
      // Nothing can be reported while the library unloads.
    }
  }
}

std::uint64_t SubscriptionTable::Reserve() {
  const std::lock_guard lock(mutex_);
  if (closed_) throw std::logic_error("the library is unloading");
  const std::uint64_t token = lastToken_ + 1;
  connections_.emplace(token, boost::signals2::connection());
  // Advanced only once the entry is in, so a throwing emplace uses up no token; the first one
  // given is 1.
  lastToken_ = token;
  return token;
}

bool SubscriptionTable::Attach(
    std::uint64_t token,
    const boost::signals2::connection& connection) noexcept {
  const std::lock_guard lock(mutex_);
  const auto found = connections_.find(token);
  if (found == connections_.end()) return false;
  found->second = connection;
  return true;
}

void SubscriptionTable::Forget(std::uint64_t token) noexcept {
  const std::lock_guard lock(mutex_);
  connections_.erase(token);
}

bool SubscriptionTable::Remove(
    std::uint64_t token, boost::signals2::connection& connection) noexcept {
  const std::lock_guard lock(mutex_);
  const auto found = connections_.find(token);
  if (found == connections_.end()) return false;
  connection = std::move(found->second);
  connections_.erase(found);
  return true;
}

SubscriptionTable& Subscriptions() noexcept { return subscriptions; }

}  // namespace halvex::c_interface
