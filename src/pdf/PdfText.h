#pragma once

// The free text routines of the PDF writer: literal-string and name escapes,
// the Shift-JIS test and the hexadecimal (Unicode) text forms, the locale-free
// number formats and the date text. Texts are code page 932 byte strings.

#include "pdf/PdfByteStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillrow::pdf {

// Writes the bytes of text, nothing added.
void WriteText(std::string_view text, PdfByteStream& stream);

// The body of a literal string: ( ) \ CR LF TAB BS FF become two-byte escapes;
// every other byte is copied unchanged.
std::string EscapeText(std::string_view text);

// The bytes of a name after its slash: a byte below 0x21, above 0x7E or one of
// # % ( ) / < > [ ] { } becomes '#' and two upper-case hexadecimal digits.
std::string EscapeName(std::string_view name);

// Writes "/" and the escaped name.
void WriteName(std::string_view name, PdfByteStream& stream);

// True when the text holds a Shift-JIS double-byte character: a lead byte
// (0x81-0x9F, 0xE0-0xFC) with a byte after it. A lead byte that ends the text
// stands alone; half-width katakana are single bytes.
bool HasMultiByteChar(std::string_view text);

// True when a text string must be written in the Unicode form (FEFF and
// UTF-16BE) to be read right: it holds a byte of 0x80 or above (a
// double-byte character or half-width katakana, which a reader would take as
// PDFDocEncoding) or a control byte other than TAB, LF and CR. Plain ASCII
// texts keep the literal form.
bool NeedsUnicodeForm(std::string_view text);

// Each byte as two upper-case hexadecimal digits.
std::string TextToHex(std::string_view text);

// The text decoded from code page 932 as UTF-16 big-endian, four upper-case
// hexadecimal digits per code unit; a byte that does not decode gives FFFD.
std::string TextToUnicodeHex(std::string_view text);

// "FEFF": the byte-order mark that opens every Unicode text string. No
// language escape follows it: that is a later PDF feature, and readers of
// older files show the escape as a junk character before the text.
std::string UnicodeTextHeader();

// Decimal integer text, "-" before negatives.
std::string FormatInteger(std::int64_t value);

// General number format: at most 15 significant digits, no trailing zeros, no
// point for whole values; positional for magnitudes from 0.0001 to below 1E15,
// else a mantissa, "E" and the exponent ("1E-5", "1.5E20"). Always a ".".
// Fails with EPdfInvalidValue for infinities and NaN.
std::string FormatGeneral(long double value);

// Rounds to hundredths, halves away from zero (0.126 -> "0.13",
// -0.126 -> "-0.13", 2.5 -> "2.5"), written in the general format.
// Fails with EPdfInvalidValue when the value is not finite or too large.
std::string FormatReal(long double value);

// "D:" and the current local date and time as YYYYMMDDHHMMSS, taken from the
// PDF clock at the moment of the call. The date handed in (days since
// 1899-12-30) is not used: every date text is the time its entry was set.
std::string FormatPdfDate(double date);

} // namespace quillrow::pdf
