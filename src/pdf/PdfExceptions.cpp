/*
 * Turns error text kept in code page 932 into UTF-8, choosing the conversion by the exception's
 * dynamic type.
 */
#include "pdf/PdfExceptions.h"

#include "platform/CodePage.h"

namespace quillrow::pdf {

std::string EPdfError::Utf8Message() const
{
    return platform::Cp932ToUtf8(what());
}

std::string PrintableMessage(const std::exception& error)
{
    if (const auto* pdfError = dynamic_cast<const EPdfError*>(&error))
        return pdfError->Utf8Message();
    return error.what();
}

} // namespace quillrow::pdf
