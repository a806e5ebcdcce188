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

// Appends the low size bytes of value, lowest byte first, as BMP stores its numbers: 2835 (0x0B13)
// in 4 bytes becomes 13 0B 00 00. Negative sizes arrive cast to unsigned and keep their two's
// complement bits.
void Put(Bytes& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The fields of a BMP file as a file states them, built straight from the
// format's layout (independently of the writer under test).
struct BmpFields {
    // The header lengths used here are 12 (core header), 40, and the longer 108 and 124, which
    // have room for the masks inside. 64 serves as an unknown one.
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 0;
    // A positive height means the bottom row is stored first, a negative one the top row.
    std::int32_t Height = 0;
    std::uint16_t Bits = 24;
    // 0 is uncompressed and 3 means that colour masks are given. Other values are used for files
    // that must be refused.
    std::uint32_t Compression = 0;
    // 0 stands for the full palette of the bit depth, such as 256 colours at 8 bits.
    std::uint32_t ColorsUsed = 0;
    std::vector<std::uint32_t> Masks{}; // after a 40-byte header, inside longer ones
    Bytes Palette{};                    // as stored
    Bytes Rows{};                       // as stored, padding included

    // Lays out the file header, info header, masks, palette and rows in that order. Nothing is
    // checked, so the same code builds valid files and broken ones. Rows and Palette go in
    // untouched: the caller supplies padding and entries of the right size.
    Bytes Build() const
    {
        // Three masks of 4 bytes follow a 40-byte header and push the pixel data from 54 to 66.
        // Longer headers count the masks in their own length, so the offset must not grow for
        // them.
        const bool masksAfterHeader = HeaderSize == 40 && !Masks.empty();
        const std::uint32_t dataOffset = 14 + HeaderSize + (masksAfterHeader ? 12 : 0) +
                                         static_cast<std::uint32_t>(Palette.size());
        Bytes out{'B', 'M'};
        Put(out, dataOffset + static_cast<std::uint32_t>(Rows.size()), 4);
        Put(out, 0, 4);
        Put(out, dataOffset, 4);
        Put(out, HeaderSize, 4);
        // The core header has 2-byte sizes and ends after the bit depth: 4 + 4 * 2 = 12 bytes. It
        // has no place for compression, colours used or masks.
        if (HeaderSize == 12) {
            Put(out, static_cast<std::uint32_t>(Width), 2);
            Put(out, static_cast<std::uint32_t>(Height), 2);
            Put(out, 1, 2);
            Put(out, Bits, 2);
        } else {
            for (const std::uint32_t field : {std::uint32_t(Width), std::uint32_t(Height)})
                Put(out, field, 4);
            Put(out, 1, 2);
            Put(out, Bits, 2);
            // In file order: compression, image size, the two resolutions in pixels per metre
            // (2835 is 72 dpi), colours used and important colours. The image size may be left 0
            // for uncompressed data.
            for (const std::uint32_t field : {Compression, 0u, 2835u, 2835u, ColorsUsed, 0u})
                Put(out, field, 4);
            for (const std::uint32_t mask : Masks)
                Put(out, mask, 4);
            // Fills the rest of a long header with zeros so that the palette starts where
            // dataOffset assumes. A 124-byte header with four masks has 40 + 16 bytes written and
            // gets 68 more; a plain 40-byte header is already complete.
            out.resize(14 + HeaderSize + (masksAfterHeader ? 12 : 0), 0);
        }
        out.insert(out.end(), Palette.begin(), Palette.end());
        out.insert(out.end(), Rows.begin(), Rows.end());
        return out;
    }
};

// Lists the pixels row by row from the top, whatever order the file stored them in, to match
// ReadCase. A bitmap without pixels gives an empty list.
std::vector<Rgb> Colors(const PdfBitmap& bitmap)
{
    std::vector<Rgb> colors;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            colors.push_back(bitmap.PixelColor(x, y));
    return colors;
}

const Rgb kR{0xFF, 0, 0}, kG{0, 0xFF, 0}, kB{0, 0, 0xFF}, kW{0xFF, 0xFF, 0xFF}, kK{0, 0, 0};

struct ReadCase {
    const char* What;
    BmpFields Fields;
    // The format depends on the masks as well as the bit count: 16 bits with 5-5-5 masks, or with
    // none, is Bits15, and with 5-6-5 masks Bits16.
    PixelFormat Format;
    std::vector<Rgb> Colors; // top row first
};

// Rows are padded to a multiple of 4 bytes, so two 24-bit pixels take 6 + 2. In the first case the
// stored rows are red, green and then blue, white, and the bottom-up order puts blue, white on
// top. In the 1-bit case the highest bit is the leftmost pixel: 0xA0 0x80 gives indices 1 0 1 0 0
// 0 0 0 and 1.
TEST(BmpRead, EverySupportedLayoutGivesItsPixels)
{
    // Entries of a 40-byte header take 4 bytes each: blue, green, red and a spare byte. The 4-bit
    // case reads the high half of a byte first, so 0x01 0x20 picks entries 0, 1 and 2.
    const Bytes bgrPalette{0, 0, 0xFF, 0, 0, 0xFF,
                           0, 0, 0xFF, 0, 0, 0}; // red, green, blue as stored
    const ReadCase cases[] = {
        {"24 bits, bottom-up, padded rows",
         {.Width = 2,
          .Height = 2,
          .Rows = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}},
         PixelFormat::Bits24,
         {kB, kW, kR, kG}},
        {"24 bits, top-down",
         {.Width = 1, .Height = -2, .Rows = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0}},
         PixelFormat::Bits24,
         {kR, kB}},
        {"core header, 8 bits, 3-byte palette",
         {.HeaderSize = 12,
          .Width = 3,
          .Height = 1,
          .Bits = 8,
          .Palette = Bytes(3 * 256, 0xFF),
          .Rows = {0, 1, 2, 0}},
         PixelFormat::Bits8,
         {kW, kW, kW}},
        {"1 bit, full palette by default",
         {.Width = 9,
          .Height = 1,
          .Bits = 1,
          .Palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0},
          .Rows = {0xA0, 0x80, 0, 0}},
         PixelFormat::Bits1,
         {kW, kK, kW, kK, kK, kK, kK, kK, kW}},
        {"4 bits, three colours used",
         {.Width = 3,
          .Height = 1,
          .Bits = 4,
          .ColorsUsed = 3,
          .Palette = bgrPalette,
          .Rows = {0x01, 0x20, 0, 0}},
         PixelFormat::Bits4,
         {kR, kG, kB}},
        {"16 bits without masks",
         {.Width = 2, .Height = 1, .Bits = 16, .Rows = {0x00, 0x7C, 0x1F, 0x00}},
         PixelFormat::Bits15,
         {kR, kB}},
        {"16 bits, 5-6-5 masks after the header",
         {.Width = 2,
          .Height = 1,
          .Bits = 16,
          .Compression = 3,
          .Masks = {0xF800, 0x07E0, 0x001F},
          .Rows = {0xE0, 0x07, 0xFF, 0xFF}},
         PixelFormat::Bits16,
         {kG, kW}},
        {"16 bits, 5-5-5 masks in a 124-byte header",
         {.HeaderSize = 124,
          .Width = 1,
          .Height = 1,
          .Bits = 16,
          .Compression = 3,
          .Masks = {0x7C00, 0x03E0, 0x001F, 0},
          .Rows = {0xE0, 0x03, 0, 0}},
         PixelFormat::Bits15,
         {kG}},
        {"32 bits without masks",
         {.Width = 1, .Height = 1, .Bits = 32, .Rows = {0x56, 0x34, 0x12, 0x99}},
         PixelFormat::Bits32,
         {{0x12, 0x34, 0x56}}},
        {"32 bits, 8-8-8 masks in a 108-byte header",
         {.HeaderSize = 108,
          .Width = 1,
          .Height = 1,
          .Bits = 32,
          .Compression = 3,
          .Masks = {0xFF0000, 0xFF00, 0xFF},
          .Rows = {0, 0, 0xFF, 0}},
         PixelFormat::Bits32,
         {kR}},
        {"no pixels", {.Width = 0, .Height = 0}, PixelFormat::Bits24, {}},
    };
    for (const ReadCase& c : cases) {
        const PdfBitmap bitmap = ReadBmp(c.Fields.Build());
        EXPECT_EQ(bitmap.PixelFormat(), c.Format) << c.What;
        EXPECT_EQ(Colors(bitmap), c.Colors) << c.What;
    }
}

// At 8 bits the limit is 256 entries. A claim of 1000 comes with 256 stored, so a reader taking
// the claim at its word would look for 4000 palette bytes where there are 1024.
TEST(BmpRead, PaletteSizeFollowsTheColoursUsedUpToTheFormatsLimit)
{
    const struct {
        std::uint32_t ColorsUsed;
        std::size_t Expected;
    } cases[] = {{0, 256}, {5, 5}, {1000, 256}};
    for (const auto& c : cases) {
        const BmpFields fields{.Width = 1,
                               .Height = 1,
                               .Bits = 8,
                               .ColorsUsed = c.ColorsUsed,
                               .Palette = Bytes(4 * c.Expected, 7),
                               .Rows = {0, 0, 0, 0}};
        EXPECT_EQ(ReadBmp(fields.Build()).Palette().size(), c.Expected) << c.ColorsUsed;
    }
}

TEST(BmpRead, ManyRowsWithoutColumnsCostNothing)
{
    // A 54-byte file may claim two billion empty rows: reading, writing and
    // converting it must not walk them.
    const PdfBitmap bitmap = ReadBmp(
        BmpFields{.Width = 0, .Height = 0x7FFFFFFF, .Bits = 4, .Palette = Bytes(64)}.Build());
    EXPECT_EQ(bitmap.Height(), 0x7FFFFFFF);
    // Only the headers and the 16 palette entries of 4 bytes are written, since a row without
    // columns takes no bytes.
    EXPECT_EQ(WriteBmp(bitmap).size(), 14u + 40 + 64);
    EXPECT_EQ(TPdfBitmapImage().CreateImage(bitmap)->Stream().Size(), 0u);
    // SetPixelFormat converts in place, so it needs a copy that is not const. The height must
    // survive the change of depth.
    PdfBitmap rgb = bitmap;
    rgb.SetPixelFormat(PixelFormat::Bits24);
    EXPECT_EQ(rgb.Height(), 0x7FFFFFFF);
}

TEST(BmpWrite, TwentyFourBitFileByteForByte)
{
    PdfBitmap bitmap(2, 1, PixelFormat::Bits24);
    bitmap.SetPixelColor(0, 0, kR);
    bitmap.SetPixelColor(1, 0, kB);
    // The file size 62 is 54 bytes of headers and one row of 8: two pixels of 3 bytes and 2 of
    // padding. The writer states the image size 8, where BmpFields::Build leaves 0, so the two do
    // not give equal bytes for the same picture.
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
    // Five columns leave padding to handle in narrow formats: a 24-bit row is 15 bytes and one
    // more.
    PdfBitmap bitmap(5, 3, format);
    const int bits = BitsPerPixel(format);
    if (IsPaletteFormat(format))
        bitmap.SetPalette({{1, 2, 3, 0}, {4, 5, 6, 9}});
    // Palette indices are x + y, from 0 to 6, or alternate between 0 and 1 at 1 bit, so neighbours
    // differ. Colours step by 40 across and 80 down, so swapped rows or columns show up. The
    // colour values are multiples of 8, leaving the low bits that 5-bit channels drop at zero.
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            if (IsPaletteFormat(format))
                bitmap.SetPixelIndex(x, y,
                                     static_cast<std::uint8_t>((x + y) % (bits == 1 ? 2 : 16)));
            else
                bitmap.SetPixelColor(
                    x, y,
                    {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(80 * y), 0xC8});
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
        // Each format is saved, loaded and compared before the next one, so a file name used twice
        // would do no harm.
        const PdfBitmap bitmap = Sample(format);
        const fs::path path = dir / ("sample" + std::to_string(BitsPerPixel(format)) + ".bmp");
        SaveBmpFile(bitmap, path);
        EXPECT_EQ(LoadBmpFile(path), bitmap) << BitsPerPixel(format);
        // The same round trip in memory tells a fault in the file handling from one in the format
        // itself.
        EXPECT_EQ(ReadBmp(WriteBmp(bitmap)), bitmap) << BitsPerPixel(format);
    }
}

TEST(BmpWrite, APaletteBitmapWithoutPaletteIsWrittenWithABlackOne)
{
    const PdfBitmap read = ReadBmp(WriteBmp(PdfBitmap(2, 2, PixelFormat::Bits4)));
    // 4 bits allow 16 entries, and the writer must supply them all: default entries are all zero,
    // which is black.
    EXPECT_EQ(read.Palette(), std::vector<PaletteEntry>(16));
}

struct BrokenCase {
    const char* What;
    // The type is qualified because the member has the same name. Plain "Bytes Bytes" would change
    // the meaning of the name inside the struct, which C++ does not allow.
    test::Bytes Bytes;
    // The start of the message after "ReadBmp --"; the rest of the message may be left out here.
    const char* Cause;
};

// 70 bytes in all: 54 of headers and two rows of 8. The lengths passed to Cut rest on this: 12
// ends in the file header, 40 in the info header and 60 in the first row.
Bytes Valid24()
{
    return BmpFields{.Width = 2, .Height = 2, .Rows = Bytes(16, 0x55)}.Build();
}

// Works on its own copy, so the caller's bytes stay whole. A size above the current one would add
// zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST(BmpRead, BrokenFilesAreRefusedWithTheirCause)
{
    // The cases also fix the order of the checks. The files with a negative width or the smallest
    // height hold no pixel data either, yet must be refused for their size and not as truncated.
    // INT32_MIN has its own case because its positive counterpart does not fit in 32 bits. At 32
    // bits the largest width gives rows of 2147483647 * 4 = 8589934588 bytes, so row sizes need
    // more than 32 bits too.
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
                 .Width = 1, .Height = 1, .Bits = 8, .Palette = Bytes(1024), .Rows = {0, 0, 0, 0}}
                 .Build(),
             500),
         "truncated: the palette of 256 colours"},
        {"absurd size in a small file",
         BmpFields{.Width = 0x7FFFFFFF, .Height = 0x7FFFFFFF, .Bits = 32}.Build(),
         "truncated: the pixel data needs 2147483647 rows of 8589934588 bytes"},
        {"absurd top-down size",
         BmpFields{.Width = 0x10000, .Height = -0x7FFFFFFF, .Rows = Bytes(64)}.Build(),
         "truncated"},
        {"data offset past the end",
         [] {
             // Bytes 10 to 13 hold the data offset. Setting the low two turns 54 into 65535, far
             // beyond the 70 bytes of the file.
             Bytes b = Valid24();
             b[10] = 0xFF;
             b[11] = 0xFF;
             return b;
         }(),
         "truncated"},
        {"run-length compression",
         BmpFields{.Width = 1,
                   .Height = 1,
                   .Bits = 8,
                   .Compression = 1,
                   .Palette = Bytes(1024),
                   .Rows = Bytes(4)}
             .Build(),
         "unsupported compression 1 at 8 bits per pixel (only uncompressed files are read)"},
        {"masks at 24 bits",
         BmpFields{.Width = 1,
                   .Height = 1,
                   .Compression = 3,
                   .Masks = {0xFF0000, 0xFF00, 0xFF},
                   .Rows = Bytes(4)}
             .Build(),
         "unsupported compression 3 at 24 bits per pixel"},
        {"JPEG data",
         BmpFields{.Width = 1, .Height = 1, .Compression = 4, .Rows = Bytes(4)}.Build(),
         "unsupported compression 4"},
        {"odd masks",
         BmpFields{.Width = 1,
                   .Height = 1,
                   .Bits = 16,
                   .Compression = 3,
                   .Masks = {0xF00, 0xF0, 0xF},
                   .Rows = Bytes(4)}
             .Build(),
         "unsupported colour masks for 16 bits per pixel"},
        {"2 bits per pixel",
         BmpFields{.Width = 1, .Height = 1, .Bits = 2, .Palette = Bytes(16), .Rows = Bytes(4)}
             .Build(),
         "unsupported bit depth 2"},
        {"0 bits per pixel",
         BmpFields{.Width = 1, .Height = 1, .Bits = 0, .Rows = Bytes(4)}.Build(),
         "unsupported bit depth 0"},
        {"unknown header",
         BmpFields{.HeaderSize = 64, .Width = 1, .Height = 1, .Rows = Bytes(4)}.Build(),
         "unsupported header size 64"},
        {"negative width", BmpFields{.Width = -1, .Height = 1}.Build(), "invalid width -1"},
        {"smallest height", BmpFields{.Width = 1, .Height = INT32_MIN}.Build(),
         "invalid height -2147483648"},
    };
    for (const BrokenCase& c : cases) {
        try {
            ReadBmp(c.Bytes);
            // Reached when nothing was thrown. An exception of an unrelated class passes the catch
            // below and fails the test as well.
            ADD_FAILURE() << c.What;
        } catch (const EPdfInvalidImageFormat& error) {
            // rfind from position 0 can match at the very start alone, so this is a starts-with
            // check. It lets a Cause such as "truncated" stand for a longer message.
            EXPECT_EQ(std::string(error.what()).rfind(std::string("ReadBmp --") + c.Cause, 0), 0u)
                << c.What << ": " << error.what();
        }
    }
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the test goes on to load it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The message of the failure of f, which must be of class E.
template <class E, class F> std::string FailureOf(F f)
{
    // Exceptions not derived from E pass through and fail the test.
    try {
        f();
    } catch (const E& error) {
        return error.what();
    }
    // Matches none of the expected messages, so a call that wrongly succeeds fails its check with
    // a readable text.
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

    // The cause found while parsing must come with the file's path and the name of the function
    // called, LoadBmpFile in place of ReadBmp.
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
    // mkfifo fails when the path already exists; removing a missing file is no error.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here. A loader
    // that opened it like a plain file would hang the test instead of failing it.
    EXPECT_EQ(FailureOf<EPdfError>([&] { LoadBmpFile(fifo); }),
              "LoadBmpFile --" + fifo.string() + ": not a regular file");
    // The parent folder does not exist, which makes saving fail even for a user whom file
    // permissions do not stop. The wording is left open, but the path must be in it.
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
    // The headers are left as they were and still state 70 bytes, while the file now has 5070. The
    // bitmap must equal the one read from the file without the extra bytes.
    bytes.resize(bytes.size() + 5000, 0xEE);
    WriteFile(path, bytes);
    EXPECT_EQ(LoadBmpFile(path), ReadBmp(Valid24()));
}

} // namespace
} // namespace quillrow::pdf::test
