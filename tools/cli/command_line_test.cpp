/*
 * Feeds word lists to ParseCommandLine and checks the parsed line or the exact text of the usage
 * error, then holds the help texts and the option rows to the same parser. Tests of good input
 * first assert that usage_error is unset, as the fields mean little after a fault. Messages are
 * compared whole, so a change of wording in the parser has to be made here too. The help and
 * option tests walk Commands() and Options(), so a new row is tested without a new case.
 */
#include "tools/cli/command_line.hpp"

#include <gtest/gtest.h>

#include "tools/cli/options.hpp"
#include "tools/commands/commands.hpp"

namespace murvo::tool {
namespace {

// Takes a vector so that a test can write its words as a braced list; the vector then converts to
// the span that ParseCommandLine wants.
ParsedCommandLine Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args);
}

// The rows differ in spelling alone: value apart, value joined, long name cut short, and option
// ahead of the command. Each must give the same parsed line.
TEST(CommandLine, OptionsInEveryGnuSpelling) {
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"palette-export", "-o", "x.pal"},
           {"palette-export", "-ox.pal"},
           {"palette-export", "--output", "x.pal"},
           {"palette-export", "--output=x.pal"},
           {"palette-export", "--out=x.pal"},
           {"-o", "x.pal", "palette-export"},
       }) {
    const ParsedCommandLine parsed = Parse(args);
    // The text after << is evaluated just when the assertion fails, so usage_error is not
    // dereferenced while it is empty.
    ASSERT_FALSE(parsed.usage_error) << *parsed.usage_error;
    EXPECT_EQ(parsed.line.command, "palette-export");
    EXPECT_EQ(parsed.line.output, "x.pal");
    EXPECT_TRUE(parsed.line.operands.empty());
  }
}

TEST(CommandLine, OperandsAroundOptionsAndAfterTheEnd) {
  // "--dry" is enough for --dry-run, as no other long option begins so. After "--" the word
  // "-odd.cfg" is an operand in spite of its dash: a.csv fills the sheet's place, -odd.cfg the CFG
  // place and game.exe the EXE place.
  const auto parsed = Parse({"weapons-import", "--dry", "a.csv", "--", "-odd.cfg", "game.exe"});
  ASSERT_FALSE(parsed.usage_error) << *parsed.usage_error;
  EXPECT_TRUE(parsed.line.dry_run);
  EXPECT_EQ(parsed.line.operands, std::vector<std::string>{"a.csv"});
  EXPECT_EQ(parsed.line.cfg, "-odd.cfg");
  EXPECT_EQ(parsed.line.exe, "game.exe");
  // A lone "-" is an operand, not an option without a letter.
  EXPECT_EQ(Parse({"cfg-decode", "-"}).line.operands, std::vector<std::string>{"-"});
}

TEST(CommandLine, GameFilesByOptionOrByTheirOperandsPlace) {
  // The expected state after operands have been shared out: nullopt means that the line named no
  // such file, and the parser fills in no default name.
  struct Case {
    std::vector<std::string_view> args;
    std::vector<std::string> operands;
    std::optional<std::string> cfg;
    std::optional<std::string> exe;
  };
  const Case cases[] = {
      {{"weapons-export", "a.cfg", "b.exe"}, {}, "a.cfg", "b.exe"},
      {{"weapons-export", "--exe", "b.exe"}, {}, std::nullopt, "b.exe"},
      // A name after --cfg takes the next place: the game executable's.
      {{"weapons-export", "--cfg=a.cfg", "b.exe"}, {}, "a.cfg", "b.exe"},
      {{"weapons-import", "s.csv", "--exe", "b.exe", "a.cfg"}, {"s.csv"}, "a.cfg", "b.exe"},
      {{"cfg-check", "-C", "game", "--cfg", "x.cfg"}, {}, "x.cfg", std::nullopt},
      {{"weapons-diff", "a.exe", "b.exe", "--cfg", "c"}, {"a.exe", "b.exe"}, "c", std::nullopt},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_FALSE(parsed.usage_error) << *parsed.usage_error;
    EXPECT_EQ(parsed.line.operands, c.operands);
    EXPECT_EQ(parsed.line.cfg, c.cfg);
    EXPECT_EQ(parsed.line.exe, c.exe);
  }
  // "dir" belongs to -C, so 300 is the one operand left for blood.
  EXPECT_EQ(Parse({"blood", "-C", "dir", "300"}).line.directory, "dir");
  // A negative number is an operand, never an option.
  EXPECT_EQ(Parse({"blood", "-1"}).line.operands, std::vector<std::string>{"-1"});
  // The number comes back as typed behind "--" as well, where options have already ended.
  EXPECT_EQ(Parse({"blood", "--", "-1"}).line.operands, std::vector<std::string>{"-1"});
  // An option's value that starts like a negative number must also come back unchanged.
  EXPECT_EQ(Parse({"blood", "-C", "-2dir"}).line.directory, "-2dir");
}

TEST(CommandLine, HelpFits79ColumnsWithACommandALine) {
  std::vector<std::string> texts = {GeneralHelp()};
  // The general help stays at index 0, which the second loop relies on; the commands' texts follow
  // it.
  for (const CommandEntry& command : Commands()) texts.push_back(CommandHelpText(command));
  for (const std::string& text : texts) {
    std::size_t start = 0;
    while (start < text.size()) {
      // A text that does not end in a newline fails here: find gives npos, and the length computed
      // from it is far above 79.
      const std::size_t end = text.find('\n', start);
      EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
      start = end + 1;
    }
  }
  for (const CommandEntry& command : Commands()) {
    // The newline and two blanks pin the name to the start of a row, and the blank after it keeps
    // a longer name from matching.
    EXPECT_NE(texts[0].find("\n  " + std::string(command.name) + " "), std::string::npos)
        << command.name;
    // A newline in a summary would break the command's single row in two.
    EXPECT_EQ(command.summary.find('\n'), std::string_view::npos);
  }
}

// Each option's row makes its getopt entries (long and short), its "takes no" check and its
// line of --help: cfg-check, which takes only the game's files, tells every other option that
// it takes none, and takes its own.
TEST(CommandLine, EveryOptionRowIsReadToldAndRefused) {
  const std::string help = GeneralHelp();
  for (const OptionEntry& option : Options()) {
    std::string long_form = "--" + std::string(option.name);
    EXPECT_NE(help.find(long_form), std::string::npos) << option.name;
    if (option.argument == OptionArgument::kRequired) long_form += "=v";
    std::vector<std::string> spellings = {long_form};
    // A row without a letter has just its long spelling. An option with an optional argument is
    // tried in its long form alone, because its short form takes no value.
    if (option.letter != 0 && option.argument != OptionArgument::kOptional) {
      spellings.push_back(std::string("-") + option.letter +
                          (option.argument == OptionArgument::kRequired ? "v" : ""));
    }
    for (const std::string& spelling : spellings) {
      const std::vector<std::string_view> args = {"cfg-check", spelling};
      const ParsedCommandLine parsed = ParseCommandLine(args);
      // Zero marks the options that go with every command, here --help and --version.
      if (option.taken_by == 0) {
        EXPECT_FALSE(parsed.usage_error) << spelling;
      } else if ((option.taken_by & (kTakesCfg | kTakesExe | kTakesDirectory)) != 0) {
        ASSERT_FALSE(parsed.usage_error) << spelling << ": " << *parsed.usage_error;
        // slot wants a line it may change, and parsed is const, so it is given a copy.
        CommandLine line = parsed.line;
        EXPECT_EQ(*std::get<std::optional<std::string>*>(option.slot(line)), "v") << spelling;
      } else {
        // An unset usage_error compares unequal to a string, so an option wrongly accepted fails
        // here too.
        EXPECT_EQ(parsed.usage_error, "cfg-check: takes no " + std::string(option.shown))
            << spelling;
      }
    }
  }
}

TEST(CommandLine, HelpAndVersionNeedNoCommand) {
  EXPECT_TRUE(Parse({"--help"}).line.help);
  EXPECT_TRUE(Parse({"-V"}).line.version);
  const auto command_help = Parse({"cfg-check", "-h"});
  EXPECT_FALSE(command_help.usage_error);
  EXPECT_EQ(command_help.line.command, "cfg-check");
  // Asking for help does not excuse an unknown command.
  EXPECT_TRUE(Parse({"nonsense", "--help"}).usage_error);
}

TEST(CommandLine, UsageErrors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string message;
  };
  // Faults found while reading come before the command's own rules: cfg-check takes no --dry-run,
  // yet "-nx" is told as the invalid 'x'. "--d" is ambiguous between --directory and --dry-run,
  // and "--ver=1" is told under the full name --version.
  const Case cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"wepons-export"}, "unknown command 'wepons-export'; did you mean 'weapons-export'?"},
      {{"diff", "a", "b"}, "unknown command 'diff'; did you mean 'weapons-diff'?"},
      {{"export"}, "unknown command 'export'"},  // two commands end so: no guess
      {{"weapons-export", "--exe", "a", "--exe", "b"}, "--exe given twice"},
      {{"weapons-export", "a.cfg", "b.exe", "c"}, "weapons-export: extra operand 'c'"},
      {{"weapons-export", "--cfg", "a", "--exe", "b", "c"}, "weapons-export: extra operand 'c'"},
      {{"cfg-decode", "x", "--exe", "y"}, "cfg-decode: takes no --exe"},
      {{"cfg-encode", "x", "-o", "y", "-C", "d"}, "cfg-encode: takes no -C"},
      {{"weapons-export", "--force"}, "weapons-export: takes no --force"},
      {{"weapons-diff", "a"}, "weapons-diff: missing file operand"},
      {{"weapons-import", "--d", "x"}, "option '--d' is ambiguous"},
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
      {{"blood", "-x"}, "invalid option -- 'x'"},
      {{"cfg-check", "-nx"}, "invalid option -- 'x'"},
      {{"cfg-check", "-C"}, "option requires an argument -- 'C'"},
      {{"cfg-check", "--ver=1", "x"}, "option '--version' doesn't allow an argument"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    // Must be an ASSERT: the next check dereferences usage_error.
    ASSERT_TRUE(parsed.usage_error) << c.message;
    EXPECT_EQ(*parsed.usage_error, c.message);
  }
}

}  // namespace
}  // namespace murvo::tool
