/*
 * Builds the demo's game files in memory and leaves writing them to the caller. The field list
 * becomes checked descriptors first; the same descriptors then place the weapon sheet's values in
 * the game image and are encoded as the field file, so the two agree. Both binary images start as
 * filler, and the known parts are laid over it. Input that does not fit ends in a ToolError before
 * any file is returned.
 */
#include "tools/commands/demo_files.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "fileio/memory_file.hpp"
#include "layouts/blood_amount_layout.hpp"
#include "layouts/game_executable.hpp"
#include "layouts/palette_block.hpp"
#include "tools/palettes/riff_palette.hpp"
#include "tools/sheets/csv.hpp"
#include "tools/sheets/field_check.hpp"
#include "tools/sheets/field_file.hpp"
#include "tools/sheets/weapon_sheet.hpp"
#include "tools/text/cp437_text.hpp"
#include "tools/text/tool_error.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::tool {

namespace {

// Bytes that look like code and data rather than a blank page, the same on every run.
ByteString Filler(std::size_t size) {
  ByteString bytes(size, '\0');
  std::uint32_t state = 0x2051u;
  for (char& byte : bytes) {
    // Relies on unsigned arithmetic wrapping at 32 bits. The low bits of such a sequence repeat in
    // short cycles, so the byte is taken from the top.
    state = state * 1664525u + 1013904223u;
    byte = AsChar(static_cast<std::uint8_t>(state >> 24));
  }
  // Two bytes replace two, so the length stays as asked; `size` must be at least 2.
  bytes.replace(0, 2, "MZ");
  return bytes;
}

// With `t` from 0 to 1 the result stays between the two ends and fits a byte: 8 to 96 at 0.5 gives
// 52.
std::uint8_t Blend(double from, double to, double t) {
  return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

// A straight run through the given stops, spread evenly over the 256 entries.
std::array<Colour, kPaletteColours> Gradient(std::initializer_list<Colour> stops) {
  const std::vector<Colour> points(stops);
  std::array<Colour, kPaletteColours> colours{};
  const double spans = static_cast<double>(points.size() - 1);
  for (int i = 0; i < kPaletteColours; ++i) {
    const double where = spans * i / (kPaletteColours - 1);
    // Entry 255 lands on the last stop, which has no successor, so the index is held at the last
    // pair: five stops give where = 4, span = 3, t = 1. Fewer than two stops would make size() - 2
    // wrap or leave no pair.
    const auto span = std::min(static_cast<std::size_t>(where), points.size() - 2);
    const double t = where - static_cast<double>(span);
    const Colour& a = points[span];
    const Colour& b = points[span + 1];
    colours[static_cast<std::size_t>(i)] = {Blend(a.red, b.red, t), Blend(a.green, b.green, t),
                                            Blend(a.blue, b.blue, t)};
  }
  return colours;
}

// The game's own colours: sixteen hues, each in sixteen shades, at 6 bits.
ByteString GamePaletteBlock() {
  ByteString block;
  for (int hue = 0; hue < 16; ++hue) {
    const double angle = hue * 2 * 3.14159265358979 / 16;
    for (int shade = 0; shade < 16; ++shade) {
      const double light = (shade + 1) / 16.0;
      for (double phase : {0.0, 2.0944, 4.18879}) {
        // The phases are thirds of a circle, for red, green and blue. Hue 0 is grey; elsewhere the
        // factor runs from 0.10 to 1, so no byte passes 63. Hue 8 at full light has red 63 * 0.10
        // = 6.3, stored as 6.
        const double level = hue == 0 ? light : light * (0.55 + 0.45 * std::cos(angle - phase));
        block += AsChar(static_cast<std::uint8_t>(std::lround(63 * level)));
      }
    }
  }
  return block;
}

std::vector<FieldDescriptor> DemoFields(std::string_view csv, const std::string& name) {
  std::vector<FieldDescriptor> fields = FieldTableFromCsv(csv, name);
  // Encoded and decoded again so that the check sees what a reader of the finished field file
  // would get.
  DecodedFieldFile decoded = DecodeFieldFile(EncodeFieldFile(fields));
  const auto problems = CheckFieldFile(decoded, static_cast<std::int64_t>(kDemoGameSize));
  if (!problems.empty()) throw ToolError(name + ": " + problems.front());
  return fields;
}

// The name column of the sheet into the name records, which only the game itself writes.
void WriteNames(MemoryFile& game, std::string_view csv, const std::string& name) {
  const CsvReadResult read = ReadCsv(csv);
  if (read.error) {
    throw ToolError(name + ":" + std::to_string(read.error->line) + ": " + read.error->message);
  }
  // One header record and one per weapon, so weapon n is records[n] below.
  if (read.records.size() != kWeaponCount + 1) {
    throw ToolError(name + ": " + std::to_string(kWeaponCount) + " weapon rows are needed");
  }
  const std::vector<std::string>& header = read.records.front().cells;
  // Without that column the index equals the header's length, and a row no longer than the header
  // is refused below.
  const auto name_column = static_cast<std::size_t>(
      std::find(header.begin(), header.end(), kNameColumn) - header.begin());
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    const CsvRecord& row = read.records[static_cast<std::size_t>(weapon)];
    if (name_column >= row.cells.size()) {
      throw ToolError(name + ":" + std::to_string(row.line) + ": no name");
    }
    const auto text = Utf8ToCp437(row.cells[name_column]);
    const auto record = text ? EncodeText(*text, kNameRecordSize) : std::nullopt;
    if (!record) throw ToolError(name + ":" + std::to_string(row.line) + ": unusable name");
    game.WriteAt(NameRecordPosition(weapon), *record);
  }
}

ByteString DemoGame(const std::vector<FieldDescriptor>& list, std::string_view weapons_csv,
                    const std::string& weapons_name) {
  MemoryFile game(Filler(kDemoGameSize));
  game.WriteAt(kPaletteBlockPosition, GamePaletteBlock());
  WriteNames(game, weapons_csv, weapons_name);

  FieldTable fields;
  fields.fieldCount = static_cast<int>(list.size());
  fields.fields = list;
  // Read after the names are written, so the plan starts from an image that holds them; fields not
  // yet written still read as filler.
  const WeaponTable before = ReadWeaponTable(game, fields);
  const ImportPlan plan = PlanWeaponImport(weapons_csv, weapons_name, fields, before);
  if (!plan.problems.empty()) throw ToolError(plan.problems.front());
  ApplyWeaponChanges(game, fields, plan.changes);
  return game.bytes();
}

ByteString DemoData() {
  ByteString bytes = Filler(kDemoDataSize);
  // Positions count from 1, string indexes from 0.
  bytes.replace(static_cast<std::size_t>(kBloodAmountPosition - 1), 2,
                EncodeLittleEndian(kDemoBloodAmount, 2));
  return bytes;
}

}  // namespace

std::vector<DemoFile> MakeDemoFiles(std::string_view fields_csv, const std::string& fields_name,
                                    std::string_view weapons_csv, const std::string& weapons_name) {
  const std::vector<FieldDescriptor> fields = DemoFields(fields_csv, fields_name);
  std::vector<DemoFile> files;
  files.push_back({std::string(kGameFileName), DemoGame(fields, weapons_csv, weapons_name)});
  files.push_back({std::string(kFieldFileName), EncodeFieldFile(fields)});
  files.push_back({std::string(kDataFileName), DemoData()});
  files.push_back({"grey.pal", EncodeRiffPalette(Gradient({{0, 0, 0}, {255, 255, 255}}))});
  files.push_back(
      {"sunset.pal",
       EncodeRiffPalette(
           Gradient({{8, 0, 24}, {96, 16, 112}, {224, 64, 72}, {255, 160, 32}, {255, 248, 192}}))});
  files.push_back(
      {"seabed.pal",
       EncodeRiffPalette(
           Gradient({{0, 8, 16}, {0, 48, 96}, {0, 144, 160}, {112, 224, 200}, {240, 255, 255}}))});
  return files;
}

}  // namespace murvo::tool
