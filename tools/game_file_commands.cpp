// blood, palette-export, palette-import and demo: the game's other files.
#include <filesystem>

#include <cstring>
#include <limits>
#include <ostream>

#include "fileio/little_endian.hpp"
#include "layouts/blood_amount_layout.hpp"
#include "layouts/palette_block.hpp"
#include "murvo_demo_sources.hpp"
#include "text/number_reader.hpp"
#include "tools/backups.hpp"
#include "tools/command_support.hpp"
#include "tools/demo_files.hpp"
#include "tools/message_text.hpp"
#include "tools/raw_palette.hpp"
#include "tools/riff_palette.hpp"
#include "tools/tool_error.hpp"

namespace murvo::tool {

namespace {

constexpr std::size_t kColours = kPaletteColours;
// A palette file's first entry follows its header; 256 entries.
constexpr std::size_t kPaletteHeaderSize = kPaletteEntriesPosition - 1;
// Positions count from 1, so the position of the last byte needed is also the length needed.
constexpr std::size_t kPaletteFileSize = kLastPaletteEntryPosition;

// The size is checked before the read, so a file that ends inside the palette gets a message of
// its own instead of a short block.
ByteString PaletteBlock(InputFile& game) {
  if (game.size() < kLastPaletteBlockPosition) {
    throw ToolError(game.path() + ": " + TooShortForPalette(game.size()));
  }
  return game.Read(kPaletteBlockPosition, kPaletteBlockSize);
}

// Why a file is no RIFF palette the editor can import whole, or nothing.
std::optional<std::string> PaletteFileProblem(ByteView bytes) {
  // The length is tested first, which keeps the fixed offsets below inside the header. Offsets 8
  // to 15 take in the form type and the first chunk's name, so a palette with another chunk ahead
  // of "data" is refused too.
  if (bytes.size() < kPaletteHeaderSize || bytes.substr(0, 4) != "RIFF" ||
      bytes.substr(8, 8) != "PAL data") {
    return "not a RIFF palette file (it begins neither \"RIFF\" nor with a \"PAL \" form)";
  }
  // The count is unsigned in the file: 40000 decodes as -25536, and the cast turns it back into
  // 40000 before it is widened.
  const std::size_t entries = static_cast<std::uint16_t>(DecodeInt16Le(bytes.substr(22, 2)));
  // A larger palette passes, and the import takes its first 256 entries.
  if (entries < kColours) {
    return "a palette of " + std::to_string(entries) + " colours; the game's has " +
           std::to_string(kColours);
  }
  // The header's count alone proves nothing about the entries being there, so the length is
  // checked as well.
  if (bytes.size() < kPaletteFileSize) {
    return std::to_string(bytes.size()) + " bytes, too short for " + std::to_string(kColours) +
           " colours";
  }
  return std::nullopt;
}

}  // namespace

// Without an operand it prints the amount and changes nothing; with one, the number is checked in
// full before the backup, so a refused answer leaves no trace on disk.
int Blood(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string dat = ResolveName(kDataFileName);
  if (line.operands.empty()) {
    const ByteString bytes = ReadInput(dat, kBloodAmountPosition + 1);
    if (bytes.size() < kBloodAmountPosition + 1) {
      throw ToolError(dat + ": " + std::to_string(bytes.size()) +
                      " bytes, too short to hold the blood amount at bytes 15-16");
    }
    // Position 15 is offset 14; the bytes 2C 01 there print as 300.
    out << DecodeInt16Le(ByteView(bytes).substr(kBloodAmountPosition - 1, 2)) << "\n";
    return kExitSuccess;
  }
  // Read as the editor's prompt reads the answer, and refused as it refuses one.
  const std::string& typed = line.operands.front();
  const IntegerReading reading = ReadInteger(typed);
  if (reading.status != ReadStatus::kValue) {
    const std::string_view why = ReadMessage(reading.status);
    throw ToolError("blood: " + QuotedCell(typed) + ": " +
                    (why.empty() ? std::string("not a number") : std::string(why)) +
                    " (0 - 32767)");
  }
  if (reading.value < 0) throw ToolError("Can't you read? It says 0 - 32767!");
  // Ties the 32767 in the messages to the largest value that two signed bytes hold, the width
  // written below.
  static_assert(kMostBlood == std::numeric_limits<std::int16_t>::max());
  BackUpBeforeChange(dat);
  PatchInPlace(dat, Patch{kBloodAmountPosition, EncodeLittleEndian(reading.value, 2)});
  out << "Amount of blood changed to " << reading.value << " in " << EscapedForTerminal(dat)
      << "\n";
  return kExitSuccess;
}

// Needs an operand: the directory, whose parent must exist, since just its last component is made.
int Demo(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string& directory = line.operands.front();
  std::error_code made;
  std::filesystem::create_directory(directory, made);
  if (made && made != std::errc::file_exists) {
    throw ToolError(directory + ": cannot make the directory: " + made.message());
  }
  // The contents are all made in memory first, so a failure here comes before any backup or write.
  const std::vector<DemoFile> files =
      MakeDemoFiles(kDemoFieldsCsv, "fields.csv", kDemoWeaponsCsv, "weapons.csv");
  // Every backup before the first write: one that fails leaves all the files as they were.
  for (const DemoFile& file : files) BackUpBeforeChange(directory + "/" + file.name);
  for (const DemoFile& file : files) WriteFileAtomically(directory + "/" + file.name, file.bytes);
  out << "demo game files written to " << EscapedForTerminal(directory) << "\n";
  return kExitSuccess;
}

// The palette file is read and judged before the executable is opened, and the executable is
// written last, after its backup.
int PaletteImport(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string palette = ResolveName(line.operands.front());
  const std::string exe = Named(line.exe, kGameFileName);
  // Reads no further than the 256th entry; what follows it in a longer file plays no part.
  const ByteString bytes = ReadInput(palette, kPaletteFileSize);
  if (auto problem = PaletteFileProblem(bytes)) throw ToolError(palette + ": " + *problem);
  InputFile game(exe);
  const ByteString before = PaletteBlock(game);
  // As "Change palettte" copies it: each entry's red, green and blue, the low two bits dropped.
  ByteString block;
  for (std::size_t entry = 0; entry < kColours; ++entry) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      // Eight bits become six: 255 gives 63, and 200 to 203 all give 50. Three channels are taken
      // per entry, and the stride of kPaletteEntrySize passes over the rest of it.
      block += AsChar(ByteAt(bytes, kPaletteHeaderSize + kPaletteEntrySize * entry + channel) >> 2);
    }
  }
  // Counted after the low bits are gone, so a colour that differs from the game's in those alone
  // is not a change.
  std::size_t changed = 0;
  for (std::size_t colour = 0; colour < kColours; ++colour) {
    changed += block.substr(3 * colour, 3) != before.substr(3 * colour, 3) ? 1 : 0;
  }
  // A false answer ends the command as a success, with neither backup nor write.
  if (!GoesOnToWrite(changed, "colour", exe, line.dry_run, out)) return kExitSuccess;
  BackUpBeforeChange(exe);
  // The block goes in as one patch, unchanged colours included.
  ReplaceWithPatches(exe, game, {Patch{kPaletteBlockPosition, block}});
  out << Counted(changed, "colour") << " changed in " << EscapedForTerminal(exe) << "\n";
  return kExitSuccess;
}

}  // namespace murvo::tool
