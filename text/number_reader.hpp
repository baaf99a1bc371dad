#pragma once
// Reading a typed number: decimal with blanks anywhere inside, &H / &O / & forms, E or D
// exponents and one type mark. Pure: works on the finished line, never beyond its end.
#include <cstdint>
#include <string_view>

namespace murvo {

enum class ReadStatus {
  kValue,
  kNoValue,       // something other than a number stands on the line
  kOverflow,      // "Overflow"
  kTypeMismatch,  // "Type mismatch"
};

struct NumberReading {
  ReadStatus status = ReadStatus::kNoValue;
  double value = 0;
  bool operator==(const NumberReading&) const = default;
};

struct IntegerReading {
  ReadStatus status = ReadStatus::kNoValue;
  std::int16_t value = 0;
  bool operator==(const IntegerReading&) const = default;
};

// The answer of PromptNumber.
NumberReading ReadNumber(std::string_view line);

// The answer of PromptInteger: the number rounded half to even, "Overflow" outside the 16-bit
// range.
IntegerReading ReadInteger(std::string_view line);

// The message shown above "Redo from start"; empty when there is none.
std::string_view ReadMessage(ReadStatus status);

}  // namespace murvo
