/*
 * Keeps the pixels in one buffer of unpadded rows and gives access to them by row, by palette
 * index or by colour. Single-pixel access runs through PixelAddress, which checks the position and
 * finds the row with ScanLine; the accessors then extract or merge the pixel's bits. The
 * constructor sizes the buffer from the width, height and format, and the address arithmetic
 * relies on these staying in step. Conversion fills a second bitmap through the same accessors, so
 * their checks on palette size and index range also decide which conversions fail.
 */
#include "pdf/PdfBitmap.h"

#include "pdf/PdfText.h"

#include <cstdint>
#include <string>
#include <utility>

namespace quillrow::pdf {

namespace {

// CheckPixel passes a position here as well, so its message shows x and y in the same form as a
// size.
std::string SizeText(std::int64_t width, std::int64_t height)
{
    return FormatInteger(width) + " x " + FormatInteger(height);
}

// 5 or 6 bits widened to 8, so that the largest value gives 255.
std::uint8_t Widen(unsigned value, int bits)
{
    // The top bits are repeated in the gap at the bottom: 5-bit 16 gives 128 | 4 = 132, and 0
    // stays 0.
    return static_cast<std::uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

// Bit 15 is ignored, so two words that differ only there give the same colour.
Rgb Unpack555(unsigned word)
{
    return {Widen((word >> 10) & 0x1F, 5), Widen((word >> 5) & 0x1F, 5), Widen(word & 0x1F, 5)};
}

Rgb Unpack565(unsigned word)
{
    return {Widen((word >> 11) & 0x1F, 5), Widen((word >> 5) & 0x3F, 6), Widen(word & 0x1F, 5)};
}

// Dropping the low 3 bits undoes Widen exactly: 132 >> 3 is 16 again. Unpacking and repacking
// therefore loses nothing but bit 15.
unsigned Pack555(Rgb c)
{
    return (unsigned{c.Red} >> 3) << 10 | (unsigned{c.Green} >> 3) << 5 | unsigned{c.Blue} >> 3;
}

// Green keeps 6 bits, so it shifts by 2 where red and blue shift by 3: pure green 255 becomes 63
// << 5 = 0x07E0.
unsigned Pack565(Rgb c)
{
    return (unsigned{c.Red} >> 3) << 11 | (unsigned{c.Green} >> 2) << 5 | unsigned{c.Blue} >> 3;
}

} // namespace

// Bits15 gives 15 although its pixels occupy 16 bits, so code computing sizes or offsets must
// substitute 16, as the constructor and PixelAddress do.
int BitsPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Bits1: return 1;
    case PixelFormat::Bits4: return 4;
    case PixelFormat::Bits8: return 8;
    case PixelFormat::Bits15: return 15;
    case PixelFormat::Bits16: return 16;
    case PixelFormat::Bits24: return 24;
    case PixelFormat::Bits32: return 32;
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer.
    throw EPdfInvalidValue("BitsPerPixel --unknown pixel format");
}

bool IsPaletteFormat(PixelFormat format)
{
    return format == PixelFormat::Bits1 || format == PixelFormat::Bits4 ||
           format == PixelFormat::Bits8;
}

PdfBitmap::PdfBitmap(std::int32_t width, std::int32_t height, pdf::PixelFormat format)
    : width_(width),
      height_(height),
      format_(format)
{
    if (width < 0 || height < 0)
        throw EPdfInvalidImageFormat("PdfBitmap --invalid size " + SizeText(width, height));
    // Stored bits per pixel: 15-bit pixels take a 16-bit word.
    const int bits = format == pdf::PixelFormat::Bits15 ? 16 : BitsPerPixel(format);
    // Rounds up to whole bytes, in 64 bits so that a large width cannot overflow: 10 pixels of 1
    // bit give (10 + 7) / 8 = 2 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 7) / 8;
    // Dividing the limit avoids a product that could overflow; the height test comes first because
    // it guards the division. With 1000 rows, a row may take at most 2147483 bytes.
    if (height != 0 && rowBytes > kMaxPixelBytes / static_cast<std::uint64_t>(height))
        throw EPdfInvalidImageFormat("PdfBitmap --a " + SizeText(width, height) + " bitmap of " +
                                     FormatInteger(BitsPerPixel(format)) +
                                     " bits per pixel is too large");
    rowBytes_ = static_cast<std::size_t>(rowBytes);
    pixels_.assign(rowBytes_ * static_cast<std::size_t>(height), 0);
}

std::span<std::uint8_t> PdfBitmap::ScanLine(std::int32_t row)
{
    // The const overload does the range check for both. Casting the const away is valid because
    // this object is not const.
    const auto line = std::as_const(*this).ScanLine(row);
    return {const_cast<std::uint8_t*>(line.data()), line.size()};
}

std::span<const std::uint8_t> PdfBitmap::ScanLine(std::int32_t row) const
{
    if (row < 0 || row >= height_)
        throw EPdfInvalidValue("ScanLine --row out of range: " + FormatInteger(row));
    return {pixels_.data() + static_cast<std::size_t>(row) * rowBytes_, rowBytes_};
}

void PdfBitmap::SetPalette(std::vector<PaletteEntry> palette)
{
    if (!IsPaletteFormat(format_))
        throw EPdfInvalidImageFormat("SetPalette --a " + FormatInteger(BitsPerPixel(format_)) +
                                     "-bit bitmap has no palette");
    // Fewer entries than the format can index are accepted, even none; PixelColor covers the
    // indexes left without an entry.
    if (palette.size() > (std::size_t{1} << BitsPerPixel(format_)))
        throw EPdfInvalidImageFormat(
            "SetPalette --" + FormatInteger(static_cast<std::int64_t>(palette.size())) +
            " entries are too many for a " + FormatInteger(BitsPerPixel(format_)) + "-bit bitmap");
    palette_ = std::move(palette);
}

void PdfBitmap::CheckPixel(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        throw EPdfInvalidValue("Pixel --position out of range: " + SizeText(x, y));
}

const std::uint8_t* PdfBitmap::PixelAddress(std::int32_t x, std::int32_t y) const
{
    CheckPixel(x, y);
    // For formats below 8 bits the result is the byte that contains the pixel: x = 10 in Bits1
    // lies in byte 1, and the caller picks the bit. In Bits15, x = 3 starts at byte 6.
    const std::size_t bitOffset =
        static_cast<std::size_t>(x) *
        (format_ == pdf::PixelFormat::Bits15 ? 16 : BitsPerPixel(format_));
    return ScanLine(y).data() + bitOffset / 8;
}

std::uint8_t* PdfBitmap::PixelAddress(std::int32_t x, std::int32_t y)
{
    return const_cast<std::uint8_t*>(std::as_const(*this).PixelAddress(x, y));
}

std::uint8_t PdfBitmap::PixelIndex(std::int32_t x, std::int32_t y) const
{
    const std::uint8_t byte = *PixelAddress(x, y);
    switch (format_) {
    case pdf::PixelFormat::Bits1: return (byte >> (7 - x % 8)) & 0x01;
    case pdf::PixelFormat::Bits4: return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    case pdf::PixelFormat::Bits8: return byte;
    default: throw EPdfInvalidImageFormat("PixelIndex --the bitmap has no palette");
    }
}

void PdfBitmap::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index)
{
    if (!IsPaletteFormat(format_))
        throw EPdfInvalidImageFormat("SetPixelIndex --the bitmap has no palette");
    // This test keeps the index from spilling into neighbouring pixels in the merge below; 16 in a
    // 4-bit bitmap is refused.
    if (index >> BitsPerPixel(format_) != 0)
        throw EPdfInvalidValue("SetPixelIndex --index " + FormatInteger(index) + " does not fit " +
                               FormatInteger(BitsPerPixel(format_)) + " bits");
    std::uint8_t& byte = *PixelAddress(x, y);
    if (format_ == pdf::PixelFormat::Bits8) {
        byte = index;
        return;
    }
    const int bits = BitsPerPixel(format_);
    // The leftmost pixel sits in the highest bits. For Bits4 and x = 5 the shift is 8 - 4 - 4 = 0
    // and the mask 0x0F; for Bits1 and x = 10 the shift is 5 and the mask 0x20.
    const int shift = 8 - bits - (x % (8 / bits)) * bits;
    const auto mask = static_cast<std::uint8_t>(((1u << bits) - 1) << shift);
    byte = static_cast<std::uint8_t>((byte & ~mask) | (index << shift));
}

Rgb PdfBitmap::PixelColor(std::int32_t x, std::int32_t y) const
{
    const std::uint8_t* p = PixelAddress(x, y);
    switch (format_) {
    case pdf::PixelFormat::Bits15: return Unpack555(p[0] | p[1] << 8);
    case pdf::PixelFormat::Bits16: return Unpack565(p[0] | p[1] << 8);
    case pdf::PixelFormat::Bits24:
    case pdf::PixelFormat::Bits32: return {p[2], p[1], p[0]};
    default: break;
    }
    const std::uint8_t index = PixelIndex(x, y);
    if (index >= palette_.size())
        return {};
    const PaletteEntry& entry = palette_[index];
    return {entry.Red, entry.Green, entry.Blue};
}

void PdfBitmap::SetPixelColor(std::int32_t x, std::int32_t y, Rgb color)
{
    if (IsPaletteFormat(format_))
        throw EPdfInvalidImageFormat("SetPixelColor --a palette bitmap takes indexes");
    std::uint8_t* p = PixelAddress(x, y);
    if (format_ == pdf::PixelFormat::Bits15 || format_ == pdf::PixelFormat::Bits16) {
        const unsigned word = format_ == pdf::PixelFormat::Bits15 ? Pack555(color) : Pack565(color);
        p[0] = static_cast<std::uint8_t>(word & 0xFF);
        p[1] = static_cast<std::uint8_t>(word >> 8);
        return;
    }
    // In Bits32 the fourth byte keeps its value, yet it still counts when bitmaps are compared
    // with ==.
    p[0] = color.Blue;
    p[1] = color.Green;
    p[2] = color.Red;
}

// Palette formats convert to one another when every index and the palette
// fit the new format, and to every colour format through the palette; colour
// formats convert to one another. A colour bitmap has no palette to convert to.
PdfBitmap PdfBitmap::ConvertedTo(pdf::PixelFormat format) const
{
    PdfBitmap result(width_, height_, format);
    const bool toPalette = IsPaletteFormat(format);
    if (toPalette && !IsPaletteFormat(format_))
        throw EPdfInvalidImageFormat("SetPixelFormat --a " + FormatInteger(BitsPerPixel(format_)) +
                                     "-bit bitmap has no palette for " +
                                     FormatInteger(BitsPerPixel(format)) + " bits per pixel");
    // Throws if the palette is too long for the new format. Indexes are checked separately in the
    // loop: index 20 cannot go to Bits4 even when the palette has only 16 entries.
    if (toPalette)
        result.SetPalette(palette_);
    // Without columns there is nothing to convert, however many rows.
    const std::int32_t rows = width_ == 0 ? 0 : height_;
    for (std::int32_t y = 0; y < rows; ++y)
        for (std::int32_t x = 0; x < width_; ++x)
            if (toPalette)
                result.SetPixelIndex(x, y, PixelIndex(x, y));
            else
                result.SetPixelColor(x, y, PixelColor(x, y));
    return result;
}

void PdfBitmap::SetPixelFormat(pdf::PixelFormat format)
{
    // The result is complete before it is assigned, so an exception leaves this bitmap untouched.
    // Spans taken earlier from ScanLine are invalid after a conversion.
    if (format != format_)
        *this = ConvertedTo(format);
}

} // namespace quillrow::pdf
