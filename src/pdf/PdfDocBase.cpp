#include "pdf/PdfDocBase.h"

#include <atomic>

namespace quillrow::pdf {

void PdfDocBase::NextGeneration()
{
    // Process-wide, so that two document objects never share a number either.
    static std::atomic<std::uint64_t> lastGeneration{0};
    generation_ = ++lastGeneration;
}

} // namespace quillrow::pdf
