#pragma once

// A widget that shows one report page at a zoom, one unit one point (so 100 %
// is the page's printed size on the screen), in the design view or as it
// prints. It watches the page and repaints the part of it that changed.

#include "export/PageWriter.h"
#include "report/ReportObserver.h"

#include <QWidget>

namespace quillrow::report {
class TPRPage;
}

namespace quillrow::app {

class ReportView : public QWidget, public report::ReportObserver {
    Q_OBJECT

public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // The page shown (not owned; null shows nothing). The view watches it
    // until another page is set or the view goes.
    void SetPage(report::TPRPage* page);
    report::TPRPage* Page() const { return page_; }
    // Text the page's writer draws beyond the page's items.
    void SetPlaced(std::vector<exporter::PlacedLine> placed);
    const std::vector<exporter::PlacedLine>& Placed() const { return placed_; }

    // 1 is 100 %: one page unit is one point of the screen.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }
    void SetDesignView(bool on);
    bool DesignView() const { return design_; }
    // Device pixels per page unit at the current zoom.
    double PixelsPerUnit() const;

    void ComponentChanged(const report::Control& component) override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Resize();

    report::TPRPage* page_ = nullptr;
    std::vector<exporter::PlacedLine> placed_;
    double zoom_ = 1.0;
    bool design_ = false;
};

} // namespace quillrow::app
