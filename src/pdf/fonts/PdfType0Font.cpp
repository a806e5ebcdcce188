/*
 * Turns the width entries of a composite font's first descendant into a per-code width table and
 * measures text with it. SetData parses the dictionary values and SetCodeToCid supplies the code
 * map; each ends in ResolveCodeWidths, so they may be called in either order and repeated.
 * Measuring then reads the resulting table, and CharWidthAt, although const, also updates
 * remembered lead-byte state for the next call.
 */
#include "pdf/fonts/PdfType0Font.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfObjects.h"

namespace quillrow::pdf {

namespace {

std::uint16_t WidthValue(std::int32_t value)
{
    // Checked before the cast, which would otherwise wrap: 65536 would become 0 and pass for an
    // undeclared width.
    if (value < 0 || value > 0xFFFF)
        throw EPdfInvalidValue("SetData --invalid width value..");
    return static_cast<std::uint16_t>(value);
}

std::uint16_t OptionalWidth(const TPdfDictionary* dictionary, std::string_view key)
{
    // A null dictionary and a null entry both give 0, so callers need not check for a descendant
    // font or descriptor first.
    const TPdfNumber* number = dictionary != nullptr ? dictionary->PdfNumberByName(key) : nullptr;
    return number != nullptr ? WidthValue(number->Value()) : 0;
}

const TPdfNumber* AsNumber(const TPdfObject* item)
{
    // The cast gives null for a null item as well as for another type, so one null check covers
    // both.
    return dynamic_cast<const TPdfNumber*>(item);
}

// Reads a "W" array: a first CID followed either by a last CID and one width
// (range form) or by an array of the widths of consecutive CIDs.
std::vector<TPdfCIDWidthItem> ReadWidthItems(const TPdfArray* w)
{
    // For example, [1 3 500 10 [600 700]] yields {1, 3, 500}, {10, 10, 600} and {11, 11, 700}.
    std::vector<TPdfCIDWidthItem> items;
    const std::size_t count = w != nullptr ? w->ItemCount() : 0;
    std::size_t i = 0;
    while (i < count) {
        const TPdfNumber* first = AsNumber(w->Items(i));
        if (first == nullptr)
            throw EPdfInvalidValue("invalid W array start pos..");
        if (i + 1 >= count)
            break; // a lone first CID at the end declares nothing
        const TPdfObject* next = w->Items(i + 1);
        if (const TPdfNumber* last = AsNumber(next)) {
            const TPdfNumber* width = i + 2 < count ? AsNumber(w->Items(i + 2)) : nullptr;
            if (width == nullptr)
                throw EPdfInvalidValue("invalid W array end pos..");
            items.push_back({first->Value(), last->Value(), WidthValue(width->Value())});
            i += 3;
        } else if (const auto* widths = dynamic_cast<const TPdfArray*>(next)) {
            std::int32_t cid = first->Value();
            for (std::size_t k = 0; k < widths->ItemCount(); ++k, ++cid) {
                const TPdfNumber* width = AsNumber(widths->Items(k));
                if (width == nullptr)
                    throw EPdfInvalidValue("invalid W array value..");
                items.push_back({cid, cid, WidthValue(width->Value())});
            }
            // The first CID and its array are two entries however many widths the array holds; an
            // empty one adds no items.
            i += 2;
        } else {
            throw EPdfInvalidValue("invalid W array value..");
        }
    }
    return items;
}

} // namespace

TPdfType0Font::TPdfType0Font() = default;
TPdfType0Font::~TPdfType0Font() = default;

void TPdfType0Font::SetCodeToCid(PdfCodeToCid codeToCid)
{
    codeToCid_ = codeToCid;
    ResolveCodeWidths();
}

void TPdfType0Font::SetData(TPdfDictionary& data)
{
    const TPdfArray* descendants = data.PdfArrayByName("DescendantFonts");
    const auto* cidFont = descendants != nullptr && descendants->ItemCount() > 0
                              ? dynamic_cast<const TPdfDictionary*>(descendants->Items(0))
                              : nullptr;
    // Everything that can reject the data is read into locals first, so a malformed width throws
    // before the base class or any member here has changed.
    const std::uint16_t defaultWidth = OptionalWidth(cidFont, "DW");
    const std::uint16_t missingWidth =
        OptionalWidth(cidFont != nullptr ? cidFont->PdfDictionaryByName("FontDescriptor") : nullptr,
                      "MissingWidth");
    std::vector<TPdfCIDWidthItem> items =
        ReadWidthItems(cidFont != nullptr ? cidFont->PdfArrayByName("W") : nullptr);

    TPdfFont::SetData(data);
    defaultWidth_ = defaultWidth;
    missingWidth_ = missingWidth;
    widthItems_ = std::move(items);
    ResolveCodeWidths();
}

void TPdfType0Font::ResolveCodeWidths()
{
    lastText_ = nullptr;
    // Only the code map decides whether a table exists. With a map but no SetData yet, it is built
    // from no items and zero widths.
    if (codeToCid_ == nullptr)
        codeWidths_.reset();
    else
        codeWidths_ =
            std::make_unique<PdfCodeWidths>(codeToCid_, widthItems_, defaultWidth_, missingWidth_);
}

// Whether the byte before index is a lead byte, which is when the run of
// lead-range bytes before index has odd length. Known without looking back
// when the previous call measured the byte before it in the same text.
bool TPdfType0Font::AfterLeadByte(std::string_view text, std::size_t index) const
{
    // Index 0 never matches, because nextIndex_ is at least 1 after a measurement; starting a text
    // again therefore counts afresh, over no bytes.
    if (index == nextIndex_ && text.data() == lastText_ && text.size() == lastSize_)
        return nextAfterLead_;
    lastText_ = text.data();
    lastSize_ = text.size();
    std::size_t run = 0;
    while (run < index && IsLeadByte(static_cast<unsigned char>(text[index - run - 1])))
        ++run;
    // Lead bytes pair up from the start of the run: before index 2, 83 83 is a complete character
    // (run 2, false), while 41 83 leaves 83 open (run 1, true).
    return run % 2 == 1;
}

int TPdfType0Font::CharWidthAt(std::string_view text, int position) const
{
    // Positions below 1 wrap around to a large index.
    const std::size_t index = static_cast<std::size_t>(position) - 1;
    if (index >= text.size() || codeWidths_ == nullptr)
        return 0;
    // Must come before nextIndex_ is overwritten, since it compares index with the old value.
    const bool afterLead = AfterLeadByte(text, index);
    nextIndex_ = index + 1;
    return codeWidths_->WidthAt(text, index, afterLead, nextAfterLead_);
}

void TPdfType0Font::CharWidths(std::string_view text, std::span<int> widths) const
{
    // Without a code map the base class does the measuring, whereas CharWidthAt returns 0.
    if (codeWidths_ == nullptr) {
        TPdfFont::CharWidths(text, widths);
        return;
    }
    codeWidths_->Measure(text, widths);
}

} // namespace quillrow::pdf
