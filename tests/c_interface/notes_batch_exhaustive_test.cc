// The batches against GetNoteFromFrequency: every float bit pattern, every
// float widened to double with its two double neighbours, and a fixed
// sequence of scattered doubles, or every stride-th of each when
// HALVEX_NOTE_SWEEP_STRIDE says so, in batches of consecutive values. A
// double's answer is that of its float under a C cast. Run once on the code
// path that the processor allows and once with HALVEX_C_FORCE_PLAIN_PATH=1.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

namespace {

using halvex::utility::GetNoteFromFrequency;

constexpr std::uint64_t kFloatPatternCount = std::uint64_t{1} << 32;
constexpr std::uint64_t kScatteredDoubleCount = std::uint64_t{1} << 30;
constexpr std::uint64_t kChunk = std::uint64_t{1} << 16;
constexpr std::size_t kMismatchesShown = 20;

std::uint64_t SweepStride() {
  const char* text = std::getenv("HALVEX_NOTE_SWEEP_STRIDE");
  if (text == nullptr) return 1;
  const unsigned long long stride = std::strtoull(text, nullptr, 10);
  return stride == 0 ? 1 : stride;
}

std::int32_t PlaceBatch(const float* frequencies, std::int32_t count,
                        std::int32_t* notes, std::int32_t* octaves) {
  return halvex_notes_from_frequencies(frequencies, count, notes, octaves);
}

std::int32_t PlaceBatch(const double* frequencies, std::int32_t count,
                        std::int32_t* notes, std::int32_t* octaves) {
  return halvex_notes_from_double_frequencies(frequencies, count, notes,
                                              octaves);
}

float FloatOf(std::uint64_t index) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(index));
}

void AddFloat(std::uint64_t index, std::vector<float>& values) {
  values.push_back(FloatOf(index));
}

// Neighbours one double step away round back to the float, save where the
// float is zero (to a zero of the step's sign) or infinite (DBL_MAX, to
// infinity again).
void AddWidenedFloat(std::uint64_t index, std::vector<double>& values) {
  const double widened = FloatOf(index);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  values.push_back(std::nextafter(widened, -kInfinity));
  values.push_back(widened);
  values.push_back(std::nextafter(widened, kInfinity));
}

// Every second one anywhere among the 2^64 patterns, which mostly lie
// beyond the float range; the others with an exponent within a few steps of
// the float range, where rounding chooses between two floats.
void AddScatteredDouble(std::uint64_t index, std::vector<double>& values) {
  std::uint64_t mixed = index * 0x9E3779B97F4A7C15u;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
  mixed ^= mixed >> 31;
  if (index % 2 == 1) {
    constexpr std::uint64_t kLowestExponent = 1023 - 152;
    constexpr std::uint64_t kExponents = 152 + 130;
    const std::uint64_t exponent = kLowestExponent + (mixed >> 52) % kExponents;
    mixed = (mixed & ~(std::uint64_t{0x7FF} << 52)) | exponent << 52;
  }
  values.push_back(std::bit_cast<double>(mixed));
}

template <class Frequency>
class Sweep {
 public:
  using Add = void (*)(std::uint64_t index, std::vector<Frequency>& values);

  Sweep(std::uint64_t indexCount, std::uint64_t stride, Add add)
      : indexCount_(indexCount), stride_(stride), add_(add) {}

  void Run() {
    const unsigned threadCount =
        std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < threadCount; ++i) {
      threads.emplace_back([this] { Work(); });
    }
    for (std::thread& thread : threads) thread.join();
  }

  std::uint64_t expectedIndexes() const {
    return (indexCount_ + stride_ - 1) / stride_;
  }
  std::uint64_t indexes() const { return indexes_.load(); }
  std::uint64_t mismatchCount() const { return mismatchCount_.load(); }
  std::uint64_t refusedBatches() const { return refusedBatches_.load(); }
  const std::vector<std::string>& mismatches() const { return mismatches_; }

 private:
  void Work() {
    std::vector<Frequency> frequencies;
    std::vector<std::int32_t> notes;
    std::vector<std::int32_t> octaves;
    std::uint64_t indexes = 0;
    for (;;) {
      const std::uint64_t begin = next_.fetch_add(kChunk);
      if (begin >= indexCount_) break;
      const std::uint64_t end = std::min(begin + kChunk, indexCount_);
      // Each chunk starts on a multiple of the stride, so that a stride of 1
      // covers every index and larger ones still reach both ends.
      frequencies.clear();
      for (std::uint64_t index = (begin + stride_ - 1) / stride_ * stride_;
           index < end; index += stride_) {
        add_(index, frequencies);
        ++indexes;
      }
      const std::size_t count = frequencies.size();
      notes.resize(count);
      octaves.resize(count);
      if (PlaceBatch(frequencies.data(), static_cast<std::int32_t>(count),
                     notes.data(), octaves.data()) != HALVEX_OK) {
        ++refusedBatches_;
        continue;
      }
      for (std::size_t i = 0; i < count; ++i) {
        Check(frequencies[i], notes[i], octaves[i]);
      }
    }
    indexes_ += indexes;
  }

  void Check(Frequency frequency, std::int32_t note, std::int32_t octave) {
    int expectedOctave = 0;
    const int expectedNote =
        GetNoteFromFrequency(static_cast<float>(frequency), &expectedOctave);
    if (note == expectedNote && octave == expectedOctave) return;
    if (++mismatchCount_ > kMismatchesShown) return;
    using Bits = std::conditional_t<sizeof(Frequency) == 4, std::uint32_t,
                                    std::uint64_t>;
    std::ostringstream line;
    line << std::hex << "0x" << std::bit_cast<Bits>(frequency) << std::dec
         << " (" << frequency << " Hz): batch note " << note << " octave "
         << octave << ", GetNoteFromFrequency note " << expectedNote
         << " octave " << expectedOctave;
    const std::lock_guard lock(mismatchesMutex_);
    mismatches_.push_back(line.str());
  }

  const std::uint64_t indexCount_;
  const std::uint64_t stride_;
  const Add add_;
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::uint64_t> indexes_{0};
  std::atomic<std::uint64_t> mismatchCount_{0};
  std::atomic<std::uint64_t> refusedBatches_{0};
  std::mutex mismatchesMutex_;
  std::vector<std::string> mismatches_;
};

template <class Frequency>
void RunSweep(std::uint64_t indexCount, typename Sweep<Frequency>::Add add) {
  const std::uint64_t stride = SweepStride();
  Sweep<Frequency> sweep(indexCount, stride, add);
  sweep.Run();
  ::testing::Test::RecordProperty("stride", std::to_string(stride));
  ::testing::Test::RecordProperty("indexes", std::to_string(sweep.indexes()));
  EXPECT_EQ(sweep.refusedBatches(), 0u);
  EXPECT_EQ(sweep.indexes(), sweep.expectedIndexes());
  EXPECT_EQ(sweep.mismatchCount(), 0u);
  for (const std::string& mismatch : sweep.mismatches()) {
    ADD_FAILURE() << mismatch;
  }
}

TEST(NotesBatchExhaustiveTest, EveryFloatMatchesTheScalarCall) {
  RunSweep<float>(kFloatPatternCount, &AddFloat);
}

TEST(NotesBatchExhaustiveTest, EveryWidenedFloatAndItsNeighboursMatch) {
  RunSweep<double>(kFloatPatternCount, &AddWidenedFloat);
}

TEST(NotesBatchExhaustiveTest, ScatteredDoublesMatchTheirFloats) {
  RunSweep<double>(kScatteredDoubleCount, &AddScatteredDouble);
}

}  // namespace
