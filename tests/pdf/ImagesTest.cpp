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

const Rgb kRed{0xFF, 0, 0};
const Rgb kGreen{0, 0xFF, 0};
const Rgb kBlue{0, 0, 0xFF};
const Rgb kWhite{0xFF, 0xFF, 0xFF};

// A one-row bitmap of the given colours in a colour format.
PdfBitmap ColorRow(PixelFormat format, const std::vector<Rgb>& colors)
{
    // One pixel per colour, so the row is as wide as the list is long and column x holds
    // colors[x].
    PdfBitmap bitmap(static_cast<std::int32_t>(colors.size()), 1, format);
    for (std::size_t x = 0; x < colors.size(); ++x)
        bitmap.SetPixelColor(static_cast<std::int32_t>(x), 0, colors[x]);
    return bitmap;
}

// A one-row bitmap of the given indexes in a palette format.
PdfBitmap IndexRow(PixelFormat format, const std::vector<std::uint8_t>& indexes,
                   std::vector<PaletteEntry> palette)
{
    // The indexes are not compared with the palette here, so a caller that wants valid pixels must
    // pass enough entries for its largest index.
    PdfBitmap bitmap(static_cast<std::int32_t>(indexes.size()), 1, format);
    bitmap.SetPalette(std::move(palette));
    for (std::size_t x = 0; x < indexes.size(); ++x)
        bitmap.SetPixelIndex(static_cast<std::int32_t>(x), 0, indexes[x]);
    return bitmap;
}

// Gives the raw bytes between "stream" and "endstream", without the dictionary, for tests that
// look at pixels only.
std::string ImageData(TPdfImage& image)
{
    return image.Stream().Data();
}

// "RRGGBB " for each colour, then black up to 256 positions.
std::string PaletteDigits(const std::string& colors, int count)
{
    // The count must equal the number of colours already in the string. Each entry takes 7
    // characters, so 16 colours give 112 characters, the 240 black entries add 1680, and the
    // result is 1792 long.
    std::string digits = colors;
    for (int i = count; i < 256; ++i)
        digits += "000000 ";
    return digits;
}

TEST(Bitmap, PaletteFormatsWidenToEightBitsKeepingIndexesAndPalette)
{
    // The two entries differ in all four members, so a palette that was reordered or lost its last
    // member on the way would not compare equal.
    const std::vector<PaletteEntry> palette{{1, 2, 3, 0}, {4, 5, 6, 7}};
    const std::vector<std::uint8_t> indexes{1, 0, 1, 1, 0, 0, 0, 0, 1}; // 9 pixels cross a byte
    for (const PixelFormat format : {PixelFormat::Bits1, PixelFormat::Bits4}) {
        PdfBitmap bitmap = IndexRow(format, indexes, palette);
        bitmap.SetPixelFormat(PixelFormat::Bits8);
        EXPECT_EQ(bitmap.PixelFormat(), PixelFormat::Bits8);
        EXPECT_EQ(bitmap.Palette(), palette);
        const auto line = bitmap.ScanLine(0);
        // Comparing the whole line checks its length as well: an 8-bit row of nine pixels must be
        // exactly nine bytes, with no padding visible.
        EXPECT_EQ(std::vector<std::uint8_t>(line.begin(), line.end()), indexes)
            << BitsPerPixel(format);
    }
}

TEST(Bitmap, ColorFormatsConvertToTwentyFourBits)
{
    // 15 and 16 bits keep the high bits of a component and widen them back
    // so that full intensity stays 255.
    const std::vector<Rgb> colors{kRed, kGreen, kBlue, kWhite, {0x12, 0x34, 0x56}};
    // For 0x34, five bits keep 52 / 8 = 6, which widens to 6 * 8 + 1 = 49, or 0x31. Only the green
    // component of the 16-bit format has six bits: 52 / 4 = 13 widens back to 52, so 0x34 survives
    // there. The 32-bit format loses nothing.
    const struct {
        PixelFormat Format;
        Rgb Last;
    } cases[] = {
        {PixelFormat::Bits15, {0x10, 0x31, 0x52}},
        {PixelFormat::Bits16, {0x10, 0x34, 0x52}},
        {PixelFormat::Bits32, {0x12, 0x34, 0x56}},
    };
    for (const auto& c : cases) {
        PdfBitmap bitmap = ColorRow(c.Format, colors);
        bitmap.SetPixelFormat(PixelFormat::Bits24);
        // The first four colours use only 0 and 255, which each format must return exactly. The
        // fifth has low bits to lose and is compared with the value of its own case.
        for (std::int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.PixelColor(x, 0), colors[static_cast<std::size_t>(x)])
                << BitsPerPixel(c.Format);
        EXPECT_EQ(bitmap.PixelColor(4, 0), c.Last) << BitsPerPixel(c.Format);
    }
}

TEST(Bitmap, ConversionsThatCannotKeepThePictureFailAndChangeNothing)
{
    PdfBitmap rgb = ColorRow(PixelFormat::Bits24, {kRed});
    EXPECT_THROW(rgb.SetPixelFormat(PixelFormat::Bits8), EPdfInvalidImageFormat);
    // After the refusal the bitmap must still equal a freshly built one, so format, size and
    // pixels have to stay untouched when the conversion throws.
    EXPECT_EQ(rgb, ColorRow(PixelFormat::Bits24, {kRed}));

    // Twenty-one entries make 0 to 20 usable indexes in 8 bits, while 4 bits end at 15.
    PdfBitmap indexed = IndexRow(PixelFormat::Bits8, {0, 20}, std::vector<PaletteEntry>(21));
    EXPECT_ANY_THROW(indexed.SetPixelFormat(PixelFormat::Bits4)); // index 20 does not fit 4 bits
    EXPECT_EQ(indexed.PixelFormat(), PixelFormat::Bits8);

    // An index beyond the palette stands for black.
    indexed.SetPixelFormat(PixelFormat::Bits24);
    EXPECT_EQ(indexed.PixelColor(1, 0), Rgb{});
}

TEST(Bitmap, RefusesImpossibleSizesAndPalettes)
{
    EXPECT_THROW(PdfBitmap(-1, 1, PixelFormat::Bits24), EPdfInvalidImageFormat);
    // The pixels alone would need about 2^31 * 2^31 * 4 = 2^64 bytes, so the size check has to
    // hold for products that overflow signed 64-bit arithmetic. With height 0, as in the next
    // line, the same width needs no bytes and is accepted.
    EXPECT_THROW(PdfBitmap(0x7FFFFFFF, 0x7FFFFFFF, PixelFormat::Bits32), EPdfInvalidImageFormat);
    EXPECT_NO_THROW(PdfBitmap(0x7FFFFFFF, 0, PixelFormat::Bits32));
    PdfBitmap fourBit(1, 1, PixelFormat::Bits4);
    // Four bits address 16 entries, so 17 is the first size that is too large.
    EXPECT_THROW(fourBit.SetPalette(std::vector<PaletteEntry>(17)), EPdfInvalidImageFormat);
    PdfBitmap rgb(1, 1, PixelFormat::Bits24);
    // One default entry is already too many, because a 24-bit bitmap takes no palette.
    EXPECT_THROW(rgb.SetPalette({{}}), EPdfInvalidImageFormat);
    // Rows count from 0, so row 1 is the first one outside a bitmap of height 1. A bad row is
    // reported with a different exception type than a bad format.
    EXPECT_THROW(rgb.ScanLine(1), EPdfInvalidValue);
}

TEST(BitmapImage, RgbImageDictionaryAndDataByteForByte)
{
    TPdfBitmapImage converter;
    const auto image = converter.CreateImage(ColorRow(PixelFormat::Bits24, {kRed, kBlue}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ObjectKind(), okDirect);
    // Two pixels of three bytes give the length 6: red is FF 00 00 and blue is 00 00 FF. The data
    // string needs its explicit size, since a plain literal would end at the first zero byte.
    EXPECT_EQ(ValueBytes(*image),
              std::string("<<\r\n/Length 6\r\n/Filter []\r\n/Type /XObject\r\n/Subtype /Image\r\n"
                          "/ColorSpace /DeviceRGB\r\n/Width 2\r\n/Height 1\r\n"
                          "/BitsPerComponent 8\r\n>>\r\nstream\r\n") +
                  std::string("\xFF\0\0\0\0\xFF", 6) + "\nendstream");
}

TEST(BitmapImage, IndexedImageDictionaryAndDataByteForByte)
{
    // Two rows, top first, one index byte per pixel and no padding.
    PdfBitmap bitmap(3, 2, PixelFormat::Bits4);
    bitmap.SetPalette({{0xFF, 0, 0, 0}, {0, 0x80, 0xAB, 0}});
    // The arguments are column, row, index. With three bytes per row, pixel (1, 0) lands at offset
    // 1 and pixel (2, 1) at offset 1 * 3 + 2 = 5; the pixels not set stay 0.
    bitmap.SetPixelIndex(1, 0, 1);
    bitmap.SetPixelIndex(2, 1, 1);
    const auto image = TPdfBitmapImage().CreateImage(bitmap);
    // The highest index is written as 255 although the bitmap has two palette entries, so the
    // table must be filled up to 256 colours.
    EXPECT_EQ(ValueBytes(*image),
              "<<\r\n/Length 6\r\n/Filter []\r\n/Type /XObject\r\n/Subtype /Image\r\n"
              "/ColorSpace [/Indexed /DeviceRGB 255 <" +
                  PaletteDigits("FF0000 0080AB ", 2) +
                  "> ]\r\n/Width 3\r\n/Height 2\r\n/BitsPerComponent 8\r\n>>\r\nstream\r\n" +
                  std::string("\0\1\0\0\0\1", 6) + "\nendstream");
    EXPECT_EQ(bitmap.PixelFormat(), PixelFormat::Bits4); // the converter works on a copy
}

TEST(BitmapImage, EveryColourFormatIsWrittenAsRgb)
{
    for (const PixelFormat format :
         {PixelFormat::Bits15, PixelFormat::Bits16, PixelFormat::Bits24, PixelFormat::Bits32}) {
        const auto image = TPdfBitmapImage().CreateImage(ColorRow(format, {kRed, kWhite, kBlue}));
        // Each component is 0 or 255, which 15 and 16 bits keep exactly, so one expected string
        // serves all four formats.
        EXPECT_EQ(ImageData(*image), std::string("\xFF\0\0\xFF\xFF\xFF\0\0\xFF", 9))
            << BitsPerPixel(format);
        EXPECT_EQ(image->Attributes().PdfNameByName("ColorSpace")->Value(), "DeviceRGB");
    }
}

TEST(BitmapImage, EveryPaletteFormatIsWrittenAsIndexes)
{
    const std::vector<std::uint8_t> indexes{1, 0, 1, 1, 0, 0, 0, 0, 1};
    for (const PixelFormat format : {PixelFormat::Bits1, PixelFormat::Bits4, PixelFormat::Bits8}) {
        const auto image =
            TPdfBitmapImage().CreateImage(IndexRow(format, indexes, {{}, {9, 9, 9, 0}}));
        EXPECT_EQ(ImageData(*image), std::string("\1\0\1\1\0\0\0\0\1", 9)) << BitsPerPixel(format);
        // The four items are the name Indexed, the base colour space, the highest index and the
        // colour table.
        EXPECT_EQ(image->Attributes().PdfArrayByName("ColorSpace")->ItemCount(), 4u);
    }
}

TEST(BitmapImage, HeightZeroStillGetsItsColourSpace)
{
    PdfBitmap indexed(4, 0, PixelFormat::Bits8);
    indexed.SetPalette({{}});
    // With no rows, the colour space can only come from the format and the palette. The widest
    // bitmap also shows that the width reaches the dictionary unchanged while the data stays
    // empty.
    for (const PdfBitmap& bitmap : {PdfBitmap(4, 0, PixelFormat::Bits24), indexed,
                                    PdfBitmap(0x7FFFFFFF, 0, PixelFormat::Bits32)}) {
        const auto image = TPdfBitmapImage().CreateImage(bitmap);
        EXPECT_NE(image->Attributes().ValueByName("ColorSpace"), nullptr);
        EXPECT_EQ(ImageData(*image), "");
        EXPECT_EQ(image->Attributes().PdfNumberByName("Height")->Value(), 0);
        EXPECT_EQ(image->Attributes().PdfNumberByName("Width")->Value(), bitmap.Width());
    }
}

TEST(IndexedColorArray, SixteenColoursArePaddedTo256)
{
    std::vector<PaletteEntry> palette;
    std::string colors;
    for (std::uint8_t i = 0; i < 16; ++i) {
        palette.push_back(
            {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i), 0x0A, 0});
        // Builds the expected hex text apart from the code under test. For i = 3 the entry is 48,
        // 252, 10, which gives "30FC0A " with its trailing space.
        static constexpr char kHex[] = "0123456789ABCDEF";
        colors += std::string{kHex[i], '0', 'F', kHex[15 - i], '0', 'A', ' '};
    }
    PdfBitmap bitmap(1, 1, PixelFormat::Bits8);
    bitmap.SetPalette(palette);
    const auto colorSpace = TPdfImageCreator::CreateIndexedColorArray(bitmap);
    // The array is built without an object manager, so it is not tied to any document yet.
    EXPECT_EQ(colorSpace->ObjectMgr(), nullptr);
    EXPECT_EQ(Bytes(*colorSpace), "[/Indexed /DeviceRGB 255 <" + PaletteDigits(colors, 16) + "> ]");
    // 256 entries of 7 characters make 1792, and the angle brackets add 2.
    EXPECT_EQ(ValueBytes(*colorSpace->Items(3)).size(), 1794u);
}

TEST(IndexedColorArray, RefusesWhatIsNotAnEightBitPaletteBitmap)
{
    PdfBitmap fourBit(1, 1, PixelFormat::Bits4);
    fourBit.SetPalette({{}});
    // The 24-bit bitmap has no palette either, yet the format message is expected, so the format
    // must be checked before the palette.
    const struct {
        PdfBitmap Bitmap;
        const char* Message;
    } cases[] = {
        {PdfBitmap(2, 1, PixelFormat::Bits24), "only 8 bit color image is allowed."},
        {fourBit, "only 8 bit color image is allowed."},
        {PdfBitmap(2, 1, PixelFormat::Bits8), "failed to get Palette.."},
    };
    for (const auto& c : cases) {
        try {
            TPdfImageCreator::CreateIndexedColorArray(c.Bitmap);
            // Reached only when nothing was thrown. An exception of another type passes the catch
            // below and fails the test as well.
            ADD_FAILURE() << c.Message;
        } catch (const EPdfInvalidImageFormat& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST(BitmapImage, APaletteBitmapWithoutPaletteFailsAndLeavesNothingBehind)
{
    // Run under LeakSanitizer: the partly built image and the copy are freed.
    PdfBitmap bitmap(3, 3, PixelFormat::Bits1);
    EXPECT_THROW(TPdfBitmapImage().CreateImage(bitmap), EPdfInvalidImageFormat);
}

TEST(ImageCreator, TheBaseCreatesNothing)
{
    // The base class answers with null instead of throwing, so code that holds a creator only by
    // its base type has to expect null.
    EXPECT_EQ(TPdfImageCreator().CreateImage(PdfBitmap(1, 1, PixelFormat::Bits24)), nullptr);
}

TEST(ImageRegistration, PdfBitmapIsFoundWhileRegisteredAndNeverAsAFont)
{
    {
        // The name is known only while this object lives, so the inner block sets the span of the
        // registration.
        const PdfImagesRegistration registration;
        const PdfImageCreatorClass creatorClass = LookUpImageCreator("Pdf-Bitmap");
        ASSERT_NE(creatorClass, nullptr);
        const auto creator = creatorClass();
        EXPECT_NE(dynamic_cast<TPdfBitmapImage*>(creator.get()), nullptr);
        EXPECT_NE(creator->CreateImage(PdfBitmap(1, 1, PixelFormat::Bits24)), nullptr);
        // LookUp searches the fonts, so an image name must stay invisible there. The next line
        // shows that names are matched with their case.
        EXPECT_EQ(LookUp("Pdf-Bitmap"), nullptr);
        EXPECT_EQ(LookUpImageCreator("pdf-bitmap"), nullptr);
        EXPECT_NO_THROW(RegisterPdfImages()); // the same class again changes nothing
    }
    // The extra RegisterPdfImages call in the block must not keep the name alive beyond the
    // registration object.
    EXPECT_EQ(LookUpImageCreator("Pdf-Bitmap"), nullptr);
}

TEST(ImageRegistration, ANestedRegistrationKeepsTheOuterOne)
{
    const PdfImagesRegistration outer;
    {
        // This object finds the name already registered, so its destructor must leave the name in
        // place for the outer one.
        const PdfImagesRegistration inner;
    }
    EXPECT_NE(LookUpImageCreator("Pdf-Bitmap"), nullptr);
}

TEST(ImageRegistration, ANameHoldsOneClass)
{
    const PdfImageCreatorClass other = [] { return std::make_unique<TPdfImageCreator>(); };
    // No image class is registered at this point. The name is refused because it belongs to a
    // font, so fonts and images share one set of names.
    EXPECT_THROW(RegisterImageCreator("Arial", other), EPdfInvalidValue);
    const PdfImagesRegistration registration;
    // Registering the same class again is harmless, but a different class under a name in use is
    // an error and must not replace the first.
    EXPECT_THROW(RegisterImageCreator("Pdf-Bitmap", other), EPdfInvalidValue);
}

} // namespace
} // namespace quillrow::pdf::test
