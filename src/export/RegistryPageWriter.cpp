/*
 * Prints code page 932 rows through a text item on the report page, and draws the header and
 * footer straight onto the canvas. SetPage must run before a page is printed or previewed: it
 * fills the text item and stores the converted header and footer parts. The page's print handler
 * then draws those parts, and Placed reports the same parts character by character for a preview.
 * Both take their positions from PartX and the geometry's baselines, so a change to one drawing
 * path must be matched in the other.
 */
#include "export/RegistryPageWriter.h"

#include "pdf/canvas/PdfCanvas.h"
#include "pdf/fonts/MeasuringFonts.h"
#include "platform/CodePage.h"
#include "report/PRCanvas.h"
#include "report/PRLayoutPanel.h"
#include "report/PRPage.h"
#include "report/PRText.h"

namespace quillrow::exporter {

using namespace quillrow::report;

// The rows and the header print with no character or word spacing.
RegistryPageWriter::RegistryPageWriter(TPRPage& page, const PageGeometry& geometry)
    : page_(page),
      geometry_(geometry),
      rowFace_(nullptr, geometry.FontSize),
      headerFace_(nullptr, geometry.HeaderSize)
{
    auto panel = std::make_unique<TPRLayoutPanel>();
    panel->SetName("PrLayoutPanel1");
    panel->SetAlign(alClient);
    TPRLayoutPanel* layout = Control::Place(std::move(panel), page_);

    auto text = std::make_unique<TPRText>();
    text->SetName("PRText1");
    text->SetAlign(alClient);
    text->SetFontName(fnGothic);
    text->SetFontSize(geometry.FontSize);
    text->SetLeading(geometry.Leading);
    // The rows arrive already cut to one printed line each; a row wrapped again here would push
    // later rows off the page.
    text->SetWordWrap(false);
    text_ = Control::Place(std::move(text), *layout);
    const pdf::TPdfFont& font = page_.FontsForMeasuring().Font(text_->PdfFontName());
    // The faces start without a font because its name comes from the text item, which exists only
    // now. They must be set before anything is measured.
    rowFace_ = pdf::RegistryFontFace(&font, geometry.FontSize);
    headerFace_ = pdf::RegistryFontFace(&font, geometry.HeaderSize);
    // Without a header or footer the page prints nothing of its own.
    if (geometry.HasHeader || geometry.HasFooter)
        page_.OnPrintPage = [this](Control&, TPRCanvas& canvas) { DrawHeaderAndFooter(canvas); };
}

void RegistryPageWriter::SetPage(const PageContent& content)
{
    // The rows are copied and replace those of the page before, so a short last page keeps none of
    // them.
    text_->Lines().assign(content.Rows.begin(), content.Rows.end());
    text_->Changed();
    // Indexes 0, 1 and 2 stand for left, centre and right; PartX and both drawing loops rely on
    // this order.
    const LineParts* parts[2] = {&content.Header, &content.Footer};
    std::string* targets[2] = {header_, footer_};
    for (int i = 0; i < 2; ++i) {
        targets[i][0] = FromUtf8(parts[i]->Left);
        targets[i][1] = FromUtf8(parts[i]->Centre);
        targets[i][2] = FromUtf8(parts[i]->Right);
    }
}

float RegistryPageWriter::PartX(const std::string& part, int where)
{
    // The edges lie one point inside the margins. On the default page they are 33 and 563, so a
    // part 100 points wide starts at 33, 248 or 463.
    const auto left = static_cast<float>(geometry_.MarginLeft + 1);
    const auto right = static_cast<float>(geometry_.Width - geometry_.MarginRight - 1);
    const float width = headerFace_.MeasureWidth(part);
    if (where == 0)
        return left;
    return where == 1 ? (left + right - width) / 2 : right - width;
}

void RegistryPageWriter::DrawHeaderAndFooter(TPRCanvas& canvas)
{
    pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
    c.SelectFont(text_->PdfFontName(), geometry_.HeaderSize);
    c.SetFillColor(0);
    const std::pair<const std::string*, float> lines[2] = {{header_, geometry_.HeaderBaseline},
                                                           {footer_, geometry_.FooterBaseline}};
    for (const auto& [parts, baseline] : lines) {
        for (int where = 0; where < 3; ++where) {
            if (parts[where].empty())
                continue;
            // In PDF a text move is relative to the start of the current line, and a new text
            // object resets that to the origin. One object per part therefore makes each position
            // absolute.
            c.BeginTextObject();
            // PDF counts upwards from the bottom of the page while the geometry counts down from
            // the top, hence the subtraction.
            c.MoveTextPosition(PartX(parts[where], where), canvas.PageHeight - baseline);
            c.ShowTextString(parts[where]);
            c.EndTextObject();
        }
    }
}

float RegistryPageWriter::Measure(std::string_view row)
{
    return rowFace_.MeasureWidth(row);
}

std::size_t RegistryPageWriter::CharEnd(std::string_view text, std::size_t pos) const
{
    // Code page 932 mixes characters of one and two bytes, so the face tells how far to step.
    return pos + rowFace_.CharLength(text, pos);
}

std::string RegistryPageWriter::FromUtf8(std::string_view text) const
{
    return platform::Utf8ToCp932(text);
}

std::vector<PlacedLine> RegistryPageWriter::Placed()
{
    std::vector<PlacedLine> placed;
    const std::pair<const std::string*, float> lines[2] = {{header_, geometry_.HeaderBaseline},
                                                           {footer_, geometry_.FooterBaseline}};
    for (const auto& [parts, baseline] : lines) {
        for (int where = 0; where < 3; ++where) {
            const std::string& part = parts[where];
            if (part.empty())
                continue;
            PlacedLine line{baseline, geometry_.HeaderSize, {}};
            const float x0 = PartX(part, where);
            for (std::size_t pos = 0; pos < part.size();) {
                const std::size_t end = CharEnd(part, pos);
                // Each character is placed by the width of all the text before it, measured in one
                // go, so that rounding does not add up along the line.
                const float x = x0 + (pos == 0 ? 0 : headerFace_.MeasureWidth(part.substr(0, pos)));
                line.Chars.push_back({platform::Cp932ToUtf8(part.substr(pos, end - pos)), x});
                pos = end;
            }
            placed.push_back(std::move(line));
        }
    }
    return placed;
}

} // namespace quillrow::exporter
