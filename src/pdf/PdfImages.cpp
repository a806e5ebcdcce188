/*
 * Converts a bitmap into an image object: a copy is brought to 8 or 24 bits per pixel, its rows
 * are appended to the image's stream, and a matching colour space is put in the dictionary.
 * Indexed images get theirs from the converted copy's palette. A file-wide count of registration
 * holders decides when the converter's name is entered and removed.
 */
#include "pdf/PdfImages.h"

#include "pdf/PdfText.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <cstddef>
#include <string>

namespace quillrow::pdf {

namespace {

constexpr std::size_t kIndexedColors = 256;

// The rows of an 8-bit bitmap, top first: one palette index per pixel.
void AppendIndexRows(const PdfBitmap& bitmap, PdfMemoryStream& data)
{
    // With zero row bytes the limit becomes 0, so ScanLine is not called for a bitmap that has
    // height but no width.
    for (std::int32_t row = 0; row < (bitmap.RowBytes() == 0 ? 0 : bitmap.Height()); ++row) {
        const auto line = bitmap.ScanLine(row);
        data.Write(std::string_view(reinterpret_cast<const char*>(line.data()), line.size()));
    }
}

// The rows of a 24-bit bitmap, top first, each pixel turned from blue,
// green, red into red, green, blue.
void AppendRgbRows(const PdfBitmap& bitmap, PdfMemoryStream& data)
{
    // A bitmap without rows may still be very wide: no row buffer for it.
    if (bitmap.Height() == 0 || bitmap.RowBytes() == 0)
        return;
    // One buffer serves every row and is written out whole, RowBytes bytes at a time.
    std::string rgb(bitmap.RowBytes(), '\0');
    for (std::int32_t row = 0; row < bitmap.Height(); ++row) {
        const auto line = bitmap.ScanLine(row);
        // The bound admits only complete triples: a 6-byte row is handled at i = 0 and i = 3.
        // Bytes 10 20 30 become 30 20 10.
        for (std::size_t i = 0; i + 2 < line.size(); i += 3) {
            rgb[i] = static_cast<char>(line[i + 2]);
            rgb[i + 1] = static_cast<char>(line[i + 1]);
            rgb[i + 2] = static_cast<char>(line[i]);
        }
        data.Write(rgb);
    }
}

// "<", "RRGGBB " for each of the 256 positions (black past the palette), ">".
std::unique_ptr<TPdfBinary> PaletteText(const std::vector<PaletteEntry>& palette)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "<";
    for (std::size_t i = 0; i < kIndexedColors; ++i) {
        // An 8-bit pixel can name any of 256 indices, so a short palette is padded; entries past
        // the 256th are ignored.
        const PaletteEntry entry = i < palette.size() ? palette[i] : PaletteEntry{};
        for (const std::uint8_t component : {entry.Red, entry.Green, entry.Blue}) {
            // High digit first: a component of 0xA3 gives "A", then "3".
            text += kHex[component >> 4];
            text += kHex[component & 0x0F];
        }
        text += ' ';
    }
    text += '>';
    auto binary = std::make_unique<TPdfBinary>();
    WriteText(text, binary->Stream());
    return binary;
}

std::unique_ptr<TPdfImageCreator> ConstructBitmapImage()
{
    return std::make_unique<TPdfBitmapImage>();
}

} // namespace

std::unique_ptr<TPdfImage> TPdfImageCreator::CreateImage(const PdfBitmap&)
{
    return nullptr;
}

std::unique_ptr<TPdfArray> TPdfImageCreator::CreateIndexedColorArray(const PdfBitmap& bitmap)
{
    if (bitmap.PixelFormat() != PixelFormat::Bits8)
        throw EPdfInvalidImageFormat("only 8 bit color image is allowed.");
    if (bitmap.Palette().empty())
        throw EPdfInvalidImageFormat("failed to get Palette..");
    auto colorSpace = std::make_unique<TPdfArray>();
    colorSpace->AddItem(std::make_unique<TPdfName>("Indexed"));
    colorSpace->AddItem(std::make_unique<TPdfName>("DeviceRGB"));
    // An Indexed colour space states its highest index, not its number of colours, hence 256 - 1 =
    // 255.
    colorSpace->AddItem(
        std::make_unique<TPdfNumber>(static_cast<std::int32_t>(kIndexedColors - 1)));
    colorSpace->AddItem(PaletteText(bitmap.Palette()));
    return colorSpace;
}

std::unique_ptr<TPdfImage> TPdfBitmapImage::CreateImage(const PdfBitmap& bitmap)
{
    auto image = std::make_unique<TPdfImage>();
    TPdfDictionary& attributes = image->Attributes();
    attributes.AddNameItem("Type", "XObject");
    attributes.AddNameItem("Subtype", "Image");
    // SetPixelFormat changes the bitmap in place, so the copy keeps the caller's bitmap as it was.
    PdfBitmap copy = bitmap;
    if (IsPaletteFormat(copy.PixelFormat())) {
        // Has to come before CreateIndexedColorArray, which refuses every format but Bits8.
        copy.SetPixelFormat(PixelFormat::Bits8);
        AppendIndexRows(copy, image->Stream());
        attributes.AddItem("ColorSpace", CreateIndexedColorArray(copy));
    } else {
        copy.SetPixelFormat(PixelFormat::Bits24);
        AppendRgbRows(copy, image->Stream());
        attributes.AddNameItem("ColorSpace", "DeviceRGB");
    }
    attributes.AddNumberItem("Width", copy.Width());
    attributes.AddNumberItem("Height", copy.Height());
    // Right for both branches: an indexed pixel is one 8-bit component, an RGB pixel three of
    // them.
    attributes.AddNumberItem("BitsPerComponent", 8);
    return image;
}

void RegisterPdfImages()
{
    RegisterImageCreator(kPdfBitmapClassName, &ConstructBitmapImage);
}

void UnRegisterPdfImages()
{
    UnRegisterImageCreator(kPdfBitmapClassName);
}

namespace {
int liveRegistrations = 0; // PdfImagesRegistration objects alive
} // namespace

PdfImagesRegistration::PdfImagesRegistration()
{
    // The old value is compared, so only the step from 0 to 1 registers; the destructor compares
    // the new value, so only the step back to 0 removes the name.
    if (liveRegistrations++ == 0)
        RegisterPdfImages();
}

PdfImagesRegistration::~PdfImagesRegistration()
{
    if (--liveRegistrations == 0)
        UnRegisterPdfImages();
}

} // namespace quillrow::pdf
