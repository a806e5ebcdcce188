#pragma once

// The progress window of the PDF export: a label and a percentage gauge. The
// export does not return to the event loop while it runs, so the window is
// repainted explicitly.

#include "export/PdfPrgBar.h"

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace quillrow::app {

class TfrmPDFPrgBar : public QWidget, public exporter::IPdfProgress {
    Q_OBJECT
public:
    explicit TfrmPDFPrgBar(QWidget* owner = nullptr);

    void Show() override;
    void SetMaximum(int maximum) override;
    void SetPosition(int position) override;
    void Repaint() override;
    void Close() override;

    QFrame* Panel1;
    QLabel* Label1;
    QFrame* Panel2;
    QProgressBar* Gauge1;

private:
    int painted_ = -1; // the percentage last drawn
};

} // namespace quillrow::app
