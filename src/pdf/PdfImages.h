#pragma once

// The bitmap image converter: turns a PdfBitmap into an image XObject.
// Palette bitmaps (1, 4, 8 bits) become 8-bit indexed-colour images carrying
// their palette; all others become 8-bit-per-channel DeviceRGB images. The
// data is never compressed.
//
// The converter is registered under "Pdf-Bitmap" in the process-wide name
// table that also holds the fonts, so that it can be found by that name. A
// program registers it once at start, before any document exists, and keeps
// the registration to the end:
//
//     int main()
//     {
//         quillrow::pdf::PdfImagesRegistration images; // "Pdf-Bitmap" until main returns
//         ...
//     }
//
// A converted image is not yet part of any document: hand it to the canvas
// (TPdfCanvas::DrawImage), which registers it with the document and draws it,
// or register it with the document's object manager yourself.

#include "pdf/PdfBitmap.h"
#include "pdf/PdfObjects.h"

#include <memory>
#include <string_view>

namespace quillrow::pdf {

// The name the bitmap converter is registered under.
inline constexpr std::string_view kPdfBitmapClassName = "Pdf-Bitmap";

class TPdfImageCreator {
public:
    TPdfImageCreator() = default;
    TPdfImageCreator(const TPdfImageCreator&) = delete;
    TPdfImageCreator& operator=(const TPdfImageCreator&) = delete;
    virtual ~TPdfImageCreator() = default;

    // A new, unregistered image of the bitmap; null in this base class.
    virtual std::unique_ptr<TPdfImage> CreateImage(const PdfBitmap& bitmap);

    // The indexed colour space of an 8-bit bitmap: [/Indexed /DeviceRGB 255
    // <RRGGBB ...>] with all 256 positions, those beyond the palette black.
    // Fails with EPdfInvalidImageFormat for another format or an empty palette.
    static std::unique_ptr<TPdfArray> CreateIndexedColorArray(const PdfBitmap& bitmap);
};

class TPdfBitmapImage : public TPdfImageCreator {
public:
    // Works on a copy of the bitmap: palette formats widened to 8 bits, the
    // others converted to 24 bits. The dictionary holds Length, Filter, Type,
    // Subtype, ColorSpace, Width, Height and BitsPerComponent in this order.
    std::unique_ptr<TPdfImage> CreateImage(const PdfBitmap& bitmap) override;
};

// Enters and removes TPdfBitmapImage under kPdfBitmapClassName.
void RegisterPdfImages();
void UnRegisterPdfImages();

// Holds the registration for its lifetime. Registrations nest: the name is
// removed only when the last one alive ends.
class PdfImagesRegistration {
public:
    PdfImagesRegistration();
    ~PdfImagesRegistration();
    PdfImagesRegistration(const PdfImagesRegistration&) = delete;
    PdfImagesRegistration& operator=(const PdfImagesRegistration&) = delete;
};

} // namespace quillrow::pdf
