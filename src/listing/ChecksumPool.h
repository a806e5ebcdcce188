#pragma once

// Worker threads that compute the checksums of a folder's files while the
// walk goes through them: the walk submits the folder's files first, then
// takes each digest in turn, waiting only for the one it needs. While it
// waits it calls back every few hundredths of a second, so that the window
// can show the bytes read and a stop is answered at once. While a stop is
// being asked (the run's stop requested) the workers pause, so that a stop that
// is then called off loses nothing.

#include "listing/FileChecksum.h"
#include "listing/RunControl.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quillrow::listing {

class ChecksumPool {
public:
    // threads: 0 for one per processor. The pool lives no longer than the
    // run whose control it watches.
    ChecksumPool(ChecksumKind kind, const RunControl& control, unsigned threads = 0);
    ~ChecksumPool();
    ChecksumPool(const ChecksumPool&) = delete;
    ChecksumPool& operator=(const ChecksumPool&) = delete;

    // Queues a file of the folder folderFd, which stays open until Finish.
    void Submit(int folderFd, std::string name);

    // While a digest is awaited: called every kWaitMilliseconds; false
    // stops the wait (the run is being stopped).
    using Waiting = std::function<bool()>;
    struct Result {
        std::optional<std::string> Digest; // nothing: the file is unreadable
        bool Stopped = false;
    };
    // The digest of a submitted file (one not submitted is computed here).
    Result Take(int folderFd, const std::string& name, const Waiting& waiting);

    // Drops the files not yet begun and waits for those being read: the
    // folder's descriptor may then be closed.
    void Finish();

    // Bytes read by every worker since the pool was made.
    std::int64_t BytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }

    static constexpr int kWaitMilliseconds = 40;

private:
    struct Job {
        int FolderFd;
        std::string Name;
        std::optional<std::string> Digest;
        bool Done = false;
    };

    void Work();
    bool OnRead(std::size_t bytes);

    ChecksumKind kind_;
    const RunControl& control_;
    std::mutex mutex_;
    std::condition_variable workReady_, jobDone_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;
    int running_ = 0;
    bool quitting_ = false;
    std::atomic<bool> dropping_{false};
    std::atomic<std::int64_t> bytesRead_{0};
    std::vector<std::thread> workers_;
};

} // namespace quillrow::listing
