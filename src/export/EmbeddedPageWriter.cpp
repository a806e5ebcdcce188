/*
 * Draws a page's rows, header and footer into a PDF with embedded Unicode fonts, and works out
 * where characters fall for callers that draw nothing. Open builds the fonts and text paths over
 * the document, SetPage stores the page's texts, and printing the report page then calls back into
 * Print, which needs both. PageDone completes the page's content stream, Finish ends the font set,
 * and Close drops it. Measuring and placing go through Current, so they also work with no document
 * open. Rows are kept as views, so their text must outlive the printing or placing that reads
 * them.
 */
#include "export/EmbeddedPageWriter.h"

#include "pdf/PdfDeflatedStream.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfXref.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/embedded/EmbeddedFontFace.h"
#include "pdf/embedded/PdfUnicodeFonts.h"
#include "pdf/embedded/PdfUtf8Text.h"
#include "pdf/fonts/PdfFont.h"
#include "report/PRCanvas.h"
#include "report/PRPage.h"

namespace quillrow::exporter {

using namespace quillrow::report;

// The installed fonts and the faces the rows and the header are measured
// in: with no character or word spacing, as Print sets the canvas.
class EmbeddedPageWriter::Faces {
public:
    Faces(pdf::TPdfObjectMgr& objects, const PageGeometry& geometry)
        : Unicode(objects),
          Rows(Unicode, geometry.FontSize),
          Header(Unicode, geometry.HeaderSize)
    {
    }

    pdf::PdfUnicodeFonts Unicode;
    pdf::EmbeddedFontFace Rows;
    pdf::EmbeddedFontFace Header;
};

// The faces and the text paths of one document: the rows' size and the
// header's.
class EmbeddedPageWriter::Fonts {
public:
    Fonts(pdf::TPdfDoc& document, const PageGeometry& geometry)
        : Measured(document.GetXref(), geometry),
          Text(document.GetCanvas(), Measured.Unicode, geometry.FontSize),
          HeaderText(document.GetCanvas(), Measured.Unicode, geometry.HeaderSize)
    {
    }

    pdf::PdfDeflateWorker Worker; // first in, last out: it reads the pages' streams
    // Text and HeaderText are built over Measured.Unicode, so Measured is declared before them and
    // destroyed after them. Measuring and showing thus share one font set.
    Faces Measured;
    pdf::PdfUtf8Text Text;
    pdf::PdfUtf8Text HeaderText;
};

// The faces of no document, for measuring before one is open: their fonts'
// objects go to a table that is never written (nothing is shown in them).
class EmbeddedPageWriter::MeasuringFaces {
public:
    explicit MeasuringFaces(const PageGeometry& geometry) : Measured(Objects, geometry) {}

    // Declared before Measured, which is constructed over it.
    pdf::TPdfXref Objects;
    Faces Measured;
};

namespace {

// The page's rows joined by CR LF, without blanks and control bytes at
// either end, as the report's text item prints its lines.
std::string PrintText(const std::vector<std::string_view>& rows)
{
    // Rows "", "  a", "b" become "a\r\nb": blank rows at the top vanish, so the first row with
    // text moves up to the top of the page and loses its indent. Blank rows in the middle stay.
    std::string text;
    for (const auto row : rows) {
        text += row;
        text += "\r\n";
    }
    // The cast keeps bytes from 0x80 up, which UTF-8 text is full of, from counting as negative
    // and being trimmed as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Takes the canvas's default font, which nothing on the page uses, off the
// page: its "Tf" at the start of the content and its resource entry.
void DropDefaultFont(pdf::TPdfDoc& document, pdf::TPdfDictionary& page)
{
    const std::string resource = document.GetFont("Arial").Data()->PdfNameByName("Name")->Value();
    auto* contents = dynamic_cast<pdf::TPdfStream*>(page.ValueByName("Contents"));
    if (contents == nullptr)
        return;
    const std::string& data = contents->Stream().Data();
    // With a resource named F0 the stream must begin "/F0 10 Tf\n". The search after it includes
    // the trailing space, so "/F01 " is not taken for F0. If the font is selected again later, the
    // page is left as it is.
    const std::string select = "/" + resource + " 10 Tf\n";
    if (!data.starts_with(select) || data.find("/" + resource + " ", select.size()) != data.npos)
        return;
    // Copied out before Clear, because data refers to the stream's own buffer.
    const std::string rest = data.substr(select.size());
    contents->Stream().Clear();
    contents->Stream().Write(rest);
    if (pdf::TPdfDictionary* fonts = pdf::TPdfDoc::GetPageResource(page, "Font"))
        fonts->RemoveItem(resource);
}

} // namespace

EmbeddedPageWriter::EmbeddedPageWriter(TPRPage& page, const PageGeometry& geometry, bool embedOnly)
    : page_(page),
      geometry_(geometry),
      embedOnly_(embedOnly)
{
    // The handler captures this, so the writer must stay at the same address while the page can
    // print.
    page_.OnPrintPage = [this](Control&, TPRCanvas& canvas) { Print(canvas); };
}

// Defined here, where Fonts and MeasuringFaces are complete types, as their unique_ptr members
// need for deletion.
EmbeddedPageWriter::~EmbeddedPageWriter() = default;

void EmbeddedPageWriter::Open(pdf::TPdfDoc& document)
{
    // Set before any page is made, so that page contents are the deflated streams PageDone looks
    // for.
    document.SetContentStreamMaker(
        [](pdf::TPdfObjectMgr* objects) -> std::unique_ptr<pdf::TPdfStream> {
            return std::make_unique<pdf::PdfDeflatedStream>(objects);
        });
    document_ = std::make_unique<Fonts>(document, geometry_);
}

void EmbeddedPageWriter::SetPage(const PageContent& content)
{
    rows_.assign(content.Rows.begin(), content.Rows.end());
    header_ = content.Header;
    footer_ = content.Footer;
}

void EmbeddedPageWriter::Print(TPRCanvas& canvas)
{
    pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
    c.SetFillColor(0);
    c.SetCharSpacing(0);
    c.SetWordSpacing(0);
    // Placed steps its rows by the same leading; the two must change together.
    c.SetTextLeading(geometry_.Leading);
    const Rect rect = page_.ContentRect();
    const auto height = static_cast<float>(page_.Height());
    // The report measures down from the top of the page, PDF up from the bottom: on a page 842
    // high, a Top of 50 becomes 792.
    const pdf::TPdfRectangle pdfRect =
        pdf::PdfRectangle(static_cast<float>(rect.Left), height - static_cast<float>(rect.Top),
                          static_cast<float>(rect.Right), height - static_cast<float>(rect.Bottom));
    document_->Text.WrapTextInRect(pdfRect, PrintText(rows_), false);
    // Either flag sends both lines through; a line whose parts are empty draws nothing.
    if (geometry_.HasHeader || geometry_.HasFooter)
        PrintHeaderAndFooter(canvas);
}

// The x of a header or footer part: where is 0 for left, 1 for centre, 2 for right. With a page
// width of 595 and margins of 50, left is 51 and right 544; a part 93 wide starts at 251 when
// centred and at 451 at the right. Print and Placed both take their x from here.
float EmbeddedPageWriter::PartX(const std::string& part, int where)
{
    const auto left = static_cast<float>(geometry_.MarginLeft + 1);
    const auto right = static_cast<float>(geometry_.Width - geometry_.MarginRight - 1);
    if (where == 0)
        return left;
    const float width = Current().Header.MeasureWidth(part);
    return where == 1 ? (left + right - width) / 2 : right - width;
}

void EmbeddedPageWriter::PrintHeaderAndFooter(TPRCanvas& canvas)
{
    pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
    const std::pair<const LineParts*, float> lines[2] = {{&header_, geometry_.HeaderBaseline},
                                                         {&footer_, geometry_.FooterBaseline}};
    for (const auto& [parts, baseline] : lines) {
        const std::string* texts[3] = {&parts->Left, &parts->Centre, &parts->Right};
        for (int where = 0; where < 3; ++where) {
            if (texts[where]->empty())
                continue;
            c.BeginTextObject();
            // Baselines in the geometry count down from the top edge, so they are turned into
            // PDF's upward y.
            c.MoveTextPosition(PartX(*texts[where], where), canvas.PageHeight - baseline);
            document_->HeaderText.ShowText(*texts[where]);
            c.EndTextObject();
        }
    }
}

void EmbeddedPageWriter::PageDone(pdf::TPdfDoc& document)
{
    pdf::TPdfDictionary* page = document.GetCanvas().CurrentPage();
    if (page == nullptr)
        return;
    // Rewrites the content stream, so it comes before the stream is handed to the worker for
    // compression.
    if (embedOnly_)
        DropDefaultFont(document, *page);
    if (auto* contents = dynamic_cast<pdf::PdfDeflatedStream*>(page->ValueByName("Contents")))
        contents->DeflateAhead(document_->Worker);
}

// Needs the open document, so it must come before Close. Returns the sum of the missing counts
// kept by the row and header text paths.
std::size_t EmbeddedPageWriter::Finish()
{
    document_->Measured.Unicode.Finish();
    return document_->Text.MissingShown() + document_->HeaderText.MissingShown();
}

void EmbeddedPageWriter::Close()
{
    document_.reset();
}

// An open document's own faces come first. Otherwise one measuring set is made on first use and
// kept for the life of the writer, so repeated measuring does not build it again.
EmbeddedPageWriter::Faces& EmbeddedPageWriter::Current()
{
    if (document_)
        return document_->Measured;
    if (!measuring_)
        measuring_ = std::make_unique<MeasuringFaces>(geometry_);
    return measuring_->Measured;
}

float EmbeddedPageWriter::Measure(std::string_view row)
{
    return Current().Rows.MeasureWidth(row);
}

// pos is a by-value copy that NextUtf8Char moves past one character, so the result is the offset
// of the next one.
std::size_t EmbeddedPageWriter::CharEnd(std::string_view text, std::size_t pos) const
{
    pdf::NextUtf8Char(text, pos);
    return pos;
}

// A row as ShowFittingText draws it: each character at the sum of the
// advances before it, up to the last that fits in the width.
PlacedLine EmbeddedPageWriter::PlaceRow(std::string_view row, float x0, float baseline, float size)
{
    // The exact comparison holds because callers pass the geometry's own sizes unchanged. When
    // rows and header have the same size, the Rows face serves both.
    const pdf::EmbeddedFontFace& face =
        size == geometry_.FontSize ? Current().Rows : Current().Header;
    PlacedLine line{baseline, size, {}};
    // The width left runs from x0, not from the left margin, so a centred or right-hand part is
    // also cut at the content's right edge.
    const std::size_t fits =
        face.CountFittingBytes(row, static_cast<float>(page_.ContentRect().Right) - x0);
    for (std::size_t pos = 0; pos < fits;) {
        const std::size_t start = pos;
        const char32_t c = pdf::NextUtf8Char(row, pos);
        // Measures the whole prefix each time instead of adding up single widths: the third
        // character of "abc" sits at x0 plus the width of "ab".
        const float x = x0 + (start == 0 ? 0 : face.MeasureWidth(row.substr(0, start)));
        // A character read as U+FFFD is stored as that character's own UTF-8 bytes, whatever bytes
        // stood in the row.
        std::string shown =
            c == 0xFFFD ? "\xEF\xBF\xBD" : std::string(row.substr(start, pos - start));
        line.Chars.push_back({std::move(shown), x});
    }
    return line;
}

// Repeats the layout Print asks for, without a canvas. Uses the same trimmed text, and stores
// characters as strings of their own, so the result does not depend on the local text.
std::vector<PlacedLine> EmbeddedPageWriter::Placed()
{
    std::vector<PlacedLine> placed;
    const Rect rect = page_.ContentRect();
    const std::string text = PrintText(rows_);
    const auto bottom = static_cast<float>(page_.Height() - rect.Bottom);
    float top = static_cast<float>(page_.Height() - rect.Top);
    // The first baseline lies 0.85 of the font size below the top of the content. With height 842,
    // Top 50, size 10 and leading 12, y0 is 783.5, and the baselines from the page top are 58.5,
    // 70.5 and so on.
    const float y0 = static_cast<float>(top - geometry_.FontSize * 0.85);
    for (std::size_t start = 0, k = 0; start < text.size(); ++k) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const float baseline =
            static_cast<float>(page_.Height()) - (y0 - static_cast<float>(k) * geometry_.Leading);
        placed.push_back(PlaceRow(std::string_view(text).substr(start, end - start),
                                  static_cast<float>(rect.Left), baseline, geometry_.FontSize));
        top = top - geometry_.Leading;
        // Stops when the space left is less than one font size: with bottom at 50 and size 10,
        // once top falls under 60. Tested after placing, so the first row is placed in any case.
        if (static_cast<double>(bottom) + geometry_.FontSize > top)
            break;
        // Skips the CR LF. After the last row, which has none, start passes the end of the text
        // and the loop ends.
        start = end + 2;
    }
    const std::pair<const LineParts*, float> lines[2] = {{&header_, geometry_.HeaderBaseline},
                                                         {&footer_, geometry_.FooterBaseline}};
    for (const auto& [parts, baseline] : lines) {
        const std::string* texts[3] = {&parts->Left, &parts->Centre, &parts->Right};
        for (int where = 0; where < 3; ++where)
            if (!texts[where]->empty())
                placed.push_back(PlaceRow(*texts[where], PartX(*texts[where], where), baseline,
                                          geometry_.HeaderSize));
    }
    return placed;
}

} // namespace quillrow::exporter
