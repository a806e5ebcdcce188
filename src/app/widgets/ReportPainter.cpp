#include "app/widgets/ReportPainter.h"

#include "app/document/CodeText.h"
#include "report/PRGridPanel.h"
#include "report/PRPage.h"
#include "report/PRText.h"
#include "report/TextItemLayout.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillrow::app {

using namespace quillrow::report;

namespace {

const QColor kGridColour(0xC8, 0xC8, 0xC8);
const QColor kRulerColour(0x80, 0x80, 0x80);
// Names lie under the children: grey, so that text painted over them stays
// readable.
const QColor kNameColour(0x90, 0x90, 0x90);
const QColor kPanelFrame(Qt::darkGreen);
const QColor kTextFrame(0x00, 0x00, 0x80); // navy
const QColor kCellLines(Qt::blue);
const QColor kGridPanelFill(0xD3, 0xD3, 0xD3);

// Small texts of the design view (names, ruler numbers), in page units.
constexpr int kNameSize = 9;
constexpr int kRulerSize = 7;

// The screen faces, first choice first: the URW clones and the IPA faces on
// Linux, then the faces the layouts were first designed with.
QStringList ScreenFamilies(TPRFontName name)
{
    switch (name) {
    case fnFixedWidth: return {QStringLiteral("Nimbus Mono PS"), QStringLiteral("Courier New")};
    case fnArial: return {QStringLiteral("Nimbus Sans"), QStringLiteral("Arial")};
    case fnTimesRoman: return {QStringLiteral("Nimbus Roman"), QStringLiteral("Times New Roman")};
    case fnGothic: return {QStringLiteral("IPAGothic"), QStringLiteral("ＭＳ ゴシック")};
    case fnMincyo:
        return {QStringLiteral("IPAMincho"), QStringLiteral("IPAGothic"),
                QStringLiteral("ＭＳ 明朝")};
    case fnPGothic: return {QStringLiteral("IPAPGothic"), QStringLiteral("ＭＳ Ｐゴシック")};
    case fnPMincyo:
        return {QStringLiteral("IPAPMincho"), QStringLiteral("IPAPGothic"),
                QStringLiteral("ＭＳ Ｐ明朝")};
    }
    return {};
}

QRect Moved(const Control& control, QPoint origin)
{
    return {origin.x() + control.Left(), origin.y() + control.Top(), control.Width(),
            control.Height()};
}

Rect ToReportRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A byte of a standard face's text: the standard fonts print with the
// Windows ANSI encoding, which differs from Latin-1 only in 0x80 to 0x9F.
QChar WinAnsiChar(unsigned char b)
{
    static constexpr char16_t k80[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return b >= 0x80 && b < 0xA0 ? QChar(k80[b - 0x80]) : QChar(b);
}

// The characters of a laid-out line as screen text, one string per
// character; code page 932 characters all lie in the BMP, so a whole-line
// conversion normally gives one UTF-16 unit per character.
std::vector<QString> ScreenChars(const TextItemLayout& layout, const LaidOutLine& line)
{
    std::vector<QString> chars;
    chars.reserve(line.Chars.size());
    if (!layout.DoubleByte) {
        for (const LaidOutChar& c : line.Chars)
            chars.emplace_back(WinAnsiChar(static_cast<unsigned char>(layout.Text[c.Offset])));
        return chars;
    }
    const QString whole = FromCp932(layout.LineText(line));
    if (static_cast<std::size_t>(whole.size()) == line.Chars.size()) {
        for (QChar c : whole)
            chars.emplace_back(c);
        return chars;
    }
    for (const LaidOutChar& c : line.Chars)
        chars.push_back(FromCp932(std::string_view(layout.Text).substr(c.Offset, c.Length)));
    return chars;
}

} // namespace

QFont ScreenFont(const TPRCustomLabel& label)
{
    QFont font;
    font.setFamilies(ScreenFamilies(label.FontName()));
    font.setBold(label.FontBold());
    font.setItalic(label.FontItalic());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double ScreenEmSize(float fontSize)
{
    return std::round(static_cast<double>(fontSize) * 0.75) * 96.0 / 72.0;
}

ReportPainter::ReportPainter(QPainter& painter, bool designView)
    : painter_(painter),
      design_(designView)
{
}

void ReportPainter::PaintPage(const TPRPage& page)
{
    const QRect rect(0, 0, page.Width(), page.Height());
    painter_.save();
    painter_.setClipRect(rect);
    painter_.fillRect(rect, Qt::white);
    if (design_) {
        PaintDesignGrid(rect);
        PaintRulers(page);
        // At the foot of the page, right of the left ruler's numbers.
        PaintName(page.Name(), QPointF(kDesignGridStep + 2, page.Height() - kNameSize * 1.5 - 2));
    }
    PaintChildren(page, QPoint(0, 0));
    painter_.restore();
}

// Items before panels, as the children are ordered, so panels lie on top.
// The design view shows what is visible; the print look shows what prints.
void ReportPainter::PaintChildren(const Control& parent, QPoint origin)
{
    for (const auto& child : parent.Controls()) {
        if (design_ && !child->Visible())
            continue;
        const QRect rect = Moved(*child, origin);
        if (auto* grid = dynamic_cast<const TPRGridPanel*>(child.get())) {
            PaintGridPanel(*grid, rect);
        } else if (auto* panel = dynamic_cast<const TPRPanel*>(child.get())) {
            PaintPanel(*panel, rect);
        } else if (auto* text = dynamic_cast<const TPRText*>(child.get())) {
            if (design_ || text->Printable())
                PaintText(*text, rect);
        }
    }
}

void ReportPainter::PaintPanel(const TPRPanel& panel, QRect rect)
{
    painter_.save();
    painter_.setClipRect(rect, Qt::IntersectClip);
    if (design_) {
        painter_.fillRect(rect, Qt::white);
        PaintDesignGrid(rect);
    }
    PaintChildren(panel, rect.topLeft());
    if (design_)
        PaintFrame(rect, kPanelFrame);
    painter_.restore();
    if (design_)
        PaintPanelName(panel, rect);
}

// The name sits just above the panel's frame where its parent leaves room,
// else inside its corner over the children; either way nothing paints over it.
void ReportPainter::PaintPanelName(const TPRPanel& panel, QRect rect)
{
    const QPointF above = rect.topLeft() + QPointF(2, -kNameSize * 1.5 - 1);
    const bool room = !painter_.hasClipping() || painter_.clipBoundingRect().contains(above);
    PaintName(panel.Name(), room ? above : rect.topLeft() + QPointF(2, 2));
}

void ReportPainter::PaintGridPanel(const TPRGridPanel& grid, QRect rect)
{
    if (!design_) {
        PaintGridCells(grid, rect);
        return;
    }
    if (grid.ColCount() * grid.RowCount() == 1) {
        PaintPanel(grid, rect);
        return;
    }
    painter_.save();
    painter_.setClipRect(rect, Qt::IntersectClip);
    painter_.fillRect(rect, kGridPanelFill);
    const QRect first(rect.left(), rect.top(), rect.width() / grid.ColCount(),
                      rect.height() / grid.RowCount());
    painter_.fillRect(first, Qt::white);
    PaintDesignGrid(first);
    QPen pen(kCellLines, 0, Qt::DotLine);
    painter_.setPen(pen);
    // The boundaries where the cells print, the outer edges included.
    for (int c = 0; c <= grid.ColCount(); ++c) {
        const int x = rect.left() + std::min(grid.Width() * c / grid.ColCount(), grid.Width() - 1);
        painter_.drawLine(QPointF(x + 0.5, rect.top()), QPointF(x + 0.5, rect.bottom() + 1));
    }
    for (int r = 0; r <= grid.RowCount(); ++r) {
        const int y = rect.top() + std::min(grid.Height() * r / grid.RowCount(), grid.Height() - 1);
        painter_.drawLine(QPointF(rect.left(), y + 0.5), QPointF(rect.right() + 1, y + 0.5));
    }
    PaintChildren(grid, rect.topLeft());
    painter_.restore();
}

// The cell panel at every cell, where printing puts it.
void ReportPainter::PaintGridCells(const TPRGridPanel& grid, QRect rect)
{
    const TPRChildPanel& cell = grid.ChildPanel();
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            const int x =
                static_cast<int>(static_cast<double>(grid.Width()) * col / grid.ColCount());
            const int y =
                static_cast<int>(static_cast<double>(grid.Height()) * row / grid.RowCount());
            PaintPanel(cell, QRect(rect.left() + x, rect.top() + y, cell.Width(), cell.Height()));
        }
    }
}

void ReportPainter::PaintText(const TPRText& text, QRect rect)
{
    painter_.save();
    painter_.setClipRect(rect, Qt::IntersectClip);
    TextItemLayout layout;
    try {
        layout = LayOutTextItem(text, ToReportRect(rect));
    } catch (const std::exception&) {
        // Settings the PDF canvas refuses (a font size above 300, say) print
        // nothing either; the frame still shows where the item is.
    }
    const double em = ScreenEmSize(text.FontSize());
    QFont font = ScreenFont(text);
    // Pixel sizes are whole numbers: a fractional em is drawn from a larger
    // font scaled down.
    const int pixels = std::max(1, static_cast<int>(std::ceil(em * 4)));
    const bool whole = std::abs(em - std::round(em)) < 1e-9;
    font.setPixelSize(whole ? static_cast<int>(std::round(em)) : pixels);
    const double scale = whole ? 1.0 : em / pixels;
    painter_.setFont(font);
    painter_.setPen(QColor::fromRgb(qRgb(0, 0, 0)));
    if (text.FontColor() > 0) {
        const auto c = static_cast<std::uint32_t>(text.FontColor());
        painter_.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    const double ascent = 0.85 * text.FontSize();
    for (const LaidOutLine& line : layout.Lines) {
        const std::vector<QString> chars = ScreenChars(layout, line);
        const double baseline = rect.top() + line.Top + ascent;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const QString& ch = chars[i];
            if (ch.isEmpty() || ch.at(0).unicode() <= 0x20)
                continue;
            const QPointF at(rect.left() + line.Chars[i].X, baseline);
            if (scale == 1.0) {
                painter_.drawText(at, ch);
            } else {
                painter_.save();
                painter_.translate(at);
                painter_.scale(scale, scale);
                painter_.drawText(QPointF(0, 0), ch);
                painter_.restore();
            }
        }
    }
    if (design_)
        PaintFrame(rect, kTextFrame);
    painter_.restore();
}

// Lines every grid step of the page's own coordinates, so a panel's grid
// continues the page's; even lines solid, odd ones dotted.
void ReportPainter::PaintDesignGrid(const QRect& area)
{
    painter_.save();
    const auto first = [](int from) { return static_cast<int>(std::ceil(from / kDesignGridStep)); };
    QPen solid(kGridColour, 0, Qt::SolidLine);
    QPen dotted(kGridColour, 0, Qt::DotLine);
    for (int k = std::max(first(area.left()), 1); k * kDesignGridStep <= area.right() + 1; ++k) {
        const double x = std::floor(k * kDesignGridStep) + 0.5;
        painter_.setPen(k % 2 == 0 ? solid : dotted);
        painter_.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom() + 1));
    }
    for (int k = std::max(first(area.top()), 1); k * kDesignGridStep <= area.bottom() + 1; ++k) {
        const double y = std::floor(k * kDesignGridStep) + 0.5;
        painter_.setPen(k % 2 == 0 ? solid : dotted);
        painter_.drawLine(QPointF(area.left(), y), QPointF(area.right() + 1, y));
    }
    painter_.restore();
}

// Centimetres (two grid steps each) along the top and the left edge.
void ReportPainter::PaintRulers(const TPRPage& page)
{
    painter_.save();
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setPixelSize(kRulerSize);
    painter_.setFont(font);
    painter_.setPen(kRulerColour);
    for (int cm = 1; cm * 2 * kDesignGridStep < page.Width(); ++cm) {
        const double x = std::floor(cm * 2 * kDesignGridStep);
        painter_.drawText(QPointF(x + 2, 1 + kRulerSize), QString::number(cm));
    }
    for (int cm = 1; cm * 2 * kDesignGridStep < page.Height(); ++cm) {
        const double y = std::floor(cm * 2 * kDesignGridStep);
        painter_.drawText(QPointF(2, y + 1 + kRulerSize), QString::number(cm));
    }
    painter_.restore();
}

void ReportPainter::PaintName(const std::string& name, QPointF at)
{
    if (name.empty())
        return;
    painter_.save();
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setPixelSize(kNameSize);
    painter_.setFont(font);
    painter_.setPen(kNameColour);
    // On paper white, so grid lines and ruler numbers do not run through it.
    const QString text = FromCp932(name);
    const QRectF box = painter_.boundingRect(QRectF(at, QSizeF(1000, kNameSize * 1.5)),
                                             Qt::AlignLeft | Qt::AlignTop, text);
    painter_.fillRect(box, Qt::white);
    painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    painter_.restore();
}

void ReportPainter::PaintFrame(const QRect& rect, const QColor& colour)
{
    painter_.save();
    painter_.setPen(QPen(colour, 0, Qt::DotLine));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter_.restore();
}

void ReportPainter::PaintPlaced(const std::vector<exporter::PlacedLine>& lines)
{
    painter_.save();
    QFont font;
    font.setFamilies(ScreenFamilies(fnGothic));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    painter_.setPen(QColor::fromRgb(qRgb(0, 0, 0)));
    for (const exporter::PlacedLine& line : lines) {
        // Sizes in page units; pixel sizes are whole numbers, so a font four
        // times larger is drawn scaled down.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(line.FontSize * 4))));
        painter_.setFont(font);
        const double scale = line.FontSize / (font.pixelSize());
        for (const exporter::PlacedChar& c : line.Chars) {
            const QString text = QString::fromStdString(c.Text);
            if (text.isEmpty() || text.at(0).unicode() <= 0x20)
                continue;
            painter_.save();
            painter_.translate(c.X, line.Baseline);
            painter_.scale(scale, scale);
            painter_.drawText(QPointF(0, 0), text);
            painter_.restore();
        }
    }
    painter_.restore();
}

QImage RenderPageImage(const TPRPage& page, double pixelsPerUnit, bool designView,
                       const std::vector<exporter::PlacedLine>& placed)
{
    const QSize size(static_cast<int>(std::ceil(page.Width() * pixelsPerUnit)),
                     static_cast<int>(std::ceil(page.Height() * pixelsPerUnit)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    ReportPainter painterOfPage(painter, designView);
    painterOfPage.PaintPage(page);
    painterOfPage.PaintPlaced(placed);
    return image;
}

} // namespace quillrow::app
