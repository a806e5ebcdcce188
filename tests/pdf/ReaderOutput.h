#pragma once

// What the real PDF readers make of a file: character and word positions
// from poppler (pdftotext -bbox), MuPDF (mutool draw -F stext) and
// Ghostscript (txtwrite), and whether a page renders without any ink.

#include "support/Command.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::pdf::test {

using quillrow::testing::CommandResult;
using quillrow::testing::RunCommand;

// One word (poppler) or one character (MuPDF, Ghostscript) on a page.
struct ReaderText {
    int page = 0; // from 1
    std::string text;
    double xMin = 0;
};

inline std::string QuotedPath(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// The value of an attribute in one XML tag; empty when the tag has none.
inline std::string Attribute(std::string_view tag, std::string_view name)
{
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t begin = at + key.size();
    return std::string(tag.substr(begin, tag.find('"', begin) - begin));
}

inline double Number(const std::string& text)
{
    double value = 0; // from_chars: the tests also run under a comma locale
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The items of an XML text that begin with itemTag, counting pages by the
// page tag. x is read from the attribute xName (its first number), the text
// from the attribute textName, or from the element's body when textName is
// empty.
inline std::vector<ReaderText> ParseItems(const std::string& xml, const std::string& itemTag,
                                          const std::string& xName, const std::string& textName,
                                          const std::string& pageTag)
{
    std::vector<ReaderText> items;
    int page = 0;
    std::size_t nextPage = xml.find(pageTag);
    for (std::size_t at = xml.find(itemTag); at != std::string::npos;
         at = xml.find(itemTag, at + 1)) {
        while (nextPage != std::string::npos && nextPage < at) {
            ++page;
            nextPage = xml.find(pageTag, nextPage + 1);
        }
        const std::size_t close = xml.find('>', at);
        const std::string_view tag = std::string_view(xml).substr(at, close - at);
        std::string text = Attribute(tag, textName);
        if (textName.empty())
            text = xml.substr(close + 1, xml.find('<', close) - close - 1);
        items.push_back({page, text, Number(Attribute(tag, xName))});
    }
    return items;
}

// poppler's words with their left edges.
inline std::vector<ReaderText> PopplerWords(const std::filesystem::path& pdf, std::string& log)
{
    const CommandResult r = RunCommand("pdftotext -bbox " + QuotedPath(pdf) + " -");
    log = r.output;
    return ParseItems(r.output, "<word ", "xMin", "", "<page ");
}

// MuPDF's characters with their origins.
inline std::vector<ReaderText> MupdfChars(const std::filesystem::path& pdf, std::string& log)
{
    const CommandResult r = RunCommand("mutool draw -F stext -o - " + QuotedPath(pdf));
    log = r.output;
    return ParseItems(r.output, "<char ", "x", "c", "<page ");
}

// Ghostscript's characters with their left edges (whole points).
inline std::vector<ReaderText> GhostscriptChars(const std::filesystem::path& pdf, std::string& log)
{
    const CommandResult r = RunCommand("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite "
                                       "-dTextFormat=0 -sOutputFile=- " +
                                       QuotedPath(pdf));
    log = r.output;
    return ParseItems(r.output, "<char ", "bbox", "c", "<page>");
}

// Whether a binary grey map (P5, 8 bits) holds only white pixels; false when
// the file cannot be read.
inline bool GreyMapIsBlank(const std::filesystem::path& pgm)
{
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int header[3] = {0, 0, 0}; // width, height, largest value
    in >> magic;
    for (int& value : header) {
        while (in >> std::ws && in.peek() == '#') // Ghostscript writes a comment
            in.ignore(1 << 16, '\n');
        in >> value;
    }
    in.get();
    const auto [width, height, maxValue] = header;
    if (!in || magic != "P5" || width <= 0 || height <= 0)
        return false;
    const std::string pixels{std::istreambuf_iterator<char>(in), {}};
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    for (const char p : pixels)
        if (static_cast<unsigned char>(p) != maxValue)
            return false;
    return true;
}

} // namespace quillrow::pdf::test
