#ifndef HALVEX_TOOLS_HALVEX_TEXT_NUMBER_FORMATTING_H_
#define HALVEX_TOOLS_HALVEX_TEXT_NUMBER_FORMATTING_H_

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace halvex::tool {

// The shortest text that reads back as `value`: "28159.99", "1e-45", "inf",
// "-nan".
std::string ShortestText(float value);

// The same digits in plain decimal, never with an exponent: "100000",
// "466.16", "0.000000000000000000000000000000000000000000001".
std::string PlainText(float value);

// Cents with `decimals` digits after the point (0 to 6) and a sign: "+0",
// "-32", "+46.64". Rounded half away from zero, and "+" when the shown
// digits are all zero ("+0.00" for -0.001).
std::string CentsText(double cents, int decimals);

// `value` as a JSON number in the shortest form that reads back as the same
// float ("466.16", "440", "3.4028235e+38"), or null when it is NaN or
// infinite, which JSON cannot carry.
nlohmann::json JsonNumber(float value);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_NUMBER_FORMATTING_H_
