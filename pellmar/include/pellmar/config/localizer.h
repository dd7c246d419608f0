#ifndef PELLMAR_CONFIG_LOCALIZER_H_
#define PELLMAR_CONFIG_LOCALIZER_H_

// The process-wide store of translated user-visible texts. Keys have the form
// "$$$/module/group/name=default text". Every member may be called from any
// thread at any time. Lookups take no lock and write no memory shared with
// other threads, and each sees the translations of one install or clear as a
// whole; installs and clears replace them one at a time, each waiting until
// no lookup on another thread still reads what it replaced. In the child of
// a fork every member works whatever the parent's other threads were doing:
// their lookups at the fork are not waited for, and an install they were
// making is either whole or not there.

#include <cstddef>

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

  // The stand-in's own, beyond the core library's services: how a host
  // gives its translations. Another core library has its own way.

  // Installs translations from UTF-8 text, one per line, for example
  // "$$$/halvex/MusicalNotes/A=La":
  // - a UTF-8 byte-order mark at the very start is skipped;
  // - a line ends at "\n"; a "\r" just before it is dropped;
  // - a line that is empty or holds only spaces and tabs is skipped, and so is
  //   a line whose first byte is "#";
  // - any other line must hold a "=": the key is every byte before the first
  //   "=", blanks included, and the translation every byte after it, with
  //   invalid UTF-8 turned into U+FFFD: one for each byte that starts no
  //   sequence and one for each longest start of a sequence that cannot be
  //   completed (truncated, overlong, a surrogate, above U+10FFFF);
  // - of two lines with the same key, the later one wins; translations
  //   installed before stay, unless this text gives their key a new one.
  // A null `utf8Text` with `length` 0 is the empty text: it answers true and
  // changes nothing. Answers false, installing nothing, when a line has no
  // "=" or `utf8Text` is null with another length. Throws std::bad_alloc,
  // installing nothing, when memory runs out.
  bool InstallTranslations(const char* utf8Text, std::size_t length);

  // The same, from the whole content of a file. Answers false, installing
  // nothing, also when the file cannot be opened or a read fails (a
  // directory, for one); it never throws for a read.
  bool InstallTranslationsFromFile(const char* path);

  // Forgets every installed translation.
  void ClearTranslations();

  Localizer(const Localizer&) = delete;
  Localizer& operator=(const Localizer&) = delete;

 private:
  Localizer() = default;
};

}  // namespace pellmar::config

#endif  // PELLMAR_CONFIG_LOCALIZER_H_
