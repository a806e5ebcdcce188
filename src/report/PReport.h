#pragma once

// The report driver: holds the document settings, opens one PDF document per
// run, prints a page component onto each new PDF page and writes the file.
// This is the chief header of the report layer and brings in all components.

#include "pdf/PdfCatalog.h"
#include "report/PRCanvas.h"
#include "report/PRCustomLabel.h"
#include "report/PRGridPanel.h"
#include "report/PRItem.h"
#include "report/PRLayoutPanel.h"
#include "report/PROutline.h"
#include "report/PRPage.h"
#include "report/PRPanel.h"
#include "report/PRText.h"
#include "report/ReportErrors.h"

#include <memory>
#include <string>
#include <string_view>

namespace quillrow::pdf {
class TPdfDoc;
}

namespace quillrow::report {

// Days since 1899-12-30; the fraction is the time of day, local time.
using DateTime = double;

class TPReport {
public:
    TPReport();
    ~TPReport();
    TPReport(const TPReport&) = delete;
    TPReport& operator=(const TPReport&) = delete;

    // Discards an open document, then starts a new one from the settings.
    void OpenDocument();
    // Appends a PDF page and prints the page component onto it.
    void PrintPage(TPRPage& page);
    // Writes the open document to FileName and releases it. The file is written
    // beside the target under a temporary name and renamed over it only when
    // complete, so a failure leaves any earlier file of that name as it was.
    void FinishDocument();
    // Releases the open document without writing anything.
    void DiscardDocument();

    // Adds a bookmark (outline entry) that opens the page being printed, or
    // the page printed last, at the page y `top` (points from the top edge,
    // as in the rectangles of print events). It goes below `parent`, an
    // entry returned by an earlier call, or at the outline's top level when
    // parent is null; entries show their children open. An entry lives until
    // the document is finished or discarded; a parent that is not an entry of
    // the open document (one kept from an earlier document, say) fails with
    // EPdfInvalidValue and is never read. The title is
    // Shift-JIS text. Call it from the page's or a panel's print events, or
    // after PrintPage. Needs UseOutlines on when the document was opened:
    // fails with EPdfInvalidOperation "AddBookmark --not use outline mode.."
    // otherwise, "AddBookmark --document is null.." without an open document,
    // and "GetPage --the Page is nil" before the first page.
    pdf::TPdfOutlineEntry& AddBookmark(std::string_view title,
                                       pdf::TPdfOutlineEntry* parent = nullptr, int top = 0);

    pdf::TPdfDoc* Document() const { return document_.get(); }
    TPRCanvas& ReportCanvas() const { return *reportCanvas_; }
    // The report's wrapper of the document's outline root while a document
    // with UseOutlines is open; null otherwise. AddBookmark is the simple way
    // to add entries.
    TPROutlineRoot* OutlineRoot() const { return outlineRoot_; }

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& value) { fileName_ = value; }
    const std::string& Author() const { return author_; }
    void SetAuthor(const std::string& value);
    DateTime CreationDate() const { return creationDate_; }
    void SetCreationDate(DateTime value);
    const std::string& Creator() const { return creator_; }
    void SetCreator(const std::string& value);
    const std::string& Keywords() const { return keywords_; }
    void SetKeywords(const std::string& value);
    DateTime ModDate() const { return modDate_; }
    void SetModDate(DateTime value);
    const std::string& Subject() const { return subject_; }
    void SetSubject(const std::string& value);
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& value);
    pdf::TPdfPageLayout PageLayout() const { return pageLayout_; }
    void SetPageLayout(pdf::TPdfPageLayout value);
    pdf::TPdfPageMode PageMode() const { return pageMode_; }
    void SetPageMode(pdf::TPdfPageMode value);
    pdf::TPdfPageMode NonFullScreenPageMode() const { return nonFullScreenPageMode_; }
    // pmFullScreen is stored as pmUseNone.
    void SetNonFullScreenPageMode(pdf::TPdfPageMode value);
    pdf::TPdfCompressionMethod CompressionMethod() const { return compressionMethod_; }
    void SetCompressionMethod(pdf::TPdfCompressionMethod value) { compressionMethod_ = value; }
    bool UseOutlines() const { return useOutlines_; }
    void SetUseOutlines(bool value);
    pdf::TPdfViewerPreferences ViewerPreference() const { return viewerPreference_; }
    void SetViewerPreference(pdf::TPdfViewerPreferences value);

private:
    // Refuses a settings change while a document is open.
    void CheckNoDocument(const char* setter) const;
    void WriteFile(const std::string& fileName);

    std::unique_ptr<pdf::TPdfDoc> document_;
    std::unique_ptr<TPRCanvas> reportCanvas_;
    TPROutlineRoot* outlineRoot_ = nullptr; // owned by the document's outline root

    std::string fileName_ = "default.pdf";
    std::string author_;
    DateTime creationDate_;
    std::string creator_;
    std::string keywords_;
    DateTime modDate_ = 0;
    std::string subject_;
    std::string title_;
    pdf::TPdfPageLayout pageLayout_ = pdf::TPdfPageLayout::plSinglePage;
    pdf::TPdfPageMode pageMode_ = pdf::TPdfPageMode::pmUseNone;
    pdf::TPdfPageMode nonFullScreenPageMode_ = pdf::TPdfPageMode::pmUseNone;
    pdf::TPdfCompressionMethod compressionMethod_ = pdf::TPdfCompressionMethod::cmNone;
    bool useOutlines_ = false;
    pdf::TPdfViewerPreferences viewerPreference_{};
};

} // namespace quillrow::report
