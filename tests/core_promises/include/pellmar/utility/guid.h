#ifndef PELLMAR_UTILITY_GUID_H_
#define PELLMAR_UTILITY_GUID_H_

// No more than the core library promises: a 16-byte value in the Windows
// GUID layout, parsed from text and printed as text. No field accessor, no
// comparison, no constructor from fields.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <pellmar/utility/u16string.h>

namespace pellmar::utility {

class Guid {
 public:
  // The empty Guid.
  Guid() noexcept;

  static Guid StringToGUID(const char* text, std::size_t length);
  static Guid StringToGUID(const U16String& text);

  U16String AsString() const;

 private:
  std::uint32_t unpromised1_;
  std::uint16_t unpromised2_;
  std::uint16_t unpromised3_;
  std::uint8_t unpromised4_[8];
};

static_assert(sizeof(Guid) == 16 && std::is_trivially_copyable_v<Guid>);

}  // namespace pellmar::utility

#endif  // PELLMAR_UTILITY_GUID_H_
