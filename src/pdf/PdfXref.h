#pragma once

// The cross-reference table: numbers the indirect objects of a document in
// the order they are registered, owns them, and writes the "xref" section.

#include "pdf/PdfObjects.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillrow::pdf {

// value as decimal text ("0" when negative), left-padded with "0" to width;
// a longer text is not cut.
std::string ZeroPaddedText(std::int64_t value, int width);

// One line of the table: entry i describes object number i.
class TPdfXrefEntry {
public:
    // The free entry: type "f", generation 0, no object.
    TPdfXrefEntry() = default;
    // An entry in use ("n") owning its object, with the object's generation.
    explicit TPdfXrefEntry(std::unique_ptr<TPdfObject> value);

    std::string_view EntryType() const { return inUse_ ? "n" : "f"; }
    // Position of the object in the output file; -1 until it is written.
    std::int32_t ByteOffset() const { return byteOffset_; }
    void SetByteOffset(std::int32_t offset) { byteOffset_ = offset; }
    std::int32_t GenerationNumber() const { return generationNumber_; }
    void SetGenerationNumber(std::int32_t generation) { generationNumber_ = generation; }
    TPdfObject* Value() const { return value_.get(); }

    // "0000000011 00000 n": offset, generation and type.
    std::string AsString() const;

private:
    friend class TPdfXref; // puts an object's written form in its place

    std::unique_ptr<TPdfObject> value_;
    std::int32_t byteOffset_ = -1;
    std::int32_t generationNumber_ = 0;
    bool inUse_ = false;
};

class TPdfXref : public TPdfObjectMgr {
public:
    // Starts with the free entry 0 (generation 65535).
    TPdfXref();

    using TPdfObjectMgr::AddObject;
    // Registers a direct object under the next number and owns it from then
    // on. Fails with EPdfInvalidOperation "AddObject --wrong object type." for
    // an object that is already indirect or a reference.
    TPdfObject& AddObject(std::unique_ptr<TPdfObject> obj) override;
    // The object registered under that number; null for 0. Fails with
    // EPdfInvalidValue for a number the table never gave out.
    TPdfObject* GetObject(std::int32_t objectNumber) const override;
    // The number obj is registered under here; 0 when it is not one of this
    // table's live objects. Looks only at the pointer, so a pointer to an
    // object of a freed document (or one kept as its written form) may be
    // handed in safely.
    std::int32_t NumberOf(const TPdfObject* obj) const;
    TPdfObject* SharedObject(std::string_view key) const override;
    // obj must be registered here.
    void KeepSharedObject(std::string_view key, TPdfObject& obj) override;

    // Replaces the object registered under that number with the bytes its
    // value writes (PdfWrittenObject), for an object that will not change any
    // more: the file is written the same, in far less memory. References to it
    // stay valid; pointers to the object itself do not. Fails with
    // EPdfInvalidValue for a number that holds no object.
    void KeepWrittenForm(std::int32_t objectNumber);

    TPdfXrefEntry& Items(std::size_t index);
    // Entries, the free entry included.
    std::size_t ItemCount() const { return entries_.size(); }

    // "xref\r\n0 <count>\r\n" and one 20-byte line per entry.
    void WriteToStream(PdfByteStream& stream) const;

private:
    std::deque<TPdfXrefEntry> entries_; // grows without moving what it holds
    std::map<std::string, TPdfObject*, std::less<>> shared_;
    std::unordered_map<const TPdfObject*, std::int32_t> numbers_;
};

} // namespace quillrow::pdf
