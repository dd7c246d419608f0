#include <atomic>
#include <cstdint>

#include <boost/signals2/connection.hpp>
#include <boost/smart_ptr/intrusive_ptr.hpp>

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

// What one subscription's slot copies share: whether it was made, and its
// release. Boost.Signals2 destroys a slot only after its last running call
// returned and it was disconnected, so the last copy going away is the
// moment for `release`.
class SubscriptionRecord {
 public:
  SubscriptionRecord(void* user, halvex_release_callback release) noexcept
      : user_(user), release_(release) {}
  SubscriptionRecord(const SubscriptionRecord&) = delete;
  SubscriptionRecord& operator=(const SubscriptionRecord&) = delete;

  // A connect that runs out of memory can throw after the slot went into
  // the signal's list, where it then stays: until the subscription was
  // made, its slot calls nothing, and a subscription that failed releases
  // nothing.
  bool Connected() const noexcept {
    return connected_.load(std::memory_order_acquire);
  }
  void MarkConnected() noexcept {
    connected_.store(true, std::memory_order_release);
  }

  friend void intrusive_ptr_add_ref(SubscriptionRecord* record) noexcept {
    record->copies_.fetch_add(1, std::memory_order_relaxed);
  }
  // Ordered after every copy's last use, so after the callback's last call.
  friend void intrusive_ptr_release(SubscriptionRecord* record) noexcept {
    if (record->copies_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (record->Connected() && record->release_ != nullptr) {
      record->release_(record->user_);
    }
    delete record;
  }

 private:
  std::atomic<std::uint32_t> copies_{0};
  std::atomic<bool> connected_{false};
  void* const user_;
  const halvex_release_callback release_;
};

// The callback and its `user` in the slot itself, so that a report reaches
// them straight from the signal's own copy of the slot; the record only
// answers whether to call.
template <class Callback, class Value>
struct Slot {
  Callback callback;
  void* user;
  boost::intrusive_ptr<SubscriptionRecord> record;

  void operator()(Value value) const {
    if (record->Connected()) callback(static_cast<std::int32_t>(value), user);
  }
};

// Small enough for the buffer inside boost::function, which then holds the
// slot without an allocation of its own to reach through.
static_assert(sizeof(Slot<halvex_state_callback, hu::AppState>) <=
              3 * sizeof(void*));

template <class Value, class Signal, class Callback>
std::int32_t Subscribe(Signal& signal, Callback callback, void* user,
                       halvex_release_callback release, std::uint64_t* token) {
  if (callback == nullptr || token == nullptr) return HALVEX_E_ARGUMENT;
  const GatePass pass;
  if (!pass) return HALVEX_E_SHUTDOWN;
  return Guarded([&] {
    if (!PinThisLibrary()) return HALVEX_E_INTERNAL;
    const boost::intrusive_ptr<SubscriptionRecord> record(
        new SubscriptionRecord(user, release));
    SubscriptionTable& table = Subscriptions();
    const std::uint64_t reserved = table.Reserve();
    boost::signals2::connection connection;
    try {
      connection = signal.connect(Slot<Callback, Value>{callback, user, record},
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
