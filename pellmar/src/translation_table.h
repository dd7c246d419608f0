#ifndef PELLMAR_SRC_TRANSLATION_TABLE_H_
#define PELLMAR_SRC_TRANSLATION_TABLE_H_

// Translations by key, built once and only read afterwards. Open addressing
// over a power of two of slots, at most half of them full, each keeping its
// key's hash: a lookup hashes the key once and in the common case compares
// one key, where a tree compares several keys that share a long prefix.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pellmar/utility/u16string.h>

namespace pellmar::detail {

class TranslationTable {
 public:
  using Entries = std::map<std::string, utility::U16String, std::less<>>;

  explicit TranslationTable(Entries entries) : entries_(std::move(entries)) {
    std::size_t size = 2;
    while (size < 2 * entries_.size()) size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
    for (const Entries::value_type& entry : entries_) {
      const std::size_t hash = Hash(entry.first);
      std::size_t index = hash & mask_;
      while (slots_[index].entry != nullptr) index = (index + 1) & mask_;
      slots_[index] = {hash, &entry};
    }
  }
  TranslationTable(const TranslationTable&) = delete;
  TranslationTable& operator=(const TranslationTable&) = delete;

  // The translation of `key`, or null.
  const utility::U16String* Find(std::string_view key) const noexcept {
    const std::size_t hash = Hash(key);
    for (std::size_t index = hash & mask_;; index = (index + 1) & mask_) {
      const Slot& slot = slots_[index];
      if (slot.entry == nullptr) return nullptr;
      if (slot.hash == hash && slot.entry->first == key) {
        return &slot.entry->second;
      }
    }
  }

  const Entries& entries() const noexcept { return entries_; }

 private:
  struct Slot {
    std::size_t hash = 0;
    const Entries::value_type* entry = nullptr;
  };

  static std::size_t Hash(std::string_view key) noexcept {
    return std::hash<std::string_view>{}(key);
  }

  Entries entries_;
  std::vector<Slot> slots_;
  std::size_t mask_;
};

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_TRANSLATION_TABLE_H_
