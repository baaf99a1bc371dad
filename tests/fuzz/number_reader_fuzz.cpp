// The number reader over any typed line, and over numbers written out from the input.
//
// Invariants:
// - a line is read within its own bytes (the line is the exact libFuzzer buffer);
// - a value is always finite;
// - the integer reading is the number reading rounded half to even, or "Overflow" exactly
//   when that rounding leaves the 16-bit range;
// - a message stands above "Redo from start" exactly for Overflow and Type mismatch;
// - a whole number written in decimal with blanks strewn through it, or in &H / &O form,
//   reads back as exactly that number.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/fuzz/fuzz_check.hpp"
#include "text/number_reader.hpp"

namespace {

using murvo::ReadStatus;

void CheckReading(std::string_view line) {
  const murvo::NumberReading number = murvo::ReadNumber(line);
  const murvo::IntegerReading integer = murvo::ReadInteger(line);
  if (number.status == ReadStatus::kValue) {
    MURVO_INVARIANT(std::isfinite(number.value));
    const double whole = std::nearbyint(number.value);
    MURVO_INVARIANT(whole == std::floor(whole));
    MURVO_INVARIANT(std::fabs(whole - number.value) <= 0.5);
    if (whole < -32768.0 || whole > 32767.0) {
      MURVO_INVARIANT(integer.status == ReadStatus::kOverflow);
    } else {
      MURVO_INVARIANT(integer.status == ReadStatus::kValue);
      MURVO_INVARIANT(integer.value == static_cast<std::int16_t>(whole));
    }
  } else {
    MURVO_INVARIANT(number.value == 0);
    MURVO_INVARIANT(integer.status == number.status);
  }
  const bool has_message =
      number.status == ReadStatus::kOverflow || number.status == ReadStatus::kTypeMismatch;
  MURVO_INVARIANT(murvo::ReadMessage(number.status).empty() != has_message);
}

// The digits of the number with blanks put in wherever the input says.
std::string Spaced(std::string_view text, FuzzedDataProvider& input) {
  std::string spaced;
  for (char c : text) {
    spaced.append(input.ConsumeIntegralInRange<std::size_t>(0, 2), ' ');
    spaced.push_back(c);
  }
  spaced.append(input.ConsumeIntegralInRange<std::size_t>(0, 2), ' ');
  return spaced;
}

void CheckRoundTrips(FuzzedDataProvider& input) {
  const auto whole = input.ConsumeIntegral<std::int32_t>();
  const std::string decimal = Spaced(std::to_string(whole), input);
  const murvo::NumberReading read = murvo::ReadNumber(decimal);
  MURVO_INVARIANT(read.status == ReadStatus::kValue);
  MURVO_INVARIANT(read.value == static_cast<double>(whole));

  // The based forms are 16-bit up to FFFF and 32-bit above, both two's complement.
  const auto bits = input.ConsumeIntegral<std::uint32_t>();
  const double expected = bits <= 0xFFFFu ? static_cast<double>(static_cast<std::int16_t>(bits))
                                          : static_cast<double>(static_cast<std::int32_t>(bits));
  char based[32];
  const bool hex = input.ConsumeBool();
  std::snprintf(based, sizeof based, hex ? "&H%X" : "&O%o", bits);
  const murvo::NumberReading based_read = murvo::ReadNumber(based);
  MURVO_INVARIANT(based_read.status == ReadStatus::kValue);
  MURVO_INVARIANT(based_read.value == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The raw input is the typed line, as long as the line editor allows and beyond.
  CheckReading(murvo::fuzz::AsText(data, size));
  FuzzedDataProvider input(data, size);
  CheckRoundTrips(input);
  return 0;
}
