/*
 * Builds a PDF document in memory and writes it out. NewDoc sets up the cross-reference table,
 * trailer, catalog, information and pages node; AddPage then hangs pages under that node and
 * attaches them to the canvas, and GetFont creates fonts on first use. SaveToStream brings the
 * modification date, open action and outlines up to date before writing, and needs at least one
 * page. Dictionaries belong to the cross-reference table, while the font and object lists own the
 * wrappers that point at them, so FreeDoc drops the wrappers first.
 */
#include "pdf/PdfDoc.h"

#include "pdf/PdfCatalog.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfInfo.h"
#include "pdf/PdfOutlines.h"
#include "pdf/PdfXref.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <string>

namespace quillrow::pdf {

namespace {

constexpr std::string_view kProducer = "Larkpage version 0.9";
// The information dates are written from the PDF clock at the moment they are
// set (the clock tests can replace); the date argument itself is not used.
constexpr double kNow = 0;

} // namespace

// The canvas is made once and serves every document this object creates, which is why FreeDoc
// detaches its page instead of destroying it.
TPdfDoc::TPdfDoc() : canvas_(std::make_unique<TPdfCanvas>(*this)) {}

TPdfDoc::~TPdfDoc()
{
    FreeDoc();
}

// Object numbers follow the order of creation: catalog, outline root (when
// outlines are on), information, pages node.
void TPdfDoc::NewDoc()
{
    FreeDoc();
    xref_ = std::make_unique<TPdfXref>();
    header_ = std::make_unique<TPdfHeader>();
    trailer_ = std::make_unique<TPdfTrailer>(xref_.get());
    CreateCatalog();
    if (useOutlines_)
        CreateOutlines();
    CreateInfo();
    info_->SetCreationDate(kNow);
    CreatePages();
    // Set last: if a step above throws, methods that test hasDoc_ refuse the half-built document,
    // and the next FreeDoc still finds it by its xref_.
    hasDoc_ = true;
}

void TPdfDoc::CreateCatalog()
{
    auto& catalog = xref_->AddObject(std::make_unique<TPdfDictionary>(xref_.get()));
    catalog.AddNameItem("Type", "Catalog");
    trailer_->Attributes().AddItem("Root", catalog);
    auto root = std::make_unique<TPdfCatalog>();
    root->SetData(catalog);
    // From here on SetOpenAction refuses a destination made under another generation, such as one
    // kept from before a NewDoc.
    root->BindToDocument(Generation());
    // Taken before the move, which empties the unique_ptr; the object list owns the catalog and
    // root_ just points to it.
    root_ = root.get();
    AddToObjectList(std::move(root));
}

void TPdfDoc::CreateOutlines()
{
    outlineRoot_ = &TPdfOutlineRoot::CreateRoot(*this);
    root_->Data()->AddItem("Outlines", *outlineRoot_->Data());
}

void TPdfDoc::CreateInfo()
{
    auto& dictionary = xref_->AddObject(std::make_unique<TPdfDictionary>(xref_.get()));
    dictionary.AddItem("Producer", std::make_unique<TPdfText>(kProducer));
    trailer_->Attributes().AddItem("Info", dictionary);
    auto info = std::make_unique<TPdfInfo>();
    info->SetData(dictionary);
    info_ = info.get();
    AddToObjectList(std::move(info));
}

void TPdfDoc::CreatePages()
{
    auto& pages = xref_->AddObject(std::make_unique<TPdfDictionary>(xref_.get()));
    pages.AddNameItem("Type", "Pages");
    pages.AddItem("Kids", std::make_unique<TPdfArray>(xref_.get()));
    pages.AddNumberItem("Count", 0);
    // SetPages silently ignores a dictionary without the type "Pages", so "Type" has to be added
    // before this call.
    root_->SetPages(pages);
    currentPages_ = &pages;
}

// Also clears what a NewDoc that failed half-way left behind.
void TPdfDoc::FreeDoc()
{
    if (!hasDoc_ && xref_ == nullptr)
        return;
    // Fonts and wrappers go newest first, while the dictionaries they point to still exist in
    // xref_.
    while (!fontList_.empty())
        fontList_.pop_back();
    while (!objectList_.empty())
        objectList_.pop_back();
    heldWrappers_.clear();
    xref_.reset();
    header_.reset();
    trailer_.reset();
    info_ = nullptr;
    root_ = nullptr;
    outlineRoot_ = nullptr;
    currentPages_ = nullptr;
    previousPage_ = 0;
    // The canvas outlives the document and must not keep pointing at a page freed with the table.
    canvas_->DetachPage();
    hasDoc_ = false;
    // Whatever was made for the freed document is refused from now on.
    NextGeneration();
}

void TPdfDoc::AddPage()
{
    if (currentPages_ == nullptr)
        throw EPdfInvalidOperation("AddPage --current pages null.");
    // Checked before anything is added, so a refusal leaves the page tree as it was.
    canvas_->CheckPageClosed("AddPage");
    // Must run before AttachPage below, because it reads the canvas's current page to learn which
    // page comes next in line.
    if (compactFinishedPages_)
        CompactFinishedPage();
    TPdfObjectMgr* mgr = xref_.get();
    auto& page = xref_->AddObject(std::make_unique<TPdfDictionary>(mgr));
    TPdfArray& kids = *currentPages_->PdfArrayByName("Kids");
    kids.AddItem(page);
    // Taken from the array's size rather than incremented, so "Count" and "Kids" agree: the third
    // page sets 3.
    currentPages_->PdfNumberByName("Count")->SetValue(static_cast<std::int32_t>(kids.ItemCount()));

    page.AddNameItem("Type", "Page");
    page.AddItem("Parent", *currentPages_);
    // Lower left corner, then upper right: a page 600 wide and 800 high gives [0 0 600 800].
    page.AddItem("MediaBox",
                 TPdfArray::CreateNumArray(mgr, {0, 0, defaultPageWidth_, defaultPageHeight_}));
    auto resources = std::make_unique<TPdfDictionary>(mgr);
    // Created empty so that GetPageResource finds a dictionary to hand out before the page uses a
    // font or image.
    resources->AddItem("Font", std::make_unique<TPdfDictionary>(mgr));
    resources->AddItem("XObject", std::make_unique<TPdfDictionary>(mgr));
    auto& procSet = resources->AddItem("ProcSet", std::make_unique<TPdfArray>(mgr));
    for (std::string_view name : {"PDF", "Text", "ImageC"})
        procSet.AddItem(std::make_unique<TPdfName>(name));
    page.AddItem("Resources", std::move(resources));
    // PDF requires streams to be indirect objects, so the contents get their own number and the
    // page refers to them.
    auto& contents = xref_->AddObject(contentStreamMaker_ ? contentStreamMaker_(mgr)
                                                          : std::make_unique<TPdfStream>(mgr));
    page.AddItem("Contents", contents);

    canvas_->AttachPage(page);
}

// The page before the current one is finished now that a new page comes.
void TPdfDoc::CompactFinishedPage()
{
    // Compaction lags one page behind. Adding page 2 just remembers page 1; adding page 3 compacts
    // page 1 and remembers page 2. The page still attached to the canvas is therefore left alone.
    if (previousPage_ > 0) {
        auto* page = dynamic_cast<TPdfDictionary*>(xref_->GetObject(previousPage_));
        if (page != nullptr) {
            // The contents are handled first, because their object number is read from the page
            // dictionary, which must still be live at that point.
            const TPdfObject* contents = page->ValueByName("Contents");
            if (contents != nullptr && contents->ObjectKind() == okIndirect)
                xref_->KeepWrittenForm(contents->ObjectNumber());
            xref_->KeepWrittenForm(previousPage_);
        }
    }
    const TPdfDictionary* current = canvas_->CurrentPage();
    previousPage_ = current != nullptr ? current->ObjectNumber() : 0;
}

TPdfFont& TPdfDoc::GetFont(std::string_view name)
{
    if (!hasDoc_)
        throw EPdfInvalidOperation("GetFont --document is null.");
    // Asking again for the same name returns the same font, so a page can reuse it without a
    // second font object.
    for (const auto& font : fontList_)
        if (font->Name() == name)
            return *font;
    return CreateFont(name);
}

// Each font gets the next resource name, "F0", "F1" ..., whatever the font.
TPdfFont& TPdfDoc::CreateFont(std::string_view name)
{
    if (!hasDoc_)
        throw EPdfInvalidOperation("CreateFont --document is null.");
    const PdfFontClass fontClass = LookUp(name);
    // An unknown name throws before a font is made, so no resource name is used up.
    if (fontClass == nullptr)
        throw EPdfError("CreateFont --InvalidFontName:" + std::string(name));
    std::unique_ptr<TPdfFont> font = fontClass(*xref_, name);
    std::string resource = "F";
    // The list's size before the push is the next free number: with "F0" and "F1" present, the new
    // font is "F2". Fonts leave the list just in FreeDoc, so names stay unique within a document.
    resource += std::to_string(fontList_.size());
    font->Data()->AddNameItem("Name", resource);
    fontList_.push_back(std::move(font));
    return *fontList_.back();
}

void TPdfDoc::SaveToStream(PdfByteStream& stream)
{
    if (!hasDoc_)
        throw EPdfInvalidOperation("SaveToStream --there is no document to save.");
    if (canvas_->CurrentPage() == nullptr)
        throw EPdfInvalidOperation("SaveToStream --the document has no page.");
    canvas_->CheckPageClosed("SaveToStream");
    // These steps change dictionaries, so they have to precede WritePdfFile. They run again on a
    // later save.
    info_->SetModDate(kNow);
    root_->SaveOpenAction();
    if (useOutlines_ && outlineRoot_ != nullptr)
        outlineRoot_->Save();
    WritePdfFile(stream, *header_, *xref_, *trailer_);
}

TPdfCanvas& TPdfDoc::GetCanvas() const
{
    if (!hasDoc_)
        throw EPdfInvalidOperation("GetCanvas --Document is null");
    return *canvas_;
}

TPdfInfo& TPdfDoc::GetInfo()
{
    if (!hasDoc_)
        throw EPdfInvalidOperation("GetInfo --this method can not use this state..");
    if (info_ == nullptr)
        CreateInfo();
    return *info_;
}

TPdfCatalog& TPdfDoc::GetRoot() const
{
    if (!hasDoc_)
        throw EPdfInvalidOperation("GetRoot --this method can not use this state..");
    return *root_;
}

TPdfOutlineRoot& TPdfDoc::GetOutlineRoot() const
{
    if (!hasDoc_)
        throw EPdfInvalidOperation("GetOutlineRoot --document is null..");
    // The flag alone is not enough: the root is made in NewDoc if the flag was on at that moment.
    if (!useOutlines_ || outlineRoot_ == nullptr)
        throw EPdfInvalidOperation("GetOutlineRoot --not use outline mode..");
    return *outlineRoot_;
}

TPdfDictionary* TPdfDoc::GetPageResource(TPdfDictionary& page, std::string_view key)
{
    TPdfDictionary* resources = page.PdfDictionaryByName("Resources");
    // Null, not an exception, when the page has no "Resources" or they lack the key.
    return resources != nullptr ? resources->PdfDictionaryByName(key) : nullptr;
}

TPdfXref& TPdfDoc::GetXref()
{
    if (xref_ == nullptr)
        throw EPdfInvalidOperation("GetXref --document is null.");
    return *xref_;
}

TPdfDictionaryWrapper& TPdfDoc::AddToObjectList(std::unique_ptr<TPdfDictionaryWrapper> wrapper)
{
    // Tests xref_ rather than hasDoc_, because NewDoc adds the catalog and information wrappers
    // before hasDoc_ is set.
    if (xref_ == nullptr)
        throw EPdfInvalidOperation("AddToObjectList --document is null.");
    // Recorded before the move empties wrapper. The set mirrors objectList_ and is cleared with it
    // in FreeDoc.
    heldWrappers_.insert(wrapper.get());
    objectList_.push_back(std::move(wrapper));
    return *objectList_.back();
}

bool TPdfDoc::HoldsWrapper(const TPdfDictionaryWrapper* wrapper) const
{
    // Looks up the address without reading through it, so the question can be asked about a
    // wrapper that no longer exists.
    return heldWrappers_.contains(wrapper);
}

} // namespace quillrow::pdf
