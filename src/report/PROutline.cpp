/*
 * Wraps a document's outline root for the report and hands the wrapper's ownership to that root.
 */
#include "report/PROutline.h"

#include "pdf/PdfDoc.h"

#include <memory>

namespace quillrow::report {

TPROutlineRoot& TPROutlineRoot::Create(pdf::TPdfDoc& document)
{
    pdf::TPdfOutlineRoot& pdfRoot = document.GetOutlineRoot();
    std::unique_ptr<TPROutlineRoot> root(new TPROutlineRoot());
    root->pdfEntry_ = &pdfRoot;
    // Taken before the move, which leaves root null.
    TPROutlineRoot& result = *root;
    pdfRoot.SetReference(std::move(root));
    return result;
}

} // namespace quillrow::report
