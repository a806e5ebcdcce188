#pragma once

// An in-memory raster bitmap: what the image converter reads and what the BMP
// reader produces. Rows are addressed from the top (row 0) down; each row
// holds exactly the bytes its pixels need, without padding. Pixel layouts
// follow the Windows device-independent bitmap, so that BMP rows copy as
// they are:
//
//   Bits1   palette index, 8 pixels a byte, leftmost pixel in the high bit
//   Bits4   palette index, 2 pixels a byte, leftmost pixel in the high nibble
//   Bits8   palette index, 1 byte
//   Bits15  16-bit little-endian word, 5 bits each of red, green, blue (xRRRRRGGGGGBBBBB)
//   Bits16  16-bit little-endian word, 5 bits red, 6 green, 5 blue (RRRRRGGGGGGBBBBB)
//   Bits24  3 bytes: blue, green, red
//   Bits32  4 bytes: blue, green, red, and an unused byte
//
// The 1-, 4- and 8-bit formats carry a palette of at most 2, 16 or 256
// entries; an index beyond the palette's end stands for black.

#include "pdf/PdfExceptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillrow::pdf {

// A bitmap that cannot be used as asked: a format without the data an
// operation needs, or a bitmap file that cannot be read as one.
class EPdfInvalidImageFormat : public EPdfError {
public:
    using EPdfError::EPdfError;
};

enum class PixelFormat { Bits1, Bits4, Bits8, Bits15, Bits16, Bits24, Bits32 };

// Bits per pixel of a format: 1, 4, 8, 15, 16, 24 or 32.
int BitsPerPixel(PixelFormat format);
// True for the formats that hold palette indexes (1, 4 and 8 bits).
bool IsPaletteFormat(PixelFormat format);

struct PaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Flags = 0; // carried along, never used

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct Rgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class PdfBitmap {
public:
    // The largest pixel buffer a bitmap holds: the largest stream a PDF
    // written here can carry, so that any bitmap the type accepts stays within
    // reach of the image converter's 8-bit form.
    static constexpr std::uint64_t kMaxPixelBytes = 0x7FFFFFFF;

    // An empty (0 by 0) 24-bit bitmap.
    PdfBitmap() = default;
    // A bitmap with every byte 0 (index 0, or black) and an empty palette.
    // Fails with EPdfInvalidImageFormat for a negative size, or one whose
    // pixels take more than kMaxPixelBytes.
    PdfBitmap(std::int32_t width, std::int32_t height, pdf::PixelFormat format);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    pdf::PixelFormat PixelFormat() const { return format_; }
    // Converts the pixels to another format (see SetPixelFormat in the .cpp
    // for which conversions exist); nothing changes when the format is the
    // same or the conversion fails.
    void SetPixelFormat(pdf::PixelFormat format);

    // Bytes of one row: (width × bits per pixel + 7) / 8.
    std::size_t RowBytes() const { return rowBytes_; }
    // The bytes of row 0 (top) to Height() - 1; out of range: EPdfInvalidValue.
    std::span<std::uint8_t> ScanLine(std::int32_t row);
    std::span<const std::uint8_t> ScanLine(std::int32_t row) const;

    const std::vector<PaletteEntry>& Palette() const { return palette_; }
    // Sets the palette of a 1-, 4- or 8-bit bitmap. Fails with
    // EPdfInvalidImageFormat for another format or more entries than the
    // format can index.
    void SetPalette(std::vector<PaletteEntry> palette);

    // One pixel, for callers that do not care about the layout. (x, y) must
    // lie inside the bitmap, else EPdfInvalidValue.
    Rgb PixelColor(std::int32_t x, std::int32_t y) const;
    // The palette index at (x, y) of a 1-, 4- or 8-bit bitmap.
    std::uint8_t PixelIndex(std::int32_t x, std::int32_t y) const;
    // Stores a colour in a 15-, 16-, 24- or 32-bit bitmap (15 and 16 bits
    // keep the high bits of each component).
    void SetPixelColor(std::int32_t x, std::int32_t y, Rgb color);
    // Stores a palette index in a 1-, 4- or 8-bit bitmap; the index must fit
    // the format.
    void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index);

    friend bool operator==(const PdfBitmap&, const PdfBitmap&) = default;

private:
    void CheckPixel(std::int32_t x, std::int32_t y) const;
    std::uint8_t* PixelAddress(std::int32_t x, std::int32_t y);
    const std::uint8_t* PixelAddress(std::int32_t x, std::int32_t y) const;
    PdfBitmap ConvertedTo(pdf::PixelFormat format) const;

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    pdf::PixelFormat format_ = pdf::PixelFormat::Bits24;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<PaletteEntry> palette_;
};

} // namespace quillrow::pdf
