#ifndef HALVEX_SRC_PLATFORM_CORE_SERVICES_H_
#define HALVEX_SRC_PLATFORM_CORE_SERVICES_H_

// The core library services that Halvex uses, under one roof, so that the
// subsystems name them in one way whichever core library the build links.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <pellmar/config/localizer.h>
#include <pellmar/thread/current_thread.h>
#include <pellmar/trace/trace.h>
#include <pellmar/utility/guid.h>
#include <pellmar/utility/small_block_allocator.h>
#include <pellmar/utility/u16string.h>

namespace halvex::platform {

using pellmar::config::Localizer;
using pellmar::thread::GetCurrentThreadID;
using pellmar::trace::Trace;
using pellmar::trace::TraceChangeCount;
using pellmar::trace::TraceEnabled;
using pellmar::utility::AsciiToUTF16;
using pellmar::utility::Guid;
using pellmar::utility::SmallBlockAllocator;
using pellmar::utility::STLAllocator;
using pellmar::utility::U16String;

// A Guid's fields, read through its Windows GUID layout: of the value the
// core library promises that layout and nothing more, no accessor and no
// comparison, so this is the one place that reads a Guid.
class GuidFields {
 public:
  using Tail = std::array<std::uint8_t, 8>;

  explicit GuidFields(const Guid& id) noexcept {
    std::memcpy(&layout_, &id, sizeof layout_);
  }

  std::uint32_t Data1() const noexcept { return layout_.data1; }
  std::uint16_t Data2() const noexcept { return layout_.data2; }
  std::uint16_t Data3() const noexcept { return layout_.data3; }
  const Tail& Data4() const noexcept { return layout_.data4; }

  friend bool operator==(const GuidFields& a, const GuidFields& b) noexcept {
    return std::memcmp(&a.layout_, &b.layout_, sizeof a.layout_) == 0;
  }

  // As two signed 64-bit numbers, each read from its lowest byte up: first
  // the three leading fields, then the final eight bytes.
  friend bool operator<(const GuidFields& a, const GuidFields& b) noexcept {
    const std::int64_t leadingA = a.Leading();
    const std::int64_t leadingB = b.Leading();
    if (leadingA != leadingB) return leadingA < leadingB;
    return a.Trailing() < b.Trailing();
  }

 private:
  struct Layout {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    Tail data4;
  };
  static_assert(sizeof(Layout) == 16);

  std::int64_t Leading() const noexcept {
    return static_cast<std::int64_t>(std::uint64_t{layout_.data1} |
                                     std::uint64_t{layout_.data2} << 32 |
                                     std::uint64_t{layout_.data3} << 48);
  }

  std::int64_t Trailing() const noexcept {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < layout_.data4.size(); ++i) {
      bits |= std::uint64_t{layout_.data4[i]} << (8 * i);
    }
    return static_cast<std::int64_t>(bits);
  }

  Layout layout_;
};

static_assert(sizeof(Guid) == sizeof(GuidFields) &&
                  std::is_trivially_copyable_v<Guid>,
              "a Guid is read as the 16 bytes of a Windows GUID");

}  // namespace halvex::platform

#endif  // HALVEX_SRC_PLATFORM_CORE_SERVICES_H_
