#ifndef PELLMAR_STANDIN_TRANSLATIONS_H_
#define PELLMAR_STANDIN_TRANSLATIONS_H_

// The stand-in's own way for a host to give the translations that
// pellmar::config::Localizer looks up, beyond the core library's services; a
// host built against another core library has none of these. Every function
// may be called from any thread at any time. Installs and clears replace the
// translations one at a time, each waiting until no lookup on another thread
// still reads what it replaced. In the child of a fork each works whatever
// the parent's other threads were doing: their lookups at the fork are not
// waited for, and an install they were making is either whole or not there.

#include <cstddef>

#include <pellmar/export.h>

namespace pellmar::standin {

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
// changes nothing. Answers false, installing nothing, when a line has no "="
// or `utf8Text` is null with another length. Throws std::bad_alloc,
// installing nothing, when memory runs out.
PELLMAR_API bool InstallTranslations(const char* utf8Text, std::size_t length);

// The same, from the whole content of a file. Answers false, installing
// nothing, also when the file cannot be opened or a read fails (a directory,
// for one); it never throws for a read.
PELLMAR_API bool InstallTranslationsFromFile(const char* path);

// Forgets every installed translation.
PELLMAR_API void ClearTranslations();

}  // namespace pellmar::standin

#endif  // PELLMAR_STANDIN_TRANSLATIONS_H_
