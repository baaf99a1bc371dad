// The companion tool's CSV reader over any text, and the writer's lines read back.
//
// Invariants:
// - a text is read within its own bytes (the text is the exact libFuzzer buffer);
// - a refused text yields no records and names a line of the text;
// - records come in the order of their lines, each with at least one cell;
// - what was read, written out again line by line, reads back as the same cells;
// - records of any cells, written by CsvLine, read back as exactly those cells;
// - all of this with a comma, a semicolon or a tab between the cells, and the delimiter that
//   DetectDelimiter finds in a written header (of cells without the other two) is its own.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.hpp"
#include "tools/sheets/csv.hpp"

namespace {

using murvo::tool::CsvLine;
using murvo::tool::DetectDelimiter;
using murvo::tool::ReadCsv;

std::vector<std::vector<std::string>> Cells(const murvo::tool::CsvReadResult& result) {
  std::vector<std::vector<std::string>> cells;
  for (const auto& record : result.records) cells.push_back(record.cells);
  return cells;
}

std::string Written(const std::vector<std::vector<std::string>>& records, char delimiter) {
  std::string text;
  for (const auto& cells : records) text += CsvLine(cells, delimiter);
  return text;
}

constexpr char kDelimiters[] = {',', ';', '\t'};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = murvo::fuzz::AsText(data, size);
  const char delimiter = kDelimiters[size % 3];
  const murvo::tool::CsvReadResult read = ReadCsv(text, delimiter);
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (read.error) {
    MURVO_INVARIANT(read.records.empty());
    MURVO_INVARIANT(read.error->line >= 1 && read.error->line <= lines);
    MURVO_INVARIANT(!read.error->message.empty());
  } else {
    int previous = 0;
    for (const auto& record : read.records) {
      MURVO_INVARIANT(record.line > previous && record.line <= lines);
      MURVO_INVARIANT(!record.cells.empty());
      previous = record.line;
    }
    const murvo::tool::CsvReadResult again = ReadCsv(Written(Cells(read), delimiter), delimiter);
    MURVO_INVARIANT(!again.error && Cells(again) == Cells(read));
  }

  FuzzedDataProvider input(data, size);
  std::vector<std::vector<std::string>> records(input.ConsumeIntegralInRange<std::size_t>(0, 6));
  for (auto& cells : records) {
    cells.resize(input.ConsumeIntegralInRange<std::size_t>(1, 5));
    for (std::string& cell : cells) cell = input.ConsumeRandomLengthString(40);
  }
  const murvo::tool::CsvReadResult written = ReadCsv(Written(records, delimiter), delimiter);
  MURVO_INVARIANT(!written.error && Cells(written) == records);
  // A header of two or more cells free of the other delimiters tells its own.
  if (!records.empty() && records[0].size() >= 2 && !records[0][0].empty()) {
    bool clean = true;
    for (const std::string& cell : records[0]) {
      for (const char other : kDelimiters) {
        clean = clean && (other == delimiter || cell.find(other) == std::string::npos);
      }
    }
    if (clean) MURVO_INVARIANT(DetectDelimiter(Written(records, delimiter)) == delimiter);
  }
  return 0;
}
