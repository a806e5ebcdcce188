#pragma once

// System calls that a signal may interrupt before they do anything (EINTR).

#include <cerrno>

namespace quillrow::platform {

// Makes the call again for as long as a signal interrupts it; gives its
// first other result (errno tells the cause of a failure).
template <typename SystemCall> auto RetryOnInterrupt(SystemCall call) -> decltype(call())
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

} // namespace quillrow::platform
