/*
 * Converts between BMP bytes and PdfBitmap, in memory or through a file. Reading first turns the
 * headers into a BmpLayout, checks that the palette and rows it states lie within the file length,
 * and only then copies them by plain pointer arithmetic, which relies on that check. Writing works
 * out all sizes first, then appends headers, palette and rows, bottom row first. The helpers
 * report a bad file or an oversized bitmap as BmpFault, which the public functions turn into
 * EPdfInvalidImageFormat with their own name in front.
 */
#include "pdf/BmpFile.h"

#include "pdf/PdfByteStream.h"
#include "pdf/PdfText.h"
#include "platform/RetryOnInterrupt.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::pdf {

namespace {

constexpr std::uint64_t kFileHeaderBytes = 14;
constexpr std::uint64_t kInfoHeaderBytes = 40;
constexpr std::uint64_t kMaskBytes = 12;
// Everything the layout is read from lies in the first bytes of a file: the
// file header, the longest info header and the masks that may follow it.
constexpr std::uint64_t kLayoutBytes = kFileHeaderBytes + 124 + kMaskBytes;
constexpr std::uint32_t kNoCompression = 0;
constexpr std::uint32_t kBitFields = 3;

// Why a file is no usable BMP file; the public functions add the operation
// and the file name.
struct BmpFault {
    std::string Cause;
};

// Being [[noreturn]], it can end FormatOfMasks and the default case of PixelFormatOf, which have
// no value to return there.
[[noreturn]] void Fail(std::string cause)
{
    throw BmpFault{std::move(cause)};
}

std::string Decimal(std::uint64_t value)
{
    return FormatInteger(static_cast<std::int64_t>(value));
}

// Little-endian fields at fixed offsets of the bytes at hand.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t U16(std::uint64_t offset) const { return Field(offset, 2); }
    std::uint32_t U32(std::uint64_t offset) const { return Field(offset, 4); }
    // The same four bytes taken as two's complement: 9C FF FF FF is -100, which as a height means
    // rows stored top down.
    std::int32_t I32(std::uint64_t offset) const
    {
        return static_cast<std::int32_t>(Field(offset, 4));
    }

private:
    // Builds the value from the highest byte down: 36 04 gives 4, then 4 * 256 + 54 = 1078. The
    // fields read all end by byte 66, so the 150 bytes LoadBmpFile reads first suffice, and
    // running past the end means that the file itself is that short.
    std::uint32_t Field(std::uint64_t offset, int size) const
    {
        if (offset + size > bytes_.size())
            Fail("truncated: the file ends inside its headers, after " + Decimal(bytes_.size()) +
                 " bytes");
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | bytes_[offset + i];
        return value;
    }

    std::span<const std::uint8_t> bytes_;
};

// Where a file keeps what, as its headers state it.
struct BmpLayout {
    std::int32_t Width = 0;
    // A plain row count, not negative once the headers are read; the sign of the stated height is
    // kept in TopDown.
    std::int32_t Height = 0;
    bool TopDown = false;
    int Bits = 0;
    std::uint32_t Compression = kNoCompression;
    PixelFormat Format = PixelFormat::Bits24;
    std::uint64_t PaletteOffset = 0;
    // Stays 0 above 8 bits per pixel, so that PaletteEnd() is then just PaletteOffset.
    std::uint64_t PaletteCount = 0;
    std::uint64_t PaletteEntryBytes = 4;
    std::uint64_t DataOffset = 0;
    std::uint64_t Stride = 0; // bytes of a row in the file, padded to 4

    std::uint64_t PaletteEnd() const { return PaletteOffset + PaletteCount * PaletteEntryBytes; }
    std::uint64_t DataEnd() const
    {
        return DataOffset + Stride * static_cast<std::uint64_t>(Height);
    }
    // The data offset is a header field of its own and need not follow the palette, so the later
    // of the two ends counts. LoadBmpFile sizes its buffer by it.
    std::uint64_t End() const { return std::max(PaletteEnd(), DataEnd()); }
};

// The 12-byte header has unsigned 16-bit sizes, so no width is negative and no file is top down,
// and it has no compression field: the default kNoCompression stands. Its palette starts at byte
// 26 with three bytes a colour and is taken as full: 256 colours at 8 bits end at byte 26 + 768 =
// 794.
void ReadCoreHeader(const FieldReader& fields, BmpLayout& layout)
{
    layout.Width = static_cast<std::int32_t>(fields.U16(18));
    layout.Height = static_cast<std::int32_t>(fields.U16(20));
    layout.Bits = static_cast<int>(fields.U16(24));
    layout.PaletteOffset = kFileHeaderBytes + 12;
    layout.PaletteEntryBytes = 3;
    if (layout.Bits <= 8)
        layout.PaletteCount = std::uint64_t{1} << layout.Bits;
}

void ReadInfoHeader(const FieldReader& fields, std::uint32_t headerBytes, BmpLayout& layout)
{
    layout.Width = fields.I32(18);
    const std::int32_t height = fields.I32(22);
    layout.Bits = static_cast<int>(fields.U16(28));
    layout.Compression = fields.U32(30);
    const std::uint32_t colorsUsed = fields.U32(46);
    if (layout.Width < 0)
        Fail("invalid width " + FormatInteger(layout.Width));
    // INT32_MIN has no positive counterpart in 32 bits, so the negation below would overflow; it
    // is refused first.
    if (height == INT32_MIN)
        Fail("invalid height " + FormatInteger(height));
    layout.TopDown = height < 0;
    layout.Height = layout.TopDown ? -height : height;
    // The colour masks of a 40-byte header follow it; later headers hold them.
    layout.PaletteOffset =
        kFileHeaderBytes + headerBytes +
        (headerBytes == kInfoHeaderBytes && layout.Compression == kBitFields ? kMaskBytes : 0);
    if (layout.Bits <= 8) {
        const std::uint64_t full = std::uint64_t{1} << layout.Bits;
        // A count of 0 stands for a full palette, and one above what the depth can address is cut:
        // at 8 bits, 0 gives 256, 16 gives 16 and 300 gives 256.
        layout.PaletteCount = colorsUsed == 0 ? full : std::min<std::uint64_t>(colorsUsed, full);
    }
}

// Byte 54 is right both for masks that follow a 40-byte header (14 + 40) and for those held in a
// longer one. Only mask sets that match a PixelFormat exactly are taken, since the pixels are
// copied without conversion.
PixelFormat FormatOfMasks(const FieldReader& fields, int bits)
{
    const std::uint32_t red = fields.U32(54), green = fields.U32(58), blue = fields.U32(62);
    if (bits == 16 && red == 0x7C00 && green == 0x03E0 && blue == 0x001F)
        return PixelFormat::Bits15;
    if (bits == 16 && red == 0xF800 && green == 0x07E0 && blue == 0x001F)
        return PixelFormat::Bits16;
    if (bits == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF)
        return PixelFormat::Bits32;
    Fail("unsupported colour masks for " + Decimal(bits) + " bits per pixel");
}

PixelFormat PixelFormatOf(const FieldReader& fields, const BmpLayout& layout)
{
    // Masks count only at 16 and 32 bits; kBitFields at another depth ends in the refusal below.
    // Without masks a 16-bit pixel has five bits per colour, hence Bits15 further down.
    const bool masks = layout.Compression == kBitFields && (layout.Bits == 16 || layout.Bits == 32);
    if (layout.Compression != kNoCompression && !masks)
        Fail("unsupported compression " + Decimal(layout.Compression) + " at " +
             Decimal(layout.Bits) + " bits per pixel (only uncompressed files are read)");
    switch (layout.Bits) {
    case 1: return PixelFormat::Bits1;
    case 4: return PixelFormat::Bits4;
    case 8: return PixelFormat::Bits8;
    case 16: return masks ? FormatOfMasks(fields, 16) : PixelFormat::Bits15;
    case 24: return PixelFormat::Bits24;
    case 32: return masks ? FormatOfMasks(fields, 32) : PixelFormat::Bits32;
    default: Fail("unsupported bit depth " + Decimal(layout.Bits));
    }
}

// Every size the headers state must lie inside the file: nothing is
// allocated on a claim the file cannot back.
void CheckAgainstLength(const BmpLayout& layout, std::uint64_t fileLength)
{
    if (layout.PaletteEnd() > fileLength)
        Fail("truncated: the palette of " + Decimal(layout.PaletteCount) +
             " colours ends at byte " + Decimal(layout.PaletteEnd()) + ", the file has " +
             Decimal(fileLength));
    const std::uint64_t rows = static_cast<std::uint64_t>(layout.Height);
    // The offset is compared first so that the subtraction cannot wrap, and the row count is
    // tested before it divides. With 1000 bytes, data from byte 54 and 10 rows, 946 / 10 leaves 94
    // bytes a row, so a stride of 96 is refused.
    if (layout.DataOffset > fileLength ||
        (rows != 0 && layout.Stride > (fileLength - layout.DataOffset) / rows))
        Fail("truncated: the pixel data needs " + Decimal(rows) + " rows of " +
             Decimal(layout.Stride) + " bytes from byte " + Decimal(layout.DataOffset) +
             ", the file has " + Decimal(fileLength));
}

BmpLayout ReadLayout(std::span<const std::uint8_t> head, std::uint64_t fileLength)
{
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        Fail("not a BMP file (no \"BM\" signature)");
    const FieldReader fields(head);
    BmpLayout layout;
    layout.DataOffset = fields.U32(10);
    const std::uint32_t headerBytes = fields.U32(14);
    if (headerBytes == 12)
        ReadCoreHeader(fields, layout);
    else if (headerBytes == 40 || headerBytes == 52 || headerBytes == 56 || headerBytes == 108 ||
             headerBytes == 124)
        ReadInfoHeader(fields, headerBytes, layout);
    else
        Fail("unsupported header size " + Decimal(headerBytes));
    layout.Format = PixelFormatOf(fields, layout);
    // Rounds the bits of a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 +
    // 31) / 32 = 3 words, 12 bytes. By now PixelFormatOf has limited Bits to the depths it knows.
    layout.Stride = (static_cast<std::uint64_t>(layout.Width) * layout.Bits + 31) / 32 * 4;
    CheckAgainstLength(layout, fileLength);
    return layout;
}

std::vector<PaletteEntry> ReadPalette(const BmpLayout& layout, std::span<const std::uint8_t> bytes)
{
    std::vector<PaletteEntry> palette(layout.PaletteCount);
    const std::uint8_t* p = bytes.data() + layout.PaletteOffset;
    for (PaletteEntry& entry : palette) {
        // The file stores blue first. The three-byte entries of a 12-byte header have no fourth
        // byte, so their flags become 0.
        entry = {p[2], p[1], p[0], layout.PaletteEntryBytes == 4 ? p[3] : std::uint8_t{0}};
        p += layout.PaletteEntryBytes;
    }
    return palette;
}

PdfBitmap ReadPixels(const BmpLayout& layout, std::span<const std::uint8_t> bytes)
{
    // The bytes that hold pixels, without the padding in Stride: 9 against 12 for 3 pixels of 24
    // bits. The limit is tested by division, which needs no large product, and before the bitmap
    // is made.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(layout.Width) * layout.Bits + 7) / 8;
    if (layout.Height != 0 &&
        rowBytes > PdfBitmap::kMaxPixelBytes / static_cast<std::uint64_t>(layout.Height))
        Fail("a bitmap of " + Decimal(static_cast<std::uint64_t>(layout.Width)) + " x " +
             Decimal(layout.Height) + " pixels is too large");
    PdfBitmap bitmap(layout.Width, layout.Height, layout.Format);
    if (IsPaletteFormat(layout.Format))
        bitmap.SetPalette(ReadPalette(layout, bytes));
    // Rows of no bytes need no work, however many a file claims.
    if (rowBytes == 0)
        return bitmap;
    // Bits past the last pixel of a 1- or 4-bit row are cleared, so that
    // equal pictures make equal bitmaps.
    const unsigned usedBits =
        static_cast<unsigned>(layout.Width) * static_cast<unsigned>(layout.Bits) % 8;
    // Ten 1-bit pixels use 2 bits of their last byte: 0xFF << 6, cut to eight bits, is 0xC0. Three
    // 4-bit pixels give 0xF0. If the product above wraps in unsigned arithmetic, its remainder by
    // 8 is still right.
    const auto lastByteMask =
        static_cast<std::uint8_t>(usedBits == 0 ? 0xFF : 0xFF << (8 - usedBits));
    for (std::int32_t row = 0; row < layout.Height; ++row) {
        // Row 0 of the bitmap is the top one, while a bottom-up file begins with the lowest: of 3
        // rows, row 0 then comes from file row 2.
        const std::int32_t fileRow = layout.TopDown ? row : layout.Height - 1 - row;
        const std::uint8_t* source =
            bytes.data() + layout.DataOffset + static_cast<std::uint64_t>(fileRow) * layout.Stride;
        const std::span<std::uint8_t> line = bitmap.ScanLine(row);
        // The line must have no padding of its own, or the mask below would miss the byte with the
        // last pixel; the padding of the file row is left behind.
        std::copy_n(source, line.size(), line.begin());
        if (!line.empty())
            line.back() &= lastByteMask;
    }
    return bitmap;
}

PdfBitmap ReadBitmap(std::span<const std::uint8_t> bytes)
{
    return ReadPixels(ReadLayout(bytes, bytes.size()), bytes);
}

// An open file descriptor, closed with its owner.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    // A failed open gives -1, which LoadBmpFile tests only once the handle exists; there is
    // nothing to close then. Copying is deleted so that no descriptor is closed twice.
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// Reads the bytes [from, to) of the file into the same positions of buffer.
void ReadRange(const FileHandle& file, std::vector<std::uint8_t>& buffer, std::uint64_t from,
               std::uint64_t to, const std::string& where)
{
    // One pread may return fewer bytes than asked for, so the loop goes on from where it stopped.
    // The buffer must already reach to the end of the range.
    while (from < to) {
        const ssize_t n = platform::RetryOnInterrupt([&] {
            return ::pread(file.Fd(), buffer.data() + from, to - from, static_cast<off_t>(from));
        });
        if (n < 0)
            throw EPdfError(where + std::strerror(errno));
        // Callers ask for nothing beyond the length fstat gave, so an early end of file means that
        // the file has shrunk since.
        if (n == 0)
            throw EPdfInvalidImageFormat(where +
                                         "truncated: the file became shorter while it was read");
        from += static_cast<std::uint64_t>(n);
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

struct BmpWriteLayout {
    int Bits = 0;
    std::uint64_t PaletteCount = 0;
    std::uint64_t MaskBytes = 0;
    std::uint64_t DataOffset = 0;
    std::uint64_t Stride = 0;
    std::uint64_t FileSize = 0;
};

BmpWriteLayout WriteLayoutOf(const PdfBitmap& bitmap)
{
    BmpWriteLayout layout;
    // Bits15 is stored in uncompressed 16-bit pixels, which PixelFormatOf reads back as Bits15;
    // Bits16 needs masks to be told apart from it.
    layout.Bits =
        bitmap.PixelFormat() == PixelFormat::Bits15 ? 16 : BitsPerPixel(bitmap.PixelFormat());
    // A palette format without a palette still gets room for a full one: at 8 bits the data then
    // starts at 54 + 256 * 4 = 1078.
    if (IsPaletteFormat(bitmap.PixelFormat()))
        layout.PaletteCount =
            bitmap.Palette().empty() ? std::uint64_t{1} << layout.Bits : bitmap.Palette().size();
    layout.MaskBytes = bitmap.PixelFormat() == PixelFormat::Bits16 ? kMaskBytes : 0;
    layout.DataOffset =
        kFileHeaderBytes + kInfoHeaderBytes + layout.MaskBytes + layout.PaletteCount * 4;
    layout.Stride = (static_cast<std::uint64_t>(bitmap.Width()) * layout.Bits + 31) / 32 * 4;
    layout.FileSize =
        layout.DataOffset + layout.Stride * static_cast<std::uint64_t>(bitmap.Height());
    // The size field of the file header has 32 bits. Refusing here, before anything is reserved,
    // also keeps the narrowing casts in PutHeaders exact.
    if (layout.FileSize > 0xFFFFFFFF)
        Fail("a bitmap of " + Decimal(static_cast<std::uint64_t>(bitmap.Width())) + " x " +
             Decimal(static_cast<std::uint64_t>(bitmap.Height())) +
             " pixels is too large for a BMP file");
    return layout;
}

void PutHeaders(std::vector<std::uint8_t>& out, const PdfBitmap& bitmap,
                const BmpWriteLayout& layout)
{
    constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 pixels per inch
    out.push_back('B');
    out.push_back('M');
    PutU32(out, static_cast<std::uint32_t>(layout.FileSize));
    PutU32(out, 0);
    PutU32(out, static_cast<std::uint32_t>(layout.DataOffset));
    PutU32(out, kInfoHeaderBytes);
    PutU32(out, static_cast<std::uint32_t>(bitmap.Width()));
    // A positive height declares the rows bottom up, the order in which EncodeBitmap appends them.
    PutU32(out, static_cast<std::uint32_t>(bitmap.Height()));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(layout.Bits));
    PutU32(out, layout.MaskBytes != 0 ? kBitFields : kNoCompression);
    PutU32(out, static_cast<std::uint32_t>(layout.FileSize - layout.DataOffset));
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    // For an empty palette this is 0, which at 8 bits or less means a full one, in agreement with
    // the entries WriteLayoutOf counted.
    PutU32(out, static_cast<std::uint32_t>(bitmap.Palette().size()));
    PutU32(out, 0);
    if (layout.MaskBytes != 0) {
        PutU32(out, 0xF800);
        PutU32(out, 0x07E0);
        PutU32(out, 0x001F);
    }
}

std::vector<std::uint8_t> EncodeBitmap(const PdfBitmap& bitmap)
{
    const BmpWriteLayout layout = WriteLayoutOf(bitmap);
    std::vector<std::uint8_t> out;
    out.reserve(layout.FileSize);
    PutHeaders(out, bitmap, layout);
    for (const PaletteEntry& entry : bitmap.Palette())
        out.insert(out.end(), {entry.Blue, entry.Green, entry.Red, entry.Flags});
    out.resize(layout.DataOffset, 0); // the black palette of a bitmap without one
    // Starting at -1 skips the loop for a bitmap of zero width, whatever its height.
    for (std::int32_t row = layout.Stride == 0 ? -1 : bitmap.Height() - 1; row >= 0; --row) {
        const std::span<const std::uint8_t> line = bitmap.ScanLine(row);
        out.insert(out.end(), line.begin(), line.end());
        // Pads the row to the stride: 9 bytes of pixels get 3 zero bytes to make 12.
        out.resize(out.size() + (layout.Stride - line.size()), 0);
    }
    return out;
}

} // namespace

PdfBitmap ReadBmp(std::span<const std::uint8_t> bytes)
{
    try {
        return ReadBitmap(bytes);
    } catch (const BmpFault& fault) {
        throw EPdfInvalidImageFormat("ReadBmp --" + fault.Cause);
    }
}

PdfBitmap LoadBmpFile(const std::filesystem::path& path)
{
    const std::string where = "LoadBmpFile --" + path.string() + ": ";
    // Non-blocking, so that a FIFO given by mistake is refused, not waited on.
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.Fd() < 0 || ::fstat(file.Fd(), &status) != 0)
        throw EPdfError(where + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw EPdfError(where + "not a regular file");
    const auto fileLength = static_cast<std::uint64_t>(status.st_size);
    // The headers first; then only as much of the file as they have been
    // checked to need.
    std::vector<std::uint8_t> bytes(std::min(fileLength, kLayoutBytes));
    ReadRange(file, bytes, 0, bytes.size(), where);
    try {
        // Only the head is parsed, but it is checked against the length of the whole file, so
        // End() cannot exceed fileLength when the buffer is resized to it.
        const BmpLayout layout = ReadLayout(bytes, fileLength);
        const std::uint64_t headBytes = bytes.size();
        bytes.resize(layout.End());
        // For 100 x 100 pixels of 24 bits End() is 54 + 100 * 300 = 30054, so bytes 150 to 30053
        // are still to be read. When the head already covers End(), the resize has only cut off
        // what follows.
        if (layout.End() > headBytes)
            ReadRange(file, bytes, headBytes, layout.End(), where);
        return ReadPixels(layout, bytes);
    } catch (const BmpFault& fault) {
        throw EPdfInvalidImageFormat(where + fault.Cause);
    }
}

std::vector<std::uint8_t> WriteBmp(const PdfBitmap& bitmap)
{
    try {
        return EncodeBitmap(bitmap);
    } catch (const BmpFault& fault) {
        throw EPdfInvalidImageFormat("WriteBmp --" + fault.Cause);
    }
}

void SaveBmpFile(const PdfBitmap& bitmap, const std::filesystem::path& path)
{
    // Encoding is finished before the stream is made, so a bitmap that is refused never reaches
    // the path. Errors of the stream itself lie outside the try block and pass through unchanged.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeBitmap(bitmap);
    } catch (const BmpFault& fault) {
        throw EPdfInvalidImageFormat("SaveBmpFile --" + path.string() + ": " + fault.Cause);
    }
    PdfFileStream file(path);
    file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    file.Commit();
}

} // namespace quillrow::pdf
