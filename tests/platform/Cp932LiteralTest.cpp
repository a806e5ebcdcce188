#include "platform/Cp932Literal.h"

#include "listing/ListingTexts.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <string>

using namespace quillrow::platform;

namespace {

std::string Utf8Of(char32_t c)
{
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    if (c < 0x800)
        return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

std::string BytesOf(unsigned form)
{
    if (form > 0xFF)
        return {static_cast<char>(form >> 8), static_cast<char>(form & 0xFF)};
    return std::string(1, static_cast<char>(form));
}

} // namespace

// The compile-time table must give what the run-time converter (iconv) gives,
// for every character of the plane: the same form where there is one, and no
// entry where the converter writes '?'.
TEST(Cp932Literal, TableAgreesWithTheConverterOnEveryCharacter)
{
    const Cp932Form* next = std::begin(kCp932Forms);
    int mismatches = 0;
    for (char32_t c = 0x80; c < 0x10000 && mismatches < 10; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string runtime = Utf8ToCp932(Utf8Of(c));
        const bool listed = next != std::end(kCp932Forms) && next->CodePoint == c;
        const std::string compiled = listed ? BytesOf((next++)->Bytes) : "?";
        if (runtime != compiled) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    EXPECT_EQ(next, std::end(kCp932Forms)) << "table not sorted, or entries beyond the plane";
}

TEST(Cp932Literal, TextsConvertAsAtRunTime)
{
    static_assert(Cp932<u8"ﾃﾞｨﾚｸﾄﾘ"> == "\xC3\xDE\xA8\xDA\xB8\xC4\xD8");
    static_assert(Cp932<u8""> == "");
    constexpr std::string_view kMixed = Cp932<u8"☆！！Congratulations 検索ﾌｫﾙﾀﾞ〜①">;
    EXPECT_EQ(kMixed, Utf8ToCp932("☆！！Congratulations 検索ﾌｫﾙﾀﾞ〜①"));
    // A text of the listing, with the bytes its list lines have always carried.
    EXPECT_EQ(quillrow::listing::texts::kHeaderLabel, "\x8C\x9F\x8D\xF5\x8Ew\x92\xE8\x83"
                                                      "f\x83"
                                                      "B\x83\x8C\x83N\x83g\x83\x8A\x81"
                                                      "F ");
}
