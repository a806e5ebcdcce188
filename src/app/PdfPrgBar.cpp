#include "app/PdfPrgBar.h"

#include "app/Controls.h"
#include "app/UiTexts.h"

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

TfrmPDFPrgBar::TfrmPDFPrgBar(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPDFPrgBar"));
    setWindowTitle(texts::kPdfProgressCaption);
    setFont(PGothic(12));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(texts::kPdfProgressLabel, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(PGothic(12));
    Label1->move(8, 8);
    Label1->adjustSize();

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(0, kHeight - kGaugePanelHeight, kWidth, kGaugePanelHeight);
    Gauge1 = new QProgressBar(Panel2);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setOrientation(Qt::Horizontal);
    Gauge1->setFont(PGothic(15, true));
    Gauge1->setFormat(QStringLiteral("%p%"));
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    auto* gaugeLayout = new QVBoxLayout(Panel2);
    gaugeLayout->setContentsMargins(2, 2, 2, 2);
    gaugeLayout->addWidget(Gauge1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    setFixedSize(kWidth, kHeight);
}

// The export holds the event loop until it ends: wait here, once, until the
// window is on screen, so that the repaints reach it. No input is taken.
void TfrmPDFPrgBar::Show()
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

void TfrmPDFPrgBar::SetMaximum(int maximum)
{
    Gauge1->setMaximum(std::max(1, maximum));
}

void TfrmPDFPrgBar::SetPosition(int position)
{
    Gauge1->setValue(position);
}

// Draws only when the percentage shown has changed: a repaint per line of a
// long list would cost more than the export itself.
void TfrmPDFPrgBar::Repaint()
{
    const int percent =
        static_cast<int>(static_cast<long long>(Gauge1->value()) * 100 / Gauge1->maximum());
    if (percent == painted_)
        return;
    painted_ = percent;
    Gauge1->repaint();
}

void TfrmPDFPrgBar::Close()
{
    close();
}

} // namespace quillrow::app
