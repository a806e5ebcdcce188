#pragma once

// The twelve standard Type1 fonts (Courier, Helvetica, Times and their
// styles), which every PDF viewer supplies: one font dictionary each, nothing
// embedded. Each keeps the widths of the 256 byte codes and measures every
// byte on its own; there is no double-byte handling.

#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillrow::pdf {

class TPdfType1Font : public TPdfFont {
public:
    // Stores the dictionary and reads the widths back from its "FirstChar"
    // number and internal "Widths" array; codes the array does not cover get
    // "MissingWidth" (0 when absent). Fails with EPdfInvalidValue when a value
    // does not fit: widths outside 0..65535, "FirstChar"/"LastChar" outside
    // 0..255, or more widths than codes from "FirstChar" to 255.
    void SetData(TPdfDictionary& data) override;

    int CharWidthAt(std::string_view text, int position) const override;
    void CharWidths(std::string_view text, std::span<int> widths) const override;

    std::uint8_t FirstChar() const { return firstChar_; }
    std::uint8_t LastChar() const { return lastChar_; }
    std::uint16_t Width(unsigned char code) const { return widthTable_[code]; }

protected:
    // Builds the font dictionary of a standard font: Type, Subtype, Encoding,
    // FirstChar, LastChar, BaseFont, and the widths of the codes 32..255 kept
    // as an internal entry that is never written.
    void CreateStandard(TPdfObjectMgr& objectMgr, std::string_view name, std::string_view baseFont,
                        std::span<const std::int32_t, 224> widths);

private:
    std::uint8_t firstChar_ = 0;
    std::uint8_t lastChar_ = 0;
    std::array<std::uint16_t, 256> widthTable_{};
};

// The twelve standard fonts differ only in their BaseFont and widths.

// "FixedWidth": BaseFont Courier
class TPdfFixedWidth : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "FixedWidth-Bold": BaseFont Courier-Bold
class TPdfFixedWidthBold : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "FixedWidth-Italic": BaseFont Courier-Oblique
class TPdfFixedWidthItalic : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "FixedWidth-BoldItalic": BaseFont Courier-BoldOblique
class TPdfFixedWidthBoldItalic : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Arial": BaseFont Helvetica
class TPdfArial : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Arial-Bold": BaseFont Helvetica-Bold
class TPdfArialBold : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Arial-Italic": BaseFont Helvetica-Oblique
class TPdfArialItalic : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Arial-BoldItalic": BaseFont Helvetica-BoldOblique
class TPdfArialBoldItalic : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Times-Roman": BaseFont Times-Roman
class TPdfTimesRoman : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Times-Bold": BaseFont Times-Bold
class TPdfTimesBold : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Times-Italic": BaseFont Times-Italic
class TPdfTimesItalic : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Times-BoldItalic": BaseFont Times-BoldItalic
class TPdfTimesBoldItalic : public TPdfType1Font {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// The registry names of the twelve standard fonts with their classes.
std::span<const PdfFontRegistration> StandardFontRegistrations();

} // namespace quillrow::pdf
