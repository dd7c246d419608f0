// Feeds arbitrary bytes to the C interface's UTF-8 reader, directly and
// through the handler translations. An accepted text must encode back to
// the same bytes, a refused one must be refused by the translations with
// HALVEX_E_ARGUMENT and never answer; and the bytes taken as UTF-16 code
// units must encode into UTF-8 that the reader accepts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <halvex/halvex_c.h>

#include "utf8.h"

namespace {

namespace hc = halvex::c_interface;
using halvex::utility::U16String;

void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

std::string Encoded(const U16String& wide) {
  std::string out(hc::Utf8Length(wide), '\0');
  Require(hc::EncodeUtf8(wide, out.data()) == out.size(),
          "EncodeUtf8 wrote another length than Utf8Length");
  return out;
}

void CheckReader(const std::string& text) {
  U16String wide;
  const bool accepted = hc::Utf8ToUtf16(text.c_str(), text.size(), wide);
  if (accepted) Require(Encoded(wide) == text, "no round trip");
  char buffer[64];
  std::int32_t length = -1;
  const std::int32_t statuses[] = {
      halvex_handler_name_from_id(text.c_str(), buffer, sizeof buffer, &length),
      halvex_handler_id_from_name(text.c_str(), buffer, sizeof buffer, &length),
  };
  for (const std::int32_t status : statuses) {
    if (accepted) {
      Require(status == HALVEX_OK || status == HALVEX_E_NOT_FOUND,
              "a valid text got another status than an answer or a miss");
    } else {
      Require(status == HALVEX_E_ARGUMENT, "invalid UTF-8 was not refused");
    }
  }
  if (!accepted) Require(length == -1, "invalid UTF-8 got a length");
}

void CheckWriter(const std::uint8_t* data, std::size_t size) {
  U16String wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto unit = static_cast<unsigned short>(data[i] | data[i + 1] << 8);
    if (unit != 0) wide.push_back(unit);
  }
  const std::string text = Encoded(wide);
  U16String back;
  Require(hc::Utf8ToUtf16(text.c_str(), text.size(), back),
          "written UTF-8 is invalid");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // The C interface takes zero-terminated text.
  const char* bytes = reinterpret_cast<const char*>(data);
  CheckReader(std::string(bytes, strnlen(bytes, size)));
  CheckWriter(data, size);
  return 0;
}
