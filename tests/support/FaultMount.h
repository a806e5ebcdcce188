#pragma once

// A folder mounted through a FUSE pass-through file system that waits in
// every request and injects faults by name (bench/listing/LatencyFs.cpp), as
// a slow or failing network share would answer. WhyNot() says why not where
// FUSE cannot be mounted, and the tests that need it skip themselves.

#include <chrono>
#include <string>
#include <sys/types.h>

namespace quillrow::testing {

class FaultMount {
public:
    // Empty when mounted.
    const std::string& WhyNot() const { return why_; }

    // The source folder mounted at point, each request delayed by delay.
    FaultMount(const std::string& source, const std::string& point,
               std::chrono::microseconds delay);
    ~FaultMount();
    FaultMount(const FaultMount&) = delete;
    FaultMount& operator=(const FaultMount&) = delete;

private:
    std::string point_;
    pid_t server_ = -1;
    std::string why_;
};

} // namespace quillrow::testing
