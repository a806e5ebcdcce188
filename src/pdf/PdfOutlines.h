#pragma once

// The document outline (bookmarks): the root, its entries linked into a tree,
// and the link keys and counts written into their dictionaries on every save.
//
// Entries belong to the document's object list; the links between them are
// plain pointers. An entry owns its destination and its companion object.
// An entry lives until its document is freed (see PdfDocBase): keep no
// pointer to one past that, or check it with PdfDocBase::HoldsWrapper.

#include "pdf/PdfDestination.h"
#include "pdf/PdfDictionaryWrapper.h"
#include "pdf/PdfDocBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillrow::pdf {

// Base of objects an outline entry keeps alive for its user and destroys with
// itself (the report keeps its outline wrapper on the root this way).
class PdfCompanion {
public:
    virtual ~PdfCompanion() = default;
};

class TPdfOutlineEntry : public TPdfDictionaryWrapper {
public:
    // A new entry below parent, not yet linked into the tree: its dictionary
    // is registered with the document and the entry handed to the document's
    // object list. Fails with EPdfError "CreateEntry --invalid parent." for a
    // null parent. To add a bookmark use AddChild, which also links it.
    static TPdfOutlineEntry& CreateEntry(TPdfOutlineEntry* parent);
    ~TPdfOutlineEntry() override;

    // Creates an entry, links it as the last child of this one and keeps the
    // counts of this entry and its ancestors right. A destination made for
    // another document fails with EPdfInvalidValue
    // "AddChild --the destination belongs to another document." before
    // anything is created.
    TPdfOutlineEntry& AddChild(std::string_view title,
                               std::unique_ptr<TPdfDestination> dest = nullptr,
                               bool opened = false);

    TPdfOutlineEntry* Parent() const { return parent_; }
    TPdfOutlineEntry* Next() const { return next_; }
    TPdfOutlineEntry* Prev() const { return prev_; }
    TPdfOutlineEntry* First() const { return first_; }
    TPdfOutlineEntry* Last() const { return last_; }
    PdfDocBase& Doc() const { return *doc_; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view title) { title_ = title; }
    TPdfDestination* Dest() const { return dest_.get(); }
    // EPdfInvalidValue "SetDest --the destination belongs to another
    // document." for a destination of another document; the old one stays.
    void SetDest(std::unique_ptr<TPdfDestination> dest);
    // Whether the children are shown; changing it updates the ancestors' counts.
    bool Opened() const { return opened_; }
    void SetOpened(bool opened);
    // The descendants shown when this entry is open (open children's own
    // descendants included); written negated while the entry is closed.
    std::int32_t Count() const { return count_; }

    PdfCompanion* Reference() const { return reference_.get(); }
    void SetReference(std::unique_ptr<PdfCompanion> reference)
    {
        reference_ = std::move(reference);
    }

    // Writes the keys of this entry, of its descendants and of the siblings
    // after it: "Count", "Title", "Parent", "Dest", "First", "Last", "Prev",
    // "Next", each replacing the value of the previous save.
    virtual void Save();

protected:
    TPdfOutlineEntry(PdfDocBase& doc, TPdfOutlineEntry* parent, bool opened);
    // Creates, attaches and registers the entry's dictionary.
    void CreateDictionary();
    // Adds delta to this entry's count and to the counts it shows through.
    void AddToCount(std::int32_t delta);

private:
    void WriteEntryKeys();

    PdfDocBase* doc_;
    TPdfOutlineEntry* parent_;
    TPdfOutlineEntry* next_ = nullptr;
    TPdfOutlineEntry* prev_ = nullptr;
    TPdfOutlineEntry* first_ = nullptr;
    TPdfOutlineEntry* last_ = nullptr;
    std::unique_ptr<TPdfDestination> dest_;
    std::string title_;
    bool opened_;
    std::int32_t count_ = 0;
    std::unique_ptr<PdfCompanion> reference_;
};

// The root of the outline ("Type" "Outlines"): always open, no title.
class TPdfOutlineRoot : public TPdfOutlineEntry {
public:
    // Registers the root's dictionary with the document and hands the root to
    // the document's object list.
    static TPdfOutlineRoot& CreateRoot(PdfDocBase& doc);

    // "Count", "First" and "Last", then the keys of every entry.
    void Save() override;

private:
    explicit TPdfOutlineRoot(PdfDocBase& doc);
};

} // namespace quillrow::pdf
