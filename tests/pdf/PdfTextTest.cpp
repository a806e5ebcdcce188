/*
 * Checks the functions that turn numbers, text, names and dates into the forms a PDF file uses,
 * mostly by running a table of inputs against exact outputs. Text inputs are bytes in code page
 * 932, so a pair such as 93 FA is one Japanese character. Two clocks set by PdfClockOverride make
 * the date results fixed, while one test reads the system clock and checks only the shape of the
 * result.
 */
#include "pdf/PdfText.h"

#include "pdf/PdfClock.h"
#include "pdf/PdfExceptions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quillrow::pdf {
namespace {

struct RealCase {
    // Held as long double so that a value such as 1.0L / 3.0L is not cut to a double first on
    // platforms where long double is wider.
    long double Value;
    const char* Text;
};

TEST(PdfTextTest, FormatRealRoundsToHundredthsHalvesAwayFromZero)
{
    // Rounding to hundredths comes with a limit of fifteen digits: 12345678901234.567 ends as
    // 12345678901234.6. Halves move away from zero, so 0.125 gives 0.13 and not the even 0.12. A
    // negative value that rounds to zero loses its sign.
    const std::vector<RealCase> cases = {
        {0.126L, "0.13"},
        {-0.126L, "-0.13"},
        {100, "100"},
        {10, "10"},
        {2.5L, "2.5"},
        {-1.5L, "-1.5"},
        {0.125L, "0.13"},
        {-0.125L, "-0.13"},
        {0.124L, "0.12"},
        {-0.124L, "-0.12"},
        {0, "0"},
        {-0.0L, "0"},
        {-0.004L, "0"},
        {0.004L, "0"},
        {0.005L, "0.01"},
        {1234.5678L, "1234.57"},
        {-596.0L, "-596"},
        {12.3L, "12.3"},
        {0.1L + 0.2L, "0.3"},
        {12345678901234.567L, "12345678901234.6"},
        {1e15L, "1E15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatReal(c.Value), c.Text) << static_cast<double>(c.Value);
}

TEST(PdfTextTest, FormatRealRefusesWhatCannotBeRounded)
{
    EXPECT_THROW(FormatReal(std::numeric_limits<long double>::quiet_NaN()), EPdfInvalidValue);
    EXPECT_THROW(FormatReal(std::numeric_limits<long double>::infinity()), EPdfInvalidValue);
    // This value is finite and still refused, whereas 1e15 is accepted in the test above, so there
    // is an upper limit between the two.
    EXPECT_THROW(FormatReal(1e18L), EPdfInvalidValue);
}

TEST(PdfTextTest, FormatGeneralUsesFifteenDigitsAndSwitchesToExponents)
{
    // Unlike FormatReal, nothing is rounded to hundredths. Exponents start below 0.0001 and at
    // 1E15, and are written without a plus sign or leading zeros.
    const std::vector<RealCase> cases = {
        {0.00001L, "1E-5"},
        {0.0001L, "0.0001"},
        {0.000123L, "0.000123"},
        {0.5L, "0.5"},
        {-2.25L, "-2.25"},
        {1.0L / 3.0L, "0.333333333333333"},
        {2.0L / 3.0L, "0.666666666666667"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.9L, "1E15"}, // rounds to 15 digits first
        {1e15L, "1E15"},
        {1.5e20L, "1.5E20"},
        {-1.5e20L, "-1.5E20"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {1.0L / 3e5L, "3.33333333333333E-6"},
        {1e-300L, "1E-300"},
        {596, "596"},
        {1200.5L, "1200.5"},
        {0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.Value), c.Text) << static_cast<double>(c.Value);
    // Doubles pass through unchanged: the digits are those of the double.
    EXPECT_EQ(FormatGeneral(0.1), "0.1");
    // The nearest float to 1.1 is slightly larger, and fifteen digits are enough to show it. A
    // caller that passes a float gets these extra digits.
    EXPECT_EQ(FormatGeneral(static_cast<double>(1.1f)), "1.10000002384186");
    EXPECT_THROW(FormatGeneral(std::nan("")), EPdfInvalidValue);
}

struct TextCase {
    // These are std::string because some cases contain zero bytes, which a C string could not
    // carry.
    std::string Input;
    std::string Output;
};

TEST(PdfTextTest, EscapeTextEscapesTheEightSpecialBytes)
{
    // The eight are the backslash, both parentheses, carriage return, line feed, tab, backspace
    // and form feed. Other control bytes and high bytes pass through; TPdfText switches to the
    // Unicode form for text that has them.
    const std::vector<TextCase> cases = {
        {"(a)\\b", "\\(a\\)\\\\b"},
        {"", ""},
        {"a\rb\nc\td\be\ff", "a\\rb\\nc\\td\\be\\ff"},
        {std::string("\x00\x01\x1b\x7f", 4), std::string("\x00\x01\x1b\x7f", 4)},
        {"\x93\xFA\xB1\xFF", "\x93\xFA\xB1\xFF"},
        {"%<>[]{}/", "%<>[]{}/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeText(c.Input), c.Output) << c.Input;
}

TEST(PdfTextTest, EscapeNameWritesDelimitersAndOddBytesAsHex)
{
    // The number sign has to be escaped as well, because it starts an escape: a plain a#b could
    // not be told from one. Bytes outside the range from ! to ~ are written as hex, and a comma
    // stays as it is.
    const std::vector<TextCase> cases = {
        {"A B", "A#20B"},
        {"F0", "F0"},
        {"a#b", "a#23b"},
        {"(x)", "#28x#29"},
        {"%/<>[]{}", "#25#2F#3C#3E#5B#5D#7B#7D"},
        {"!~", "!~"},
        {"\x80\xFF", "#80#FF"},
        {std::string("\x00\x1F", 2), "#00#1F"},
        {"\x7F", "#7F"},
        {"", ""},
        {"Gothic,Bold", "Gothic,Bold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeName(c.Input), c.Output) << c.Input;
}

TEST(PdfTextTest, HasMultiByteCharFindsShiftJisLeadBytes)
{
    struct Case {
        std::string Text;
        bool Expected;
    };
    // The literal with B1 is split in two because d, e and f are hex digits, and the escape would
    // otherwise swallow them.
    const std::vector<Case> cases = {
        {"", false},
        {"ascii text", false},
        {"\xB1\xB2\xDF\xA1", false}, // half-width katakana
        {"abc\xB1"
         "def",
         false},
        {"a\x93\xFA", true}, // kanji after ASCII
        {"\x81\x40", true},  // lowest lead byte
        {"\x9F\x40", true},
        {"\xE0\x40", true},
        {"\xFC\x40", true},          // highest lead byte
        {"\xA0\x40\xFD\x40", false}, // 0xA0 and 0xFD are not lead bytes
        {"ab\x93", false},           // a lead byte ending the text stands alone
        {"\xB1\x81\x40", true},
    };
    // The failure message shows the text as hex, since the raw bytes may not be readable in a
    // terminal.
    for (const auto& c : cases)
        EXPECT_EQ(HasMultiByteChar(c.Text), c.Expected) << TextToHex(c.Text);
}

TEST(PdfTextTest, HexFormsUseUpperCaseDigits)
{
    EXPECT_EQ(TextToHex("en"), "656E");
    EXPECT_EQ(TextToHex(std::string("\x00\xAB\xFF", 3)), "00ABFF");
    EXPECT_EQ(TextToHex(""), "");
    // This is the byte order mark that opens the Unicode form of a text. TextToUnicodeHex does not
    // add it.
    EXPECT_EQ(UnicodeTextHeader(), "FEFF");
}

TEST(PdfTextTest, TextToUnicodeHexDecodesCodePage932)
{
    // Bytes that cannot be decoded become FFFD. A lead byte with a bad trail byte uses up only
    // itself: in 81 20 7A the space and the z are still decoded.
    const std::vector<TextCase> cases = {
        {"\x93\xFA\x96\x7B", "65E5672C"}, // 日本
        {"A", "0041"},
        {"\xB1", "FF71"},              // half-width katakana ｱ
        {"\x81\x60", "FF5E"},          // ～ as code page 932 maps it
        {"\x87\x40", "2460"},          // ① (NEC special row)
        {"a\x81", "0061FFFD"},         // lone lead byte at the end
        {"\x81\x20z", "FFFD0020007A"}, // lead byte without a valid trail byte
        {"\x85\x40", "FFFD0040"},      // unassigned double-byte code
        {"\xA0", "FFFD"},              // unassigned single byte
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToUnicodeHex(c.Input), c.Output) << TextToHex(c.Input);
}

TEST(PdfTextTest, FormatPdfDateWritesTheClocksLocalTime)
{
    // The overriding clock decides the result, so the argument makes no difference here. Single
    // digits are padded with a zero, and the second override takes over while the first still
    // exists.
    PdfClockOverride clock([] { return PdfLocalTime{2024, 1, 2, 3, 4, 5}; });
    EXPECT_EQ(FormatPdfDate(0), "D:20240102030405");
    PdfClockOverride later([] { return PdfLocalTime{1999, 12, 31, 23, 59, 58}; });
    EXPECT_EQ(FormatPdfDate(45000.5), "D:19991231235958");
}

TEST(PdfTextTest, FormatPdfDateFromTheSystemClockHasFourteenDigits)
{
    const std::string date = FormatPdfDate(0);
    // Two characters for the prefix and fourteen digits make 16. The search for other characters
    // starts at index 2 to pass over that prefix.
    ASSERT_EQ(date.size(), 16u);
    EXPECT_EQ(date.substr(0, 2), "D:");
    EXPECT_EQ(date.find_first_not_of("0123456789", 2), std::string::npos);
}

TEST(PdfTextTest, FormatIntegerIsPlainDecimal)
{
    EXPECT_EQ(FormatInteger(-5), "-5");
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(2147483647), "2147483647");
    // The LL suffix is needed because 2147483648 does not fit an int. With the line above, this
    // covers both ends of the 32-bit range.
    EXPECT_EQ(FormatInteger(-2147483648LL), "-2147483648");
}

} // namespace
} // namespace quillrow::pdf
