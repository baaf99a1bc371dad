#pragma once
// Comma-separated values as spreadsheets write them (or semicolon- or tab-separated): cells
// that hold the delimiter, a quote, a line break or blanks at either end are quoted, with ""
// for a quote inside. Lines end in LF when written; LF and CR LF are both read, and a leading
// UTF-8 byte order mark is skipped.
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

CsvReadResult ReadCsv(std::string_view text, char delimiter = ',');

// The delimiter of a sheet, from its first line: a comma, a semicolon (what spreadsheets
// write in locales whose decimal mark is the comma) or a tab, whichever stands most often
// outside quotes; a comma when there is none.
char DetectDelimiter(std::string_view text);

// One record with its line end.
std::string CsvLine(std::span<const std::string> cells, char delimiter = ',');

}  // namespace murvo::tool
