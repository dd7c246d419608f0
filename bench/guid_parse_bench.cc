// Guid::StringToGUID beside the digit-by-digit parse that it replaced, over
// the same texts: one GUID text again and again (as a caller that looks up
// one handler sees it), GUID texts of random digits in mixed case, and such
// texts that fail only at the last digit, so that both parses read every
// unit. The baseline is kept out of line so that, like the exported parse,
// it is a call of its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include <halvex/testing/guid_parse_reference.h>
#include <pellmar/utility/guid.h>

namespace {

using pellmar::utility::Guid;
using pellmar::utility::U16String;

constexpr std::size_t kTextCount = 256;

enum class Texts { kOneGuid, kRandomGuids, kLastDigitBad };

std::array<std::string, kTextCount> MakeTexts(Texts kind) {
  static constexpr char kDigits[] = "0123456789abcdefABCDEF";
  std::mt19937 random(static_cast<std::uint32_t>(kind));
  std::uniform_int_distribution<std::size_t> digit(0, 21);
  std::array<std::string, kTextCount> texts;
  for (std::string& text : texts) {
    for (std::size_t offset = 0; offset < 36; ++offset) {
      const bool hyphen =
          offset == 8 || offset == 13 || offset == 18 || offset == 23;
      text.push_back(hyphen ? '-' : kDigits[digit(random)]);
    }
    if (kind == Texts::kLastDigitBad) text.back() = 'g';
  }
  if (kind == Texts::kOneGuid) texts.fill(texts.front());
  return texts;
}

std::array<U16String, kTextCount> Widen(
    const std::array<std::string, kTextCount>& texts) {
  std::array<U16String, kTextCount> wide;
  for (std::size_t i = 0; i < kTextCount; ++i) {
    wide[i] = pellmar::utility::AsciiToUTF16(texts[i].data(), texts[i].size());
  }
  return wide;
}

// Both parses give the same type, so that each pays for building it.
Guid ToGuid(const halvex::testing::ReferenceGuid& fields) {
  return Guid(fields.data1, fields.data2, fields.data3, fields.data4);
}

Guid TableParse(const std::string& text) {
  return Guid::StringToGUID(text.data(), text.size());
}
Guid TableParse(const U16String& text) { return Guid::StringToGUID(text); }

[[gnu::noinline]] Guid ReferenceParse(const std::string& text) {
  return ToGuid(halvex::testing::ReferenceGuidParse(text.data(), text.size()));
}
[[gnu::noinline]] Guid ReferenceParse(const U16String& text) {
  return ToGuid(halvex::testing::ReferenceGuidParse(text.data(), text.size()));
}

template <class Text, Guid (*Parse)(const Text&)>
void BM_Parse(benchmark::State& state,
              const std::array<Text, kTextCount>& texts) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Parse(texts[i]));
    i = (i + 1) % kTextCount;
  }
}

template <Texts kind>
void Register(const char* name) {
  static const std::array<std::string, kTextCount> narrow = MakeTexts(kind);
  static const std::array<U16String, kTextCount> wide = Widen(narrow);
  const std::string suffix = std::string("/") + name;
  benchmark::RegisterBenchmark(("BM_ReferenceParse8" + suffix).c_str(),
                               BM_Parse<std::string, ReferenceParse>, narrow);
  benchmark::RegisterBenchmark(("BM_TableParse8" + suffix).c_str(),
                               BM_Parse<std::string, TableParse>, narrow);
  benchmark::RegisterBenchmark(("BM_ReferenceParse16" + suffix).c_str(),
                               BM_Parse<U16String, ReferenceParse>, wide);
  benchmark::RegisterBenchmark(("BM_TableParse16" + suffix).c_str(),
                               BM_Parse<U16String, TableParse>, wide);
}

const bool kRegistered = [] {
  Register<Texts::kOneGuid>("one_guid");
  Register<Texts::kRandomGuids>("random_guids");
  Register<Texts::kLastDigitBad>("last_digit_bad");
  return true;
}();

}  // namespace
