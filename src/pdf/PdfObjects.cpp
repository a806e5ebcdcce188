/*
 * Writes the PDF value types and keeps the containers that link them into an object graph. A
 * nested value goes out through WriteToStream, which writes a direct object in place and a
 * reference for any other; the body of a numbered object comes from WriteObjectToStream. Arrays
 * and dictionaries hold either an owned object or just an object number, which lookups resolve
 * through the object manager. Dictionaries keep insertion order, leave removed slots in place for
 * a while, and gain a hash index as they grow.
 */
#include "pdf/PdfObjects.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"

#include <algorithm>
#include <limits>

namespace quillrow::pdf {
namespace {

constexpr std::string_view kWrongObject = "internal error. wrong object.";

// Below this many entries a linear scan beats hashing, and small dictionaries
// (most of a document) carry no index at all.
constexpr std::size_t kIndexThreshold = 16;

} // namespace

// ---- TPdfObject

void TPdfObject::WriteValue(PdfByteStream& /*stream*/) {}

void TPdfObject::WriteToStream(PdfByteStream& stream)
{
    // Any kind but okDirect is written as a reference: object 12 of generation 0 gives "12 0 R".
    if (objectKind_ == okDirect) {
        WriteValue(stream);
        return;
    }
    WriteText(FormatInteger(objectNumber_), stream);
    WriteText(" ", stream);
    WriteText(FormatInteger(generationNumber_), stream);
    WriteText(" R", stream);
}

void TPdfObject::WriteObjectToStream(PdfByteStream& stream)
{
    // Checked before the first byte goes out, so a refused object leaves the stream untouched.
    if (objectKind_ != okIndirect)
        throw EPdfInvalidOperation("internal error wrong object type");
    WriteText(FormatInteger(objectNumber_) + " " + FormatInteger(generationNumber_) + " obj\r\n",
              stream);
    WriteValue(stream);
    WriteText("\r\nendobj\r\n", stream);
}

void TPdfObject::SetObjectNumber(std::int32_t n)
{
    objectNumber_ = n;
    // The kind follows the number: zero or a negative number makes the object direct again, and
    // containers owning it then write its full value instead of a reference.
    objectKind_ = n > 0 ? okIndirect : okDirect;
}

// ---- values

void TPdfNull::WriteValue(PdfByteStream& stream)
{
    WriteText("null", stream);
}

void TPdfBoolean::WriteValue(PdfByteStream& stream)
{
    WriteText(value_ ? "true" : "false", stream);
}

void TPdfNumber::WriteValue(PdfByteStream& stream)
{
    WriteText(FormatInteger(value_), stream);
}

void TPdfReal::WriteValue(PdfByteStream& stream)
{
    WriteText(FormatGeneral(value_), stream);
}

void TPdfText::WriteValue(PdfByteStream& stream)
{
    // The form is chosen at each write from the text itself. The literal form needs EscapeText,
    // because an unescaped parenthesis or backslash in the text could change where the string ends
    // or what it says.
    if (NeedsUnicodeForm(value_)) {
        WriteText("<", stream);
        WriteText(UnicodeTextHeader(), stream);
        WriteText(TextToUnicodeHex(value_), stream);
        WriteText(">", stream);
    } else {
        WriteText("(", stream);
        WriteText(EscapeText(value_), stream);
        WriteText(")", stream);
    }
}

void TPdfName::WriteValue(PdfByteStream& stream)
{
    WriteName(value_, stream);
}

TPdfVirtualObject::TPdfVirtualObject()
{
    // A virtual object only stands for an object number, so it cannot be made without one.
    throw EPdfError("virtualObject must be create by CreateVirtual method.");
}

// ---- references held by containers

namespace {

TPdfObject* ResolveNumber(const TPdfObjectMgr* objectMgr, std::int32_t objectNumber)
{
    // Without a manager a reference cannot be followed; the lookup then gives null instead of
    // failing.
    return objectMgr != nullptr ? objectMgr->GetObject(objectNumber) : nullptr;
}

// An owned member standing for an indirect object (a reference handed over
// as such) resolves like a reference.
TPdfObject* ResolveOwned(const TPdfObjectMgr* objectMgr, TPdfObject* owned)
{
    return owned->ObjectKind() == okDirect ? owned
                                           : ResolveNumber(objectMgr, owned->ObjectNumber());
}

void WriteReference(std::int32_t objectNumber, PdfByteStream& stream)
{
    // Containers keep only the object number, so the generation is written as a fixed 0.
    WriteText(FormatInteger(objectNumber), stream);
    WriteText(" 0 R", stream);
}

} // namespace

// ---- TPdfArray

std::unique_ptr<TPdfArray> TPdfArray::CreateNumArray(TPdfObjectMgr* objectMgr,
                                                     std::span<const std::int32_t> values)
{
    auto array = std::make_unique<TPdfArray>(objectMgr);
    array->items_.reserve(values.size());
    for (const std::int32_t value : values)
        array->AddItem(std::make_unique<TPdfNumber>(value));
    return array;
}

void TPdfArray::CheckNotNull(const TPdfObject* obj)
{
    if (obj == nullptr)
        throw EPdfInvalidValue(std::string(kWrongObject));
}

void TPdfArray::AddItem(const TPdfObject& obj)
{
    // Only the number of an indirect object is kept, not its address. The array therefore neither
    // owns the object nor holds a pointer that could outlive it; each lookup asks the manager
    // again.
    if (obj.ObjectKind() != okDirect) {
        if (obj.ObjectNumber() > 0)
            items_.push_back(Item{nullptr, obj.ObjectNumber()});
        else // a reference that was never numbered: keep it as an object
            items_.push_back(Item{TPdfVirtualObject::CreateVirtual(obj.ObjectNumber())});
        return;
    }
    // Only a direct object this array already holds can come back by reference.
    const bool held = std::any_of(items_.begin(), items_.end(),
                                  [&](const Item& item) { return item.Owned.get() == &obj; });
    // An object already held passes this check and is not added a second time, so the call changes
    // nothing.
    if (!held)
        throw EPdfInvalidOperation(
            "AddItem --a direct object must be handed over with its ownership.");
}

TPdfObject* TPdfArray::Resolve(const Item& item) const
{
    if (item.Owned == nullptr)
        return ResolveNumber(objectMgr_, item.Reference);
    return ResolveOwned(objectMgr_, item.Owned.get());
}

TPdfObject* TPdfArray::Items(std::size_t index) const
{
    if (index >= items_.size())
        throw EPdfInvalidValue("Items --index out of range: " +
                               FormatInteger(static_cast<std::int64_t>(index)));
    // Can be null although the index is valid, when the item is a reference that does not resolve.
    return Resolve(items_[index]);
}

TPdfName* TPdfArray::FindName(std::string_view name) const
{
    for (const Item& item : items_) {
        // Resolving first lets a name behind a reference match as well. The cast gives null for an
        // unresolved item or another type, and the search moves on.
        auto* found = dynamic_cast<TPdfName*>(Resolve(item));
        if (found != nullptr && found->Value() == name)
            return found;
    }
    return nullptr;
}

bool TPdfArray::RemoveName(std::string_view name)
{
    // Finds the first match only: a name held twice is still there once after the call.
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& item) {
        const auto* found = dynamic_cast<const TPdfName*>(Resolve(item));
        return found != nullptr && found->Value() == name;
    });
    if (it == items_.end())
        return false;
    // Destroys a direct name or the reference; a referenced indirect name
    // stays with its object manager.
    items_.erase(it);
    return true;
}

void TPdfArray::WriteValue(PdfByteStream& stream)
{
    WriteText("[", stream);
    for (const Item& item : items_) {
        // Owned items go through WriteToStream rather than WriteValue, so one that stands for an
        // indirect object still comes out as a reference.
        if (item.Owned != nullptr)
            item.Owned->WriteToStream(stream);
        else
            WriteReference(item.Reference, stream);
        // The space follows every item, the last included: 1 and 2 give "[1 2 ]".
        WriteText(" ", stream);
    }
    WriteText("]", stream);
}

// ---- TPdfDictionaryElement

TPdfDictionaryElement::TPdfDictionaryElement(std::string_view key,
                                             std::unique_ptr<TPdfObject> value, bool isInternal)
    : key_(key),
      value_(std::move(value)),
      isInternal_(isInternal)
{
    if (value_ == nullptr)
        throw EPdfInvalidValue(std::string(kWrongObject));
}

// The reference must not be 0: that value marks an element that owns its object, and Resolve would
// then use an empty value_. PutReference passes only numbers above 0.
TPdfDictionaryElement::TPdfDictionaryElement(std::string_view key, std::int32_t reference,
                                             bool isInternal)
    : key_(key),
      reference_(reference),
      isInternal_(isInternal)
{
}

TPdfObject* TPdfDictionaryElement::Value() const
{
    if (value_ == nullptr && reference_ != 0)
        value_ = TPdfVirtualObject::CreateVirtual(reference_);
    return value_.get();
}

TPdfObject* TPdfDictionaryElement::Resolve(const TPdfObjectMgr* objectMgr) const
{
    if (reference_ != 0)
        return ResolveNumber(objectMgr, reference_);
    return ResolveOwned(objectMgr, value_.get());
}

void TPdfDictionaryElement::WriteValue(PdfByteStream& stream) const
{
    if (reference_ != 0)
        WriteReference(reference_, stream);
    else
        value_->WriteToStream(stream);
}

// Empties the element but leaves its slot in the dictionary's list, so the slot numbers of later
// elements, which the index relies on, do not shift.
void TPdfDictionaryElement::Remove()
{
    value_.reset();
    reference_ = 0;
    key_.clear();
    key_.shrink_to_fit();
}

// ---- TPdfDictionary

TPdfDictionary::TPdfDictionary(TPdfObjectMgr* objectMgr) : objectMgr_(objectMgr) {}

TPdfDictionary::~TPdfDictionary() = default;

void TPdfDictionary::Put(std::string_view key, std::unique_ptr<TPdfObject> value, bool isInternal)
{
    Append(
        TPdfDictionaryElement(key, std::move(value), isInternal)); // refuses null before any change
}

void TPdfDictionary::PutReference(std::string_view key, const TPdfObject& value, bool isInternal)
{
    if (value.ObjectKind() == okDirect)
        throw EPdfInvalidOperation(
            "AddItem --a direct object must be handed over with its ownership.");
    if (value.ObjectNumber() > 0)
        Append(TPdfDictionaryElement(key, value.ObjectNumber(), isInternal));
    else // a reference that was never numbered: keep it as an object
        Append(TPdfDictionaryElement(key, TPdfVirtualObject::CreateVirtual(value.ObjectNumber()),
                                     isInternal));
}

void TPdfDictionary::Append(TPdfDictionaryElement element)
{
    // Dropping the old entry first keeps keys unique and moves a repeated key to the end: adding
    // A, B and then A again leaves B, A.
    RemoveItem(element.Key());
    // Most dictionaries hold a few entries: skip the growth steps 1 and 2.
    if (elements_.empty())
        elements_.reserve(2);
    elements_.push_back(std::move(element));
    // The key is read from the stored element because the parameter has been moved from. The index
    // is first built when ItemCount reaches 16; after that Compact rebuilds it and never drops it,
    // even if the dictionary shrinks.
    if (index_ != nullptr)
        index_->emplace(elements_.back().Key(), elements_.size() - 1);
    else if (ItemCount() >= kIndexThreshold)
        RebuildIndex();
}

void TPdfDictionary::AddItem(std::string_view key, const TPdfObject& value)
{
    PutReference(key, value, false);
}

void TPdfDictionary::AddInternalItem(std::string_view key, const TPdfObject& value)
{
    PutReference(key, value, true);
}

// The returned number is owned by the dictionary; it is destroyed when its key is set again or
// removed.
TPdfNumber& TPdfDictionary::AddNumberItem(std::string_view key, std::int32_t value)
{
    return AddItem(key, std::make_unique<TPdfNumber>(value));
}

TPdfName& TPdfDictionary::AddNameItem(std::string_view key, std::string_view value)
{
    return AddItem(key, std::make_unique<TPdfName>(value));
}

std::size_t TPdfDictionary::FindSlot(std::string_view key) const
{
    // Both ways must give the same answer: removed entries are erased from the index and skipped
    // by the scan.
    if (index_ != nullptr) {
        const auto it = index_->find(key);
        return it != index_->end() ? it->second : kNoSlot;
    }
    for (std::size_t slot = 0; slot < elements_.size(); ++slot) {
        const TPdfDictionaryElement& element = elements_[slot];
        // A removed element has an empty key, so without the IsRemoved test a search for an empty
        // key could find a dead slot.
        if (!element.IsRemoved() && element.Key() == key)
            return slot;
    }
    return kNoSlot;
}

void TPdfDictionary::RemoveItem(std::string_view key)
{
    const std::size_t slot = FindSlot(key);
    if (slot != kNoSlot)
        RemoveSlot(slot);
}

void TPdfDictionary::RemoveSlot(std::size_t slot)
{
    // Must come before Remove, which clears the key needed to find the index entry.
    if (index_ != nullptr)
        index_->erase(elements_[slot].Key());
    elements_[slot].Remove();
    ++removedCount_;
    // Compacts once more than half the slots are dead, which spreads the cost of closing gaps over
    // many removals. Of 10 slots, the fifth removal leaves the list alone (10 > 10 fails); the
    // sixth gives 12 > 10 and shrinks it to 4.
    if (removedCount_ * 2 > elements_.size())
        Compact();
}

void TPdfDictionary::Compact()
{
    std::erase_if(elements_,
                  [](const TPdfDictionaryElement& element) { return element.IsRemoved(); });
    removedCount_ = 0;
    // Closing the gaps moves elements to lower slots, so every slot number in the old index may be
    // wrong.
    if (index_ != nullptr)
        RebuildIndex();
}

void TPdfDictionary::RebuildIndex()
{
    index_ = std::make_unique<KeyIndex>();
    index_->reserve(elements_.size());
    for (std::size_t slot = 0; slot < elements_.size(); ++slot)
        if (!elements_[slot].IsRemoved())
            index_->emplace(elements_[slot].Key(), slot);
}

TPdfDictionaryElement& TPdfDictionary::Items(std::size_t index)
{
    if (index >= ItemCount())
        throw EPdfInvalidValue("Items --index out of range: " +
                               FormatInteger(static_cast<std::int64_t>(index)));
    // The index counts live entries, while elements_ may still contain dead slots. With A, a
    // removed slot and C, Items(1) must give C, which holds only after compacting. The returned
    // reference may stop being valid at the next addition or removal.
    if (removedCount_ > 0)
        Compact();
    return elements_[index];
}

TPdfObject* TPdfDictionary::ValueByName(std::string_view key) const
{
    const std::size_t slot = FindSlot(key);
    // Null means either that the key is absent or that its reference does not resolve; callers
    // cannot tell the two apart here.
    return slot == kNoSlot ? nullptr : elements_[slot].Resolve(objectMgr_);
}

void TPdfDictionary::WriteValue(PdfByteStream& stream)
{
    WriteText("<<\r\n", stream);
    for (const TPdfDictionaryElement& element : elements_) {
        // Internal entries stay reachable through ValueByName but are left out of the file.
        if (element.IsRemoved() || element.IsInternal())
            continue;
        WriteName(element.Key(), stream);
        WriteText(" ", stream);
        element.WriteValue(stream);
        WriteText("\r\n", stream);
    }
    WriteText(">>", stream);
}

// ---- TPdfStream

TPdfStream::TPdfStream(TPdfObjectMgr* objectMgr)
    : attributes_(std::make_unique<TPdfDictionary>(objectMgr)),
      stream_(std::make_unique<PdfMemoryStream>())
{
    // Length is a placeholder until WriteValue sets the real size. Adding both entries in the
    // constructor puts them ahead of whatever the owner adds later.
    attributes_->AddNumberItem("Length", 0);
    attributes_->AddItem("Filter", std::make_unique<TPdfArray>(objectMgr));
}

void TPdfStream::WriteValue(PdfByteStream& stream)
{
    // Length is a 32-bit number, so the size is checked before the cast below and before anything
    // is written.
    if (stream_->Size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EPdfError("WriteValue --stream data larger than 2147483647 bytes.");
    // Data is never compressed, so a FlateDecode filter would make it unreadable.
    if (TPdfArray* filter = attributes_->PdfArrayByName("Filter"))
        filter->RemoveName("FlateDecode");
    TPdfNumber* length = attributes_->PdfNumberByName("Length");
    if (length == nullptr)
        length = &attributes_->AddNumberItem("Length", 0);
    // Set on each write, so data appended since an earlier one is counted, and set before the
    // attributes go out, because the dictionary precedes the data.
    length->SetValue(static_cast<std::int32_t>(stream_->Size()));
    attributes_->WriteToStream(stream);
    WriteText("\r\nstream\r\n", stream);
    WriteText(stream_->Data(), stream);
    // This line break is not part of the data and not counted: 5 bytes of data give Length 5,
    // although 6 bytes stand before the keyword.
    WriteText("\nendstream", stream);
}

// ---- TPdfBinary

void TPdfBinary::WriteValue(PdfByteStream& stream)
{
    // The bytes go out with no delimiters or escaping, so whoever fills the stream must supply
    // complete PDF syntax, as PaletteText does with its angle brackets.
    WriteText(stream_->Data(), stream);
}

std::string DictionaryType(const TPdfDictionary& dictionary)
{
    // A dictionary without a name under Type gives an empty string, so callers can compare the
    // result without a null check.
    const TPdfName* type = dictionary.PdfNameByName("Type");
    return type != nullptr ? type->Value() : std::string();
}

} // namespace quillrow::pdf
