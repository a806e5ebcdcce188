#pragma once

// The document information dictionary: author, title, dates and the like.

#include "pdf/PdfDictionaryWrapper.h"

#include <string_view>

namespace quillrow::pdf {

// Each setter puts a new text under its key, so a key set again replaces its
// old value and moves to the end. Texts are code page 932 bytes.
class TPdfInfo : public TPdfDictionaryWrapper {
public:
    void SetAuthor(std::string_view text);
    // The date text of the moment of the call (FormatPdfDate); date is not used.
    void SetCreationDate(double date);
    void SetModDate(double date);
    void SetCreator(std::string_view text);
    void SetTitle(std::string_view text);
    void SetSubject(std::string_view text);
    void SetKeywords(std::string_view text);

private:
    void SetText(std::string_view operation, std::string_view key, std::string_view text);
};

} // namespace quillrow::pdf
