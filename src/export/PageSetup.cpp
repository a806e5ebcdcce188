#include "export/PageSetup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace quillrow::exporter {
namespace {

struct PaperSize {
    Paper paper;
    const char* name;
    int width, height; // points, portrait
};

// ISO and JIS sizes in millimetres rounded to whole points, as readers
// report them (A4: 595 x 842).
constexpr std::array<PaperSize, 6> kPapers{{{Paper::Seed, "seed", 596, 771},
                                            {Paper::A4, "a4", 595, 842},
                                            {Paper::A3, "a3", 842, 1191},
                                            {Paper::B5, "b5", 516, 729},
                                            {Paper::Letter, "letter", 612, 792},
                                            {Paper::Legal, "legal", 612, 1008}}};

const PaperSize& SizeOf(Paper paper)
{
    return *std::find_if(kPapers.begin(), kPapers.end(),
                         [paper](const PaperSize& p) { return p.paper == paper; });
}

// How many lines the canvas shows in the content rectangle: it moves down a
// leading per line and stops before a line whose top would pass the bottom,
// counted in the same floating-point steps.
std::size_t LinesThatFit(const PageGeometry& g, float leading)
{
    float top = static_cast<float>(g.height - g.marginTop - 1);
    const auto bottom = static_cast<float>(g.marginBottom + 1);
    std::size_t lines = 1;
    for (;;) {
        top = top - leading;
        if (static_cast<double>(bottom) + g.fontSize > top)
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
    g.headerSize = std::round(setup.fontSize * 0.75f * 2) / 2;
    // The margin holds the header with room above and below it.
    const int room = static_cast<int>(std::ceil(g.headerSize * 2));
    g.hasHeader = !setup.header.empty();
    g.hasFooter = !setup.footer.empty();
    if (g.hasHeader)
        g.marginTop = std::max(g.marginTop, room);
    if (g.hasFooter)
        g.marginBottom = std::max(g.marginBottom, room);
    g.headerBaseline = static_cast<float>(g.marginTop) / 2 + g.headerSize * 0.35f;
    g.footerBaseline = static_cast<float>(g.height) - static_cast<float>(g.marginBottom) / 2 +
                       g.headerSize * 0.35f;
}

void FixLines(const PageSetup& setup, PageGeometry& g)
{
    const int wanted = *setup.linesPerPage;
    if (wanted < 1)
        throw EPageSetupError("lines per page must be at least 1");
    const auto lines = static_cast<std::size_t>(wanted);
    if (LinesThatFit(g, g.leading) >= lines) {
        g.linesPerPage = lines;
        return;
    }
    // Closer lines, down to touching ones: nothing printed may be dropped.
    const float room = static_cast<float>(g.height - g.marginTop - g.marginBottom - 2) - g.fontSize;
    float leading = room / static_cast<float>(lines - 1);
    while (leading >= g.fontSize && LinesThatFit(g, leading) < lines)
        leading = std::nextafter(leading, 0.0f);
    if (leading < g.fontSize)
        throw EPageSetupError(std::to_string(wanted) + " lines of " + Number(g.fontSize) +
                              " points do not fit on the page");
    g.leading = leading;
    g.linesPerPage = lines;
}

} // namespace

std::optional<Paper> PaperByName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const PaperSize& p : kPapers)
        if (lower == p.name)
            return p.paper;
    return std::nullopt;
}

const char* PaperName(Paper paper)
{
    return SizeOf(paper).name;
}

PageGeometry GeometryOf(const PageSetup& setup)
{
    PageGeometry g;
    const PaperSize& paper = SizeOf(setup.paper);
    g.width = setup.landscape ? paper.height : paper.width;
    g.height = setup.landscape ? paper.width : paper.height;
    if (!(setup.fontSize >= 1 && setup.fontSize <= 300))
        throw EPageSetupError("font size " + Number(setup.fontSize) +
                              " is not between 1 and 300 points");
    g.fontSize = setup.fontSize;
    g.leading = setup.fontSize == 12 ? 14 : setup.fontSize * 7 / 6;
    if (setup.marginsMm) {
        const double mm = *setup.marginsMm;
        const long points = std::lround(mm * 72 / 25.4);
        // The page ignores a margin of half its width or more.
        if (!(mm >= 0) || points >= std::min(g.width, g.height) / 2)
            throw EPageSetupError("margins of " + Number(mm) + " mm leave no room on " +
                                  std::to_string(g.width) + " x " + std::to_string(g.height) +
                                  " points");
        g.marginTop = g.marginLeft = g.marginRight = g.marginBottom = static_cast<int>(points);
    }
    PlaceHeaderAndFooter(setup, g);
    const float width = static_cast<float>(g.width - g.marginLeft - g.marginRight - 2);
    const float height = static_cast<float>(g.height - g.marginTop - g.marginBottom - 2);
    if (width < 2 * g.fontSize || height < g.fontSize || g.marginTop >= g.width / 2 ||
        g.marginBottom >= g.width / 2)
        throw EPageSetupError("no line of " + Number(g.fontSize) +
                              " points fits between the margins");
    g.linesPerPage = LinesThatFit(g, g.leading);
    if (setup.linesPerPage)
        FixLines(setup, g);
    return g;
}

std::string ExpandFields(std::string_view text, const PageFields& fields, std::size_t page,
                         std::size_t pages)
{
    const std::array<std::pair<std::string_view, std::string>, 5> values{
        {{"{file}", fields.file},
         {"{folder}", fields.folder},
         {"{date}", fields.date},
         {"{page}", std::to_string(page)},
         {"{pages}", std::to_string(pages)}}};
    std::string out;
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
    return {text.substr(0, first), text.substr(first + 1, second - first - 1),
            text.substr(second + 1)};
}

} // namespace quillrow::exporter
