#pragma once

// How the export lays out its pages: the paper and its orientation, the
// margins, the size of the text, a header and a footer, and what happens to
// a line longer than the page is wide. The default setup prints the pages
// the export has always printed: 596 by 771 points, 32-point margins, 50
// lines of 12 points a page, long lines cut at the right margin.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillrow::exporter {

enum class Paper { Seed, A4, A3, B5, Letter, Legal };

struct PageSetup {
    exporter::Paper Paper = exporter::Paper::Seed;
    bool Landscape = false;
    std::optional<double> MarginsMm; // all four; 32 points when not given
    float FontSize = 12;             // points
    std::optional<int> LinesPerPage; // as many as fit when not given
    std::string Header;              // UTF-8 with fields; empty: no header
    std::string Footer;              // the same for the footer
    bool Wrap = false;               // long lines go on in continuation rows
    bool EmbedFonts = false;         // code page 932 lists in embedded fonts too

    bool operator==(const PageSetup&) const = default;
};

// A setup that cannot make a page (margins wider than the paper, lines that
// do not fit). The message says which value and why.
class EPageSetupError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The paper for a name: seed, a4, a3, b5, letter, legal, in any case.
std::optional<Paper> PaperByName(std::string_view name);
const char* PaperName(Paper paper);

// The footer "n / m".
inline constexpr std::string_view kPageNumbersFooter = "{page} / {pages}";

// Where things go on a page, in page units (points) from the top left.
struct PageGeometry {
    int Width = 596;
    int Height = 771;
    int MarginTop = 32;
    int MarginLeft = 32;
    int MarginRight = 32;
    int MarginBottom = 32;
    float FontSize = 12;
    float Leading = 14;
    std::size_t LinesPerPage = 50;
    float HeaderSize = 9;     // header and footer text
    float HeaderBaseline = 0; // from the top of the page
    float FooterBaseline = 0;
    bool HasHeader = false;
    bool HasFooter = false;
};

// Throws EPageSetupError for a setup that leaves no room for a line.
PageGeometry GeometryOf(const PageSetup& setup);

// What the header's and footer's fields stand for (UTF-8).
struct PageFields {
    std::string File;   // the loaded file's name, or the list's
    std::string Folder; // the listed folder, or the loaded file's folder
    std::string Date;   // when the list was made, or the file last changed
};

// The text with {file}, {folder}, {date}, {page} and {pages} replaced;
// anything else, unknown braces included, is kept as written.
std::string ExpandFields(std::string_view text, const PageFields& fields, std::size_t page,
                         std::size_t pages);

// A header or footer cut at its tabs: "left", "left<TAB>right" or
// "left<TAB>centre<TAB>right". A footer of one part is centred.
struct LineParts {
    std::string Left, Centre, Right;
};
LineParts SplitParts(const std::string& text, bool centreAlone);

} // namespace quillrow::exporter
