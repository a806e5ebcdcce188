/*
 * Hands wrapper methods their attached dictionary, or throws with the calling operation's name at
 * the start of the message.
 */
#include "pdf/PdfDictionaryWrapper.h"

#include "pdf/PdfExceptions.h"

#include <string>

namespace quillrow::pdf {

TPdfDictionary& TPdfDictionaryWrapper::RequireData(std::string_view operation) const
{
    if (data_ == nullptr)
        throw EPdfInvalidOperation(std::string(operation) + " --no dictionary attached.");
    return *data_;
}

} // namespace quillrow::pdf
