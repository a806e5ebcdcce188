#pragma once

// The preview of the PDF export: the export's pages laid out one at a time by
// the export's own report components, paged with Page Up / Page Down or the
// page number box, at a zoom (fit width, 100 %, 200 %), as printed or in the
// design view. "PDF出力..." closes it accepted: the caller goes on to the
// export's save dialog. Lines are fetched page by page, so a list of
// millions of lines opens at once. The pages are laid out by the export's
// own page writer, for UTF-8 lists in the embedded fonts' widths, so the
// preview shows the characters and rows the file holds.

#include "export/PageSetup.h"
#include "export/TextExporter.h"
#include "listing/ListingOptions.h"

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

// `count` lines from index `first` (in the list's encoding, without line ends).
using PreviewLineFetcher =
    std::function<std::vector<std::string>(std::size_t first, std::size_t count)>;

// The lines of the text view, read a page at a time as the preview needs them.
PreviewLineFetcher TextViewLineFetcher(const ListDocument& view);

class PrintPreviewWindow : public QDialog {
    Q_OBJECT

public:
    // A code page 932 list on the default pages.
    PrintPreviewWindow(std::size_t lineCount, PreviewLineFetcher fetch, QWidget* parent = nullptr);
    // Throws exporter::EPageSetupError for a setup without room for a line.
    PrintPreviewWindow(std::size_t lineCount, PreviewLineFetcher fetch,
                       listing::ListEncoding encoding, const exporter::PageSetup& setup,
                       exporter::PageFields fields, QWidget* parent = nullptr);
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
    // What the page writer draws itself on the current page.
    const std::vector<exporter::PlacedLine>& Placed() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyZoom();

    class FetchedLines;
    std::unique_ptr<FetchedLines> lines_;
    std::size_t pageCount_;
    std::size_t page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::FitWidth;
    std::unique_ptr<exporter::TextExporter> exporter_;
    ReportView* view_;
    QScrollArea* scroll_;
    QSpinBox* pageBox_;
    QLabel* pageCountLabel_;
    QComboBox* zoomBox_;
    QCheckBox* designBox_;
};

} // namespace quillrow::app
