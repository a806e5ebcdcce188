#include "app/widgets/ReportView.h"

#include "app/widgets/ReportPainter.h"
#include "report/PRGridPanel.h"
#include "report/PRPage.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace quillrow::app {

using namespace quillrow::report;

namespace {

// Where a control lies on its page, in page units. A change inside a grid
// panel's cell shows in every cell, so it takes the whole grid panel.
QRect PageRect(const Control& control)
{
    const Control* area = &control;
    for (const Control* c = &control; c != nullptr; c = c->Parent())
        if (dynamic_cast<const TPRGridPanel*>(c) != nullptr)
            area = c;
    QRect rect(0, 0, area->Width(), area->Height());
    if (dynamic_cast<const TPRPage*>(area) != nullptr)
        return rect;
    for (const Control* c = area; c != nullptr && dynamic_cast<const TPRPage*>(c) == nullptr;
         c = c->Parent()) {
        rect.translate(c->Left(), c->Top());
    }
    return rect;
}

} // namespace

ReportView::ReportView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ReportView::~ReportView()
{
    if (page_ != nullptr)
        page_->SetObserver(nullptr);
}

void ReportView::SetPage(TPRPage* page)
{
    if (page_ != nullptr)
        page_->SetObserver(nullptr);
    page_ = page;
    if (page_ != nullptr)
        page_->SetObserver(this);
    Resize();
    update();
}

void ReportView::SetZoom(double zoom)
{
    if (zoom > 0 && zoom != zoom_) {
        zoom_ = zoom;
        Resize();
        update();
    }
}

void ReportView::SetDesignView(bool on)
{
    if (on != design_) {
        design_ = on;
        update();
    }
}

double ReportView::PixelsPerUnit() const
{
    return zoom_ * logicalDpiX() / 72.0;
}

// The control's own area and its parent's: a move or a new size changes
// what the parent shows around it, and the parent realigns its children.
void ReportView::ComponentChanged(const Control& component)
{
    if (page_ == nullptr)
        return;
    QRect units = PageRect(component);
    if (component.Parent() != nullptr)
        units |= PageRect(*component.Parent());
    const double scale = PixelsPerUnit();
    const QRectF pixels(units.x() * scale, units.y() * scale, units.width() * scale,
                        units.height() * scale);
    if (dynamic_cast<const TPRPage*>(&component) != nullptr)
        Resize();
    update(pixels.toAlignedRect().adjusted(-1, -1, 1, 1));
}

QSize ReportView::sizeHint() const
{
    if (page_ == nullptr)
        return {0, 0};
    const double scale = PixelsPerUnit();
    return {static_cast<int>(std::ceil(page_->Width() * scale)),
            static_cast<int>(std::ceil(page_->Height() * scale))};
}

void ReportView::Resize()
{
    resize(sizeHint());
    updateGeometry();
}

void ReportView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (page_ == nullptr)
        return;
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = PixelsPerUnit();
    painter.scale(scale, scale);
    ReportPainter pagePainter(painter, design_);
    pagePainter.PaintPage(*page_);
    pagePainter.PaintPlaced(placed_);
}

void ReportView::SetPlaced(std::vector<exporter::PlacedLine> placed)
{
    placed_ = std::move(placed);
    update();
}

} // namespace quillrow::app
