/*
 * Keeps one errno value in an atomic, 0 meaning none: the compare-exchange against 0 admits only
 * the first shortage, and the exchange empties it again.
 */
#include "platform/ResourceFailures.h"

#include <atomic>
#include <cerrno>

namespace quillrow::platform {
namespace {

std::atomic<int> gFirstFailure{0};

} // namespace

void NoteResourceFailure(int error) noexcept
{
    if (error != EMFILE && error != ENFILE && error != ENOMEM)
        return;
    int none = 0;
    gFirstFailure.compare_exchange_strong(none, error);
}

int TakeResourceFailure() noexcept
{
    return gFirstFailure.exchange(0);
}

} // namespace quillrow::platform
