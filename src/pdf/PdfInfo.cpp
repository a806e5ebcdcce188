/*
 * Fills the information dictionary. Each setter, the date ones included, goes through SetText,
 * which asks RequireData for the dictionary and stores a new TPdfText under the key. The setter's
 * own name is handed to RequireData as the operation, so a new setter should pass its name too.
 */
#include "pdf/PdfInfo.h"

#include "pdf/PdfText.h"

#include <memory>

namespace quillrow::pdf {

void TPdfInfo::SetText(std::string_view operation, std::string_view key, std::string_view text)
{
    RequireData(operation).AddItem(key, std::make_unique<TPdfText>(text));
}

void TPdfInfo::SetAuthor(std::string_view text)
{
    SetText("SetAuthor", "Author", text);
}

void TPdfInfo::SetCreationDate(double date)
{
    SetText("SetCreationDate", "CreationDate", FormatPdfDate(date));
}

void TPdfInfo::SetModDate(double date)
{
    SetText("SetModDate", "ModDate", FormatPdfDate(date));
}

void TPdfInfo::SetCreator(std::string_view text)
{
    SetText("SetCreator", "Creator", text);
}

void TPdfInfo::SetTitle(std::string_view text)
{
    SetText("SetTitle", "Title", text);
}

void TPdfInfo::SetSubject(std::string_view text)
{
    SetText("SetSubject", "Subject", text);
}

void TPdfInfo::SetKeywords(std::string_view text)
{
    SetText("SetKeywords", "Keywords", text);
}

} // namespace quillrow::pdf
