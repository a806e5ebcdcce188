#pragma once

// The file layout: the header line, the trailer, and the routine that writes
// a whole file (header, every registered object in number order with its
// offset recorded, cross-reference section, trailer).

#include "pdf/PdfObjects.h"
#include "pdf/PdfXref.h"

#include <cstdint>
#include <memory>

namespace quillrow::pdf {

class TPdfHeader {
public:
    // "%PDF-1.2 \r\n"
    void WriteToStream(PdfByteStream& stream) const;
};

class TPdfTrailer {
public:
    // The trailer dictionary resolves references through objectMgr (the
    // document's cross-reference table) and starts out holding "Size" 0.
    explicit TPdfTrailer(TPdfObjectMgr* objectMgr);

    TPdfDictionary& Attributes() { return *attributes_; }
    // Byte position of the cross-reference section.
    std::int32_t XrefAddress() const { return xrefAddress_; }
    void SetXrefAddress(std::int32_t address) { xrefAddress_ = address; }

    // "trailer\r\n", the dictionary, "\r\nstartxref\r\n", the address, "\r\n%%EOF\r\n".
    void WriteToStream(PdfByteStream& stream);

private:
    std::unique_ptr<TPdfDictionary> attributes_;
    std::int32_t xrefAddress_ = 0;
};

// Writes the whole file into stream: header; each registered object from 1 up,
// recording in its entry the position at which it starts; the cross-reference
// section, whose position becomes the trailer's address; the trailer with
// "Size" set to the entry count. Positions count from the stream's first byte.
// A position beyond 2147483647 fails with EPdfError. Offsets, address and
// "Size" are refreshed on every call, so a file can be written again.
void WritePdfFile(PdfByteStream& stream, const TPdfHeader& header, TPdfXref& xref,
                  TPdfTrailer& trailer);

} // namespace quillrow::pdf
