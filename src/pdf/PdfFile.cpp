/*
 * Writes a complete PDF in one forward pass. An object's offset is known only when the stream
 * reaches it, so the cross-reference section and the trailer, which depend on those positions,
 * come last. CurrentPosition checks each position before it is narrowed to 32 bits.
 */
#include "pdf/PdfFile.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"

#include <limits>

namespace quillrow::pdf {
namespace {

std::int32_t CurrentPosition(const PdfByteStream& stream)
{
    const std::int64_t position = stream.Position();
    if (position > std::numeric_limits<std::int32_t>::max())
        throw EPdfError("WritePdfFile --file larger than 2147483647 bytes.");
    return static_cast<std::int32_t>(position);
}

} // namespace

void TPdfHeader::WriteToStream(PdfByteStream& stream) const
{
    WriteText("%PDF-1.2 \r\n", stream);
}

TPdfTrailer::TPdfTrailer(TPdfObjectMgr* objectMgr)
    : attributes_(std::make_unique<TPdfDictionary>(objectMgr))
{
    attributes_->AddNumberItem("Size", 0);
}

void TPdfTrailer::WriteToStream(PdfByteStream& stream)
{
    WriteText("trailer\r\n", stream);
    attributes_->WriteToStream(stream);
    WriteText("\r\nstartxref\r\n", stream);
    WriteText(FormatInteger(xrefAddress_), stream);
    WriteText("\r\n%%EOF\r\n", stream);
}

void WritePdfFile(PdfByteStream& stream, const TPdfHeader& header, TPdfXref& xref,
                  TPdfTrailer& trailer)
{
    header.WriteToStream(stream);
    // Entry 0 heads the free list in a PDF cross-reference table and has no object to write.
    for (std::size_t number = 1; number < xref.ItemCount(); ++number) {
        TPdfXrefEntry& entry = xref.Items(number);
        // Taken before the object is written, because the table must point at its first byte.
        const std::int32_t position = CurrentPosition(stream);
        entry.Value()->WriteObjectToStream(stream);
        entry.SetByteOffset(position);
    }
    trailer.SetXrefAddress(CurrentPosition(stream));
    xref.WriteToStream(stream);
    // The count includes entry 0, so three objects give a Size of 4.
    const auto size = static_cast<std::int32_t>(xref.ItemCount());
    if (TPdfNumber* sizeNumber = trailer.Attributes().PdfNumberByName("Size"))
        sizeNumber->SetValue(size);
    else
        trailer.Attributes().AddNumberItem("Size", size);
    trailer.WriteToStream(stream);
}

} // namespace quillrow::pdf
