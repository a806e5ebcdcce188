#pragma once

// Helpers for the document, canvas and layout tests.

#include "pdf/PdfByteStream.h"
#include "pdf/PdfClock.h"
#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"
#include "platform/CodePage.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace quillrow::pdf::test {

// Code page 932 bytes of a UTF-8 literal.
inline std::string Sjis(std::string_view utf8)
{
    return platform::Utf8ToCp932(utf8);
}

// 2 January 2024, 03:04:05: every date text reads "D:20240102030405".
inline PdfLocalTime FixedTime()
{
    return PdfLocalTime{2024, 1, 2, 3, 4, 5};
}

inline std::string SaveToString(TPdfDoc& doc)
{
    PdfMemoryStream stream;
    doc.SaveToStream(stream);
    return stream.Data();
}

// A new document with one page; its canvas starts with "/F0 10 Tf\n".
struct OnePageDoc {
    OnePageDoc()
    {
        doc.NewDoc();
        doc.AddPage();
    }
    TPdfCanvas& Canvas() { return doc.GetCanvas(); }
    // What the page's content stream holds after the default font operator.
    std::string Written()
    {
        std::string content = Canvas().ContentStream()->Stream().Data();
        return content.substr(std::strlen("/F0 10 Tf\n"));
    }

    TPdfDoc doc;
};

// A text in a buffer of exactly its size, so that AddressSanitizer reports
// any read past its last byte.
class ExactText {
public:
    explicit ExactText(std::string_view bytes)
        : size_(bytes.size()),
          data_(std::make_unique<char[]>(bytes.size()))
    {
        std::memcpy(data_.get(), bytes.data(), bytes.size());
    }
    std::string_view View() const { return {data_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> data_;
};

} // namespace quillrow::pdf::test
