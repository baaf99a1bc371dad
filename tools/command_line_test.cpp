/*
 * Feeds literal argument lists to ParseCommandLine and compares the outcome with what is expected:
 * the filled CommandLine for lines that parse, the exact message for lines that don't. No command
 * is run and no file is opened, so the file names in the lists need not exist.
 */
#include "tools/command_line.hpp"

#include <gtest/gtest.h>

namespace murvo::tool {
namespace {

// Takes a vector so that tests can write a braced list, which a span parameter would not accept
// here. The result owns its strings and so may outlive `args`.
ParsedCommandLine Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args);
}

TEST(CommandLine, OptionsInEveryGnuSpelling) {
  // Every list must give the same result. "--out" is a shortened "--output", and the last list
  // puts the option before the command.
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"palette-export", "-o", "x.pal"},
           {"palette-export", "-ox.pal"},
           {"palette-export", "--output", "x.pal"},
           {"palette-export", "--output=x.pal"},
           {"palette-export", "--out=x.pal"},
           {"-o", "x.pal", "palette-export"},
       }) {
    const ParsedCommandLine parsed = Parse(args);
    // The streamed message is evaluated only when the assertion fails, which is just when
    // usage_error holds a value to dereference.
    ASSERT_FALSE(parsed.usage_error) << *parsed.usage_error;
    EXPECT_EQ(parsed.line.command, "palette-export");
    EXPECT_EQ(parsed.line.output, "x.pal");
    EXPECT_TRUE(parsed.line.operands.empty());
  }
}

TEST(CommandLine, OperandsAroundOptionsAndAfterTheEnd) {
  // "--dry" stands for --dry-run. Without the "--", "-odd.cfg" would read as -o with the value
  // "dd.cfg".
  const auto parsed = Parse({"weapons-import", "--dry", "a.csv", "--", "-odd.cfg", "game.exe"});
  ASSERT_FALSE(parsed.usage_error) << *parsed.usage_error;
  EXPECT_TRUE(parsed.line.dry_run);
  EXPECT_EQ(parsed.line.operands, (std::vector<std::string>{"a.csv", "-odd.cfg", "game.exe"}));
  // A lone "-" is an operand, not an option with its letter left out.
  EXPECT_EQ(Parse({"cfg-decode", "-"}).line.operands, std::vector<std::string>{"-"});
}

TEST(CommandLine, HelpAndVersionNeedNoCommand) {
  EXPECT_TRUE(Parse({"--help"}).line.help);
  EXPECT_TRUE(Parse({"-V"}).line.version);
  const auto command_help = Parse({"cfg-check", "-h"});
  EXPECT_FALSE(command_help.usage_error);
  EXPECT_EQ(command_help.line.command, "cfg-check");
  // --help doesn't excuse a command name that is unknown.
  EXPECT_TRUE(Parse({"nonsense", "--help"}).usage_error);
}

TEST(CommandLine, UsageErrors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string message;
  };
  const Case cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"cfg-decode"}, "cfg-decode: missing file operand"},
      {{"cfg-decode", "a", "b"}, "cfg-decode: extra operand 'b'"},
      {{"cfg-encode", "a.csv"}, "cfg-encode: needs --output FILE (-o FILE)"},
      {{"cfg-encode", "a.csv", "-o", "-"},
       "cfg-encode: writes a binary file, not to standard output"},
      {{"cfg-check", "a", "-o", "x"}, "cfg-check: takes no --output"},
      {{"cfg-check", "a", "b", "c"}, "cfg-check: extra operand 'c'"},
      {{"weapons-export", "-n"}, "weapons-export: takes no --dry-run"},
      {{"weapons-export", "-o"}, "option requires an argument -- 'o'"},
      {{"weapons-export", "--output"}, "option '--output' requires an argument"},
      {{"weapons-export", "-o", "a", "-o", "b"}, "--output given twice"},
      {{"weapons-import", "a.csv", "--frob"}, "unrecognized option '--frob'"},
      {{"weapons-import", "a.csv", "--dry-run=yes"},
       "option '--dry-run' doesn't allow an argument"},
      {{"weapons-import", "a.csv", "-x"}, "invalid option -- 'x'"},
      {{"weapons-import", "a", "b", "c", "d"}, "weapons-import: extra operand 'd'"},
      {{"cfg-check", "--ver=1", "x"}, "option '--version' doesn't allow an argument"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    // Stops here when no error came back, because the next line dereferences it.
    ASSERT_TRUE(parsed.usage_error) << c.message;
    EXPECT_EQ(*parsed.usage_error, c.message);
  }
}

}  // namespace
}  // namespace murvo::tool
