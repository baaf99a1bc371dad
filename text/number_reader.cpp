/*
 * Turns one line of text into a number in a single pass from left to right. ReadNumber hands a
 * Scanner by reference to ScanBased or ScanDecimal, which leave it on the first character they
 * cannot use; ReadNumber then takes a type mark there and demands that only blanks follow. Range
 * trouble travels in Scanned as a flag and is reported last, so that a bad mark or stray text wins
 * over it. ReadInteger narrows the result of ReadNumber to 16 bits.
 */
#include "text/number_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "fileio/failure.hpp"
#include "text/hex_digits.hpp"

namespace murvo {

namespace {

// Lies outside 0 to 255, the values Peek gives for real characters, so no byte of the line can
// pass for the end.
constexpr int kEnd = -1;

// Exponents beyond this already overflow or underflow any double for a line of 255 bytes.
constexpr long long kExponentLimit = 100000;

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
bool IsOctalDigit(int c) {
  return c >= '0' && c <= '7';
}
bool IsHexDigit(int c) {
  return c != kEnd && HexDigitValue(static_cast<char>(c)) >= 0;
}

// A cursor over the line that stops at its end. It keeps only a view, so the text must outlive it.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  // Without the cast to unsigned char, byte 0xFF would read as -1 where char is signed and look
  // like kEnd.
  int Peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : kEnd; }
  void Advance() {
    if (at_ < text_.size()) ++at_;
  }
  void SkipBlanks() {
    while (Peek() == ' ') Advance();
  }
  // Inside a decimal number blanks do not count.
  int PeekSkippingBlanks() {
    SkipBlanks();
    return Peek();
  }
  bool AtEnd() const { return at_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// What was read before the type mark: the value and whether it is written as a whole number.
struct Scanned {
  double value = 0;
  bool whole = true;
  // When this is set, ReadNumber does not use the value.
  bool overflow = false;
};

// Reads what follows the leading '&'. Octal is the default, with or without the letter O, and no
// digits at all give 0. Blanks are not skipped here, so "&H 1" stops at the blank and ReadNumber
// finds the 1 left over.
Scanned ScanBased(Scanner& scan) {
  int base = 8;
  if (const int c = scan.Peek(); c == 'H' || c == 'h') {
    base = 16;
    scan.Advance();
  } else if (c == 'O' || c == 'o') {
    scan.Advance();
  }
  std::uint64_t value = 0;
  bool too_big = false;
  for (int c = scan.Peek(); base == 16 ? IsHexDigit(c) : IsOctalDigit(c); c = scan.Peek()) {
    // Once the value is past 32 bits it is no longer updated, which keeps the 64-bit arithmetic
    // from wrapping, but the digits are still consumed so that the type mark behind them is found.
    if (!too_big) {
      value = value * static_cast<std::uint64_t>(base) +
              static_cast<std::uint64_t>(HexDigitValue(static_cast<char>(c)));
      too_big = value > 0xFFFF'FFFFu;
    }
    scan.Advance();
  }
  Scanned result;
  if (too_big) {
    result.overflow = true;
  } else if (value <= 0xFFFFu) {
    // Up to 16 bits the pattern is taken as a signed 16-bit number: &HFFFF is -1 and &H8000 is
    // -32768, while &H10000 goes to the 32-bit branch and is 65536.
    result.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  } else {
    result.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  return result;
}

// The decimal order of magnitude of the digits (digit string with the point after
// `integer_digits` of them) times ten to `exponent`; only called with a nonzero digit present.
long long OrderOfMagnitude(const std::string& digits, std::size_t integer_digits,
                           long long exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  // For "0.05e3" the digits are "005" with one before the point, and the first nonzero stands at
  // index 2: 1 - 2 - 1 + 3 = 1, the order of 50.
  return static_cast<long long>(integer_digits) - static_cast<long long>(first) - 1 + exponent;
}

// Collects the digits without blanks and point, rebuilds a clean number from them and lets
// from_chars convert it. Each part is optional, so an empty line, "-" and "." all read as zero.
Scanned ScanDecimal(Scanner& scan) {
  Scanned result;
  bool negative = false;
  if (const int c = scan.PeekSkippingBlanks(); c == '+' || c == '-') {
    negative = c == '-';
    scan.Advance();
  }
  std::string digits;
  for (int c = scan.PeekSkippingBlanks(); IsDigit(c); c = scan.PeekSkippingBlanks()) {
    digits.push_back(static_cast<char>(c));
    scan.Advance();
  }
  const std::size_t integer_digits = digits.size();
  if (scan.PeekSkippingBlanks() == '.') {
    result.whole = false;
    scan.Advance();
    for (int c = scan.PeekSkippingBlanks(); IsDigit(c); c = scan.PeekSkippingBlanks()) {
      digits.push_back(static_cast<char>(c));
      scan.Advance();
    }
  }
  long long exponent = 0;
  // This peek also skips the blanks after the last digit, which is why "32767 %" still finds its
  // mark.
  if (const int c = scan.PeekSkippingBlanks(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    result.whole = false;
    scan.Advance();
    bool negative_exponent = false;
    if (const int s = scan.PeekSkippingBlanks(); s == '+' || s == '-') {
      negative_exponent = s == '-';
      scan.Advance();
    }
    for (int d = scan.PeekSkippingBlanks(); IsDigit(d); d = scan.PeekSkippingBlanks()) {
      // Stops growing at 999999 at the latest, so a long run of exponent digits cannot overflow
      // the long long; the remaining digits are only skipped.
      if (exponent < kExponentLimit) exponent = exponent * 10 + (d - '0');
      scan.Advance();
    }
    if (negative_exponent) exponent = -exponent;
  }

  // Zero is settled before the conversion: without digits from_chars would have nothing to parse,
  // and OrderOfMagnitude needs a nonzero digit. It also makes "0e999" zero, not an overflow.
  if (digits.find_first_not_of('0') == std::string::npos) {
    result.value = negative ? -0.0 : 0.0;
    return result;
  }
  // "1 2 . 5D-1" becomes "12.5e-1" here; from_chars knows neither blanks nor the letter D.
  std::string text = digits.substr(0, integer_digits);
  text += '.';
  text += digits.substr(integer_digits);
  text += 'e';
  text += std::to_string(exponent);
  double magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude,
                                            std::chars_format::general);
  (void)end;
  // The error is the same for too large and too small, so the order of magnitude tells them apart:
  // 309 for "1e309" is an overflow, -400 for "1e-400" becomes zero.
  if (error == std::errc::result_out_of_range) {
    if (OrderOfMagnitude(digits, integer_digits, exponent) > 0) {
      result.overflow = true;
      return result;
    }
    magnitude = 0;  // too small to tell from zero
  }
  if (std::isinf(magnitude)) result.overflow = true;
  result.value = negative ? -magnitude : magnitude;
  return result;
}

// Goes by the spelling as well as the value: "1.0" and "1e2" are not whole here. An overflowed
// number fails too, so with '%' or '&' it ends as a type mismatch.
bool WholeWithin(const Scanned& number, double low, double high) {
  return number.whole && !number.overflow && number.value >= low && number.value <= high;
}

}  // namespace

NumberReading ReadNumber(std::string_view line) {
  Scanner scan(line);
  scan.SkipBlanks();
  Scanned number;
  if (scan.Peek() == '&') {
    scan.Advance();
    number = ScanBased(scan);
  } else {
    number = ScanDecimal(scan);
  }

  // The mark is judged before the rest of the line, so "32768% x" is a type mismatch, not a
  // missing value. '!' and '#' are accepted without a check and leave the value as it is.
  switch (scan.Peek()) {
    case '%':
      if (!WholeWithin(number, -32768.0, 32767.0)) return {ReadStatus::kTypeMismatch, 0};
      scan.Advance();
      break;
    case '&':
      if (!WholeWithin(number, -2147483648.0, 2147483647.0)) {
        return {ReadStatus::kTypeMismatch, 0};
      }
      scan.Advance();
      break;
    case '!':
    case '#':
      scan.Advance();
      break;
    default:
      break;
  }

  scan.SkipBlanks();
  // Comes before the overflow test, so "1e999 x" has no value instead of overflowing.
  if (!scan.AtEnd()) return {ReadStatus::kNoValue, 0};
  if (number.overflow) return {ReadStatus::kOverflow, 0};
  return {ReadStatus::kValue, number.value};
}

IntegerReading ReadInteger(std::string_view line) {
  const NumberReading number = ReadNumber(line);
  if (number.status != ReadStatus::kValue) return {number.status, 0};
  // Under the default rounding mode, halves go to the even neighbour.
  const double whole = std::nearbyint(number.value);
  // Tested after rounding: 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768 and
  // fits. The cast below relies on this range.
  if (whole < -32768.0 || whole > 32767.0) return {ReadStatus::kOverflow, 0};
  return {ReadStatus::kValue, static_cast<std::int16_t>(whole)};
}

std::string_view ReadMessage(ReadStatus status) {
  switch (status) {
    case ReadStatus::kOverflow:
      return FailureText(failure::kOverflow);
    case ReadStatus::kTypeMismatch:
      return FailureText(failure::kTypeMismatch);
    default:
      return {};
  }
}

}  // namespace murvo
