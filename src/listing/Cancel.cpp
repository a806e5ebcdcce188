/*
 * Keeps the stop flag and settles it with the user; without a request, a check costs one atomic
 * read.
 */
#include "listing/Cancel.h"

#include "listing/Hosts.h"
#include "listing/ListingTexts.h"

namespace quillrow::listing {

std::atomic<bool> CancelRequested{false};

bool CheckCancel(Prompter& prompter)
{
    if (!CancelRequested.load())
        return false;
    if (prompter.AskOkCancel(texts::kStopQuestion))
        return true;
    CancelRequested.store(false);
    return false;
}

} // namespace quillrow::listing
