#pragma once

// A PDF document built in memory: catalog, information, one-level page tree,
// optional outline root, pages with their content streams, and the fonts used
// on them. It owns its canvas, through which page contents are written, and
// the cross-reference table, which owns every indirect object.

#include "pdf/PdfByteStream.h"
#include "pdf/PdfCatalog.h"
#include "pdf/PdfDocBase.h"
#include "pdf/PdfObjects.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillrow::pdf {

class TPdfCanvas;
class TPdfFont;
class TPdfHeader;
class TPdfInfo;
class TPdfOutlineRoot;
class TPdfTrailer;

class TPdfDoc : public PdfDocBase {
public:
    TPdfDoc();
    ~TPdfDoc() override;
    TPdfDoc(const TPdfDoc&) = delete;
    TPdfDoc& operator=(const TPdfDoc&) = delete;

    void NewDoc();
    void FreeDoc();
    void AddPage();
    TPdfFont& GetFont(std::string_view name);
    TPdfFont& CreateFont(std::string_view name);
    void SaveToStream(PdfByteStream& stream);

    TPdfCanvas& GetCanvas() const;
    TPdfInfo& GetInfo();
    TPdfCatalog& GetRoot() const;
    TPdfOutlineRoot& GetOutlineRoot() const;
    static TPdfDictionary* GetPageResource(TPdfDictionary& page, std::string_view key);

    bool HasDoc() const { return hasDoc_; }
    bool UseOutlines() const { return useOutlines_; }
    void SetUseOutlines(bool value) { useOutlines_ = value; }
    TPdfCompressionMethod CompressionMethod() const { return compressionMethod_; }
    void SetCompressionMethod(TPdfCompressionMethod value) { compressionMethod_ = value; }
    std::uint16_t DefaultPageWidth() const { return defaultPageWidth_; }
    void SetDefaultPageWidth(std::uint16_t value) { defaultPageWidth_ = value; }
    std::uint16_t DefaultPageHeight() const { return defaultPageHeight_; }
    void SetDefaultPageHeight(std::uint16_t value) { defaultPageHeight_ = value; }
    // Makes the content stream of each page added from now on (a stream that
    // compresses itself, say); unset, pages get a plain TPdfStream.
    using ContentStreamMaker = std::function<std::unique_ptr<TPdfStream>(TPdfObjectMgr*)>;
    void SetContentStreamMaker(ContentStreamMaker maker) { contentStreamMaker_ = std::move(maker); }
    // Keeps each finished page and its content stream as the bytes they
    // write (TPdfXref::KeepWrittenForm), so that a document of many thousand
    // pages stays small in memory; the file is the same. A page counts as
    // finished once two more pages have been added after it, so that its
    // content can still be compressed ahead while the next page is laid out.
    // Off by default: a pointer to a finished page or its stream (a
    // destination's page, say) is no longer valid once it is kept so; its
    // object number stays valid.
    bool CompactFinishedPages() const { return compactFinishedPages_; }
    void SetCompactFinishedPages(bool value) { compactFinishedPages_ = value; }

    // For the pieces that register their own objects and wrappers (outline
    // entries); both need an open document.
    TPdfXref& GetXref() override;
    TPdfDictionaryWrapper& AddToObjectList(std::unique_ptr<TPdfDictionaryWrapper> wrapper) override;
    bool HoldsWrapper(const TPdfDictionaryWrapper* wrapper) const override;
    const std::vector<std::unique_ptr<TPdfFont>>& FontList() const { return fontList_; }

private:
    void CreateCatalog();
    void CreateOutlines();
    void CreateInfo();
    void CreatePages();
    void CompactFinishedPage();

    TPdfCatalog* root_ = nullptr;
    TPdfDictionary* currentPages_ = nullptr;
    std::unique_ptr<TPdfCanvas> canvas_;
    std::unique_ptr<TPdfHeader> header_;
    std::unique_ptr<TPdfTrailer> trailer_;
    std::unique_ptr<TPdfXref> xref_;
    TPdfInfo* info_ = nullptr;
    bool hasDoc_ = false;
    std::vector<std::unique_ptr<TPdfFont>> fontList_;
    std::vector<std::unique_ptr<TPdfDictionaryWrapper>> objectList_;
    std::unordered_set<const TPdfDictionaryWrapper*> heldWrappers_;
    TPdfOutlineRoot* outlineRoot_ = nullptr;
    std::uint16_t defaultPageWidth_ = 596;
    std::uint16_t defaultPageHeight_ = 842;
    TPdfCompressionMethod compressionMethod_ = cmNone;
    ContentStreamMaker contentStreamMaker_;
    bool useOutlines_ = false;
    bool compactFinishedPages_ = false;
    // The page that was current when the newest page was added; 0 for none.
    std::int32_t previousPage_ = 0;
};

} // namespace quillrow::pdf
