/*
 * Builds the dictionary of a standard font and turns it into a table of 256 widths that text
 * measuring indexes by byte. A font's Create passes its BaseFont and width list to CreateStandard,
 * which fills a new dictionary and gives it to SetData; SetData checks the numbers and replaces
 * the table. CharWidthAt and CharWidths only read that table, so until SetData has run they
 * measure 0 for every byte.
 */
#include "pdf/fonts/PdfFonts.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfObjects.h"
#include "pdf/fonts/PdfStandardWidths.h"

namespace quillrow::pdf {

namespace {

constexpr TPDF_STR_TBL kType1NameEntries[] = {
    {"Type", "Font"},
    {"Subtype", "Type1"},
    {"Encoding", "WinAnsiEncoding"},
};

// 32..255 is 224 codes, the extent of the span that CreateStandard takes. The two must change
// together, because SetData puts the first width at FirstChar.
constexpr TPDF_INT_TBL kType1NumberEntries[] = {
    {"FirstChar", 32},
    {"LastChar", 255},
};

// An item that is null or not a number leaves a null pointer after the dynamic_cast and throws
// like a value out of range, so the cast to 16 bits never cuts anything off.
std::uint16_t WidthValue(const TPdfObject* item)
{
    const auto* number = dynamic_cast<const TPdfNumber*>(item);
    if (number == nullptr || number->Value() < 0 || number->Value() > 0xFFFF)
        throw EPdfInvalidValue("SetData --invalid width value..");
    return static_cast<std::uint16_t>(number->Value());
}

// A null number throws here, which makes FirstChar and LastChar mandatory, while MissingWidth may
// be absent.
std::uint8_t CharCode(const TPdfNumber* number)
{
    if (number == nullptr || number->Value() < 0 || number->Value() > 255)
        throw EPdfInvalidValue("SetData --invalid FirstChar or LastChar..");
    return static_cast<std::uint8_t>(number->Value());
}

} // namespace

void TPdfType1Font::CreateStandard(TPdfObjectMgr& objectMgr, std::string_view name,
                                   std::string_view baseFont,
                                   std::span<const std::int32_t, 224> widths)
{
    TPdfFont::Create(objectMgr, name);
    auto& dictionary = objectMgr.AddObject(std::make_unique<TPdfDictionary>(&objectMgr));
    AddNameEntries(dictionary, kType1NameEntries);
    AddNumberEntries(dictionary, kType1NumberEntries);
    dictionary.AddItem("BaseFont", std::make_unique<TPdfName>(baseFont));
    // Element i is the width of code 32 + i. It has to be in the dictionary before SetData, which
    // reads it back by name.
    dictionary.AddInternalItem("Widths", TPdfArray::CreateNumArray(&objectMgr, widths));
    SetData(dictionary);
}

void TPdfType1Font::SetData(TPdfDictionary& data)
{
    // The widths are gathered in a local table, so a value that throws leaves the font's current
    // widths untouched.
    std::array<std::uint16_t, 256> table{};
    const TPdfNumber* missing = data.PdfNumberByName("MissingWidth");
    // Filling comes before the array is read, so the codes outside the array keep this default.
    table.fill(missing != nullptr ? WidthValue(missing) : 0);
    const std::uint8_t firstChar = CharCode(data.PdfNumberByName("FirstChar"));
    const std::uint8_t lastChar = CharCode(data.PdfNumberByName("LastChar"));
    if (const TPdfArray* widths = data.PdfArrayByName("Widths")) {
        // FirstChar 32 with 224 widths gives 256, which just fits; one width more gives 257 and
        // throws. This keeps the index in the loop below inside the table.
        if (firstChar + widths->ItemCount() > table.size())
            throw EPdfInvalidValue("SetData --too many widths..");
        for (std::size_t i = 0; i < widths->ItemCount(); ++i)
            table[firstChar + i] = WidthValue(widths->Items(i));
    }
    // The members change only after the base class has taken the dictionary.
    TPdfFont::SetData(data);
    firstChar_ = firstChar;
    lastChar_ = lastChar;
    widthTable_ = table;
}

int TPdfType1Font::CharWidthAt(std::string_view text, int position) const
{
    // Positions count from 1: in "AB", position 2 reads text[1]. Position 0, a negative one or one
    // past the end measures 0.
    if (position < 1 || static_cast<std::size_t>(position) > text.size())
        return 0;
    // Without the cast a byte such as 0xE9 would be negative where char is signed, and would index
    // outside the table.
    return widthTable_[static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1])];
}

// Stops at the shorter of the two, so entries of widths beyond the text keep their old values.
void TPdfType1Font::CharWidths(std::string_view text, std::span<int> widths) const
{
    for (std::size_t i = 0; i < text.size() && i < widths.size(); ++i)
        widths[i] = widthTable_[static_cast<unsigned char>(text[i])];
}

void TPdfFixedWidth::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Courier", kCourierWidths);
}

void TPdfFixedWidthBold::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Courier-Bold", kCourierBoldWidths);
}

void TPdfFixedWidthItalic::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Courier-Oblique", kCourierObliqueWidths);
}

void TPdfFixedWidthBoldItalic::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Courier-BoldOblique", kCourierBoldObliqueWidths);
}

// The dictionary names Helvetica, not the registry name. The widths must belong to the BaseFont
// given here, since the viewer draws that font and never sees this width list.
void TPdfArial::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Helvetica", kHelveticaWidths);
}

void TPdfArialBold::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Helvetica-Bold", kHelveticaBoldWidths);
}

void TPdfArialItalic::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Helvetica-Oblique", kHelveticaObliqueWidths);
}

void TPdfArialBoldItalic::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Helvetica-BoldOblique", kHelveticaBoldObliqueWidths);
}

void TPdfTimesRoman::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Times-Roman", kTimesRomanWidths);
}

void TPdfTimesBold::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Times-Bold", kTimesBoldWidths);
}

void TPdfTimesItalic::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Times-Italic", kTimesItalicWidths);
}

void TPdfTimesBoldItalic::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    CreateStandard(objectMgr, name, "Times-BoldItalic", kTimesBoldItalicWidths);
}

std::span<const PdfFontRegistration> StandardFontRegistrations()
{
    // Static storage keeps the array alive after the return; the span only points at it.
    static constexpr PdfFontRegistration kFonts[] = {
        {"FixedWidth", &ConstructFont<TPdfFixedWidth>},
        {"FixedWidth-Bold", &ConstructFont<TPdfFixedWidthBold>},
        {"FixedWidth-Italic", &ConstructFont<TPdfFixedWidthItalic>},
        {"FixedWidth-BoldItalic", &ConstructFont<TPdfFixedWidthBoldItalic>},
        {"Arial", &ConstructFont<TPdfArial>},
        {"Arial-Bold", &ConstructFont<TPdfArialBold>},
        {"Arial-Italic", &ConstructFont<TPdfArialItalic>},
        {"Arial-BoldItalic", &ConstructFont<TPdfArialBoldItalic>},
        {"Times-Roman", &ConstructFont<TPdfTimesRoman>},
        {"Times-Bold", &ConstructFont<TPdfTimesBold>},
        {"Times-Italic", &ConstructFont<TPdfTimesItalic>},
        {"Times-BoldItalic", &ConstructFont<TPdfTimesBoldItalic>},
    };
    return kFonts;
}

} // namespace quillrow::pdf
