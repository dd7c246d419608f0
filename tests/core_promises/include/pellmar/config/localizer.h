#ifndef PELLMAR_CONFIG_LOCALIZER_H_
#define PELLMAR_CONFIG_LOCALIZER_H_

// No more than the core library promises: the one Localizer, and a lookup
// that is not const.

#include <pellmar/utility/u16string.h>

namespace pellmar::config {

class Localizer {
 public:
  static Localizer& Get();

  utility::U16String LookupString(const char* key);

  Localizer(const Localizer&) = delete;
  Localizer& operator=(const Localizer&) = delete;

 private:
  Localizer();
};

}  // namespace pellmar::config

#endif  // PELLMAR_CONFIG_LOCALIZER_H_
