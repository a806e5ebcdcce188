#include "platform/CodePage.h"

#include <array>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

using namespace quillrow::platform;

TEST(CodePage, Utf8ToCp932ConvertsAndReplaces)
{
    struct Case {
        std::string In, Out;
    };
    const Case cases[] = {
        {"abc.txt", "abc.txt"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"}, // 日本
        {"\xEF\xBD\xB1", "\xB1"},                         // half-width katakana ｱ
        {"\xE3\x80\x9C", "\x81\x60"},                     // 〜 U+301C
        {"\xF0\x9F\x98\x80.txt", "?.txt"},                // emoji: no form
        {"a\xFF"
         "b",
         "a?b"},            // invalid byte
        {"\xE6\x97", "??"}, // cut sequence: each byte
        {"\\~", "\\~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp932(c.In), c.Out) << c.In;
}

TEST(CodePage, NameKeepsOneLine)
{
    EXPECT_EQ(NameToCp932("a\rb\nc"), "a?b?c");
}

TEST(CodePage, NameToUtf8KeepsValidTextAndMarksBadBytes)
{
    struct Case {
        std::string In, Out;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},                           // café.txt
        {"\xF0\xA0\xAE\xB7\xE9\x87\x8E", "\xF0\xA0\xAE\xB7\xE9\x87\x8E"}, // 𠮷野
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xE6\x97", fffd + fffd},            // cut sequence: each byte
        {"\xC0\xAF", fffd + fffd},            // overlong '/'
        {"\xED\xA0\x80", fffd + fffd + fffd}, // surrogate
        {"a\rb\nc", "a?b?c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameToUtf8(c.In), c.Out) << c.In;
}

TEST(CodePage, FileTextToUtf8KeepsUtf8AndConvertsTheRest)
{
    EXPECT_EQ(FileTextToUtf8("\xEF\xBB\xBF\xF0\xA0\xAE\xB7\n"), "\xF0\xA0\xAE\xB7\n"); // BOM, 𠮷
    EXPECT_EQ(FileTextToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(FileTextToUtf8("\x93\xFA\x96\x7B"), "\xE6\x97\xA5\xE6\x9C\xAC"); // 日本 in CP932
}

TEST(CodePage, Cp932ToUtf16DecodesAndReplacesBadBytes)
{
    EXPECT_EQ(Cp932ToUtf16("\x93\xFA\x96\x7B"), u"\u65E5\u672C");
    EXPECT_EQ(Cp932ToUtf16("A\xB1"), u"A\uFF71");
    EXPECT_EQ(Cp932ToUtf16("a\x81"), u"a\uFFFD");    // lone lead byte at the end
    EXPECT_EQ(Cp932ToUtf16("\x81\x20"), u"\uFFFD "); // lead byte with a bad trail byte
    EXPECT_EQ(Cp932ToUtf8("\x93\xFA"), "\xE6\x97\xA5");
}

TEST(CodePage, FileTextDetection)
{
    EXPECT_EQ(FileTextToCp932("\xEF\xBB\xBFx"), "x");
    EXPECT_EQ(FileTextToCp932("\xE6\x97\xA5"), "\x93\xFA"); // valid UTF-8 with non-ASCII
    EXPECT_EQ(FileTextToCp932("\x93\xFA"), "\x93\xFA");     // not UTF-8: taken as it is
    EXPECT_EQ(FileTextToCp932("plain"), "plain");
}

namespace {

// One character through iconv, as the system's converter answers it; empty
// when it has no form or does not decode.
std::string ThroughIconv(const char* to, const char* from, std::string_view in)
{
    iconv_t handle = iconv_open(to, from);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::array<char, 8> out{};
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const bool ok =
        iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(handle);
    return ok ? std::string(out.data(), out.size() - outLeft) : std::string();
}

std::string Utf8Of(char32_t code)
{
    if (code < 0x80)
        return std::string(1, static_cast<char>(code));
    if (code < 0x800)
        return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

} // namespace

// The conversions answer for every character exactly as the system's
// converter does, one character at a time (they keep its answers in tables).
TEST(CodePage, EveryCharacterConvertsAsTheSystemConverterDoes)
{
    for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const std::string utf8 = Utf8Of(code);
        const std::string expected = ThroughIconv("CP932", "UTF-8", utf8);
        ASSERT_EQ(Utf8ToCp932(utf8), expected.empty() ? "?" : expected)
            << std::hex << static_cast<unsigned>(code);
    }
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        for (unsigned second = 0x00; second <= 0xFF; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            const std::string whole = ThroughIconv("UTF-16BE", "CP932", pair);
            if (whole.size() != 2)
                continue; // not one character: the byte-wise path below covers it
            const std::u16string expected(
                1, static_cast<char16_t>((static_cast<unsigned char>(whole[0]) << 8) |
                                         static_cast<unsigned char>(whole[1])));
            ASSERT_EQ(Cp932ToUtf16(pair), expected) << std::hex << first << ' ' << second;
        }
        const std::string single(1, static_cast<char>(first));
        const std::string unit = ThroughIconv("UTF-16BE", "CP932", single);
        const char16_t expected =
            unit.size() == 2 ? static_cast<char16_t>((static_cast<unsigned char>(unit[0]) << 8) |
                                                     static_cast<unsigned char>(unit[1]))
                             : u'\uFFFD';
        ASSERT_EQ(Cp932ToUtf16(single), std::u16string(1, expected)) << std::hex << first;
    }
}
