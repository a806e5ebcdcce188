// Feeds arbitrary bytes to the BMP reader. A file is either refused with
// EPdfInvalidImageFormat or read into a bitmap that writes back to the same
// bitmap and converts to a PDF image; anything else (a crash, a sanitizer
// report, another exception, a changed bitmap) is a fault.

#include "pdf/BmpFile.h"
#include "pdf/PdfImages.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace quillrow::pdf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PdfBitmap bitmap;
    try {
        bitmap = ReadBmp(std::span<const std::uint8_t>(data, size));
    } catch (const EPdfInvalidImageFormat&) {
        return 0;
    }
    if (!(ReadBmp(WriteBmp(bitmap)) == bitmap))
        __builtin_trap();
    if (TPdfBitmapImage().CreateImage(bitmap) == nullptr)
        __builtin_trap();
    return 0;
}
