#pragma once
// Comma-separated values as spreadsheets write them: cells that hold a comma, a quote, a line
// break or blanks at either end are quoted, with "" for a quote inside. Lines end in LF when
// written; LF and CR LF are both read, and a leading UTF-8 byte order mark is skipped.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace murvo::tool {

struct CsvRecord {
  int line = 0;  // where the record begins, 1-based
  std::vector<std::string> cells;
};

struct CsvError {
  int line = 0;
  std::string message;
};

struct CsvReadResult {
  std::vector<CsvRecord> records;  // empty lines are not records
  std::optional<CsvError> error;
};

CsvReadResult ReadCsv(std::string_view text);

// One record with its line end.
std::string CsvLine(std::span<const std::string> cells);

}  // namespace murvo::tool
