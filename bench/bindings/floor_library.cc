// The floor of the bindings' benchmarks: the C signatures that the bindings
// call, under names of their own, each forwarding to halvex_c. A binding's
// call and a bare foreign call of the same signature into this library then
// do the same native work, and differ only in what the language does around
// the call.

#include <cstdint>
#include <type_traits>

#include <halvex/halvex_c.h>

#define FLOOR_API extern "C" __attribute__((visibility("default")))

FLOOR_API std::int32_t floor_note_from_frequency(float frequency,
                                                 std::int32_t* octave) {
  return halvex_note_from_frequency(frequency, octave);
}

FLOOR_API std::int32_t floor_notes_from_frequencies(const float* frequencies,
                                                    std::int32_t count,
                                                    std::int32_t* notes,
                                                    std::int32_t* octaves) {
  return halvex_notes_from_frequencies(frequencies, count, notes, octaves);
}

FLOOR_API std::int32_t floor_notes_from_double_frequencies(
    const double* frequencies, std::int32_t count, std::int32_t* notes,
    std::int32_t* octaves) {
  return halvex_notes_from_double_frequencies(frequencies, count, notes,
                                              octaves);
}

FLOOR_API std::int32_t floor_note_name(std::int32_t note, std::int32_t octave,
                                       std::int32_t flats_only, char* buffer,
                                       std::int32_t capacity,
                                       std::int32_t* length) {
  return halvex_note_name(note, octave, flats_only, buffer, capacity, length);
}

FLOOR_API std::int32_t floor_handler_name_from_id(const char* id, char* buffer,
                                                  std::int32_t capacity,
                                                  std::int32_t* length) {
  return halvex_handler_name_from_id(id, buffer, capacity, length);
}

// The floor's subscriber goes into the library's own signal, so that its
// notify reaches it through the same C slot as a binding's subscriber.
FLOOR_API std::int32_t floor_subscribe_app_state(
    halvex_state_callback callback, void* user, halvex_release_callback release,
    std::uint64_t* token) {
  return halvex_subscribe_app_state(callback, user, release, token);
}

FLOOR_API std::int32_t floor_unsubscribe(std::uint64_t token) {
  return halvex_unsubscribe(token);
}

FLOOR_API std::int32_t floor_notify_app_state_changed(std::int32_t state) {
  return halvex_notify_app_state_changed(state);
}

// A signature of halvex_c that changes must change here too.
#define SAME_SIGNATURE(name)                                           \
  static_assert(                                                       \
      std::is_same_v<decltype(floor_##name), decltype(halvex_##name)>, \
      "floor_" #name " differs from halvex_" #name)
SAME_SIGNATURE(note_from_frequency);
SAME_SIGNATURE(notes_from_frequencies);
SAME_SIGNATURE(notes_from_double_frequencies);
SAME_SIGNATURE(note_name);
SAME_SIGNATURE(handler_name_from_id);
SAME_SIGNATURE(subscribe_app_state);
SAME_SIGNATURE(unsubscribe);
SAME_SIGNATURE(notify_app_state_changed);
