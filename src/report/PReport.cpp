/*
 * Runs a report in steps: OpenDocument copies the stored settings into a new PDF document,
 * PrintPage adds pages, and FinishDocument writes the file. Whether a document is open governs the
 * rest: the setters defined here refuse while one is, and printing, bookmarks and finishing refuse
 * while none is. The report canvas outlives the documents and is pointed at the current one's
 * canvas for each page.
 */
#include "report/PReport.h"

#include "pdf/PdfByteStream.h"
#include "pdf/PdfClock.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfInfo.h"
#include "pdf/canvas/PdfCanvas.h"

#include <chrono>

namespace quillrow::report {

namespace {

// The PDF clock's local time as a date-time value.
DateTime Now()
{
    using namespace std::chrono;
    // One reading of the clock supplies both the date and the time of day.
    const pdf::PdfLocalTime t = pdf::PdfLocalNow();
    const sys_days day = year_month_day{year{t.Year}, month{static_cast<unsigned>(t.Month)},
                                        std::chrono::day{static_cast<unsigned>(t.Day)}};
    const sys_days epoch = year_month_day{year{1899}, December, std::chrono::day{30}};
    const double seconds = t.Hour * 3600.0 + t.Minute * 60.0 + t.Second;
    // 1900-01-01 at 06:00 is 2 days after the epoch plus 21600 / 86400, giving 2.25.
    return static_cast<double>((day - epoch).count()) + seconds / 86400.0;
}

} // namespace

TPReport::TPReport() : reportCanvas_(std::make_unique<TPRCanvas>()), creationDate_(Now()) {}

// Defined here because the header only declares TPdfDoc, and unique_ptr needs the complete type to
// delete it.
TPReport::~TPReport() = default;

void TPReport::CheckNoDocument(const char* setter) const
{
    // The setters call this before they assign, so a refused change leaves the old value in place;
    // their name starts the message.
    if (document_)
        throw pdf::EPdfInvalidOperation(std::string(setter) + " --invalid operation.");
}

void TPReport::SetAuthor(const std::string& value)
{
    CheckNoDocument("SetAuthor");
    author_ = value;
}

void TPReport::SetCreationDate(DateTime value)
{
    CheckNoDocument("SetCreationDate");
    creationDate_ = value;
}

void TPReport::SetCreator(const std::string& value)
{
    CheckNoDocument("SetCreator");
    creator_ = value;
}

void TPReport::SetKeywords(const std::string& value)
{
    CheckNoDocument("SetKeyWords");
    keywords_ = value;
}

void TPReport::SetModDate(DateTime value)
{
    CheckNoDocument("SetModDate");
    modDate_ = value;
}

void TPReport::SetSubject(const std::string& value)
{
    CheckNoDocument("SetSubject");
    subject_ = value;
}

void TPReport::SetTitle(const std::string& value)
{
    CheckNoDocument("SetTitle");
    title_ = value;
}

void TPReport::SetPageLayout(pdf::TPdfPageLayout value)
{
    CheckNoDocument("SetPageLayout");
    pageLayout_ = value;
}

void TPReport::SetPageMode(pdf::TPdfPageMode value)
{
    CheckNoDocument("SetPageMode");
    pageMode_ = value;
}

void TPReport::SetNonFullScreenPageMode(pdf::TPdfPageMode value)
{
    CheckNoDocument("SetNonFullScreenPageMode");
    nonFullScreenPageMode_ =
        value == pdf::TPdfPageMode::pmFullScreen ? pdf::TPdfPageMode::pmUseNone : value;
}

void TPReport::SetUseOutlines(bool value)
{
    CheckNoDocument("SetUseOutlines");
    useOutlines_ = value;
}

void TPReport::SetViewerPreference(pdf::TPdfViewerPreferences value)
{
    CheckNoDocument("SetViewerPreference");
    viewerPreference_ = value;
}

void TPReport::OpenDocument()
{
    // Also clears the canvas and outline pointers, so none is left pointing into the earlier
    // document.
    DiscardDocument();
    document_ = std::make_unique<pdf::TPdfDoc>();
    // The stored choice is passed on before NewDoc; the test after it decides whether there is an
    // outline root to wrap.
    document_->SetUseOutlines(useOutlines_);
    document_->SetCompressionMethod(compressionMethod_);
    document_->NewDoc();
    if (document_->UseOutlines())
        outlineRoot_ = &TPROutlineRoot::Create(*document_);

    pdf::TPdfCatalog& root = document_->GetRoot();
    root.SetPageMode(pageMode_);
    root.SetPageLayout(pageLayout_);
    // pmUseNone, which also stands in for pmFullScreen here, leaves the entry unset.
    if (nonFullScreenPageMode_ != pdf::TPdfPageMode::pmUseNone)
        root.SetNonFullScreenPageMode(nonFullScreenPageMode_);
    if (!viewerPreference_.Empty())
        root.SetViewerPreference(viewerPreference_);

    // The date entries get the date text of this moment, whatever the
    // properties hold.
    pdf::TPdfInfo& info = document_->GetInfo();
    info.SetAuthor(author_);
    info.SetCreationDate(creationDate_);
    info.SetCreator(creator_);
    info.SetKeywords(keywords_);
    info.SetModDate(modDate_);
    info.SetSubject(subject_);
    info.SetTitle(title_);
}

void TPReport::PrintPage(TPRPage& page)
{
    if (!document_)
        throw EInvalidOperation("document is null..");
    // The page has to exist before PrintTo sets its size. The canvas pointer is set again each
    // time because discarding a document nulls it.
    document_->AddPage();
    reportCanvas_->PdfPageCanvas = &document_->GetCanvas();
    page.PrintTo(*reportCanvas_);
}

pdf::TPdfOutlineEntry& TPReport::AddBookmark(std::string_view title, pdf::TPdfOutlineEntry* parent,
                                             int top)
{
    if (!document_)
        throw pdf::EPdfInvalidOperation("AddBookmark --document is null..");
    // Null here means the open document was started without outlines, as SetUseOutlines cannot
    // change the setting until it is closed.
    if (outlineRoot_ == nullptr)
        throw pdf::EPdfInvalidOperation("AddBookmark --not use outline mode..");
    // Only the address is compared: an entry of a finished document is freed
    // memory and must not be read.
    if (parent != nullptr && !document_->HoldsWrapper(parent)) {
        throw pdf::EPdfInvalidValue(
            "AddBookmark --the parent is not an entry of the open document.");
    }
    const pdf::TPdfDictionary& page = document_->GetCanvas().GetPage();
    auto dest = std::make_unique<pdf::TPdfDestination>(*document_, page, pdf::dtXYZ);
    dest->SetLeft(0);
    // The cast drops any fraction: a converted height of 741.5 becomes 741.
    dest->SetTop(static_cast<std::int32_t>(reportCanvas_->PdfY(top)));
    // The wrapper's entry was set in TPROutlineRoot::Create, so it can be dereferenced once
    // outlineRoot_ is known to be non-null.
    pdf::TPdfOutlineEntry& under = parent != nullptr ? *parent : *outlineRoot_->PdfEntry();
    return under.AddChild(title, std::move(dest), true);
}

void TPReport::FinishDocument()
{
    if (!document_)
        throw EInvalidOperation("document is null..");
    // Refused before the file is created, so an earlier file stays as it is.
    if (document_->GetCanvas().CurrentPage() == nullptr)
        throw EInvalidOperation("FinishDocument --the document has no page; print one first.");
    // Passing RaiseCreateError makes file failures surface as the report's own exceptions.
    pdf::PdfFileStream file(fileName_, RaiseCreateError);
    document_->SaveToStream(file);
    // Reached only when the whole document has been written. If saving or committing throws,
    // DiscardDocument is skipped and the document stays open.
    file.Commit();
    DiscardDocument();
}

void TPReport::DiscardDocument()
{
    // Both raw pointers lead into the document, so they are cleared before it is destroyed. With
    // no document open, the call changes nothing.
    reportCanvas_->PdfPageCanvas = nullptr;
    outlineRoot_ = nullptr;
    document_.reset();
}

} // namespace quillrow::report
