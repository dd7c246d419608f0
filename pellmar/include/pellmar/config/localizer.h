#ifndef PELLMAR_CONFIG_LOCALIZER_H_
#define PELLMAR_CONFIG_LOCALIZER_H_

// The process-wide store of translated user-visible texts. Keys have the form
// "$$$/module/group/name=default text". Every member may be called from any
// thread at any time. Lookups take no lock and write no memory shared with
// other threads, and each sees the translations of one install or clear as a
// whole (how a host gives them is the stand-in's own,
// <pellmar/standin/translations.h>). In the child of a fork a lookup works
// whatever the parent's other threads were doing.

#include <pellmar/export.h>
#include <pellmar/utility/u16string.h>

namespace pellmar::config {

class PELLMAR_API Localizer {
 public:
  // The one Localizer of the process, shared by every module.
  static Localizer& Get();

  // The installed translation of `key` (the part before its first "="), or
  // else the text after that "="; a key without "=" is its own default, and
  // a null key gives the empty text. Throws std::bad_alloc when the allocator
  // is exhausted.
  utility::U16String LookupString(const char* key) const;

  Localizer(const Localizer&) = delete;
  Localizer& operator=(const Localizer&) = delete;

 private:
  Localizer() = default;
};

}  // namespace pellmar::config

#endif  // PELLMAR_CONFIG_LOCALIZER_H_
