// The bitmap type's conversions and the image converter: image dictionaries
// and data byte for byte, the indexed colour space, failures, registration.

#include "PdfTestSupport.h"
#include "pdf/PdfImages.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::pdf::test {
namespace {

const TRgb kRed{0xFF, 0, 0};
const TRgb kGreen{0, 0xFF, 0};
const TRgb kBlue{0, 0, 0xFF};
const TRgb kWhite{0xFF, 0xFF, 0xFF};

// A one-row bitmap of the given colours in a colour format.
TPdfBitmap ColorRow(TPixelFormat format, const std::vector<TRgb>& colors)
{
    TPdfBitmap bitmap(static_cast<std::int32_t>(colors.size()), 1, format);
    for (std::size_t x = 0; x < colors.size(); ++x)
        bitmap.SetPixelColor(static_cast<std::int32_t>(x), 0, colors[x]);
    return bitmap;
}

// A one-row bitmap of the given indexes in a palette format.
TPdfBitmap IndexRow(TPixelFormat format, const std::vector<std::uint8_t>& indexes,
                    std::vector<TPaletteEntry> palette)
{
    TPdfBitmap bitmap(static_cast<std::int32_t>(indexes.size()), 1, format);
    bitmap.SetPalette(std::move(palette));
    for (std::size_t x = 0; x < indexes.size(); ++x)
        bitmap.SetPixelIndex(static_cast<std::int32_t>(x), 0, indexes[x]);
    return bitmap;
}

std::string ImageData(TPdfImage& image)
{
    return image.Stream().Data();
}

// "RRGGBB " for each colour, then black up to 256 positions.
std::string PaletteDigits(const std::string& colors, int count)
{
    std::string digits = colors;
    for (int i = count; i < 256; ++i)
        digits += "000000 ";
    return digits;
}

TEST(Bitmap, PaletteFormatsWidenToEightBitsKeepingIndexesAndPalette)
{
    const std::vector<TPaletteEntry> palette{{1, 2, 3, 0}, {4, 5, 6, 7}};
    const std::vector<std::uint8_t> indexes{1, 0, 1, 1, 0, 0, 0, 0, 1}; // 9 pixels cross a byte
    for (const TPixelFormat format : {pf1bit, pf4bit}) {
        TPdfBitmap bitmap = IndexRow(format, indexes, palette);
        bitmap.SetPixelFormat(pf8bit);
        EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
        EXPECT_EQ(bitmap.Palette(), palette);
        const auto line = bitmap.ScanLine(0);
        EXPECT_EQ(std::vector<std::uint8_t>(line.begin(), line.end()), indexes)
            << BitsPerPixel(format);
    }
}

TEST(Bitmap, ColorFormatsConvertToTwentyFourBits)
{
    // 15 and 16 bits keep the high bits of a component and widen them back
    // so that full intensity stays 255.
    const std::vector<TRgb> colors{kRed, kGreen, kBlue, kWhite, {0x12, 0x34, 0x56}};
    const struct {
        TPixelFormat format;
        TRgb last;
    } cases[] = {
        {pf15bit, {0x10, 0x31, 0x52}},
        {pf16bit, {0x10, 0x34, 0x52}},
        {pf32bit, {0x12, 0x34, 0x56}},
    };
    for (const auto& c : cases) {
        TPdfBitmap bitmap = ColorRow(c.format, colors);
        bitmap.SetPixelFormat(pf24bit);
        for (std::int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.PixelColor(x, 0), colors[static_cast<std::size_t>(x)])
                << BitsPerPixel(c.format);
        EXPECT_EQ(bitmap.PixelColor(4, 0), c.last) << BitsPerPixel(c.format);
    }
}

TEST(Bitmap, ConversionsThatCannotKeepThePictureFailAndChangeNothing)
{
    TPdfBitmap rgb = ColorRow(pf24bit, {kRed});
    EXPECT_THROW(rgb.SetPixelFormat(pf8bit), EPdfInvalidImageFormat);
    EXPECT_EQ(rgb, ColorRow(pf24bit, {kRed}));

    TPdfBitmap indexed = IndexRow(pf8bit, {0, 20}, std::vector<TPaletteEntry>(21));
    EXPECT_ANY_THROW(indexed.SetPixelFormat(pf4bit)); // index 20 does not fit 4 bits
    EXPECT_EQ(indexed.PixelFormat(), pf8bit);

    // An index beyond the palette stands for black.
    indexed.SetPixelFormat(pf24bit);
    EXPECT_EQ(indexed.PixelColor(1, 0), TRgb{});
}

TEST(Bitmap, RefusesImpossibleSizesAndPalettes)
{
    EXPECT_THROW(TPdfBitmap(-1, 1, pf24bit), EPdfInvalidImageFormat);
    EXPECT_THROW(TPdfBitmap(0x7FFFFFFF, 0x7FFFFFFF, pf32bit), EPdfInvalidImageFormat);
    EXPECT_NO_THROW(TPdfBitmap(0x7FFFFFFF, 0, pf32bit));
    TPdfBitmap fourBit(1, 1, pf4bit);
    EXPECT_THROW(fourBit.SetPalette(std::vector<TPaletteEntry>(17)), EPdfInvalidImageFormat);
    TPdfBitmap rgb(1, 1, pf24bit);
    EXPECT_THROW(rgb.SetPalette({{}}), EPdfInvalidImageFormat);
    EXPECT_THROW(rgb.ScanLine(1), EPdfInvalidValue);
}

TEST(BitmapImage, RgbImageDictionaryAndDataByteForByte)
{
    TPdfBitmapImage converter;
    const auto image = converter.CreateImage(ColorRow(pf24bit, {kRed, kBlue}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ObjectKind(), okDirect);
    EXPECT_EQ(ValueBytes(*image),
              std::string("<<\r\n/Length 6\r\n/Filter []\r\n/Type /XObject\r\n/Subtype /Image\r\n"
                          "/ColorSpace /DeviceRGB\r\n/Width 2\r\n/Height 1\r\n"
                          "/BitsPerComponent 8\r\n>>\r\nstream\r\n") +
                  std::string("\xFF\0\0\0\0\xFF", 6) + "\nendstream");
}

TEST(BitmapImage, IndexedImageDictionaryAndDataByteForByte)
{
    // Two rows, top first, one index byte per pixel and no padding.
    TPdfBitmap bitmap(3, 2, pf4bit);
    bitmap.SetPalette({{0xFF, 0, 0, 0}, {0, 0x80, 0xAB, 0}});
    bitmap.SetPixelIndex(1, 0, 1);
    bitmap.SetPixelIndex(2, 1, 1);
    const auto image = TPdfBitmapImage().CreateImage(bitmap);
    EXPECT_EQ(ValueBytes(*image),
              "<<\r\n/Length 6\r\n/Filter []\r\n/Type /XObject\r\n/Subtype /Image\r\n"
              "/ColorSpace [/Indexed /DeviceRGB 255 <" +
                  PaletteDigits("FF0000 0080AB ", 2) +
                  "> ]\r\n/Width 3\r\n/Height 2\r\n/BitsPerComponent 8\r\n>>\r\nstream\r\n" +
                  std::string("\0\1\0\0\0\1", 6) + "\nendstream");
    EXPECT_EQ(bitmap.PixelFormat(), pf4bit); // the converter works on a copy
}

TEST(BitmapImage, EveryColourFormatIsWrittenAsRgb)
{
    for (const TPixelFormat format : {pf15bit, pf16bit, pf24bit, pf32bit}) {
        const auto image = TPdfBitmapImage().CreateImage(ColorRow(format, {kRed, kWhite, kBlue}));
        EXPECT_EQ(ImageData(*image), std::string("\xFF\0\0\xFF\xFF\xFF\0\0\xFF", 9))
            << BitsPerPixel(format);
        EXPECT_EQ(image->Attributes().PdfNameByName("ColorSpace")->Value(), "DeviceRGB");
    }
}

TEST(BitmapImage, EveryPaletteFormatIsWrittenAsIndexes)
{
    const std::vector<std::uint8_t> indexes{1, 0, 1, 1, 0, 0, 0, 0, 1};
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit}) {
        const auto image =
            TPdfBitmapImage().CreateImage(IndexRow(format, indexes, {{}, {9, 9, 9, 0}}));
        EXPECT_EQ(ImageData(*image), std::string("\1\0\1\1\0\0\0\0\1", 9)) << BitsPerPixel(format);
        EXPECT_EQ(image->Attributes().PdfArrayByName("ColorSpace")->ItemCount(), 4u);
    }
}

TEST(BitmapImage, HeightZeroStillGetsItsColourSpace)
{
    TPdfBitmap indexed(4, 0, pf8bit);
    indexed.SetPalette({{}});
    for (const TPdfBitmap& bitmap :
         {TPdfBitmap(4, 0, pf24bit), indexed, TPdfBitmap(0x7FFFFFFF, 0, pf32bit)}) {
        const auto image = TPdfBitmapImage().CreateImage(bitmap);
        EXPECT_NE(image->Attributes().ValueByName("ColorSpace"), nullptr);
        EXPECT_EQ(ImageData(*image), "");
        EXPECT_EQ(image->Attributes().PdfNumberByName("Height")->Value(), 0);
        EXPECT_EQ(image->Attributes().PdfNumberByName("Width")->Value(), bitmap.Width());
    }
}

TEST(IndexedColorArray, SixteenColoursArePaddedTo256)
{
    std::vector<TPaletteEntry> palette;
    std::string colors;
    for (std::uint8_t i = 0; i < 16; ++i) {
        palette.push_back(
            {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i), 0x0A, 0});
        static constexpr char kHex[] = "0123456789ABCDEF";
        colors += std::string{kHex[i], '0', 'F', kHex[15 - i], '0', 'A', ' '};
    }
    TPdfBitmap bitmap(1, 1, pf8bit);
    bitmap.SetPalette(palette);
    const auto colorSpace = TPdfImageCreator::CreateIndexedColorArray(bitmap);
    EXPECT_EQ(colorSpace->ObjectMgr(), nullptr);
    EXPECT_EQ(Bytes(*colorSpace), "[/Indexed /DeviceRGB 255 <" + PaletteDigits(colors, 16) + "> ]");
    EXPECT_EQ(ValueBytes(*colorSpace->Items(3)).size(), 1794u);
}

TEST(IndexedColorArray, RefusesWhatIsNotAnEightBitPaletteBitmap)
{
    TPdfBitmap fourBit(1, 1, pf4bit);
    fourBit.SetPalette({{}});
    const struct {
        TPdfBitmap bitmap;
        const char* message;
    } cases[] = {
        {TPdfBitmap(2, 1, pf24bit), "only 8 bit color image is allowed."},
        {fourBit, "only 8 bit color image is allowed."},
        {TPdfBitmap(2, 1, pf8bit), "failed to get Palette.."},
    };
    for (const auto& c : cases) {
        try {
            TPdfImageCreator::CreateIndexedColorArray(c.bitmap);
            ADD_FAILURE() << c.message;
        } catch (const EPdfInvalidImageFormat& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(BitmapImage, APaletteBitmapWithoutPaletteFailsAndLeavesNothingBehind)
{
    // Run under LeakSanitizer: the partly built image and the copy are freed.
    TPdfBitmap bitmap(3, 3, pf1bit);
    EXPECT_THROW(TPdfBitmapImage().CreateImage(bitmap), EPdfInvalidImageFormat);
}

TEST(ImageCreator, TheBaseCreatesNothing)
{
    EXPECT_EQ(TPdfImageCreator().CreateImage(TPdfBitmap(1, 1, pf24bit)), nullptr);
}

TEST(ImageRegistration, PdfBitmapIsFoundWhileRegisteredAndNeverAsAFont)
{
    {
        const TPdfImagesRegistration registration;
        const TPdfImageCreatorClass creatorClass = LookUpImageCreator("Pdf-Bitmap");
        ASSERT_NE(creatorClass, nullptr);
        const auto creator = creatorClass();
        EXPECT_NE(dynamic_cast<TPdfBitmapImage*>(creator.get()), nullptr);
        EXPECT_NE(creator->CreateImage(TPdfBitmap(1, 1, pf24bit)), nullptr);
        EXPECT_EQ(LookUp("Pdf-Bitmap"), nullptr);
        EXPECT_EQ(LookUpImageCreator("pdf-bitmap"), nullptr);
        EXPECT_NO_THROW(RegisterPdfImages()); // the same class again changes nothing
    }
    EXPECT_EQ(LookUpImageCreator("Pdf-Bitmap"), nullptr);
}

TEST(ImageRegistration, ANameHoldsOneClass)
{
    const TPdfImageCreatorClass other = [] { return std::make_unique<TPdfImageCreator>(); };
    EXPECT_THROW(RegisterImageCreator("Arial", other), EPdfInvalidValue);
    const TPdfImagesRegistration registration;
    EXPECT_THROW(RegisterImageCreator("Pdf-Bitmap", other), EPdfInvalidValue);
}

} // namespace
} // namespace quillrow::pdf::test
