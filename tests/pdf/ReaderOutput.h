#pragma once

// What the real PDF readers make of a file: character and word positions
// from poppler (pdftotext -bbox), MuPDF (mutool draw -F stext) and
// Ghostscript (txtwrite), and whether a page renders without any ink.

#include "PdfTestSupport.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace quillrow::pdf::test {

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

// Items found by a pattern whose first group is the x position and second
// the text, counting pages by the page tag.
inline std::vector<ReaderText> ParseItems(const std::string& xml, const std::regex& item,
                                          const std::string& pageTag)
{
    std::vector<ReaderText> items;
    int page = 0;
    // Walk the text once: page tags and items in document order.
    std::size_t nextPage = xml.find(pageTag);
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator();
         ++it) {
        const auto at = static_cast<std::size_t>(it->position());
        while (nextPage != std::string::npos && nextPage < at) {
            ++page;
            nextPage = xml.find(pageTag, nextPage + 1);
        }
        const std::string x = (*it)[1].str();
        double value = 0; // from_chars: the tests also run under a comma locale
        std::from_chars(x.data(), x.data() + x.size(), value);
        items.push_back({page, (*it)[2].str(), value});
    }
    return items;
}

// poppler's words with their left edges.
inline std::vector<ReaderText> PopplerWords(const std::filesystem::path& pdf, std::string& log)
{
    const CommandResult r = RunCommand("pdftotext -bbox " + QuotedPath(pdf) + " -");
    log = r.output;
    static const std::regex word(R"re(<word xMin="([-0-9.]+)"[^>]*>([^<]*)</word>)re");
    return ParseItems(r.output, word, "<page ");
}

// MuPDF's characters with their origins.
inline std::vector<ReaderText> MupdfChars(const std::filesystem::path& pdf, std::string& log)
{
    const CommandResult r = RunCommand("mutool draw -F stext -o - " + QuotedPath(pdf));
    log = r.output;
    static const std::regex ch(R"re(<char quad="[^"]*" x="([-0-9.]+)"[^>]* c="([^"]*)"/>)re");
    return ParseItems(r.output, ch, "<page ");
}

// Ghostscript's characters with their left edges (whole points).
inline std::vector<ReaderText> GhostscriptChars(const std::filesystem::path& pdf, std::string& log)
{
    const CommandResult r = RunCommand("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite "
                                       "-dTextFormat=0 -sOutputFile=- " +
                                       QuotedPath(pdf));
    log = r.output;
    static const std::regex ch(R"re(<char bbox="([-0-9.]+) [^"]*" c="([^"]*)"/>)re");
    return ParseItems(r.output, ch, "<page>");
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
