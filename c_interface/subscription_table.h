#ifndef HALVEX_C_INTERFACE_SUBSCRIPTION_TABLE_H_
#define HALVEX_C_INTERFACE_SUBSCRIPTION_TABLE_H_

// The tokens of the C interface's subscriptions and their connections. Its
// lock is never held while a connection is made or broken: breaking one may
// run a release callback, which may call back into the table.

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include <boost/signals2/connection.hpp>

namespace halvex::c_interface {

class SubscriptionTable {
 public:
  SubscriptionTable() = default;
  SubscriptionTable(const SubscriptionTable&) = delete;
  SubscriptionTable& operator=(const SubscriptionTable&) = delete;

  // Disconnects every subscription still in place, and refuses new ones
  // from then on.
  void Close() noexcept;

  // A new token, never given before, for a subscription about to connect.
  // Throws std::bad_alloc, and std::logic_error once closed.
  std::uint64_t Reserve();

  // Gives the reserved `token` its connection. False when the token was
  // removed meanwhile: the caller then disconnects it.
  bool Attach(std::uint64_t token,
              const boost::signals2::connection& connection) noexcept;

  // Drops a reserved token whose connect failed.
  void Forget(std::uint64_t token) noexcept;

  // Takes out the connection of `token` (empty while it is only reserved);
  // false when the token is unknown.
  bool Remove(std::uint64_t token,
              boost::signals2::connection& connection) noexcept;

 private:
  std::mutex mutex_;
  std::uint64_t lastToken_ = 0;
  bool closed_ = false;
  std::unordered_map<std::uint64_t, boost::signals2::connection> connections_;
};

// The table of this library, closed by the exit step and never destroyed, so
// that a call racing the end of the process finds it intact.
SubscriptionTable& Subscriptions() noexcept;

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_SUBSCRIPTION_TABLE_H_
