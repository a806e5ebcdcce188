#pragma once

// Draws a report layout (page, panels, grid panels, text items, nested to any
// depth) with QPainter, in page units: the painter's transform decides how
// many device pixels a unit takes. Two looks: the design view (white page
// with the design grid, rulers, names and frames) and the print look (only
// what prints, each grid cell repeated as the grid panel prints it).

#include "export/PageWriter.h"
#include "report/Control.h"

#include <QFont>
#include <QImage>

class QPainter;

namespace quillrow::report {
class TPRCustomLabel;
class TPRGridPanel;
class TPRPage;
class TPRPanel;
class TPRText;
} // namespace quillrow::report

namespace quillrow::app {

// Distance of the design grid's lines, in page units: 5 mm at 96 dots per inch.
inline constexpr double kDesignGridStep = 378.0 / 20.0;

// The screen face for a label's FontName, bold and italic as the label says.
// The size is set where the text is drawn (ScreenEmSize).
QFont ScreenFont(const report::TPRCustomLabel& label);

// The em height of the screen font in page units: FontSize x 0.75 rounded,
// in points at 96 dots per inch, so FontSize 12 gives 12.
double ScreenEmSize(float fontSize);

class ReportPainter {
public:
    ReportPainter(QPainter& painter, bool designView);

    void PaintPage(const report::TPRPage& page);
    // Lines a page writer draws itself, in the Gothic face, each character
    // where the PDF puts it.
    void PaintPlaced(const std::vector<exporter::PlacedLine>& lines);

private:
    void PaintChildren(const report::Control& parent, QPoint origin);
    void PaintPanelName(const report::TPRPanel& panel, QRect rect);
    void PaintPanel(const report::TPRPanel& panel, QRect rect);
    void PaintGridPanel(const report::TPRGridPanel& grid, QRect rect);
    void PaintGridCells(const report::TPRGridPanel& grid, QRect rect);
    void PaintText(const report::TPRText& text, QRect rect);
    void PaintDesignGrid(const QRect& area);
    void PaintRulers(const report::TPRPage& page);
    void PaintName(const std::string& name, QPointF at);
    void PaintFrame(const QRect& rect, const QColor& colour);

    QPainter& painter_;
    bool design_;
};

// The page drawn into an image of pixelsPerUnit device pixels per unit
// (1 gives one pixel per PDF point, as a reader shows it at 72 dots per inch).
// placed: what the page's writer draws beyond the page's items.
QImage RenderPageImage(const report::TPRPage& page, double pixelsPerUnit, bool designView,
                       const std::vector<exporter::PlacedLine>& placed = {});

} // namespace quillrow::app
