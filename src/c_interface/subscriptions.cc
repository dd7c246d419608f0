#include <atomic>
#include <cstdint>
#include <memory>

#include <boost/signals2/connection.hpp>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

#include "exit_gate.h"
#include "module_pin.h"
#include "status.h"
#include "subscription_table.h"

namespace hu = halvex::utility;
using halvex::c_interface::GatePass;
using halvex::c_interface::Guarded;
using halvex::c_interface::PinThisLibrary;
using halvex::c_interface::Subscriptions;
using halvex::c_interface::SubscriptionTable;

namespace {

// What one subscription's slot copies share. Boost.Signals2 destroys a slot
// only after its last running call returned and it was disconnected, so the
// last copy going away is the moment for `release`.
template <class Callback>
class SubscriptionRecord {
 public:
  SubscriptionRecord(Callback callback, void* user,
                     halvex_release_callback release) noexcept
      : callback_(callback), user_(user), release_(release) {}
  SubscriptionRecord(const SubscriptionRecord&) = delete;
  SubscriptionRecord& operator=(const SubscriptionRecord&) = delete;
  ~SubscriptionRecord() {
    if (connected_.load(std::memory_order_acquire) && release_ != nullptr) {
      release_(user_);
    }
  }

  // A connect that runs out of memory can throw after the slot went into
  // the signal's list, where it then stays: until the subscription was
  // made, its slot calls nothing.
  void Call(std::int32_t value) const {
    if (connected_.load(std::memory_order_acquire)) callback_(value, user_);
  }

  // Once connected; a subscription that failed releases nothing.
  void MarkConnected() noexcept {
    connected_.store(true, std::memory_order_release);
  }

 private:
  Callback callback_;
  void* user_;
  halvex_release_callback release_;
  std::atomic<bool> connected_{false};
};

template <class Callback, class Value>
struct Slot {
  std::shared_ptr<SubscriptionRecord<Callback>> record;
  void operator()(Value value) const {
    record->Call(static_cast<std::int32_t>(value));
  }
};

template <class Value, class Signal, class Callback>
std::int32_t Subscribe(Signal& signal, Callback callback, void* user,
                       halvex_release_callback release, std::uint64_t* token) {
  if (callback == nullptr || token == nullptr) return HALVEX_E_ARGUMENT;
  const GatePass pass;
  if (!pass) return HALVEX_E_SHUTDOWN;
  return Guarded([&] {
    if (!PinThisLibrary()) return HALVEX_E_INTERNAL;
    const auto record =
        std::make_shared<SubscriptionRecord<Callback>>(callback, user, release);
    SubscriptionTable& table = Subscriptions();
    const std::uint64_t reserved = table.Reserve();
    boost::signals2::connection connection;
    try {
      connection = signal.connect(Slot<Callback, Value>{record},
                                  boost::signals2::at_back);
    } catch (...) {
      table.Forget(reserved);
      throw;
    }
    // Still held here, so the record cannot have been destroyed yet, even
    // if something disconnected it already.
    record->MarkConnected();
    if (!table.Attach(reserved, connection)) connection.disconnect();
    *token = reserved;
    return HALVEX_OK;
  });
}

}  // namespace

extern "C" {

std::int32_t halvex_subscribe_app_state(halvex_state_callback callback,
                                        void* user,
                                        halvex_release_callback release,
                                        std::uint64_t* token) {
  return Subscribe<hu::AppState>(hu::GetAppStateSignal(), callback, user,
                                 release, token);
}

std::int32_t halvex_subscribe_app_activated(halvex_activated_callback callback,
                                            void* user,
                                            halvex_release_callback release,
                                            std::uint64_t* token) {
  return Subscribe<bool>(hu::GetAppActivatedSignal(), callback, user, release,
                         token);
}

std::int32_t halvex_unsubscribe(std::uint64_t token) {
  const GatePass pass;
  if (!pass) return HALVEX_E_SHUTDOWN;
  return Guarded([token] {
    boost::signals2::connection connection;
    if (!Subscriptions().Remove(token, connection)) return HALVEX_E_NOT_FOUND;
    // Outside the table's lock: this may run the release.
    connection.disconnect();
    return HALVEX_OK;
  });
}

}  // extern "C"
