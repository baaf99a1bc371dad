/*
 * Sorts the text of a spreadsheet cell into one of several number forms, works out the value it
 * stands for, and compares that value with a whole number already held. ReadCellNumber trims the
 * cell and tries the forms in a fixed order (based, whole, exponent, grouped, decimal); the first
 * that fits wins, so the order decides texts that fit two. The CellNumber it returns carries the
 * form, value and digit count that DisplayOfHeld works from. ParseWhole stands apart: it stays in
 * integers and reports a refusal as an empty optional.
 */
#include "tools/text/cell_numbers.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "text/number_reader.hpp"

namespace murvo::tool {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Empty text fails, so a caller need not check that digits follow a prefix such as "&H" or the E
// of an exponent. Where an empty part is allowed, the caller has to say so itself.
bool AllOf(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsOctalDigit(char c) {
  return c >= '0' && c <= '7';
}

// The editor's reading of a form it reads; an overflow is beyond every field's range.
double EditorValue(std::string_view text) {
  const NumberReading reading = ReadNumber(text);
  return reading.status == ReadStatus::kValue ? reading.value
                                              : std::numeric_limits<double>::infinity();
}

// The decimal text as strtod reads it: digits with an optional point and exponent.
double DecimalValue(const std::string& text) {
  // A magnitude too large for a double comes back as infinity, as for "1e999", and DisplayOfHeld
  // relies on that to rule the cell out.
  return std::strtod(text.c_str(), nullptr);
}

// The thousands separators spreadsheets show: comma, point, blank, apostrophe, and the
// no-break and narrow no-break spaces of French and other locales.
constexpr std::array<std::string_view, 6> kGroupSeparators = {",", ".",        " ",
                                                              "'", "\xC2\xA0", "\xE2\x80\xAF"};

// "10,280", "1.000.000", "10 280,5": digits in groups of three after the first, all parted by
// the same separator, then perhaps a decimal mark (the other of comma and point) and digits.
// The number meant, as "10280.5", when it is one.
std::optional<std::string> WithoutGroupSeparators(std::string_view text) {
  for (const std::string_view separator : kGroupSeparators) {
    std::string_view rest = text;
    std::string digits;
    std::size_t lead = 0;
    while (lead < rest.size() && IsDigit(rest[lead])) ++lead;
    // A grouped number starts with one to three digits. "1000.000" has four, so it is left for the
    // decimal forms.
    if (lead == 0 || lead > 3) continue;
    digits += rest.substr(0, lead);
    rest.remove_prefix(lead);
    int groups = 0;
    // A group is the separator and exactly three digits. The size tests come first to keep the
    // later look-ups inside the text, and a fourth digit ends the run: "1,0000" yields no group
    // here and is later read as a decimal comma, value 1.
    while (rest.starts_with(separator) && rest.size() >= separator.size() + 3 &&
           AllOf(rest.substr(separator.size(), 3), IsDigit) &&
           (rest.size() == separator.size() + 3 || !IsDigit(rest[separator.size() + 3]))) {
      digits += rest.substr(separator.size(), 3);
      rest.remove_prefix(separator.size() + 3);
      ++groups;
    }
    if (groups == 0) continue;
    if (rest.empty()) return digits;
    const char mark = rest.front();
    // The mark must differ from the separator, or a short last group would pass for a fraction.
    // "1.234.567,5" gives "1234567.5", while "1,234,5" gives nothing.
    const bool other_mark = (mark == '.' || mark == ',') && std::string_view(&mark, 1) != separator;
    if (other_mark && AllOf(rest.substr(1), IsDigit)) {
      return digits + "." + std::string(rest.substr(1));
    }
  }
  return std::nullopt;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t lowest,
                                       std::int64_t highest) {
  text = TrimBlanks(text);
  // from_chars accepts a minus sign but no plus, so the plus is dropped first.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end must be reached as well as no error reported, since from_chars stops quietly at the
  // first character it can't use: "1.0" would otherwise pass as 1. Digits too many for 64 bits
  // arrive here as an error.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return {};
  if (number < lowest || number > highest) return {};
  return number;
}

CellNumber ReadCellNumber(std::string_view cell) {
  const std::string_view text = TrimBlanks(cell);
  CellNumber number;
  // The ampersand settles the matter: if what follows is not a based number, the cell is kNoNumber
  // and no other form is tried. Digits with no letter are octal, so "&17" is 1 * 8 + 7 = 15.
  if (text.starts_with('&')) {
    std::string_view digits = text.substr(1);
    bool hex = false;
    if (!digits.empty() && (digits.front() == 'H' || digits.front() == 'h')) {
      hex = true;
      digits.remove_prefix(1);
    } else if (!digits.empty() && (digits.front() == 'O' || digits.front() == 'o')) {
      digits.remove_prefix(1);
    }
    if (AllOf(digits, hex ? IsHexDigit : IsOctalDigit)) {
      number.form = CellNumberForm::kBased;
      // The whole text goes to the reader, prefix included, so that the editor's own rules on
      // width and sign apply: "&hFFFF" is -1, not 65535.
      number.value = EditorValue(text);
    }
    return number;
  }
  std::string_view body = text;
  std::string sign;
  // The sign is kept apart so that the tests below see bare digits and marks, and is put back when
  // the value is read.
  if (body.starts_with('+') || body.starts_with('-')) {
    sign = body.front() == '-' ? "-" : "";
    body.remove_prefix(1);
  }
  if (AllOf(body, IsDigit)) {
    number.form = CellNumberForm::kWhole;
    number.value = EditorValue(text);
    return number;
  }

  // The forms a spreadsheet's display takes, read for the message that refuses them.
  if (const std::size_t e = body.find_first_of("Ee"); e != std::string_view::npos) {
    std::string mantissa(body.substr(0, e));
    std::string_view exponent = body.substr(e + 1);
    std::string exponent_sign;
    if (exponent.starts_with('+') || exponent.starts_with('-')) {
      exponent_sign = exponent.front() == '-' ? "-" : "";
      exponent.remove_prefix(1);
    }
    std::string digits = mantissa;
    // One mark in the mantissa becomes a point and is left out of `digits`. A second one stays in
    // `digits` and fails the test below. "4,83e4" becomes mantissa "4.83" and digits "483".
    if (const std::size_t mark = mantissa.find_first_of(".,"); mark != std::string::npos) {
      mantissa[mark] = '.';
      digits.erase(mark, 1);
    }
    if (!AllOf(digits, IsDigit) || !AllOf(exponent, IsDigit)) return number;
    number.form = CellNumberForm::kExponent;
    number.value = DecimalValue(sign + mantissa + "e" + exponent_sign + std::string(exponent));
    // Leading zeros don't count but trailing ones do: "0.050" leaves "0050", whose first nonzero
    // digit is at 2, giving 4 - 2 = 2 digits. A mantissa of zeros counts as one digit.
    const std::size_t first = digits.find_first_not_of('0');
    number.significant_digits =
        first == std::string::npos ? 1 : static_cast<int>(digits.size() - first);
    return number;
  }
  // Must come before the decimal forms, which would also accept "1.000" and make it 1 instead of
  // 1000.
  if (const std::optional<std::string> meant = WithoutGroupSeparators(body)) {
    number.form = CellNumberForm::kThousands;
    number.value = DecimalValue(sign + *meant);
    return number;
  }
  const std::size_t mark = body.find_first_of(".,");
  if (mark != std::string_view::npos && body.find_first_of(".,", mark + 1) == std::string::npos) {
    const std::string_view whole = body.substr(0, mark);
    const std::string_view fraction = body.substr(mark + 1);
    // Either side of the mark may be empty, as in ".5" or "5.", but not both, so a lone "." is no
    // number.
    if ((whole.empty() || AllOf(whole, IsDigit)) &&
        (fraction.empty() || AllOf(fraction, IsDigit)) && !(whole.empty() && fraction.empty())) {
      number.form =
          body[mark] == '.' ? CellNumberForm::kDecimalPoint : CellNumberForm::kDecimalComma;
      number.value = DecimalValue(sign + std::string(whole) + "." + std::string(fraction) + "0");
    }
  }
  return number;
}

std::string_view CellNumberFormName(CellNumberForm form) {
  switch (form) {
    case CellNumberForm::kExponent:
      return "an exponent";
    case CellNumberForm::kDecimalPoint:
      return "a decimal point";
    case CellNumberForm::kDecimalComma:
      return "a decimal comma";
    case CellNumberForm::kThousands:
      return "a thousands separator";
    // kWhole, kBased and kNoNumber have no name here and give an empty view.
    default:
      return {};
  }
}

DisplayOf DisplayOfHeld(const CellNumber& cell, std::int64_t held) {
  // The comparisons below rely on this conversion being exact, which a double guarantees for
  // magnitudes up to 2^53.
  const auto exact = static_cast<double>(held);
  if (cell.value == exact) return DisplayOf::kExact;
  // Rounding is considered for exponents alone, so "12.5" is no display of 12. Zero and infinity
  // are turned away because their logarithm gives no place for a last digit.
  if (cell.form != CellNumberForm::kExponent || cell.value == 0 || !std::isfinite(cell.value)) {
    return DisplayOf::kOther;
  }
  // Within half a unit of the last digit shown: spreadsheets round halves away from zero,
  // printf to even, so either neighbour of a half counts.
  const double last_digit = std::floor(std::log10(std::fabs(cell.value))) -
                            static_cast<double>(cell.significant_digits - 1);
  // For "4.83E+04" the leading digit stands at 10^4 and three digits are shown, so the last is at
  // 10^2 and half a unit is 50. A held 48251 is 49 away and counts as rounded; from "4.82E+04" it
  // is 51 away and does not.
  const double half_unit = std::pow(10.0, last_digit) / 2;
  // The tiny slack keeps an exact half inside the limit when the logarithm or power is off in its
  // last bits.
  return std::fabs(exact - cell.value) <= half_unit * (1 + 1e-12) ? DisplayOf::kRounded
                                                                  : DisplayOf::kOther;
}

}  // namespace murvo::tool
