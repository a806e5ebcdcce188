#pragma once

// What a document offers to the parts that hang off it (outline entries,
// destinations): its cross-reference table and the list that owns its
// dictionary wrappers. The document class implements it.
//
// Lifetimes: every object, wrapper (outline entry, catalog, information) and
// image of a document lives until the document is freed (TPdfDoc::FreeDoc,
// NewDoc, or its destruction); pointers and references to them are invalid
// from then on. Each document also carries a generation number that no other
// document, before or after, has: a destination keeps it, so that a
// destination made for one document is refused by any other.

#include "pdf/PdfDictionaryWrapper.h"
#include "pdf/PdfXref.h"

#include <cstdint>
#include <memory>

namespace quillrow::pdf {

class PdfDocBase {
public:
    PdfDocBase() { NextGeneration(); }
    PdfDocBase(const PdfDocBase&) = delete;
    PdfDocBase& operator=(const PdfDocBase&) = delete;
    virtual ~PdfDocBase() = default;

    // The cross-reference table of the open document.
    virtual TPdfXref& GetXref() = 0;
    // Takes a wrapper into the document's object list, which destroys its
    // wrappers with the document (the last added first); returns it.
    virtual TPdfDictionaryWrapper&
    AddToObjectList(std::unique_ptr<TPdfDictionaryWrapper> wrapper) = 0;
    // Whether the wrapper is one of this document's, alive: looks only at the
    // pointer, so a wrapper of a freed document may be asked about safely.
    virtual bool HoldsWrapper(const TPdfDictionaryWrapper* wrapper) const = 0;

    // Unique to this document in the process; changes when the document
    // object starts another document.
    std::uint64_t Generation() const { return generation_; }

protected:
    // Gives the document a new generation number (a new document begins).
    void NextGeneration();

private:
    std::uint64_t generation_ = 0;
};

} // namespace quillrow::pdf
