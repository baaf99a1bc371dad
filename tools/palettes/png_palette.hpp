#pragma once
// PNG palettes, through libpng. Written as a 16 x 16 swatch: an indexed image whose colour
// table is the palette and whose cell k (row k / 16, column k % 16) is drawn in colour k, so
// that both an image editor's colour table and the picture itself keep the index order.
// Read from an indexed PNG's colour table, or from any other PNG that is such a swatch.
#include <vector>

#include "fileio/byte_string.hpp"
#include "tools/palettes/riff_palette.hpp"

namespace murvo::tool {

inline constexpr std::size_t kSwatchCells = 16;       // cells a side
inline constexpr std::size_t kSwatchCellPixels = 16;  // pixels a side of a written cell
inline constexpr std::size_t kLargestSwatch = 2048;   // pixels a side of a swatch that is read

bool LooksLikePng(ByteView bytes);

ByteString EncodePngPalette(const GameColours& colours);

// An indexed image: the entries of its colour table in order (1 to 256). Any other image:
// the 256 cells of a swatch whose sides are multiples of 16 pixels (at most 2048), each cell
// of one colour, read row by row; 16-bit samples are scaled to 8 bits, grey becomes red,
// green and blue alike, and alpha is dropped. No gamma or colour profile is applied: the
// numbers stored are the colours. ToolError for anything else, with libpng's own words for
// a damaged file.
std::vector<Colour> DecodePngPalette(ByteView bytes);

}  // namespace murvo::tool
