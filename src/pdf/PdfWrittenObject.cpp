#include "pdf/PdfWrittenObject.h"

#include "pdf/PdfText.h"

namespace quillrow::pdf {

PdfWrittenObject::PdfWrittenObject(TPdfObject& obj)
{
    PdfMemoryStream written;
    obj.WriteValue(written);
    // A copy is allocated at its exact size; the buffer written into has
    // grown by doubling.
    bytes_ = written.Data();
}

void PdfWrittenObject::WriteValue(PdfByteStream& stream)
{
    WriteText(bytes_, stream);
}

} // namespace quillrow::pdf
