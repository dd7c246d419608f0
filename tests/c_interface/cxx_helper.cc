/*
 * Wraps the C++ signals, the trace and the core library's controls in functions with C linkage.
 * Slots on either signal run Act and share one call count, while trace lines are counted apart
 * through CountLine. Both counts last across calls: disconnecting the slots zeroes the first,
 * setting the trace mode the second.
 */
#include "cxx_helper.h"

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include <boost/signals2/connection.hpp>

#include <halvex/utility.h>
#include <pellmar/config/localizer.h>
#include <pellmar/controls.h>
#include <pellmar/standin/trace_settings.h>
#include <pellmar/standin/translations.h>

#if !defined(_WIN32)
#include <windows_version_standin/version_api.h>
#endif

namespace {

namespace hu = halvex::utility;

std::atomic<int> cxxSlotCalls{0};
std::atomic<int> tracedLines{0};
// A scoped_connection disconnects when destroyed, so keeping it here is what leaves a slot
// connected after the function that made it returns.
std::vector<boost::signals2::scoped_connection> cxxSlots;

void Act(helper_slot_kind kind) {
  // Counted before any throw, so a slot that throws still shows as called.
  ++cxxSlotCalls;
  if (kind == HELPER_SLOT_THROWS) throw std::runtime_error("C++ slot");
  if (kind == HELPER_SLOT_THROWS_NO_MEMORY) throw std::bad_alloc();
}

void CountLine(const char*, void*) { ++tracedLines; }

}  // namespace

extern "C" {

int helper_install_translations(const char* lines) {
  return pellmar::standin::InstallTranslations(lines, std::strlen(lines));
}

void helper_clear_translations(void) { pellmar::standin::ClearTranslations(); }

int helper_report_windows_version(uint32_t major, uint32_t minor) {
#if defined(_WIN32)
  (void)major;
  (void)minor;
  return 0;
#else
  windows_version_standin::SetReportedWindowsVersion(major, minor);
  return 1;
#endif
}

void helper_connect_cxx_state_slot(helper_slot_kind kind) {
  // `kind` is captured by value, because the slot runs after this function has returned.
  cxxSlots.emplace_back(
      hu::GetAppStateSignal().connect([kind](hu::AppState) { Act(kind); }));
}

void helper_connect_cxx_activated_slot(helper_slot_kind kind) {
  cxxSlots.emplace_back(
      hu::GetAppActivatedSignal().connect([kind](bool) { Act(kind); }));
}

int helper_cxx_slot_calls(void) { return cxxSlotCalls; }

void helper_disconnect_cxx_slots(void) {
  // Disconnects before zeroing, so that a later notification cannot add to the fresh count.
  cxxSlots.clear();
  cxxSlotCalls = 0;
}

int helper_cxx_is_event_loop_running(void) { return hu::IsEventLoopRunning(); }

void helper_cxx_notify_app_state_changed(int32_t state) {
  hu::NotifyAppStateChanged(static_cast<hu::AppState>(state));
}

void helper_set_state_trace(helper_trace_mode mode) {
  pellmar::trace::SetTraceSink(CountLine, nullptr);
  pellmar::controls::MakeTraceThrow(mode == HELPER_TRACE_THROWS);
  // The throwing mode gets level 5 too, as the trace has to be on for its throw to be met.
  pellmar::trace::SetTraceLevel("AppStateChanged",
                                mode == HELPER_TRACE_OFF ? -1 : 5);
  tracedLines = 0;
}

int helper_traced_lines(void) { return tracedLines; }

void helper_fail_nth_allocation(uint64_t n) {
  pellmar::controls::FailNthAllocation(n);
}

void helper_count_allocations(int on) {
  pellmar::controls::CountAllocations(on != 0);
}

uint64_t helper_counted_allocations(void) {
  return pellmar::controls::CountedAllocations();
}

void helper_reset_controls(void) { pellmar::controls::ResetControls(); }

}  // extern "C"
