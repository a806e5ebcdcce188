/*
 * Supplies the defaults that concrete fonts build on: a stored name, zero widths, and helpers that
 * turn constant tables into dictionary entries.
 */
#include "pdf/fonts/PdfFont.h"

#include "pdf/PdfObjects.h"

namespace quillrow::pdf {

void TPdfFont::Create(TPdfObjectMgr& /*objectMgr*/, std::string_view name)
{
    name_ = name;
}

int TPdfFont::CharWidthAt(std::string_view /*text*/, int /*position*/) const
{
    return 0;
}

void TPdfFont::CharWidths(std::string_view text, std::span<int> widths) const
{
    // Positions are asked for in ascending order, the fast path for CharWidthAt; entries of widths
    // beyond the text are left untouched.
    for (std::size_t i = 0; i < text.size() && i < widths.size(); ++i)
        widths[i] = CharWidthAt(text, static_cast<int>(i) + 1);
}

void TPdfFont::AddNameEntries(TPdfDictionary& dictionary, std::span<const TPDF_STR_TBL> table)
{
    for (const TPDF_STR_TBL& row : table)
        dictionary.AddNameItem(row.Key, row.Value);
}

void TPdfFont::AddNumberEntries(TPdfDictionary& dictionary, std::span<const TPDF_INT_TBL> table)
{
    for (const TPDF_INT_TBL& row : table)
        dictionary.AddNumberItem(row.Key, row.Value);
}

} // namespace quillrow::pdf
