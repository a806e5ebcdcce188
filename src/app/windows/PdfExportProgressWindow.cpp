#include "app/windows/PdfExportProgressWindow.h"

#include "app/UiTexts.h"
#include "app/widgets/Controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

namespace quillrow::app {
namespace {

constexpr int kWidth = 320;
// 51 pixels left the label's lower half under the gauge panel.
constexpr int kHeight = 60;
constexpr int kGaugePanelHeight = 33;
// How long showing waits for the window system to put the window on screen.
constexpr int kExposeWaitMs = 500;

// The export window's face, with the installed Japanese faces after it.
QFont PGothic(int pixelSize, bool bold = false)
{
    QFont font = UiFont(pixelSize, bold);
    QStringList families = font.families();
    families.prepend(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setFamilies(families);
    return font;
}

} // namespace

PdfExportProgressWindow::PdfExportProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPDFPrgBar"));
    setWindowTitle(texts::kPdfProgressCaption);
    setFont(PGothic(12));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* label = new QLabel(texts::kPdfProgressLabel, panel);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(PGothic(12));
    label->move(8, 8);
    label->adjustSize();

    auto* gaugePanel = new QFrame(panel);
    gaugePanel->setObjectName(QStringLiteral("Panel2"));
    gaugePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    gaugePanel->setGeometry(0, kHeight - kGaugePanelHeight, kWidth, kGaugePanelHeight);
    gauge_ = new QProgressBar(gaugePanel);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setOrientation(Qt::Horizontal);
    gauge_->setFont(PGothic(15, true));
    gauge_->setFormat(QStringLiteral("%p%"));
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    auto* gaugeLayout = new QVBoxLayout(gaugePanel);
    gaugeLayout->setContentsMargins(2, 2, 2, 2);
    gaugeLayout->addWidget(gauge_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    setFixedSize(kWidth, kHeight);
}

// The export holds the event loop until it ends: wait here, once, until the
// window is on screen, so that the repaints reach it. No input is taken.
void PdfExportProgressWindow::Begin()
{
    CenterOnScreen(*this);
    show();
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() != nullptr && !windowHandle()->isExposed() &&
           waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
}

void PdfExportProgressWindow::SetMaximum(int maximum)
{
    maximum_ = std::max(1, maximum);
    gauge_->setMaximum(maximum_);
}

void PdfExportProgressWindow::SetPosition(int position)
{
    position_ = position;
}

// Draws only when the percentage shown has changed: a repaint, or even a
// gauge update, per line of a long list would cost more than the export.
void PdfExportProgressWindow::Refresh()
{
    const int percent = static_cast<int>(static_cast<long long>(position_) * 100 / maximum_);
    if (percent == painted_)
        return;
    painted_ = percent;
    gauge_->setValue(position_);
    gauge_->repaint();
}

void PdfExportProgressWindow::End()
{
    gauge_->setValue(position_);
    close();
}

} // namespace quillrow::app
