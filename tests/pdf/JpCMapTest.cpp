#include "pdf/fonts/PdfJpCMap.h"
#include "pdf/fonts/PdfJpCMapTables.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quillrow::pdf {
namespace {

using C = PdfByteClass;

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

template <std::size_t N>
std::int32_t SearchRanges(const std::array<PdfCidRange, N>& ranges, std::int32_t code)
{
    for (const PdfCidRange& r : ranges)
        if (r.Low <= code && code <= r.High)
            return r.FirstCid + code - r.Low;
    return 0;
}

std::string CodeText(std::int32_t code)
{
    if (code < 0x100)
        return Bytes({code});
    return Bytes({code >> 8, code & 0xFF});
}

TEST(JpCMapTest, TablesHave171RangesWithKnownEnds)
{
    ASSERT_EQ(k90msRanges.size(), 171u);
    ASSERT_EQ(k90mspRanges.size(), 171u);
    const PdfCidRange first[] = {
        {0x20, 0x7D, 231}, {0x7E, 0x7E, 631}, {0x8140, 0x817E, 633}, {0x8180, 0x81AC, 696}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(k90msRanges[i].Low, first[i].Low);
        EXPECT_EQ(k90msRanges[i].High, first[i].High);
        EXPECT_EQ(k90msRanges[i].FirstCid, first[i].FirstCid);
    }
    EXPECT_EQ(k90msRanges.back().Low, 0xFC40);
    EXPECT_EQ(k90msRanges.back().High, 0xFC4B);
    EXPECT_EQ(k90msRanges.back().FirstCid, 8706);
    EXPECT_EQ(k90mspRanges[0].High, 0x7D);
    EXPECT_EQ(k90mspRanges[0].FirstCid, 1);
    EXPECT_EQ(k90mspRanges[1].Low, 0x7E);
    EXPECT_EQ(k90mspRanges[1].FirstCid, 631);
}

TEST(JpCMapTest, KnownCodesMapToKnownCids)
{
    struct Row {
        std::int32_t Code, Ms, Msp;
    };
    const Row rows[] = {
        {0x20, 231, 1},       {0x41, 264, 34},    {0x61, 296, 66},      {0x7D, 324, 94},
        {0x7E, 631, 631},     {0xA0, 326, 326},   {0xB1, 343, 343},     {0xDF, 389, 389},
        {0x8140, 633, 633},   {0x82A0, 843, 843}, {0x889F, 1125, 1125}, {0xFC40, 8706, 8706},
        {0xFC4B, 8717, 8717}, {0x00, 0, 0},       {0x1F, 0, 0},         {0x7F, 0, 0},
        {0x80, 0, 0},         {0xFD, 0, 0},       {0xFF, 0, 0},         {0xFC4C, 0, 0},
        {0x8100, 0, 0},       {0x817F, 0, 0},
    };
    for (const Row& r : rows) {
        const std::string text = CodeText(r.Code);
        EXPECT_EQ(MapCode90ms(text, 1), r.Ms) << std::hex << r.Code;
        EXPECT_EQ(MapCode90msp(text, 1), r.Msp) << std::hex << r.Code;
    }
}

// Every single-byte code and every code with a lead byte gives what a search
// of the range tables in order gives.
TEST(JpCMapTest, EveryCodeAgreesWithASearchOfTheRanges)
{
    for (std::int32_t code = 0; code < 0x10000; ++code) {
        const int high = code >> 8;
        if (code >= 0x100 && !IsLeadByte(static_cast<unsigned char>(high)))
            continue;
        if (code < 0x100 && IsLeadByte(static_cast<unsigned char>(code)))
            continue; // a lone lead byte is covered by LoneLeadByteAtTheEnd
        const std::string text = CodeText(code);
        ASSERT_EQ(MapCode90ms(text, 1), SearchRanges(k90msRanges, code)) << std::hex << code;
        ASSERT_EQ(MapCode90msp(text, 1), SearchRanges(k90mspRanges, code)) << std::hex << code;
    }
}

TEST(JpCMapTest, MixedTextMapsLeadAndTrailBytes)
{
    const std::string text = Bytes({0x61, 0x82, 0xA0}); // "a" and hiragana a
    EXPECT_EQ(MapCode90ms(text, 1), 296);
    EXPECT_EQ(MapCode90ms(text, 2), 843);
    EXPECT_EQ(MapCode90ms(text, 3), -1);
    EXPECT_EQ(MapCode90msp(text, 1), 66);
    EXPECT_EQ(MapCode90msp(text, 2), 843);
    EXPECT_EQ(MapCode90msp(text, 3), -1);
}

TEST(JpCMapTest, ClassifiesBytes)
{
    struct Row {
        std::string Text;
        std::vector<C> Classes;
    };
    const Row rows[] = {
        // a lead byte after a lead byte is its trail
        {Bytes({0x81, 0x81, 0x41}), {C::Lead, C::Trail, C::Single}},
        {Bytes({0x61, 0x82, 0xA0}), {C::Single, C::Lead, C::Trail}},
        // half-width katakana and 0x80, 0xA0, 0xFD..0xFF are single bytes
        {Bytes({0xB1, 0xB2, 0xDF, 0xA1}), {C::Single, C::Single, C::Single, C::Single}},
        {Bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}),
         {C::Single, C::Single, C::Single, C::Single, C::Single}},
        // kanji whose trail bytes are in the lead range: the parity decides
        {Bytes({0x88, 0x9F, 0x88, 0xE0, 0x41}), {C::Lead, C::Trail, C::Lead, C::Trail, C::Single}},
        // a zero byte is single even after a lead byte
        {Bytes({0x81, 0x00, 0x41}), {C::Lead, C::Single, C::Single}},
        // a lead byte that ends the text is a single byte
        {Bytes({0x81}), {C::Single}},
        {Bytes({0x41, 0x82}), {C::Single, C::Single}},
        {Bytes({0x82, 0xA0, 0x82}), {C::Lead, C::Trail, C::Single}},
        // ... but a lead byte at the end that is a trail byte stays one
        {Bytes({0x81, 0x81}), {C::Lead, C::Trail}},
    };
    for (const Row& r : rows)
        for (std::size_t i = 0; i < r.Classes.size(); ++i)
            EXPECT_EQ(ClassifyByte(r.Text, static_cast<int>(i) + 1), r.Classes[i])
                << "position " << i + 1 << " of a " << r.Text.size() << "-byte text";
}

TEST(JpCMapTest, LoneLeadByteAtTheEndMapsAsUnmappedSingleByte)
{
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        const std::string text = Bytes({0x41, lead});
        EXPECT_EQ(MapCode90ms(text, 2), 0) << lead;
        EXPECT_EQ(MapCode90msp(text, 2), 0) << lead;
    }
    // Read from a buffer whose next byte would make a valid character: the
    // view ends at the lead byte, so the byte after it must not be used.
    const std::string buffer = Bytes({0x41, 0x82, 0xA0});
    const std::string_view view(buffer.data(), 2);
    EXPECT_EQ(MapCode90ms(view, 2), 0);
}

TEST(JpCMapTest, PositionsOutsideTheTextAreUnmapped)
{
    const std::string text = "ab";
    EXPECT_EQ(MapCode90ms(text, 0), 0);
    EXPECT_EQ(MapCode90ms(text, 3), 0);
    EXPECT_EQ(MapCode90msp(std::string_view(), 1), 0);
    EXPECT_EQ(ClassifyByte(text, 3), C::Single);
}

// The run of lead bytes before a position has odd length exactly when the
// byte before it is classified as a lead byte, which is what lets the fonts
// classify front to back in one pass.
TEST(JpCMapTest, ForwardClassificationMatchesClassifyByte)
{
    std::mt19937 random(932);
    const unsigned char alphabet[] = {0x00, 0x41, 0x7E, 0x80, 0x81, 0x82,
                                      0x9F, 0xA0, 0xB1, 0xE0, 0xFC, 0xFD};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 12, '\0');
        for (char& c : text)
            c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        bool odd = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            const PdfByteClass expected = ClassifyByte(text, static_cast<int>(i) + 1);
            ASSERT_EQ(ClassifyAfterRun(byte, odd, i + 1 == text.size()), expected);
            odd = expected == C::Lead;
        }
    }
}

} // namespace
} // namespace quillrow::pdf
