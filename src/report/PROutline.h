#pragma once

// The report's side of a document outline: a wrapper around the document's
// outline root. The document's outline root owns it, so it lives exactly as
// long as the document.

#include "pdf/PdfOutlines.h"

namespace quillrow::pdf {
class TPdfDoc;
}

namespace quillrow::report {

class TPROutlineEntry : public pdf::PdfCompanion {
public:
    pdf::TPdfOutlineEntry* PdfEntry() const { return pdfEntry_; }

protected:
    pdf::TPdfOutlineEntry* pdfEntry_ = nullptr; // not owned
};

class TPROutlineRoot : public TPROutlineEntry {
public:
    // Wraps the outline root of an open document with outlines on and hands
    // itself to that root, which owns it from then on. Fails with the
    // document's errors when there is no such root.
    static TPROutlineRoot& Create(pdf::TPdfDoc& document);

private:
    TPROutlineRoot() = default;
};

} // namespace quillrow::report
