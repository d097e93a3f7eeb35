// The microsyntaxes of SVG attribute text: numbers, flags, separators, lengths, lists. Strict:
// whatever does not match the grammar is refused, and no parse ever yields NaN or infinity.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quoted.hpp"

namespace platform::svg {

// Larger magnitudes are refused: no scene needs them, and they keep the arithmetic finite.
inline constexpr double kMaxMagnitude = 1e9;

bool isWs(char c);
bool isDigit(char c);
bool isAlpha(char c);
std::string_view trim(std::string_view s);
using platform::quoted;
// A number for a message: whole from 100 on (up to 10^9), else to three figures.
std::string formatNumber(double value);

// A cursor over one attribute value.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : s_(text) {}
  bool atEnd() const { return i_ >= s_.size(); }
  char peek() const { return atEnd() ? '\0' : s_[i_]; }
  std::size_t pos() const { return i_; }
  void advance() { ++i_; }
  void skipWs();
  // wsp* (',' wsp*)?; whether a comma was skipped.
  bool skipCommaWs();
  bool consume(char c);
  // Whether the next character can begin a number.
  bool atNumber() const;
  // An SVG number (sign, digits, fraction, exponent); the cursor stays put on failure.
  std::optional<double> number();
  // An arc flag: exactly `0` or `1`.
  std::optional<bool> flag();
  // Letters, for function names (`translate`, `rgb`).
  std::string_view word();

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// The whole text, blanks around it allowed.
std::optional<double> parseNumber(std::string_view text);
// A number, optionally with the unit `px`.
std::optional<double> parseLength(std::string_view text);
// A number, or a percentage given as a fraction (`50%` is 0.5).
std::optional<double> parseNumberOrPercent(std::string_view text);
// Numbers separated by commas and/or blanks.
std::optional<std::vector<double>> parseNumberList(std::string_view text);
// Decimal digits only, within [min, max].
std::optional<int> parseInteger(std::string_view text, int min, int max);

}  // namespace platform::svg
