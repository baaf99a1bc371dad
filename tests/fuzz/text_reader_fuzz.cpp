// The text reader over any typed line, and over texts written out from the input.
//
// Invariants:
// - a line is read within its own bytes (the line is the exact libFuzzer buffer);
// - what is read is a piece of the line, never anything the line does not hold;
// - a line without quotes or commas reads as itself without its outer blanks;
// - a text without quotes, quoted and with blanks around it, reads back as itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "console/text_reader.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line = murvo::fuzz::AsText(data, size);
  const std::optional<murvo::ByteString> text = murvo::ReadText(line);
  if (text) MURVO_INVARIANT(line.find(*text) != std::string_view::npos);
  if (line.find_first_of("\",") == std::string_view::npos) {
    MURVO_INVARIANT(text && *text == Trimmed(line));
  }

  FuzzedDataProvider input(data, size);
  std::string plain = input.ConsumeRandomLengthString(300);
  std::erase(plain, '"');
  const std::string quoted = std::string(input.ConsumeIntegralInRange<std::size_t>(0, 3), ' ') +
                             '"' + plain + '"' +
                             std::string(input.ConsumeIntegralInRange<std::size_t>(0, 3), ' ');
  const std::optional<murvo::ByteString> read = murvo::ReadText(quoted);
  MURVO_INVARIANT(read && *read == plain);
  // An unclosed quote runs to the end of the line.
  const std::optional<murvo::ByteString> open = murvo::ReadText('"' + plain);
  MURVO_INVARIANT(open && *open == plain);
  return 0;
}
