/*
 * Turns a page setup into fixed page measurements in points, and prepares the text of headers and
 * footers. GeometryOf picks the paper, checks font size and margins, lets the header and footer
 * widen the margins, and only then counts the lines that fit, since each step uses the numbers of
 * the one before. A fixed number of lines comes last and may draw the lines closer together. A
 * setup that cannot work ends in EPageSetupError, so a returned geometry has room for at least one
 * line. ExpandFields and SplitParts are separate from this and work on one header or footer text
 * at a time.
 */
#include "export/PageSetup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace quillrow::exporter {
namespace {

struct PaperSize {
    exporter::Paper Paper;
    const char* Name;
    int Width, Height; // points, portrait
};

// ISO and JIS sizes in millimetres rounded to whole points, as readers
// report them (A4: 595 x 842).
constexpr std::array<PaperSize, 6> kPapers{{{Paper::Seed, "seed", 596, 771},
                                            {Paper::A4, "a4", 595, 842},
                                            {Paper::A3, "a3", 842, 1191},
                                            {Paper::B5, "b5", 516, 729},
                                            {Paper::Letter, "letter", 612, 792},
                                            {Paper::Legal, "legal", 612, 1008}}};

// The search result is used without a check for the end, so every Paper value must have a row in
// kPapers; a new paper needs both.
const PaperSize& SizeOf(Paper paper)
{
    return *std::find_if(kPapers.begin(), kPapers.end(),
                         [paper](const PaperSize& p) { return p.Paper == paper; });
}

// How many lines the canvas shows in the content rectangle: it moves down a
// leading per line and stops before a line whose top would pass the bottom,
// counted in the same floating-point steps.
std::size_t LinesThatFit(const PageGeometry& g, float leading)
{
    // On the default page top starts at 738 and bottom is 33. After 49 steps of 14 points top is
    // 52, still above 33 + 12; the 50th step gives 38, so 50 lines fit.
    float top = static_cast<float>(g.Height - g.MarginTop - 1);
    const auto bottom = static_cast<float>(g.MarginBottom + 1);
    // The first line is counted without a test. GeometryOf has made sure that one line fits before
    // it calls this.
    std::size_t lines = 1;
    for (;;) {
        top = top - leading;
        if (static_cast<double>(bottom) + g.FontSize > top)
            return lines;
        ++lines;
    }
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void PlaceHeaderAndFooter(const PageSetup& setup, PageGeometry& g)
{
    // Three quarters of the text size, rounded to half points: 12 gives 9, and 11 gives 8.25,
    // which becomes 8.5.
    g.HeaderSize = std::round(setup.FontSize * 0.75f * 2) / 2;
    // The margin holds the header with room above and below it.
    const int room = static_cast<int>(std::ceil(g.HeaderSize * 2));
    g.HasHeader = !setup.Header.empty();
    g.HasFooter = !setup.Footer.empty();
    // Margins only grow here. A header of 9 points needs 18, so the default 32 stays, while a
    // margin of 5 mm (14 points) becomes 18.
    if (g.HasHeader)
        g.MarginTop = std::max(g.MarginTop, room);
    if (g.HasFooter)
        g.MarginBottom = std::max(g.MarginBottom, room);
    // The baseline lies a little below the middle of the margin, so that the letters look centred
    // in it: 16 + 3.15 = 19.15 points for a margin of 32 and a header of 9.
    g.HeaderBaseline = static_cast<float>(g.MarginTop) / 2 + g.HeaderSize * 0.35f;
    g.FooterBaseline = static_cast<float>(g.Height) - static_cast<float>(g.MarginBottom) / 2 +
                       g.HeaderSize * 0.35f;
}

void FixLines(const PageSetup& setup, PageGeometry& g)
{
    const int wanted = *setup.LinesPerPage;
    if (wanted < 1)
        throw EPageSetupError("lines per page must be at least 1");
    const auto lines = static_cast<std::size_t>(wanted);
    // Fewer lines than fit keep their normal leading and leave the rest of the page blank. One
    // line always ends here, so the division by lines - 1 below never divides by zero.
    if (LinesThatFit(g, g.Leading) >= lines) {
        g.LinesPerPage = lines;
        return;
    }
    // Closer lines, down to touching ones: nothing printed may be dropped.
    const float room = static_cast<float>(g.Height - g.MarginTop - g.MarginBottom - 2) - g.FontSize;
    // On the default page 693 points are shared out: 55 lines get a leading of about 12.83, while
    // 60 would get about 11.75, less than the font size, and are refused.
    float leading = room / static_cast<float>(lines - 1);
    // Repeated subtraction in LinesThatFit can round the last line off the page, so the leading
    // shrinks by the smallest float step until the count agrees.
    while (leading >= g.FontSize && LinesThatFit(g, leading) < lines)
        leading = std::nextafter(leading, 0.0f);
    if (leading < g.FontSize)
        throw EPageSetupError(std::to_string(wanted) + " lines of " + Number(g.FontSize) +
                              " points do not fit on the page");
    g.Leading = leading;
    g.LinesPerPage = lines;
}

} // namespace

std::optional<Paper> PaperByName(std::string_view name)
{
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const PaperSize& p : kPapers)
        if (lower == p.Name)
            return p.Paper;
    return std::nullopt;
}

const char* PaperName(Paper paper)
{
    return SizeOf(paper).Name;
}

PageGeometry GeometryOf(const PageSetup& setup)
{
    PageGeometry g;
    const PaperSize& paper = SizeOf(setup.Paper);
    g.Width = setup.Landscape ? paper.Height : paper.Width;
    g.Height = setup.Landscape ? paper.Width : paper.Height;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(setup.FontSize >= 1 && setup.FontSize <= 300))
        throw EPageSetupError("font size " + Number(setup.FontSize) +
                              " is not between 1 and 300 points");
    g.FontSize = setup.FontSize;
    g.Leading = setup.FontSize == 12 ? 14 : setup.FontSize * 7 / 6;
    if (setup.MarginsMm) {
        const double mm = *setup.MarginsMm;
        // Rounded to whole points: 10 mm is 28.35 and becomes 28.
        const long points = std::lround(mm * 72 / 25.4);
        // The page ignores a margin of half its width or more.
        if (!(mm >= 0) || points >= std::min(g.Width, g.Height) / 2)
            throw EPageSetupError("margins of " + Number(mm) + " mm leave no room on " +
                                  std::to_string(g.Width) + " x " + std::to_string(g.Height) +
                                  " points");
        g.MarginTop = g.MarginLeft = g.MarginRight = g.MarginBottom = static_cast<int>(points);
    }
    PlaceHeaderAndFooter(setup, g);
    const float width = static_cast<float>(g.Width - g.MarginLeft - g.MarginRight - 2);
    const float height = static_cast<float>(g.Height - g.MarginTop - g.MarginBottom - 2);
    // The margins are tested again because the header or footer may have raised them. At 300
    // points of text the header alone asks for a margin of 450, more than half of any paper's
    // width in portrait.
    if (width < 2 * g.FontSize || height < g.FontSize || g.MarginTop >= g.Width / 2 ||
        g.MarginBottom >= g.Width / 2)
        throw EPageSetupError("no line of " + Number(g.FontSize) +
                              " points fits between the margins");
    g.LinesPerPage = LinesThatFit(g, g.Leading);
    if (setup.LinesPerPage)
        FixLines(setup, g);
    return g;
}

std::string ExpandFields(std::string_view text, const PageFields& fields, std::size_t page,
                         std::size_t pages)
{
    const std::array<std::pair<std::string_view, std::string>, 5> values{
        {{"{file}", fields.File},
         {"{folder}", fields.Folder},
         {"{date}", fields.Date},
         {"{page}", std::to_string(page)},
         {"{pages}", std::to_string(pages)}}};
    std::string out;
    // One pass from left to right: inserted values are not searched again, so a file named
    // "{page}" shows up under that name. The closing brace is part of each key, so "{page}" cannot
    // match the start of "{pages}".
    for (std::size_t i = 0; i < text.size();) {
        const auto field = std::find_if(values.begin(), values.end(), [&](const auto& v) {
            return text.substr(i).starts_with(v.first);
        });
        if (field == values.end()) {
            out += text[i++];
            continue;
        }
        out += field->second;
        i += field->first.size();
    }
    return out;
}

LineParts SplitParts(const std::string& text, bool centreAlone)
{
    const std::size_t first = text.find('\t');
    if (first == std::string::npos)
        return centreAlone ? LineParts{{}, text, {}} : LineParts{text, {}, {}};
    const std::size_t second = text.find('\t', first + 1);
    if (second == std::string::npos)
        return {text.substr(0, first), {}, text.substr(first + 1)};
    // Only the first two tabs cut; later ones stay in the right part.
    return {text.substr(0, first), text.substr(first + 1, second - first - 1),
            text.substr(second + 1)};
}

} // namespace quillrow::exporter
