/*
 * Keeps the indirect objects in one deque whose index is the object number, and prints that deque
 * as the cross-reference section. AddObject fills the deque and the pointer-to-number map
 * together, and KeepWrittenForm clears an object from both lookup maps before freeing it, so
 * neither is left with a dangling pointer. Byte offsets are not worked out here: they are set on
 * the entries reached through Items, and WriteToStream prints what it finds.
 */
#include "pdf/PdfXref.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"
#include "pdf/PdfWrittenObject.h"

#include <limits>

namespace quillrow::pdf {
namespace {

constexpr std::int32_t kFreeGeneration = 65535;
constexpr std::size_t kLineSize = 20; // 18 bytes and CR LF

void AppendZeroPadded(std::string& out, std::int64_t value, int width)
{
    // A negative value prints as zeros, so an offset still at -1 gives "0000000000"; 11 at width
    // 10 gives "0000000011".
    const std::string digits = FormatInteger(value < 0 ? 0 : value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

} // namespace

std::string ZeroPaddedText(std::int64_t value, int width)
{
    std::string out;
    AppendZeroPadded(out, value, width);
    return out;
}

// value must not be null. value_ is declared before generationNumber_ and so is initialised first,
// which lets the generation be read through it.
TPdfXrefEntry::TPdfXrefEntry(std::unique_ptr<TPdfObject> value)
    : value_(std::move(value)),
      generationNumber_(value_->GenerationNumber()),
      inUse_(true)
{
}

std::string TPdfXrefEntry::AsString() const
{
    std::string out;
    out.reserve(18);
    AppendZeroPadded(out, byteOffset_, 10);
    out += ' ';
    AppendZeroPadded(out, generationNumber_, 5);
    out += ' ';
    out += EntryType();
    return out;
}

TPdfXref::TPdfXref()
{
    // The free entry takes index 0, so the first registered object gets number 1 and NumberOf can
    // use 0 for "not here".
    entries_.emplace_back();
    entries_.back().SetGenerationNumber(kFreeGeneration);
}

TPdfObject& TPdfXref::AddObject(std::unique_ptr<TPdfObject> obj)
{
    if (obj == nullptr || obj->ObjectKind() != okDirect)
        throw EPdfInvalidOperation("AddObject --wrong object type.");
    // The next number equals the current size, so the size itself must still fit a 32-bit integer.
    if (entries_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EPdfInvalidOperation("AddObject --too many objects.");
    // Taken before the move empties obj; the object itself stays where it is on the heap.
    TPdfObject& added = *obj;
    const auto number = static_cast<std::int32_t>(entries_.size());
    entries_.emplace_back(std::move(obj));
    added.SetObjectNumber(number);
    numbers_.emplace(&added, number);
    return added;
}

std::int32_t TPdfXref::NumberOf(const TPdfObject* obj) const
{
    const auto found = numbers_.find(obj);
    return found != numbers_.end() ? found->second : 0;
}

TPdfObject* TPdfXref::GetObject(std::int32_t objectNumber) const
{
    if (objectNumber < 0 || static_cast<std::size_t>(objectNumber) >= entries_.size())
        throw EPdfInvalidValue("GetObject --invalid object number: " + FormatInteger(objectNumber));
    return entries_[static_cast<std::size_t>(objectNumber)].Value();
}

TPdfObject* TPdfXref::SharedObject(std::string_view key) const
{
    const auto found = shared_.find(key);
    return found != shared_.end() ? found->second : nullptr;
}

void TPdfXref::KeepSharedObject(std::string_view key, TPdfObject& obj)
{
    // A later object under the same key replaces the earlier one. The pointer does not own the
    // object.
    shared_.insert_or_assign(std::string(key), &obj);
}

void TPdfXref::KeepWrittenForm(std::int32_t objectNumber)
{
    TPdfObject* obj = GetObject(objectNumber);
    if (obj == nullptr)
        throw EPdfInvalidValue("KeepWrittenForm --no object under number 0.");
    if (dynamic_cast<PdfWrittenObject*>(obj) != nullptr)
        return;
    // The bytes are written before the table is touched, so an exception from writing leaves the
    // old object registered.
    auto written = std::make_unique<PdfWrittenObject>(*obj);
    written->SetObjectNumber(objectNumber);
    // One object may be shared under several keys, so the whole map is searched.
    std::erase_if(shared_, [obj](const auto& kept) { return kept.second == obj; });
    numbers_.erase(obj);
    // Frees the old object. The entry keeps its offset and generation.
    entries_[static_cast<std::size_t>(objectNumber)].value_ = std::move(written);
}

TPdfXrefEntry& TPdfXref::Items(std::size_t index)
{
    if (index >= entries_.size())
        throw EPdfInvalidValue("Items --index out of range: " +
                               FormatInteger(static_cast<std::int64_t>(index)));
    return entries_[index];
}

void TPdfXref::WriteToStream(PdfByteStream& stream) const
{
    // Built whole in memory and written in one piece.
    std::string section =
        "xref\r\n0 " + FormatInteger(static_cast<std::int64_t>(entries_.size())) + "\r\n";
    section.reserve(section.size() + entries_.size() * kLineSize);
    for (const TPdfXrefEntry& entry : entries_) {
        // Readers find an entry by its position, so the width is fixed: 10 + 1 + 5 + 1 + 1
        // characters and CR LF make 20 bytes.
        AppendZeroPadded(section, entry.ByteOffset(), 10);
        section += ' ';
        AppendZeroPadded(section, entry.GenerationNumber(), 5);
        section += ' ';
        section += entry.EntryType();
        section += "\r\n";
    }
    WriteText(section, stream);
}

} // namespace quillrow::pdf
