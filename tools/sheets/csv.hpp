#pragma once
// Comma-separated values as spreadsheets write them (or semicolon- or tab-separated): cells
// that hold the delimiter, a quote, a line break or blanks at either end are quoted, with ""
// for a quote inside. Lines end in LF when written; LF and CR LF are both read, and a leading
// UTF-8 byte order mark is skipped.
//
// Records are read one at a time, so that what a sheet costs grows with its longest record,
// not with its count of lines, and a record holds at most kMostCsvCells cells.
#include <cstddef>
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

// Far beyond a sheet of 40 weapons and 254 fields (and the blank columns a spreadsheet
// leaves), and still a bound on what one line of delimiters costs.
inline constexpr std::size_t kMostCsvCells = 4096;

class CsvReader {
 public:
  explicit CsvReader(std::string_view text, char delimiter = ',');
  // The reader keeps a view of the text: a temporary would be gone before the first record.
  CsvReader(std::string&& text, char delimiter = ',') = delete;
  // The next record (empty lines are skipped); false at the end of the text or at a record
  // that cannot be read, which `error` then tells.
  bool Next(CsvRecord& record);
  const std::optional<CsvError>& error() const { return error_; }

 private:
  bool Fail(std::string message);
  bool TakeLineEnd();
  bool ReadRecord(std::vector<std::string>& cells);
  bool ReadQuoted(std::string& cell);

  std::string_view text_;
  char delimiter_;
  std::size_t at_ = 0;
  int line_ = 1;
  int error_line_ = 1;
  bool quoted_ = false;
  std::optional<CsvError> error_;
};

// Why a sheet, whose text is UTF-8, cannot be read at all: it is UTF-16. The reader itself
// takes any bytes, so that whatever cells CsvLine writes come back; the commands that read
// a sheet ask this first.
std::optional<CsvError> SheetTextProblem(std::string_view text);

// The whole text at once, for texts of a known size (the build's own sheets, tests).
CsvReadResult ReadCsv(std::string_view text, char delimiter = ',');

// The delimiter of a sheet, from its first line: a comma, a semicolon (what spreadsheets
// write in locales whose decimal mark is the comma) or a tab, whichever stands most often
// outside quotes; a comma when there is none.
char DetectDelimiter(std::string_view text);

// One record with its line end.
std::string CsvLine(std::span<const std::string> cells, char delimiter = ',');

}  // namespace murvo::tool
