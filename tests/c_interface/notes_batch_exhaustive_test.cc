// halvex_notes_from_frequencies against GetNoteFromFrequency for every float
// bit pattern, or every stride-th one when HALVEX_NOTE_SWEEP_STRIDE says
// so, in batches of consecutive patterns. Run once on the code path that
// the processor allows and once with HALVEX_C_FORCE_PLAIN_PATH=1.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

namespace {

using halvex::utility::GetNoteFromFrequency;

constexpr std::uint64_t kPatternCount = std::uint64_t{1} << 32;
constexpr std::uint64_t kChunk = std::uint64_t{1} << 16;
constexpr std::size_t kMismatchesShown = 20;

std::uint64_t SweepStride() {
  const char* text = std::getenv("HALVEX_NOTE_SWEEP_STRIDE");
  if (text == nullptr) return 1;
  const unsigned long long stride = std::strtoull(text, nullptr, 10);
  return stride == 0 ? 1 : stride;
}

class Sweep {
 public:
  explicit Sweep(std::uint64_t stride) : stride_(stride) {}

  void Run() {
    const unsigned threadCount =
        std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < threadCount; ++i) {
      threads.emplace_back([this] { Work(); });
    }
    for (std::thread& thread : threads) thread.join();
  }

  std::uint64_t checked() const { return checked_.load(); }
  std::uint64_t mismatchCount() const { return mismatchCount_.load(); }
  std::uint64_t refusedBatches() const { return refusedBatches_.load(); }
  const std::vector<std::string>& mismatches() const { return mismatches_; }

 private:
  void Work() {
    std::vector<float> frequencies;
    std::vector<std::int32_t> notes(kChunk);
    std::vector<std::int32_t> octaves(kChunk);
    frequencies.reserve(kChunk);
    std::uint64_t checked = 0;
    for (;;) {
      const std::uint64_t begin = next_.fetch_add(kChunk);
      if (begin >= kPatternCount) break;
      // Each chunk starts on a multiple of the stride, so that a stride of 1
      // covers every pattern and larger ones still reach both ends.
      frequencies.clear();
      for (std::uint64_t pattern = (begin + stride_ - 1) / stride_ * stride_;
           pattern < begin + kChunk; pattern += stride_) {
        frequencies.push_back(
            std::bit_cast<float>(static_cast<std::uint32_t>(pattern)));
      }
      const auto count = static_cast<std::int32_t>(frequencies.size());
      if (halvex_notes_from_frequencies(frequencies.data(), count, notes.data(),
                                        octaves.data()) != HALVEX_OK) {
        ++refusedBatches_;
        continue;
      }
      for (std::int32_t i = 0; i < count; ++i) {
        Check(frequencies[static_cast<std::size_t>(i)],
              notes[static_cast<std::size_t>(i)],
              octaves[static_cast<std::size_t>(i)]);
      }
      checked += static_cast<std::uint64_t>(count);
    }
    checked_ += checked;
  }

  void Check(float frequency, std::int32_t note, std::int32_t octave) {
    int expectedOctave = 0;
    const int expectedNote = GetNoteFromFrequency(frequency, &expectedOctave);
    if (note == expectedNote && octave == expectedOctave) return;
    if (++mismatchCount_ > kMismatchesShown) return;
    std::ostringstream line;
    line << std::hex << "0x" << std::bit_cast<std::uint32_t>(frequency)
         << std::dec << " (" << frequency << " Hz): batch note " << note
         << " octave " << octave << ", GetNoteFromFrequency note "
         << expectedNote << " octave " << expectedOctave;
    const std::lock_guard lock(mismatchesMutex_);
    mismatches_.push_back(line.str());
  }

  const std::uint64_t stride_;
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::uint64_t> checked_{0};
  std::atomic<std::uint64_t> mismatchCount_{0};
  std::atomic<std::uint64_t> refusedBatches_{0};
  std::mutex mismatchesMutex_;
  std::vector<std::string> mismatches_;
};

TEST(NotesBatchExhaustiveTest, EveryFloatMatchesTheScalarCall) {
  const std::uint64_t stride = SweepStride();
  Sweep sweep(stride);
  sweep.Run();
  RecordProperty("stride", std::to_string(stride));
  RecordProperty("checked", std::to_string(sweep.checked()));
  EXPECT_EQ(sweep.refusedBatches(), 0u);
  EXPECT_EQ(sweep.checked(), (kPatternCount + stride - 1) / stride);
  EXPECT_EQ(sweep.mismatchCount(), 0u);
  for (const std::string& mismatch : sweep.mismatches()) {
    ADD_FAILURE() << mismatch;
  }
}

}  // namespace
