#include "tools/sheets/csv.hpp"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace murvo::tool {
namespace {

TEST(Csv, AwkwardCellsComeBackAsTheyWere) {
  const std::vector<std::vector<std::string>> table = {
      {"plain", "with, comma", "say \"hi\"", ""},
      {" padded ", "two\nlines", "cr\r\nlf", "\\x00"},
      {""},
  };
  std::string text;
  for (const auto& cells : table) text += CsvLine(cells);
  const CsvReadResult read = ReadCsv(text);
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.records.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(read.records[i].cells, table[i]);
  EXPECT_EQ(read.records[2].line, 5);  // behind the two line breaks inside cells
}

TEST(Csv, AFirstCellThatBeginsWithAByteOrderMarkKeepsIt) {
  const std::vector<std::string> cells = {"\xEF\xBB\xBFname", "size"};
  const CsvReadResult read = ReadCsv(CsvLine(cells));
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].cells, cells);
}

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
  const CsvReadResult read = ReadCsv("\xEF\xBB\xBFname,size\r\n\r\nA,1\r\n\nB,2");
  ASSERT_FALSE(read.error);
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[0].cells, (std::vector<std::string>{"name", "size"}));
  EXPECT_EQ(read.records[1].line, 3);
  EXPECT_EQ(read.records[2].cells, (std::vector<std::string>{"B", "2"}));
  EXPECT_EQ(read.records[2].line, 5);
}

TEST(Csv, NamesTheLineOfAMalformedRecord) {
  struct Case {
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"a,b\nc\"d,e\n", 2},        // quote inside an unquoted cell
      {"a\n\"open,b\nmore\n", 2},  // never closed: the line where the cell began
      {"\"x\"y,z\n", 1},           // text after the closing quote
      {"a\rb\n", 1},               // a lone carriage return
  };
  for (const Case& c : cases) {
    const CsvReadResult read = ReadCsv(c.text);
    ASSERT_TRUE(read.error) << c.text;
    EXPECT_EQ(read.error->line, c.line) << c.text;
    EXPECT_TRUE(read.records.empty());
  }
}

TEST(Csv, ReadsRecordByRecordAndBoundsTheCellsOfOne) {
  const std::string text = "a,b\n\nc\n" + std::string(kMostCsvCells, ',') + "\nnever reached\n";
  CsvReader reader(text);
  CsvRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.cells, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.cells, std::vector<std::string>{"c"});
  EXPECT_EQ(record.line, 3);
  // A line of delimiters is refused at the bound, not held as millions of empty cells.
  EXPECT_FALSE(reader.Next(record));
  ASSERT_TRUE(reader.error());
  EXPECT_EQ(reader.error()->line, 4);
  EXPECT_EQ(reader.error()->message, "more than 4096 cells in one line");
  EXPECT_FALSE(reader.Next(record));

  const CsvReadResult at_the_bound = ReadCsv(std::string(kMostCsvCells - 1, ';'), ';');
  ASSERT_FALSE(at_the_bound.error);
  EXPECT_EQ(at_the_bound.records.at(0).cells.size(), kMostCsvCells);
}

TEST(Csv, AUtf16SheetIsToldAsSuch) {
  // As a spreadsheet's "Unicode text" saves it, and the same without the byte order mark.
  for (const std::string& text : {"\xFF\xFE\"\0w\0\"\0,\0n\0\n\0"s, "w\0,\0\"\0n\0\"\0"s}) {
    const std::optional<CsvError> problem = SheetTextProblem(text);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, 1);
    EXPECT_EQ(problem->message,
              "UTF-16 text; save the sheet as UTF-8 (a spreadsheet's \"CSV UTF-8\")");
  }
  EXPECT_FALSE(SheetTextProblem("\xEF\xBB\xBFweapon,name\n"));
  // The reader takes any bytes: cells that begin as UTF-16 would still come back.
  const std::vector<std::string> cells = {"w\0"s, "\xFF\xFE"};
  EXPECT_EQ(ReadCsv(CsvLine(cells)).records.at(0).cells, cells);
}

}  // namespace
}  // namespace murvo::tool
