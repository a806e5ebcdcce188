#pragma once

// Uncompressed Windows BMP files, read into and written from PdfBitmap.
//
// Read: 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down rows,
// with the core (12-byte) header or the info header of 40 bytes or any of its
// later extensions (52, 56, 108, 124 bytes). 16-bit files without colour
// masks, or with the 5-5-5 masks, become PixelFormat::Bits15; with the 5-6-5 masks,
// PixelFormat::Bits16. 32-bit files need no masks or the 8-8-8 masks. Run-length, JPEG
// and PNG compression are refused.
//
// Every size a file states is checked against the file's length before
// anything is allocated for it, so a bitmap never takes more memory than its
// pixel data takes in the file.
//
// Write: a 40-byte info header, bottom-up rows padded to 4 bytes; PixelFormat::Bits15 as
// 16 bits without masks, PixelFormat::Bits16 as 16 bits with the 5-6-5 masks.

#include "pdf/PdfBitmap.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace quillrow::pdf {

// The bitmap of a BMP file held in memory. Fails with EPdfInvalidImageFormat
// "ReadBmp --" followed by the cause.
PdfBitmap ReadBmp(std::span<const std::uint8_t> bytes);

// The bitmap of a BMP file. Fails with EPdfError when the file cannot be
// read, EPdfInvalidImageFormat when it is no usable BMP file; both messages
// name the file and the cause.
PdfBitmap LoadBmpFile(const std::filesystem::path& path);

// The bytes of the BMP file of a bitmap. An empty palette of a 1-, 4- or
// 8-bit bitmap is written as a full palette of black. Fails with
// EPdfInvalidImageFormat when the file would exceed the format's 4 GiB.
std::vector<std::uint8_t> WriteBmp(const PdfBitmap& bitmap);

// Writes the BMP file of a bitmap; a failure leaves no half-written file
// where a complete one stood before. Fails with EPdfError naming the file and
// the cause.
void SaveBmpFile(const PdfBitmap& bitmap, const std::filesystem::path& path);

} // namespace quillrow::pdf
