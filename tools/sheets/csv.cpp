#include "tools/sheets/csv.hpp"

#include "tools/text/text_encoding.hpp"

namespace murvo::tool {

namespace {

bool NeedsQuotes(std::string_view cell, char delimiter) {
  if (cell.empty()) return false;
  if (cell.front() == ' ' || cell.back() == ' ') return true;
  // The reader skips a byte order mark at the start of the text, so a first cell that began
  // with one would lose it; inside quotes it is the cell's own.
  if (cell.starts_with("\xEF\xBB\xBF")) return true;
  return cell.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos;
}

}  // namespace

CsvReader::CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {
  if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
}

bool CsvReader::Next(CsvRecord& record) {
  while (!error_ && at_ < text_.size()) {
    record.line = line_;
    record.cells.clear();
    if (!ReadRecord(record.cells)) return false;
    if (!(record.cells.size() == 1 && record.cells[0].empty() && !quoted_)) return true;
  }
  return false;
}

bool CsvReader::Fail(std::string message) {
  error_ = CsvError{error_line_, std::move(message)};
  return false;
}

// True at a line end, which it passes.
bool CsvReader::TakeLineEnd() {
  if (text_.substr(at_).starts_with("\r\n")) {
    at_ += 2;
  } else if (text_[at_] == '\n') {
    ++at_;
  } else {
    return false;
  }
  ++line_;
  return true;
}

bool CsvReader::ReadRecord(std::vector<std::string>& cells) {
  quoted_ = false;
  for (;;) {
    std::string cell;
    error_line_ = line_;
    if (cells.size() == kMostCsvCells) {
      return Fail("more than " + std::to_string(kMostCsvCells) + " cells in one line");
    }
    if (at_ < text_.size() && text_[at_] == '"') {
      quoted_ = true;
      if (!ReadQuoted(cell)) return false;
    } else {
      while (at_ < text_.size() && text_[at_] != delimiter_ && text_[at_] != '\n' &&
             !text_.substr(at_).starts_with("\r\n")) {
        if (text_[at_] == '"') return Fail("a quote inside a cell that does not begin with one");
        if (text_[at_] == '\r') return Fail("a carriage return outside quotes");
        cell += text_[at_++];
      }
    }
    cells.push_back(std::move(cell));
    if (at_ >= text_.size()) return true;
    if (text_[at_] == delimiter_) {
      ++at_;
      continue;
    }
    if (TakeLineEnd()) return true;
    return Fail("text after a closing quote");
  }
}

bool CsvReader::ReadQuoted(std::string& cell) {
  ++at_;
  for (;;) {
    if (at_ >= text_.size()) return Fail("a quoted cell is not closed");
    const char c = text_[at_++];
    if (c == '"') {
      if (at_ < text_.size() && text_[at_] == '"') {
        cell += '"';
        ++at_;
        continue;
      }
      return true;
    }
    if (c == '\n') ++line_;
    cell += c;
  }
}

std::optional<CsvError> SheetTextProblem(std::string_view text) {
  // Read as UTF-8, its NUL bytes would be refused somewhere unrelated: a quote that seems to
  // stand inside a cell, a column of no known name.
  if (!LooksLikeUtf16(text)) return std::nullopt;
  return CsvError{1, "UTF-16 text; save the sheet as UTF-8 (a spreadsheet's \"CSV UTF-8\")"};
}

CsvReadResult ReadCsv(std::string_view text, char delimiter) {
  CsvReader reader(text, delimiter);
  CsvReadResult result;
  CsvRecord record;
  while (reader.Next(record)) result.records.push_back(std::move(record));
  if (reader.error()) {
    result.error = reader.error();
    result.records.clear();
  }
  return result;
}

char DetectDelimiter(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  std::size_t tabs = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;  // "" inside quotes toggles twice: no harm
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',' ? 1 : 0;
    semicolons += c == ';' ? 1 : 0;
    tabs += c == '\t' ? 1 : 0;
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

std::string CsvLine(std::span<const std::string> cells, char delimiter) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += delimiter;
    const std::string& cell = cells[i];
    if (!NeedsQuotes(cell, delimiter)) {
      line += cell;
      continue;
    }
    line += '"';
    for (char c : cell) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  // A record of one empty cell would read back as an empty line, which is no record.
  if (cells.size() == 1 && cells[0].empty()) line += "\"\"";
  return line + "\n";
}

}  // namespace murvo::tool
