#pragma once

// Base of the classes that give a typed face to one dictionary of a document
// (information, catalog, outline entries, fonts).

#include "pdf/PdfObjects.h"

#include <string_view>

namespace quillrow::pdf {

class TPdfDictionaryWrapper {
public:
    TPdfDictionaryWrapper() = default;
    TPdfDictionaryWrapper(const TPdfDictionaryWrapper&) = delete;
    TPdfDictionaryWrapper& operator=(const TPdfDictionaryWrapper&) = delete;
    virtual ~TPdfDictionaryWrapper() = default;

    // Attaches the wrapped dictionary. It is not owned: it is an indirect
    // object owned by the document's cross-reference table.
    virtual void SetData(TPdfDictionary& dictionary) { data_ = &dictionary; }
    // The wrapped dictionary; null until SetData.
    TPdfDictionary* Data() const { return data_; }

protected:
    // The wrapped dictionary; fails with EPdfInvalidOperation naming the
    // operation when none is attached yet.
    TPdfDictionary& RequireData(std::string_view operation) const;

private:
    TPdfDictionary* data_ = nullptr;
};

} // namespace quillrow::pdf
