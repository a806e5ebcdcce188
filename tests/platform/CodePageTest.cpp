#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace quillrow::platform;

TEST(CodePage, Utf8ToCp932ConvertsAndReplaces)
{
    struct Case {
        std::string in, out;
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
        EXPECT_EQ(Utf8ToCp932(c.in), c.out) << c.in;
}

TEST(CodePage, NameKeepsOneLine)
{
    EXPECT_EQ(NameToCp932("a\rb\nc"), "a?b?c");
}

TEST(CodePage, NameToUtf8KeepsValidTextAndMarksBadBytes)
{
    struct Case {
        std::string in, out;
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
        EXPECT_EQ(NameToUtf8(c.in), c.out) << c.in;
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
