#include "platform/CodePage.h"

#include "platform/Cp932Char.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace quillrow::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One converter per direction and thread: opening a converter costs far more
// than converting one name, and a descriptor must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from))
    {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts exactly one character; returns the output length, or 0 when
    // the character has no form in the target encoding or does not decode.
    std::size_t ConvertOne(std::string_view in, char* out, std::size_t outSize)
    {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = out;
        std::size_t outLeft = outSize;
        if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0)
            return 0;
        return outSize - outLeft;
    }

private:
    iconv_t handle_;
};

Converter& ToCp932()
{
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& FromCp932()
{
    thread_local Converter converter("UTF-16BE", "CP932");
    return converter;
}

// The converters' answers, kept per page of 256 codes and filled at a page's
// first use: one iconv call per character costs about a hundred times a table
// look-up, and a list holds millions of names. Per thread, like the converters.
template <typename Entry, typename Fill> class PagedTable {
public:
    explicit PagedTable(Fill fill) : fill_(fill) {}

    Entry At(unsigned page, unsigned index)
    {
        std::unique_ptr<Page>& entries = pages_[page];
        if (!entries) {
            entries = std::make_unique<Page>();
            for (unsigned i = 0; i < 256; ++i)
                (*entries)[i] = fill_(page, i);
        }
        return (*entries)[index];
    }

private:
    using Page = std::array<Entry, 256>;
    Fill fill_;
    std::array<std::unique_ptr<Page>, 256> pages_;
};

// The UTF-16 unit of a code page 932 character, 0 when it does not decode.
// Page 0 holds the single bytes; page L the characters with lead byte L.
char16_t DecodeWithConverter(unsigned page, unsigned index)
{
    const std::array<char, 2> bytes{static_cast<char>(page == 0 ? index : page),
                                    static_cast<char>(index)};
    const std::string_view character(bytes.data(), page == 0 ? 1 : 2);
    std::array<char, 8> unit{};
    if (FromCp932().ConvertOne(character, unit.data(), unit.size()) != 2)
        return 0;
    return static_cast<char16_t>((static_cast<unsigned char>(unit[0]) << 8) |
                                 static_cast<unsigned char>(unit[1]));
}

char16_t DecodeCp932(unsigned page, unsigned index)
{
    thread_local PagedTable<char16_t, decltype(&DecodeWithConverter)> table(DecodeWithConverter);
    return table.At(page, index);
}

// The code page 932 form of a character of the Basic Multilingual Plane: a
// byte below 0x100, a lead and trail byte from 0x8100, or 0 for none.
std::uint16_t EncodeWithConverter(unsigned page, unsigned index)
{
    const char32_t code = (page << 8) | index;
    if (code >= 0xD800 && code <= 0xDFFF)
        return 0;
    std::string utf8;
    if (code < 0x800) {
        utf8 = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    } else {
        utf8 = {static_cast<char>(0xE0 | (code >> 12)),
                static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))};
    }
    std::array<char, 8> out{};
    const std::size_t written = ToCp932().ConvertOne(utf8, out.data(), out.size());
    if (written == 1)
        return static_cast<unsigned char>(out[0]);
    if (written == 2)
        return static_cast<std::uint16_t>((static_cast<unsigned char>(out[0]) << 8) |
                                          static_cast<unsigned char>(out[1]));
    return 0;
}

std::uint16_t EncodeCp932(char32_t code)
{
    thread_local PagedTable<std::uint16_t, decltype(&EncodeWithConverter)> table(
        EncodeWithConverter);
    return table.At(code >> 8, code & 0xFF);
}

// The code point of a well-formed UTF-8 sequence of two or three bytes.
char32_t DecodeUtf8(std::string_view sequence)
{
    const auto byte = [&sequence](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(sequence[i]));
    };
    if (sequence.size() == 2)
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

// Length of the well-formed UTF-8 sequence starting at pos, or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80)
        return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + len > s.size())
        return 0;
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    if (b1 < lo || b1 > hi)
        return 0;
    for (std::size_t i = 2; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (b < 0x80 || b > 0xBF)
            return 0;
    }
    return len;
}

void AppendUtf8(std::string& out, char16_t unit)
{
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = Utf8SequenceLength(bytes, pos);
        if (len == 0)
            return false;
        pos += len;
    }
    return true;
}

std::string Utf8ToCp932(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::array<char, 8> buffer{};
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++pos;
            continue;
        }
        const std::size_t len = Utf8SequenceLength(utf8, pos);
        if (len == 0) {
            out.push_back('?');
            ++pos;
            continue;
        }
        if (len <= 3) {
            const std::uint16_t code = EncodeCp932(DecodeUtf8(utf8.substr(pos, len)));
            if (code == 0)
                out.push_back('?');
            if (code >= 0x100)
                out.push_back(static_cast<char>(code >> 8));
            if (code != 0)
                out.push_back(static_cast<char>(code & 0xFF));
            pos += len;
            continue;
        }
        const std::size_t written =
            ToCp932().ConvertOne(utf8.substr(pos, len), buffer.data(), buffer.size());
        if (written == 0)
            out.push_back('?');
        else
            out.append(buffer.data(), written);
        pos += len;
    }
    return out;
}

std::string NameToCp932(std::string_view nativeName)
{
    std::string out = Utf8ToCp932(nativeName);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = '?';
    return out;
}

std::string NameToUtf8(std::string_view nativeName)
{
    constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(nativeName.size());
    for (std::size_t pos = 0; pos < nativeName.size();) {
        const char c = nativeName[pos];
        if (c == '\r' || c == '\n') {
            out.push_back('?');
            ++pos;
            continue;
        }
        const std::size_t len = Utf8SequenceLength(nativeName, pos);
        if (len == 0) {
            out.append(kReplacementUtf8);
            ++pos;
            continue;
        }
        out.append(nativeName.substr(pos, len));
        pos += len;
    }
    return out;
}

namespace {

// Calls ascii(run) with every run of ASCII bytes of cp932 (most of a list's
// line, taken whole) and unit(c) with the UTF-16 unit of every other
// character, in turn.
template <typename AsciiSink, typename Sink>
void ForEachCp932Piece(std::string_view cp932, AsciiSink ascii, Sink unit)
{
    for (std::size_t pos = 0; pos < cp932.size();) {
        std::size_t end = pos;
        while (end < cp932.size() && static_cast<unsigned char>(cp932[end]) < 0x80)
            ++end;
        if (end != pos) {
            ascii(cp932.substr(pos, end - pos));
            pos = end;
            continue;
        }
        const auto b = static_cast<unsigned char>(cp932[pos]);
        const bool pair = IsLeadByte(b) && pos + 1 < cp932.size();
        const char16_t decoded =
            pair ? DecodeCp932(b, static_cast<unsigned char>(cp932[pos + 1])) : DecodeCp932(0, b);
        if (decoded != 0) {
            unit(decoded);
            pos += pair ? 2 : 1;
        } else {
            // Undecodable: replace this one byte and resynchronise on the next.
            unit(kReplacement);
            ++pos;
        }
    }
}

} // namespace

std::u16string Cp932ToUtf16(std::string_view cp932)
{
    std::u16string out;
    out.reserve(cp932.size());
    ForEachCp932Piece(
        cp932, [&out](std::string_view run) { out.append(run.begin(), run.end()); },
        [&out](char16_t unit) { out.push_back(unit); });
    return out;
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    ForEachCp932Piece(
        cp932, [&out](std::string_view run) { out.append(run); },
        [&out](char16_t unit) { AppendUtf8(out, unit); });
    return out;
}

std::string FileTextToCp932(std::string_view fileBytes)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (fileBytes.substr(0, kBom.size()) == kBom)
        return Utf8ToCp932(fileBytes.substr(kBom.size()));
    bool hasNonAscii = false;
    for (char c : fileBytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            hasNonAscii = true;
            break;
        }
    }
    if (hasNonAscii && IsValidUtf8(fileBytes))
        return Utf8ToCp932(fileBytes);
    return std::string(fileBytes);
}

std::string FileTextToUtf8(std::string_view fileBytes)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (fileBytes.substr(0, kBom.size()) == kBom)
        fileBytes.remove_prefix(kBom.size());
    if (IsValidUtf8(fileBytes))
        return std::string(fileBytes);
    return Cp932ToUtf8(fileBytes);
}

} // namespace quillrow::platform
