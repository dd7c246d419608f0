// Notes of many frequencies at once, with the answers of GetNoteFromFrequency:
// the same placement by bit pattern from the same quarter-tone table, a
// vector of frequencies at a time. Doubles are rounded to floats in the
// vector as a C cast rounds them, so that they are placed as their float
// would be. x86-64 picks AVX2 where the processor and system have it, and
// SSE2, which every x86-64 processor has, otherwise.
// HALVEX_C_FORCE_PLAIN_PATH=1 in the environment, read once, keeps to SSE2,
// so that tests cover both paths on one machine.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

#include "notes/power_table.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace hu = halvex::utility;

namespace {

// Doubling a float adds one to its exponent field, so every octave spans the
// same count of bit patterns and its notes begin at the same distances above
// its base.
constexpr float kLowestBase = 13.75f;  // the base of octave -1
constexpr std::int32_t kLowestOctave = -1;
constexpr std::int32_t kOctavesInRange = 11;
static_assert(kLowestOctave + kOctavesInRange == hu::kAboveRangeOctave);
constexpr int kExponentShift = 23;
constexpr std::int32_t kOctaveSpan = std::int32_t{1} << kExponentShift;
constexpr std::int32_t kLowestBaseBits =
    std::bit_cast<std::int32_t>(kLowestBase);

// kNoteStarts[n - 1]: how far above its octave's base note n begins, for n
// from 1 to 12. The note of a frequency is the count of starts at or below
// its distance.
constexpr std::array<std::int32_t, 12> kNoteStarts = [] {
  std::array<std::int32_t, 12> starts{};
  for (std::size_t note = 1; note <= starts.size(); ++note) {
    const float threshold =
        halvex::notes::kQuarterToneFactors[2 * note - 1] * kLowestBase;
    starts[note - 1] = std::bit_cast<std::int32_t>(threshold) - kLowestBaseBits;
  }
  return starts;
}();

constexpr bool NoteStartsRiseWithinTheOctave() {
  for (std::size_t note = 1; note < kNoteStarts.size(); ++note) {
    if (kNoteStarts[note - 1] >= kNoteStarts[note]) return false;
  }
  return kNoteStarts.front() > 0 && kNoteStarts.back() < kOctaveSpan;
}
static_assert(NoteStartsRiseWithinTheOctave());

template <class Frequency>
using Placement = void (*)(const Frequency* frequencies, std::size_t count,
                           std::int32_t* notes, std::int32_t* octaves);

struct Placements {
  Placement<float> floats;
  Placement<double> doubles;
};

#if defined(__x86_64__)

// Four frequencies. Below the lowest base (negative values and -inf
// included) and outside the range the distance's octave count is 11 or more;
// the float comparison, false for NaN, tells below from above.
inline void PlaceFourSse2(__m128 frequency, std::int32_t* notes,
                          std::int32_t* octaves) {
  const __m128i distance = _mm_sub_epi32(_mm_castps_si128(frequency),
                                         _mm_set1_epi32(kLowestBaseBits));
  const __m128i octavesUp = _mm_srli_epi32(distance, kExponentShift);
  const __m128i inRange =
      _mm_cmplt_epi32(octavesUp, _mm_set1_epi32(kOctavesInRange));
  const __m128i within =
      _mm_and_si128(distance, _mm_set1_epi32(kOctaveSpan - 1));
  __m128i note = _mm_setzero_si128();
  for (const std::int32_t start : kNoteStarts) {
    note =
        _mm_sub_epi32(note, _mm_cmpgt_epi32(within, _mm_set1_epi32(start - 1)));
  }
  const __m128i below =
      _mm_castps_si128(_mm_cmplt_ps(frequency, _mm_set1_ps(kLowestBase)));
  const __m128i outside = _mm_or_si128(
      _mm_and_si128(below, _mm_set1_epi32(kLowestOctave)),
      _mm_andnot_si128(below, _mm_set1_epi32(hu::kAboveRangeOctave)));
  const __m128i octave = _mm_or_si128(
      _mm_and_si128(inRange,
                    _mm_add_epi32(octavesUp, _mm_set1_epi32(kLowestOctave))),
      _mm_andnot_si128(inRange, outside));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(notes),
                   _mm_and_si128(note, inRange));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(octaves), octave);
}

__attribute__((target("avx2"))) inline void PlaceEightAvx2(
    __m256 frequency, std::int32_t* notes, std::int32_t* octaves) {
  const __m256i distance = _mm256_sub_epi32(_mm256_castps_si256(frequency),
                                            _mm256_set1_epi32(kLowestBaseBits));
  const __m256i octavesUp = _mm256_srli_epi32(distance, kExponentShift);
  const __m256i inRange =
      _mm256_cmpgt_epi32(_mm256_set1_epi32(kOctavesInRange), octavesUp);
  const __m256i within =
      _mm256_and_si256(distance, _mm256_set1_epi32(kOctaveSpan - 1));
  __m256i note = _mm256_setzero_si256();
  for (const std::int32_t start : kNoteStarts) {
    note = _mm256_sub_epi32(
        note, _mm256_cmpgt_epi32(within, _mm256_set1_epi32(start - 1)));
  }
  const __m256i below = _mm256_castps_si256(
      _mm256_cmp_ps(frequency, _mm256_set1_ps(kLowestBase), _CMP_LT_OS));
  const __m256i outside =
      _mm256_blendv_epi8(_mm256_set1_epi32(hu::kAboveRangeOctave),
                         _mm256_set1_epi32(kLowestOctave), below);
  const __m256i octave = _mm256_blendv_epi8(
      outside, _mm256_add_epi32(octavesUp, _mm256_set1_epi32(kLowestOctave)),
      inRange);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(notes),
                      _mm256_and_si256(note, inRange));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(octaves), octave);
}

// The loads. cvtpd2ps rounds as the C cast does under the default rounding
// mode: to nearest, to infinity beyond the float range, NaN staying NaN.
inline void PlaceFourSse2(const float* frequencies, std::int32_t* notes,
                          std::int32_t* octaves) {
  PlaceFourSse2(_mm_loadu_ps(frequencies), notes, octaves);
}

inline void PlaceFourSse2(const double* frequencies, std::int32_t* notes,
                          std::int32_t* octaves) {
  const __m128 low = _mm_cvtpd_ps(_mm_loadu_pd(frequencies));
  const __m128 high = _mm_cvtpd_ps(_mm_loadu_pd(frequencies + 2));
  PlaceFourSse2(_mm_movelh_ps(low, high), notes, octaves);
}

__attribute__((target("avx2"))) inline void PlaceEightAvx2(
    const float* frequencies, std::int32_t* notes, std::int32_t* octaves) {
  PlaceEightAvx2(_mm256_loadu_ps(frequencies), notes, octaves);
}

__attribute__((target("avx2"))) inline void PlaceEightAvx2(
    const double* frequencies, std::int32_t* notes, std::int32_t* octaves) {
  const __m128 low = _mm256_cvtpd_ps(_mm256_loadu_pd(frequencies));
  const __m128 high = _mm256_cvtpd_ps(_mm256_loadu_pd(frequencies + 4));
  PlaceEightAvx2(_mm256_set_m128(high, low), notes, octaves);
}

// Whole vectors, then the last count % Width frequencies through `place`
// too, in a padded copy, so that every answer comes from the one vector
// rule. Inlined into each caller, so that `place` is compiled for the
// caller's instruction set.
template <std::size_t Width, class Frequency, class Place>
[[gnu::always_inline]] inline void PlaceInVectors(const Frequency* frequencies,
                                                  std::size_t count,
                                                  std::int32_t* notes,
                                                  std::int32_t* octaves,
                                                  Place place) {
  std::size_t at = 0;
  for (; count - at >= Width; at += Width) {
    place(frequencies + at, notes + at, octaves + at);
  }
  if (at == count) return;
  const std::size_t rest = count - at;
  Frequency in[Width] = {};
  std::int32_t outNotes[Width];
  std::int32_t outOctaves[Width];
  std::memcpy(in, frequencies + at, rest * sizeof(Frequency));
  place(in, outNotes, outOctaves);
  std::memcpy(notes + at, outNotes, rest * sizeof(std::int32_t));
  std::memcpy(octaves + at, outOctaves, rest * sizeof(std::int32_t));
}

template <class Frequency>
using VectorPlacement = void (*)(const Frequency* frequencies,
                                 std::int32_t* notes, std::int32_t* octaves);

template <class Frequency>
void PlaceSse2(const Frequency* frequencies, std::size_t count,
               std::int32_t* notes, std::int32_t* octaves) {
  PlaceInVectors<4>(frequencies, count, notes, octaves,
                    static_cast<VectorPlacement<Frequency>>(&PlaceFourSse2));
}

template <class Frequency>
__attribute__((target("avx2"))) void PlaceAvx2(const Frequency* frequencies,
                                               std::size_t count,
                                               std::int32_t* notes,
                                               std::int32_t* octaves) {
  PlaceInVectors<8>(frequencies, count, notes, octaves,
                    static_cast<VectorPlacement<Frequency>>(&PlaceEightAvx2));
}

bool PlainPathForced() {
  const char* forced = std::getenv("HALVEX_C_FORCE_PLAIN_PATH");
  return forced != nullptr && std::strcmp(forced, "1") == 0;
}

Placements ChoosePlacements() {
  const Placements sse2{&PlaceSse2<float>, &PlaceSse2<double>};
  if (PlainPathForced()) return sse2;
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2")) return sse2;
  return {&PlaceAvx2<float>, &PlaceAvx2<double>};
}

#else

// Elsewhere the library's own call, one frequency at a time.
template <class Frequency>
void PlaceOneByOne(const Frequency* frequencies, std::size_t count,
                   std::int32_t* notes, std::int32_t* octaves) {
  for (std::size_t i = 0; i < count; ++i) {
    int octave = 0;
    notes[i] =
        hu::GetNoteFromFrequency(static_cast<float>(frequencies[i]), &octave);
    octaves[i] = octave;
  }
}

Placements ChoosePlacements() {
  return {&PlaceOneByOne<float>, &PlaceOneByOne<double>};
}

#endif

const Placements& ChosenPlacements() {
  static const Placements placements = ChoosePlacements();
  return placements;
}

template <class Frequency>
std::int32_t PlaceAll(const Frequency* frequencies, std::int32_t count,
                      std::int32_t* notes, std::int32_t* octaves,
                      Placement<Frequency> Placements::*which) {
  if (count < 0) return HALVEX_E_ARGUMENT;
  if (count == 0) return HALVEX_OK;
  if (frequencies == nullptr || notes == nullptr || octaves == nullptr) {
    return HALVEX_E_ARGUMENT;
  }
  (ChosenPlacements().*which)(frequencies, static_cast<std::size_t>(count),
                              notes, octaves);
  return HALVEX_OK;
}

}  // namespace

extern "C" {

std::int32_t halvex_notes_from_frequencies(const float* frequencies,
                                           std::int32_t count,
                                           std::int32_t* notes,
                                           std::int32_t* octaves) {
  return PlaceAll(frequencies, count, notes, octaves, &Placements::floats);
}

std::int32_t halvex_notes_from_double_frequencies(const double* frequencies,
                                                  std::int32_t count,
                                                  std::int32_t* notes,
                                                  std::int32_t* octaves) {
  return PlaceAll(frequencies, count, notes, octaves, &Placements::doubles);
}

}  // extern "C"
