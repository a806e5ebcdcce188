#include "pdf/PdfWrittenObject.h"

#include "pdf/PdfText.h"

namespace quillrow::pdf {

PdfWrittenObject::PdfWrittenObject(TPdfObject& obj)
{
    TPdfMemoryStream written;
    obj.WriteValue(written);
    // A copy is allocated at its exact size; the buffer written into has
    // grown by doubling.
    bytes_ = written.Data();
}

void PdfWrittenObject::WriteValue(TPdfByteStream& stream)
{
    WriteText(bytes_, stream);
}

} // namespace quillrow::pdf
