// Every float bit pattern, or every stride-th one when
// HALVEX_NOTE_SWEEP_STRIDE says so, against the literal rule fed with
// correctly rounded powers of two.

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

#include <halvex/testing/literal_note_rule.h>
#include <halvex/utility.h>

namespace {

using halvex::testing::LiteralNoteFromFrequency;
using halvex::testing::ReferencePower;
using halvex::utility::GetNoteFromFrequency;

// 2^32 is one more than a 32-bit integer can hold, so patterns are counted in 64 bits.
constexpr std::uint64_t kPatternCount = std::uint64_t{1} << 32;
// The 4194304 patterns a thread claims at a time. It divides kPatternCount into 1024 chunks
// exactly, so no chunk reaches past the last pattern.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 22;
constexpr std::size_t kMismatchesShown = 20;

std::uint64_t SweepStride() {
  const char* text = std::getenv("HALVEX_NOTE_SWEEP_STRIDE");
  if (text == nullptr) return 1;
  const unsigned long long stride = std::strtoull(text, nullptr, 10);
  // strtoull gives 0 for text without a leading number, so such text means a full sweep, as does
  // an unset variable. A stride of 0 would divide by zero in Work.
  return stride == 0 ? 1 : stride;
}

// Shares the bit patterns out among threads. They meet only in the atomic counters and, for the
// described mismatches, under the mutex. The results are complete once Run has returned.
class Sweep {
 public:
  explicit Sweep(std::uint64_t stride) : stride_(stride) {}

  void Run() {
    // hardware_concurrency may answer 0 when the number is not known; one thread then does all the
    // work.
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
  // Hands out the vector without the lock, so it may be read only after Run has joined the
  // threads.
  const std::vector<std::string>& mismatches() const { return mismatches_; }

 private:
  void Work() {
    // Each thread has a ReferencePower of its own and counts in a local variable, which is added
    // to the shared total once at the end, so the threads do not contend for it on every pattern.
    const ReferencePower power;
    std::uint64_t checked = 0;
    for (;;) {
      // Each call claims a different chunk. Every thread makes one last claim beyond the end,
      // which the 64-bit counter has ample room for.
      const std::uint64_t begin = next_.fetch_add(kChunk);
      if (begin >= kPatternCount) break;
      // Each chunk starts on a multiple of the stride, so that a stride of 1
      // covers every pattern and larger ones still reach both ends.
      std::uint64_t pattern = (begin + stride_ - 1) / stride_ * stride_;
      // With a stride of 3, the chunk at 4194304 starts at 4194306, as the chunk before ended on
      // 4194303: nothing is skipped or checked twice. A stride longer than a chunk may leave a
      // chunk with no pattern at all.
      for (; pattern < begin + kChunk; pattern += stride_) {
        Check(static_cast<std::uint32_t>(pattern), power);
        ++checked;
      }
    }
    checked_ += checked;
  }

  void Check(std::uint32_t pattern, const ReferencePower& power) {
    const float frequency = std::bit_cast<float>(pattern);
    int octave = 0;
    const int note = GetNoteFromFrequency(frequency, &octave);
    int expectedOctave = 0;
    const int expectedNote =
        LiteralNoteFromFrequency(frequency, &expectedOctave, power);
    // A null octave must not change the note.
    const int noteWithoutOctave = GetNoteFromFrequency(frequency, nullptr);
    if (note == expectedNote && octave == expectedOctave &&
        noteWithoutOctave == expectedNote) {
      return;
    }
    // The increment gives each mismatch its own number, so just the first 20 are described,
    // whichever threads find them, while the count goes on.
    if (++mismatchCount_ > kMismatchesShown) return;
    std::ostringstream line;
    line << std::hex << "0x" << pattern << std::dec << " (" << frequency
         << " Hz): note " << note << "/" << noteWithoutOctave << " octave "
         << octave << ", literal rule note " << expectedNote << " octave "
         << expectedOctave;
    const std::lock_guard lock(mismatchesMutex_);
    mismatches_.push_back(line.str());
  }

  const std::uint64_t stride_;
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::uint64_t> checked_{0};
  std::atomic<std::uint64_t> mismatchCount_{0};
  std::mutex mismatchesMutex_;
  std::vector<std::string> mismatches_;
};

TEST(NoteFromFrequencyExhaustiveTest, EveryFloatMatchesTheLiteralRule) {
  const std::uint64_t stride = SweepStride();
  Sweep sweep(stride);
  sweep.Run();
  RecordProperty("stride", std::to_string(stride));
  RecordProperty("checked", std::to_string(sweep.checked()));
  // The multiples of the stride below 2^32, zero included, are the quotient rounded up: for a
  // stride of 3, 4294967298 / 3 = 1431655766.
  EXPECT_EQ(sweep.checked(), (kPatternCount + stride - 1) / stride);
  EXPECT_EQ(sweep.mismatchCount(), 0u);
  // The workers only store text; the failures are raised here, on the test's own thread.
  for (const std::string& mismatch : sweep.mismatches()) {
    ADD_FAILURE() << mismatch;
  }
}

// Checked one by one, so that no stride skips them.
TEST(NoteFromFrequencyExhaustiveTest, SpecialValuesMatchTheLiteralRule) {
  const ReferencePower power;
  const std::uint32_t patterns[] = {
      0x00000000u,                                         // +0
      0x80000000u,                                         // -0
      0x00000001u, 0x007FFFFFu, 0x80000001u, 0x807FFFFFu,  // subnormals
      0x00800000u, 0x80800000u,                            // smallest normals
      0xBF800000u, 0xC1DC0000u, 0xFF7FFFFFu,               // -1, -27.5, lowest
      0x7F7FFFFFu,                                         // largest
      0x7F800000u, 0xFF800000u,                            // infinities
      0x7FC00000u, 0xFFC00000u, 0x7F800001u, 0xFF800001u, 0x7FFFFFFFu,
      0xFFFFFFFFu,  // NaNs, quiet and signalling, both signs
  };
  for (const std::uint32_t pattern : patterns) {
    // Working from bits keeps the sign of zero and the exact NaN, which decimal literals could not
    // spell out.
    const float frequency = std::bit_cast<float>(pattern);
    int octave = 0;
    int expectedOctave = 0;
    EXPECT_EQ(GetNoteFromFrequency(frequency, &octave),
              LiteralNoteFromFrequency(frequency, &expectedOctave, power))
        << std::hex << pattern;
    EXPECT_EQ(octave, expectedOctave) << std::hex << pattern;
  }
}

}  // namespace
