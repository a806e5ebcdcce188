#pragma once

// An indirect object kept as the bytes its value writes. Kept so, a finished
// page of a long document and its content stream cost a few hundred bytes
// instead of a tree of a few dozen objects, and still write exactly what they
// would have written themselves.

#include "pdf/PdfObjects.h"

#include <string>
#include <string_view>

namespace quillrow::pdf {

class PdfWrittenObject : public TPdfObject {
public:
    // Writes the value of obj now; obj is left in place (a stream's
    // "Length" is set, as writing it always does).
    explicit PdfWrittenObject(TPdfObject& obj);

    std::string_view Bytes() const { return bytes_; }
    void WriteValue(PdfByteStream& stream) override;

private:
    std::string bytes_;
};

} // namespace quillrow::pdf
