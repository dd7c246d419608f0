#ifndef PELLMAR_UTILITY_GUID_H_
#define PELLMAR_UTILITY_GUID_H_

// A 128-bit GUID value laid out as a Windows GUID, and its text form
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX". A plain value: safe to copy and
// read from any thread.

#include <array>
#include <cstddef>
#include <cstdint>

#include <pellmar/export.h>
#include <pellmar/utility/u16string.h>

namespace pellmar::utility {

class PELLMAR_API Guid {
 public:
  using Tail = std::array<std::uint8_t, 8>;

  // The empty Guid: all 128 bits zero.
  constexpr Guid() noexcept = default;
  constexpr Guid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                 const Tail& data4) noexcept
      : data1_(data1), data2_(data2), data3_(data3), data4_(data4) {}

  // Parses exactly 36 characters in the 8-4-4-4-12 form, hexadecimal digits
  // in either letter case, hyphens at offsets 8, 13, 18 and 23, no braces and
  // nothing before or after. Any other text, including a null `text`, yields
  // the empty Guid; parsing never throws. A code unit above 0x7F is never
  // taken for a digit or a hyphen.
  static Guid StringToGUID(const char* text, std::size_t length) noexcept;
  static Guid StringToGUID(const U16String& text) noexcept;

  // The 36-character text form with upper-case digits, which StringToGUID
  // turns back into this Guid. Throws std::bad_alloc when the allocator is
  // exhausted.
  U16String AsString() const;

  constexpr std::uint32_t Data1() const noexcept { return data1_; }
  constexpr std::uint16_t Data2() const noexcept { return data2_; }
  constexpr std::uint16_t Data3() const noexcept { return data3_; }
  constexpr const Tail& Data4() const noexcept { return data4_; }

  friend constexpr bool operator==(const Guid& a, const Guid& b) noexcept {
    return a.data1_ == b.data1_ && a.data2_ == b.data2_ &&
           a.data3_ == b.data3_ && a.data4_ == b.data4_;
  }
  friend constexpr bool operator!=(const Guid& a, const Guid& b) noexcept {
    return !(a == b);
  }

 private:
  std::uint32_t data1_ = 0;
  std::uint16_t data2_ = 0;
  std::uint16_t data3_ = 0;
  Tail data4_{};
};

static_assert(sizeof(Guid) == 16, "Guid must keep the Windows GUID layout");

}  // namespace pellmar::utility

#endif  // PELLMAR_UTILITY_GUID_H_
