#pragma once

// Helpers shared by the PDF writer tests.

#include "pdf/PdfByteStream.h"
#include "pdf/PdfObjects.h"
#include "support/Command.h"

#include <string>

namespace quillrow::pdf::test {

// Readers are run through the shared command runner (append "2>&1" to
// collect their messages too).
using quillrow::testing::CommandResult;
using quillrow::testing::RunCommand;

// The bytes an object writes where it is held (a reference for indirect objects).
inline std::string Bytes(TPdfObject& obj)
{
    PdfMemoryStream stream;
    obj.WriteToStream(stream);
    return stream.Data();
}

// The bytes an object writes as its value.
inline std::string ValueBytes(TPdfObject& obj)
{
    PdfMemoryStream stream;
    obj.WriteValue(stream);
    return stream.Data();
}

// Sets a flag when destroyed: shows who destroys what.
class DestroyProbe : public TPdfNull {
public:
    explicit DestroyProbe(bool& destroyed) : destroyed_(destroyed) {}
    ~DestroyProbe() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

} // namespace quillrow::pdf::test
