#pragma once
// Numbers typed into CSV cells. Blanks around a number are allowed, since spreadsheets and
// the editor's own display put them there; anything else around it is not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace murvo::tool {

std::string_view TrimBlanks(std::string_view text);

// A whole decimal number within [lowest, highest].
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t lowest,
                                       std::int64_t highest);

// How a weapon sheet's number cell is written. A cell holds a whole decimal number or an &H /
// &O number as the editor's prompt reads them, and nothing else: a spreadsheet that saves its
// display ("1E+04", "1.000", "12.5") would otherwise have its rounding written into the game.
enum class CellNumberForm : std::uint8_t {
  kWhole,  // -12, +7, 0040
  kBased,  // &HFF, &O17, &17
  kExponent,
  kDecimalPoint,
  kDecimalComma,
  kThousands,  // 10,280 1.000 10 280 1'000
  kNoNumber,
};

struct CellNumber {
  CellNumberForm form = CellNumberForm::kNoNumber;
  // kWhole and kBased: the number as the editor reads it (beyond every range when it
  // overflows). The refused forms: the number a spreadsheet meant by its display.
  double value = 0;
  // kExponent: how many significant digits the display shows.
  int significant_digits = 0;
};

CellNumber ReadCellNumber(std::string_view cell);

// What a refused form is called in a message: "an exponent", "a decimal point", ...
std::string_view CellNumberFormName(CellNumberForm form);

// Whether `cell` (a refused form) is a spreadsheet's display of the whole number `held`:
// "rounded" when the display has lost digits of it (1E+04 for 10280), "exact" when it shows
// it whole (1.000 for 1000), nothing when it shows another number.
enum class DisplayOf : std::uint8_t { kOther, kRounded, kExact };
DisplayOf DisplayOfHeld(const CellNumber& cell, std::int64_t held);

}  // namespace murvo::tool
