/*
 * Turns text, names, numbers and the time into the characters that PDF syntax expects. Most
 * functions build and return a string without delimiters, while WriteText and WriteName send their
 * result straight to a stream. Text has a literal route through EscapeText and a hexadecimal one
 * through TextToHex or TextToUnicodeHex. FormatReal rounds to hundredths and leaves the layout to
 * FormatGeneral, which in turn uses FormatInteger for exponents.
 */
#include "pdf/PdfText.h"

#include "pdf/PdfClock.h"
#include "pdf/PdfExceptions.h"
#include "platform/CodePage.h"
#include "platform/Cp932Char.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quillrow::pdf {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Space, control bytes and everything from 0x7F up are escaped, as are the delimiters. '#' is in
// the list because it introduces an escape itself.
bool NameByteNeedsEscape(unsigned char b)
{
    if (b < 0x21 || b > 0x7E)
        return true;
    constexpr std::string_view kDelimiters = "#%()/<>[]{}";
    return kDelimiters.find(static_cast<char>(b)) != std::string_view::npos;
}

void AppendHexByte(std::string& out, unsigned char b)
{
    out.push_back(kHexDigits[b >> 4]);
    out.push_back(kHexDigits[b & 0x0F]);
}

// Pads 7 to "07" for width 2; a value already wider than the field is kept whole.
void AppendPadded(std::string& out, int value, int width)
{
    const std::string digits = FormatInteger(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

} // namespace

void WriteText(std::string_view text, PdfByteStream& stream)
{
    stream.Write(text);
}

// Works byte by byte, so a double-byte character whose second byte equals a backslash gets that
// byte escaped too, and a reader restores it. Escaping every parenthesis means they need not
// balance. A raw carriage return would be read back as a line feed, hence its escape.
std::string EscapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        char escaped = 0;
        switch (c) {
        case '(': escaped = '('; break;
        case ')': escaped = ')'; break;
        case '\\': escaped = '\\'; break;
        case '\r': escaped = 'r'; break;
        case '\n': escaped = 'n'; break;
        case '\t': escaped = 't'; break;
        case '\b': escaped = 'b'; break;
        case '\f': escaped = 'f'; break;
        default: break;
        }
        if (escaped != 0) {
            out.push_back('\\');
            out.push_back(escaped);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// "A B" becomes "A#20B". The input must be an unescaped name, since a second pass would turn "#20"
// into "#2320".
std::string EscapeName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (NameByteNeedsEscape(b)) {
            out.push_back('#');
            AppendHexByte(out, b);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void WriteName(std::string_view name, PdfByteStream& stream)
{
    // Names are written for every key of every dictionary: skip building an
    // escaped copy when, as almost always, nothing needs escaping.
    const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
        return NameByteNeedsEscape(static_cast<unsigned char>(c));
    });
    stream.Write("/");
    if (plain)
        stream.Write(name);
    else
        stream.Write(EscapeName(name));
}

// A lead byte in the last position has no second byte and does not count. Writing the bound as i +
// 1 also keeps empty text from wrapping the unsigned size.
bool HasMultiByteChar(std::string_view text)
{
    // Everything before the first lead byte is single-byte, so the first lead
    // byte always sits on a character boundary.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (platform::IsLeadByte(static_cast<unsigned char>(text[i])))
            return true;
    return false;
}

// Wider than HasMultiByteChar: single bytes from 0x7F up and control bytes other than tab, line
// feed and carriage return also count.
bool NeedsUnicodeForm(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        const bool control = byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
        return byte >= 0x7F || control;
    });
}

std::string TextToHex(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text)
        AppendHexByte(out, static_cast<unsigned char>(c));
    return out;
}

std::string TextToUnicodeHex(std::string_view text)
{
    const std::u16string units = platform::Cp932ToUtf16(text);
    std::string out;
    out.reserve(units.size() * 4);
    // High byte first, so U+0041 gives "0041". The byte order mark is not added here;
    // UnicodeTextHeader supplies it.
    for (const char16_t unit : units) {
        AppendHexByte(out, static_cast<unsigned char>(unit >> 8));
        AppendHexByte(out, static_cast<unsigned char>(unit & 0xFF));
    }
    return out;
}

std::string UnicodeTextHeader()
{
    return "FEFF";
}

std::string FormatInteger(std::int64_t value)
{
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room and its error code needs no check.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string FormatGeneral(long double value)
{
    if (!std::isfinite(value))
        throw EPdfInvalidValue("FormatGeneral --value is not a finite number.");
    // Catches negative zero as well, which would otherwise keep its sign.
    if (value == 0)
        return "0";
    // Round to 15 significant digits first: whether the value is written
    // positionally depends on its rounded exponent (9.9999999999999999E14
    // rounds up to 1E15).
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, 14);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    const bool negative = text.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < ePos; ++i)
        if (text[i] != '.')
            digits.push_back(text[i]);
    // Trailing zeros carry no value once the exponent is known; one digit must remain for the code
    // below.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::string_view expText = text.substr(ePos + 1);
    // from_chars accepts a minus sign but not a plus, which the scientific form writes for
    // exponents of zero and above.
    if (expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    std::string out = negative ? "-" : "";
    // Outside -4 to 14 the exponent form is used: 0.00001 gives "1E-5" and 1E15 gives "1E15".
    if (exponent < -4 || exponent > 14) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += FormatInteger(exponent);
    } else if (exponent < 0) {
        out += "0.";
        // For 0.05 the digits are "5" and the exponent is -2, so one zero goes between the point
        // and the digits.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // For 12.5 the digits "125" with exponent 1 split after two. For 1200 the digits "12" with
        // exponent 3 are filled up to four places.
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    }
    return out;
}

std::string FormatReal(long double value)
{
    // Extended precision for the scaling, as the hundredth must be decided on
    // the value handed in and not on a double-rounded product.
    constexpr long double kLimit = 9223372036854775807.0L;
    long double scaled = value * 100.0L;
    // Half a unit away from zero plus the truncating cast below rounds to the nearest hundredth:
    // 1.236 becomes 124.1, then 124, and prints as "1.24"; -1.236 gives "-1.24".
    scaled = value < 0 ? scaled - 0.5L : scaled + 0.5L;
    // Must precede the cast, which is undefined for values that do not fit 64 bits. NaN and
    // infinities are caught here too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= kLimit)
        throw EPdfInvalidValue("FormatReal --value out of range.");
    const auto hundredths = static_cast<std::int64_t>(scaled);
    // Going through an integer makes -0.001 print as "0". The 15-digit rounding in FormatGeneral
    // hides the inexact division.
    return FormatGeneral(static_cast<long double>(hundredths) / 100.0L);
}

std::string FormatPdfDate(double /*date*/)
{
    // One clock reading supplies all fields, so they cannot straddle a change of second. Each has
    // a fixed width because readers split the date by position.
    const PdfLocalTime now = PdfLocalNow();
    std::string out = "D:";
    AppendPadded(out, now.Year, 4);
    AppendPadded(out, now.Month, 2);
    AppendPadded(out, now.Day, 2);
    AppendPadded(out, now.Hour, 2);
    AppendPadded(out, now.Minute, 2);
    AppendPadded(out, now.Second, 2);
    return out;
}

} // namespace quillrow::pdf
