/*
 * Builds the bookmark tree and copies it into PDF dictionaries. The document's object list owns
 * the entries, so the tree is only plain pointers, which AddChild sets once CreateEntry has given
 * the new entry a registered dictionary. Links, titles, destinations and counts stay in the
 * entries until Save writes them out. Counts are kept current as the tree changes: adding, opening
 * and closing all go through AddToCount, which climbs towards the root.
 */
#include "pdf/PdfOutlines.h"

#include "pdf/PdfExceptions.h"

#include <vector>

namespace quillrow::pdf {

TPdfOutlineEntry::TPdfOutlineEntry(PdfDocBase& doc, TPdfOutlineEntry* parent, bool opened)
    : doc_(&doc),
      parent_(parent),
      opened_(opened)
{
}

TPdfOutlineEntry::~TPdfOutlineEntry() = default;

void TPdfOutlineEntry::CreateDictionary()
{
    // Registration must come before any link is written: link keys are stored as references, and a
    // dictionary refuses a direct object added that way.
    TPdfXref& xref = doc_->GetXref();
    SetData(xref.AddObject(std::make_unique<TPdfDictionary>(&xref)));
}

TPdfOutlineEntry& TPdfOutlineEntry::CreateEntry(TPdfOutlineEntry* parent)
{
    if (parent == nullptr)
        throw EPdfError("CreateEntry --invalid parent.");
    std::unique_ptr<TPdfOutlineEntry> entry(new TPdfOutlineEntry(parent->Doc(), parent, false));
    entry->CreateDictionary();
    return static_cast<TPdfOutlineEntry&>(parent->Doc().AddToObjectList(std::move(entry)));
}

TPdfOutlineEntry& TPdfOutlineEntry::AddChild(std::string_view title,
                                             std::unique_ptr<TPdfDestination> dest, bool opened)
{
    if (dest != nullptr && !dest->BelongsTo(*doc_))
        throw EPdfInvalidValue("AddChild --the destination belongs to another document.");
    TPdfOutlineEntry& child = CreateEntry(this);
    child.title_ = title;
    child.dest_ = std::move(dest);
    child.opened_ = opened;
    // The old last child has to be read here, before last_ moves on to the new one.
    child.prev_ = last_;
    if (last_ != nullptr)
        last_->next_ = &child;
    else
        first_ = &child;
    last_ = &child;
    AddToCount(1);
    return child;
}

void TPdfOutlineEntry::SetDest(std::unique_ptr<TPdfDestination> dest)
{
    if (dest != nullptr && !dest->BelongsTo(*doc_))
        throw EPdfInvalidValue("SetDest --the destination belongs to another document.");
    dest_ = std::move(dest);
}

void TPdfOutlineEntry::AddToCount(std::int32_t delta)
{
    // A change below a closed entry is hidden from everything above it.
    TPdfOutlineEntry* entry = this;
    entry->count_ += delta;
    // Adding a child to a closed entry changes that entry's count alone. Under an open entry the
    // parent gains one too, and the climb ends with the first closed ancestor, itself included.
    while (entry->opened_ && entry->parent_ != nullptr) {
        entry = entry->parent_;
        entry->count_ += delta;
    }
}

void TPdfOutlineEntry::SetOpened(bool opened)
{
    if (opened == opened_)
        return;
    opened_ = opened;
    // Example: a closed entry with 3 shown children under a parent counting 1 raises the parent to
    // 4 when opened and takes it back to 1 when closed.
    if (parent_ != nullptr && count_ != 0)
        parent_->AddToCount(opened ? count_ : -count_);
}

void TPdfOutlineEntry::WriteEntryKeys()
{
    TPdfDictionary& data = RequireData("Save");
    data.AddNumberItem("Count", opened_ ? count_ : -count_);
    data.AddItem("Title", std::make_unique<TPdfText>(title_));
    if (parent_ != nullptr)
        data.AddItem("Parent", *parent_->Data());
    // A destination can be cleared between saves, so its old key must go. The tree links need no
    // such removal, because AddChild sets them and nothing resets them to null.
    if (dest_ != nullptr)
        data.AddItem("Dest", dest_->GetValue());
    else
        data.RemoveItem("Dest");
    if (first_ != nullptr)
        data.AddItem("First", *first_->Data());
    if (last_ != nullptr)
        data.AddItem("Last", *last_->Data());
    if (prev_ != nullptr)
        data.AddItem("Prev", *prev_->Data());
    if (next_ != nullptr)
        data.AddItem("Next", *next_->Data());
}

void TPdfOutlineEntry::Save()
{
    // An explicit work list instead of recursion: an outline with many
    // siblings or deep nesting must not exhaust the call stack.
    std::vector<TPdfOutlineEntry*> pending{this};
    while (!pending.empty()) {
        TPdfOutlineEntry* entry = pending.back();
        pending.pop_back();
        entry->WriteEntryKeys();
        // The sibling is pushed before the child so that the child is popped first, which visits
        // entries in reading order and keeps at most one waiting sibling per level.
        if (entry->next_ != nullptr)
            pending.push_back(entry->next_);
        if (entry->first_ != nullptr)
            pending.push_back(entry->first_);
    }
}

TPdfOutlineRoot::TPdfOutlineRoot(PdfDocBase& doc) : TPdfOutlineEntry(doc, nullptr, true) {}

TPdfOutlineRoot& TPdfOutlineRoot::CreateRoot(PdfDocBase& doc)
{
    std::unique_ptr<TPdfOutlineRoot> root(new TPdfOutlineRoot(doc));
    root->CreateDictionary();
    root->Data()->AddNameItem("Type", "Outlines");
    return static_cast<TPdfOutlineRoot&>(doc.AddToObjectList(std::move(root)));
}

void TPdfOutlineRoot::Save()
{
    TPdfDictionary& data = RequireData("Save");
    data.AddNumberItem("Count", Count());
    if (First() != nullptr)
        data.AddItem("First", *First()->Data());
    if (Last() != nullptr)
        data.AddItem("Last", *Last()->Data());
    // Saving the first child is enough, as its work list follows the sibling chain and every
    // subtree.
    if (First() != nullptr)
        First()->Save();
}

} // namespace quillrow::pdf
