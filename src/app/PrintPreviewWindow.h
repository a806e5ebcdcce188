#pragma once

// The preview of the PDF export: the export's pages laid out one at a time by
// the export's own report components, paged with Page Up / Page Down or the
// page number box, at a zoom (fit width, 100 %, 200 %), as printed or in the
// design view. "PDF出力..." closes it accepted: the caller goes on to the
// export's save dialog. Lines are fetched page by page, so a list of
// millions of lines opens at once.

#include "export/TextPdfExport.h"

#include <QDialog>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace quillrow::app {

class ListDocument;
class ReportView;

// `count` lines from index `first` (code page 932, without line ends).
using PreviewLineFetcher =
    std::function<std::vector<std::string>(std::size_t first, std::size_t count)>;

// The lines of the text view, read a page at a time as the preview needs them.
PreviewLineFetcher TextViewLineFetcher(const ListDocument& view);

class PrintPreviewWindow : public QDialog {
    Q_OBJECT

public:
    PrintPreviewWindow(std::size_t lineCount, PreviewLineFetcher fetch, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    enum class ZoomMode { FitWidth, Actual, Double };

    std::size_t PageCount() const { return pageCount_; }
    // From 0.
    std::size_t CurrentPage() const { return page_; }
    void ShowPage(std::size_t page);
    void SetZoomMode(ZoomMode mode);
    ReportView& View() const { return *view_; }
    // The export's page component, holding the lines of the current page.
    report::TPRPage& Page() { return exporter_->Page(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyZoom();

    std::size_t lineCount_;
    PreviewLineFetcher fetch_;
    std::size_t pageCount_;
    std::size_t page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::FitWidth;
    std::unique_ptr<exporter::TextPdfExporter> exporter_;
    ReportView* view_;
    QScrollArea* scroll_;
    QSpinBox* pageBox_;
    QLabel* pageCountLabel_;
    QComboBox* zoomBox_;
    QCheckBox* designBox_;
};

} // namespace quillrow::app
