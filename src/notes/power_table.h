#ifndef HALVEX_SRC_NOTES_POWER_TABLE_H_
#define HALVEX_SRC_NOTES_POWER_TABLE_H_

// The factors that raise an octave's base to its quarter-tone thresholds.
// They are fixed here rather than taken from the run-time powf so that every
// platform places every frequency alike: each is the correctly rounded single
// precision value of 2^e for e = float(j) / 24.0f.

#include <array>

namespace halvex::notes {

inline constexpr int kQuarterTonesPerOctave = 24;

// kQuarterToneFactors[j] for j = 0 to 24.
inline constexpr std::array<float, kQuarterTonesPerOctave + 1>
    kQuarterToneFactors = {
        0x1.000000p+0f, 0x1.07805ap+0f, 0x1.0f38fap+0f, 0x1.172b84p+0f,
        0x1.1f59acp+0f, 0x1.27c532p+0f, 0x1.306fe0p+0f, 0x1.395b92p+0f,
        0x1.428a30p+0f, 0x1.4bfdaep+0f, 0x1.55b810p+0f, 0x1.5fbb6ep+0f,
        0x1.6a09e6p+0f, 0x1.74a5b0p+0f, 0x1.7f910ep+0f, 0x1.8ace54p+0f,
        0x1.965feap+0f, 0x1.a24848p+0f, 0x1.ae89fap+0f, 0x1.bb279cp+0f,
        0x1.c823e0p+0f, 0x1.d5818ep+0f, 0x1.e3437ep+0f, 0x1.f16ca2p+0f,
        0x1.000000p+1f,
};

}  // namespace halvex::notes

#endif  // HALVEX_SRC_NOTES_POWER_TABLE_H_
