#pragma once

// The progress window of the PDF export: a label and a percentage gauge. The
// export does not return to the event loop while it runs, so the window is
// repainted explicitly.

#include "export/ExportProgress.h"

#include <QWidget>

class QProgressBar;

namespace quillrow::app {

class PdfExportProgressWindow : public QWidget, public exporter::ExportProgress {
    Q_OBJECT
public:
    explicit PdfExportProgressWindow(QWidget* owner = nullptr);

    void Begin() override;
    void SetMaximum(int maximum) override;
    void SetPosition(int position) override;
    void Refresh() override;
    void End() override;

private:
    QProgressBar* gauge_;
    int maximum_ = 1;
    int position_ = 0;
    int painted_ = -1; // the percentage last drawn
};

} // namespace quillrow::app
