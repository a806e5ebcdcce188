// BMP files: hand-built files of every supported layout read back pixel by
// pixel, written files byte for byte and through a round trip, and broken
// files refused with their cause.

#include "pdf/BmpFile.h"

#include "pdf/PdfImages.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quillrow::pdf::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The fields of a BMP file as a file states them, built straight from the
// format's layout (independently of the writer under test).
struct BmpFields {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks{}; // after a 40-byte header, inside longer ones
    Bytes palette{};                    // as stored
    Bytes rows{};                       // as stored, padding included

    Bytes Build() const
    {
        const bool masksAfterHeader = headerSize == 40 && !masks.empty();
        const std::uint32_t dataOffset = 14 + headerSize + (masksAfterHeader ? 12 : 0) +
                                         static_cast<std::uint32_t>(palette.size());
        Bytes out{'B', 'M'};
        Put(out, dataOffset + static_cast<std::uint32_t>(rows.size()), 4);
        Put(out, 0, 4);
        Put(out, dataOffset, 4);
        Put(out, headerSize, 4);
        if (headerSize == 12) {
            Put(out, static_cast<std::uint32_t>(width), 2);
            Put(out, static_cast<std::uint32_t>(height), 2);
            Put(out, 1, 2);
            Put(out, bits, 2);
        } else {
            for (const std::uint32_t field : {std::uint32_t(width), std::uint32_t(height)})
                Put(out, field, 4);
            Put(out, 1, 2);
            Put(out, bits, 2);
            for (const std::uint32_t field : {compression, 0u, 2835u, 2835u, colorsUsed, 0u})
                Put(out, field, 4);
            for (const std::uint32_t mask : masks)
                Put(out, mask, 4);
            out.resize(14 + headerSize + (masksAfterHeader ? 12 : 0), 0);
        }
        out.insert(out.end(), palette.begin(), palette.end());
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
};

std::vector<Rgb> Colors(const PdfBitmap& bitmap)
{
    std::vector<Rgb> colors;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            colors.push_back(bitmap.PixelColor(x, y));
    return colors;
}

const Rgb R{0xFF, 0, 0}, G{0, 0xFF, 0}, B{0, 0, 0xFF}, W{0xFF, 0xFF, 0xFF}, K{0, 0, 0};

struct ReadCase {
    const char* what;
    BmpFields fields;
    PixelFormat format;
    std::vector<Rgb> colors; // top row first
};

TEST(BmpRead, EverySupportedLayoutGivesItsPixels)
{
    const Bytes bgrPalette{0, 0, 0xFF, 0, 0, 0xFF,
                           0, 0, 0xFF, 0, 0, 0}; // red, green, blue as stored
    const ReadCase cases[] = {
        {"24 bits, bottom-up, padded rows",
         {.width = 2,
          .height = 2,
          .rows = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}},
         PixelFormat::Bits24,
         {B, W, R, G}},
        {"24 bits, top-down",
         {.width = 1, .height = -2, .rows = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0}},
         PixelFormat::Bits24,
         {R, B}},
        {"core header, 8 bits, 3-byte palette",
         {.headerSize = 12,
          .width = 3,
          .height = 1,
          .bits = 8,
          .palette = Bytes(3 * 256, 0xFF),
          .rows = {0, 1, 2, 0}},
         PixelFormat::Bits8,
         {W, W, W}},
        {"1 bit, full palette by default",
         {.width = 9,
          .height = 1,
          .bits = 1,
          .palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0},
          .rows = {0xA0, 0x80, 0, 0}},
         PixelFormat::Bits1,
         {W, K, W, K, K, K, K, K, W}},
        {"4 bits, three colours used",
         {.width = 3,
          .height = 1,
          .bits = 4,
          .colorsUsed = 3,
          .palette = bgrPalette,
          .rows = {0x01, 0x20, 0, 0}},
         PixelFormat::Bits4,
         {R, G, B}},
        {"16 bits without masks",
         {.width = 2, .height = 1, .bits = 16, .rows = {0x00, 0x7C, 0x1F, 0x00}},
         PixelFormat::Bits15,
         {R, B}},
        {"16 bits, 5-6-5 masks after the header",
         {.width = 2,
          .height = 1,
          .bits = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .rows = {0xE0, 0x07, 0xFF, 0xFF}},
         PixelFormat::Bits16,
         {G, W}},
        {"16 bits, 5-5-5 masks in a 124-byte header",
         {.headerSize = 124,
          .width = 1,
          .height = 1,
          .bits = 16,
          .compression = 3,
          .masks = {0x7C00, 0x03E0, 0x001F, 0},
          .rows = {0xE0, 0x03, 0, 0}},
         PixelFormat::Bits15,
         {G}},
        {"32 bits without masks",
         {.width = 1, .height = 1, .bits = 32, .rows = {0x56, 0x34, 0x12, 0x99}},
         PixelFormat::Bits32,
         {{0x12, 0x34, 0x56}}},
        {"32 bits, 8-8-8 masks in a 108-byte header",
         {.headerSize = 108,
          .width = 1,
          .height = 1,
          .bits = 32,
          .compression = 3,
          .masks = {0xFF0000, 0xFF00, 0xFF},
          .rows = {0, 0, 0xFF, 0}},
         PixelFormat::Bits32,
         {R}},
        {"no pixels", {.width = 0, .height = 0}, PixelFormat::Bits24, {}},
    };
    for (const ReadCase& c : cases) {
        const PdfBitmap bitmap = ReadBmp(c.fields.Build());
        EXPECT_EQ(bitmap.PixelFormat(), c.format) << c.what;
        EXPECT_EQ(Colors(bitmap), c.colors) << c.what;
    }
}

TEST(BmpRead, PaletteSizeFollowsTheColoursUsedUpToTheFormatsLimit)
{
    const struct {
        std::uint32_t colorsUsed;
        std::size_t expected;
    } cases[] = {{0, 256}, {5, 5}, {1000, 256}};
    for (const auto& c : cases) {
        const BmpFields fields{.width = 1,
                               .height = 1,
                               .bits = 8,
                               .colorsUsed = c.colorsUsed,
                               .palette = Bytes(4 * c.expected, 7),
                               .rows = {0, 0, 0, 0}};
        EXPECT_EQ(ReadBmp(fields.Build()).Palette().size(), c.expected) << c.colorsUsed;
    }
}

TEST(BmpRead, ManyRowsWithoutColumnsCostNothing)
{
    // A 54-byte file may claim two billion empty rows: reading, writing and
    // converting it must not walk them.
    const PdfBitmap bitmap = ReadBmp(
        BmpFields{.width = 0, .height = 0x7FFFFFFF, .bits = 4, .palette = Bytes(64)}.Build());
    EXPECT_EQ(bitmap.Height(), 0x7FFFFFFF);
    EXPECT_EQ(WriteBmp(bitmap).size(), 14u + 40 + 64);
    EXPECT_EQ(TPdfBitmapImage().CreateImage(bitmap)->Stream().Size(), 0u);
    PdfBitmap rgb = bitmap;
    rgb.SetPixelFormat(PixelFormat::Bits24);
    EXPECT_EQ(rgb.Height(), 0x7FFFFFFF);
}

TEST(BmpWrite, TwentyFourBitFileByteForByte)
{
    PdfBitmap bitmap(2, 1, PixelFormat::Bits24);
    bitmap.SetPixelColor(0, 0, R);
    bitmap.SetPixelColor(1, 0, B);
    const Bytes expected{
        'B',  'M',  62,   0,    0,    0,    0, 0, 0, 0, 54, 0, 0, 0, // file header
        40,   0,    0,    0,    2,    0,    0, 0, 1, 0, 0,  0, 1, 0, 24, 0,
        0,    0,    0,    0,    8,    0,    0, 0,                           // info header
        0x13, 0x0B, 0,    0,    0x13, 0x0B, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, // 72 dpi, no palette
        0,    0,    0xFF, 0xFF, 0,    0,    0, 0}; // blue-green-red, padding
    EXPECT_EQ(WriteBmp(bitmap), expected);
}

// A bitmap of the format with a different value in every pixel.
PdfBitmap Sample(PixelFormat format)
{
    PdfBitmap bitmap(5, 3, format);
    const int bits = BitsPerPixel(format);
    if (IsPaletteFormat(format))
        bitmap.SetPalette({{1, 2, 3, 0}, {4, 5, 6, 9}});
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            if (IsPaletteFormat(format))
                bitmap.SetPixelIndex(x, y,
                                     static_cast<std::uint8_t>((x + y) % (bits == 1 ? 2 : 16)));
            else
                bitmap.SetPixelColor(
                    x, y,
                    {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(80 * y), 0xC8});
        }
    return bitmap;
}

TEST(BmpWrite, EveryFormatReadsBackUnchangedFromAFile)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    fs::create_directories(dir);
    for (const PixelFormat format :
         {PixelFormat::Bits1, PixelFormat::Bits4, PixelFormat::Bits8, PixelFormat::Bits15,
          PixelFormat::Bits16, PixelFormat::Bits24, PixelFormat::Bits32}) {
        const PdfBitmap bitmap = Sample(format);
        const fs::path path = dir / ("sample" + std::to_string(BitsPerPixel(format)) + ".bmp");
        SaveBmpFile(bitmap, path);
        EXPECT_EQ(LoadBmpFile(path), bitmap) << BitsPerPixel(format);
        EXPECT_EQ(ReadBmp(WriteBmp(bitmap)), bitmap) << BitsPerPixel(format);
    }
}

TEST(BmpWrite, APaletteBitmapWithoutPaletteIsWrittenWithABlackOne)
{
    const PdfBitmap read = ReadBmp(WriteBmp(PdfBitmap(2, 2, PixelFormat::Bits4)));
    EXPECT_EQ(read.Palette(), std::vector<PaletteEntry>(16));
}

struct BrokenCase {
    const char* what;
    Bytes bytes;
    const char* cause;
};

Bytes Valid24()
{
    return BmpFields{.width = 2, .height = 2, .rows = Bytes(16, 0x55)}.Build();
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST(BmpRead, BrokenFilesAreRefusedWithTheirCause)
{
    const BrokenCase cases[] = {
        {"empty", {}, "not a BMP file"},
        {"other signature", {'P', 'K', 3, 4}, "not a BMP file"},
        {"cut in the file header", Cut(Valid24(), 12),
         "truncated: the file ends inside its headers, after 12 bytes"},
        {"cut in the info header", Cut(Valid24(), 40),
         "truncated: the file ends inside its headers"},
        {"cut in the pixels", Cut(Valid24(), 60),
         "truncated: the pixel data needs 2 rows of 8 bytes"},
        {"cut in the palette",
         Cut(
             BmpFields{
                 .width = 1, .height = 1, .bits = 8, .palette = Bytes(1024), .rows = {0, 0, 0, 0}}
                 .Build(),
             500),
         "truncated: the palette of 256 colours"},
        {"absurd size in a small file",
         BmpFields{.width = 0x7FFFFFFF, .height = 0x7FFFFFFF, .bits = 32}.Build(),
         "truncated: the pixel data needs 2147483647 rows of 8589934588 bytes"},
        {"absurd top-down size",
         BmpFields{.width = 0x10000, .height = -0x7FFFFFFF, .rows = Bytes(64)}.Build(),
         "truncated"},
        {"data offset past the end",
         [] {
             Bytes b = Valid24();
             b[10] = 0xFF;
             b[11] = 0xFF;
             return b;
         }(),
         "truncated"},
        {"run-length compression",
         BmpFields{.width = 1,
                   .height = 1,
                   .bits = 8,
                   .compression = 1,
                   .palette = Bytes(1024),
                   .rows = Bytes(4)}
             .Build(),
         "unsupported compression 1 at 8 bits per pixel (only uncompressed files are read)"},
        {"masks at 24 bits",
         BmpFields{.width = 1,
                   .height = 1,
                   .compression = 3,
                   .masks = {0xFF0000, 0xFF00, 0xFF},
                   .rows = Bytes(4)}
             .Build(),
         "unsupported compression 3 at 24 bits per pixel"},
        {"JPEG data",
         BmpFields{.width = 1, .height = 1, .compression = 4, .rows = Bytes(4)}.Build(),
         "unsupported compression 4"},
        {"odd masks",
         BmpFields{.width = 1,
                   .height = 1,
                   .bits = 16,
                   .compression = 3,
                   .masks = {0xF00, 0xF0, 0xF},
                   .rows = Bytes(4)}
             .Build(),
         "unsupported colour masks for 16 bits per pixel"},
        {"2 bits per pixel",
         BmpFields{.width = 1, .height = 1, .bits = 2, .palette = Bytes(16), .rows = Bytes(4)}
             .Build(),
         "unsupported bit depth 2"},
        {"0 bits per pixel",
         BmpFields{.width = 1, .height = 1, .bits = 0, .rows = Bytes(4)}.Build(),
         "unsupported bit depth 0"},
        {"unknown header",
         BmpFields{.headerSize = 64, .width = 1, .height = 1, .rows = Bytes(4)}.Build(),
         "unsupported header size 64"},
        {"negative width", BmpFields{.width = -1, .height = 1}.Build(), "invalid width -1"},
        {"smallest height", BmpFields{.width = 1, .height = INT32_MIN}.Build(),
         "invalid height -2147483648"},
    };
    for (const BrokenCase& c : cases) {
        try {
            ReadBmp(c.bytes);
            ADD_FAILURE() << c.what;
        } catch (const EPdfInvalidImageFormat& error) {
            EXPECT_EQ(std::string(error.what()).rfind(std::string("ReadBmp --") + c.cause, 0), 0u)
                << c.what << ": " << error.what();
        }
    }
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The message of the failure of f, which must be of class E.
template <class E, class F> std::string FailureOf(F f)
{
    try {
        f();
    } catch (const E& error) {
        return error.what();
    }
    return "no failure";
}

TEST(BmpFile, FailuresNameTheFileAndTheCause)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    fs::create_directories(dir);
    const fs::path truncated = dir / "truncated.bmp";
    WriteFile(truncated, Cut(Valid24(), 60));
    const fs::path missing = dir / "missing.bmp";
    const fs::path unwritable = dir / "no-such-folder" / "out.bmp";

    EXPECT_EQ(
        FailureOf<EPdfInvalidImageFormat>([&] {
            LoadBmpFile(truncated);
        }).rfind("LoadBmpFile --" + truncated.string() + ": truncated: the pixel data needs", 0),
        0u);
    EXPECT_EQ(FailureOf<EPdfError>([&] { LoadBmpFile(missing); }),
              "LoadBmpFile --" + missing.string() + ": " + std::strerror(ENOENT));
    EXPECT_EQ(FailureOf<EPdfError>([&] { LoadBmpFile(dir); }),
              "LoadBmpFile --" + dir.string() + ": not a regular file");
    const fs::path fifo = dir / "fifo.bmp";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FailureOf<EPdfError>([&] { LoadBmpFile(fifo); }),
              "LoadBmpFile --" + fifo.string() + ": not a regular file");
    EXPECT_NE(FailureOf<EPdfError>([&] {
                  SaveBmpFile(PdfBitmap(1, 1, PixelFormat::Bits24), unwritable);
              }).find(unwritable.string()),
              std::string::npos);
    EXPECT_FALSE(fs::exists(unwritable));
}

TEST(BmpFile, ReadsOnlyWhatTheHeadersClaimOfALargerFile)
{
    // Trailing bytes after the pixels (some writers add them) are not needed.
    const quillrow::testing::TempFolder scratch;
    const fs::path path = scratch / "bmp-trailing.bmp";
    Bytes bytes = Valid24();
    bytes.resize(bytes.size() + 5000, 0xEE);
    WriteFile(path, bytes);
    EXPECT_EQ(LoadBmpFile(path), ReadBmp(Valid24()));
}

} // namespace
} // namespace quillrow::pdf::test
