// The Shift-JIS text routines against plain reference definitions: the
// literal-string escape, the double-byte test, the byte classes, both
// code-to-CID mappings and the UTF-16 hexadecimal form.

#include "FuzzInput.h"
#include "pdf/PdfText.h"
#include "pdf/fonts/PdfJpCMap.h"
#include "pdf/fonts/PdfJpCMapTables.h"

#include <cstdint>
#include <iconv.h>
#include <memory>
#include <string>
#include <string_view>

using namespace quillrow::pdf;
using quillrow::fuzz::Fail;

namespace {

bool RefLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string RefEscape(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: out += c;
        }
    }
    return out;
}

// The five rules in their order, with a lead byte that ends the text counted
// as a single byte; positions outside the text are single.
PdfByteClass RefClassify(std::string_view text, int position)
{
    if (position < 1 || position > static_cast<int>(text.size()))
        return PdfByteClass::Single;
    const auto byte = static_cast<unsigned char>(text[position - 1]);
    const bool last = position == static_cast<int>(text.size());
    if (byte == 0)
        return PdfByteClass::Single;
    if (position == 1)
        return RefLead(byte) && !last ? PdfByteClass::Lead : PdfByteClass::Single;
    int run = 0;
    for (int i = position - 1; i >= 1 && RefLead(static_cast<unsigned char>(text[i - 1])); --i)
        ++run;
    if (run % 2 == 1)
        return PdfByteClass::Trail;
    if (RefLead(byte) && !last)
        return PdfByteClass::Lead;
    return PdfByteClass::Single;
}

// Walks the whole table in order, as the mapping is defined.
template <std::size_t N>
std::int32_t RefMap(const std::array<PdfCidRange, N>& table, std::string_view text, int position)
{
    if (position < 1 || position > static_cast<int>(text.size()))
        return 0;
    const PdfByteClass cls = RefClassify(text, position);
    if (cls == PdfByteClass::Trail)
        return -1;
    std::int32_t code = static_cast<unsigned char>(text[position - 1]);
    if (cls == PdfByteClass::Lead)
        code = code * 256 + static_cast<unsigned char>(text[position]);
    for (const PdfCidRange& r : table)
        if (r.Low <= code && code <= r.High)
            return r.FirstCid + (code - r.Low);
    return 0;
}

bool RefHasMultiByte(std::string_view text)
{
    for (int p = 1; p <= static_cast<int>(text.size()); ++p)
        if (RefClassify(text, p) == PdfByteClass::Lead)
            return true;
    return false;
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// One character at a time through iconv: ASCII as itself, a lead byte with a
// byte after it as a pair, anything else alone; what does not decode gives
// FFFD for its first byte and decoding goes on with the next.
std::string RefUnicodeHex(std::string_view text)
{
    static const std::unique_ptr<void, IconvCloser> cd(iconv_open("UTF-16BE", "CP932"));
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto put = [&out](unsigned hi, unsigned lo) {
        for (unsigned b : {hi, lo}) {
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            put(0, b);
            ++i;
            continue;
        }
        const std::size_t len = RefLead(b) && i + 1 < text.size() ? 2 : 1;
        char in[2] = {text[i], len == 2 ? text[i + 1] : '\0'};
        char result[8];
        char* inPtr = in;
        char* outPtr = result;
        std::size_t inLeft = len;
        std::size_t outLeft = sizeof result;
        iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc =
            iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr, &outLeft);
        if (rc != static_cast<std::size_t>(-1) && inLeft == 0 && outPtr - result == 2) {
            put(static_cast<unsigned char>(result[0]), static_cast<unsigned char>(result[1]));
            i += len;
        } else {
            put(0xFF, 0xFD);
            ++i;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text lives in a buffer of exactly its size.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (EscapeText(text) != RefEscape(text))
        Fail("EscapeText");
    if (HasMultiByteChar(text) != RefHasMultiByte(text))
        Fail("HasMultiByteChar");
    if (TextToUnicodeHex(text) != RefUnicodeHex(text))
        Fail("TextToUnicodeHex");
    const int n = static_cast<int>(size);
    for (int p = -1; p <= n + 2; ++p) {
        if (ClassifyByte(text, p) != RefClassify(text, p))
            Fail("ClassifyByte at " + std::to_string(p));
        if (MapCode90ms(text, p) != RefMap(k90msRanges, text, p))
            Fail("MapCode90ms at " + std::to_string(p));
        if (MapCode90msp(text, p) != RefMap(k90mspRanges, text, p))
            Fail("MapCode90msp at " + std::to_string(p));
    }
    return 0;
}
