#pragma once

// What a document offers to the parts that hang off it (outline entries,
// destinations): its cross-reference table and the list that owns its
// dictionary wrappers. The document class implements it.

#include "pdf/PdfDictionaryWrapper.h"
#include "pdf/PdfXref.h"

#include <memory>

namespace quillrow::pdf {

class PdfDocBase {
public:
    PdfDocBase() = default;
    PdfDocBase(const PdfDocBase&) = delete;
    PdfDocBase& operator=(const PdfDocBase&) = delete;
    virtual ~PdfDocBase() = default;

    // The cross-reference table of the open document.
    virtual TPdfXref& GetXref() = 0;
    // Takes a wrapper into the document's object list, which destroys its
    // wrappers with the document (the last added first); returns it.
    virtual TPdfDictionaryWrapper&
    AddToObjectList(std::unique_ptr<TPdfDictionaryWrapper> wrapper) = 0;
};

} // namespace quillrow::pdf
