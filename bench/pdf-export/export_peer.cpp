// The peer: libharu writing the same pages (596 by 771 points, 50 lines of
// 12-point Japanese fixed-pitch Gothic with the 90ms-RKSJ-H encoding, leading
// 14, lines cut at 530 points, no compression) from the same text file.

#include <cstdlib>
#include <fstream>
#include <hpdf.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Given to HPDF_New as the error handler. It ends the process with status 1, so main can call
// libharu without testing each result.
void OnError(HPDF_STATUS error, HPDF_STATUS detail, void*)
{
    std::cerr << "libharu error " << std::hex << error << " detail " << detail << "\n";
    std::exit(1);
}

std::vector<std::string> ReadLines(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // A CR LF pair counts as one break: "a\r\nb" gives "a" and "b", while "a\n\nb" keeps an
        // empty line between them. A break at the very end adds no further line.
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: export_peer IN.txt OUT.pdf\n";
        return 2;
    }
    const std::vector<std::string> lines = ReadLines(argv[1]);
    HPDF_Doc pdf = HPDF_New(OnError, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_NONE);
    // The Japanese fonts and encodings have to be registered with the document before HPDF_GetFont
    // can find them by name.
    HPDF_UseJPFonts(pdf);
    HPDF_UseJPEncodings(pdf);
    HPDF_Font font = HPDF_GetFont(pdf, "MS-Gothic", "90ms-RKSJ-H");
    std::size_t i = 0;
    // The body runs before the test, so an empty input still produces one blank page.
    do {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, 596);
        HPDF_Page_SetHeight(page, 771);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 12);
        HPDF_Page_SetTextLeading(page, 14);
        HPDF_Page_MoveTextPos(page, 33, 727.8f);
        for (std::size_t k = 0; k < 50 && i < lines.size(); ++k, ++i) {
            std::string line = lines[i];
            // Measuring uses the font and size set on this page, so it has to come after
            // HPDF_Page_SetFontAndSize. The result is a byte count, and with word wrap off the cut
            // may fall inside a word.
            const HPDF_UINT fits =
                HPDF_Page_MeasureText(page, line.c_str(), 530, HPDF_FALSE, nullptr);
            line.resize(fits);
            HPDF_Page_ShowText(page, line.c_str());
            HPDF_Page_MoveToNextLine(page);
        }
        HPDF_Page_EndText(page);
    } while (i < lines.size());
    HPDF_SaveToFile(pdf, argv[2]);
    HPDF_Free(pdf);
    return 0;
}
