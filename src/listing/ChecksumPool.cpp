/*
 * Computes file digests on worker threads and hands them out by name. Submit puts a job both in
 * queue_, for the workers, and in jobs_, where Take finds it; mutex_ guards both, as well as each
 * job's result. For each folder the order is Submit, Take, then Finish, which must come before the
 * descriptor is closed.
 */
#include "listing/ChecksumPool.h"

#include <chrono>

namespace quillrow::listing {

ChecksumPool::ChecksumPool(ChecksumKind kind, const RunControl& control, unsigned threads)
    : kind_(kind),
      control_(control)
{
    // hardware_concurrency may give 0 when the number is unknown, so at least two workers are
    // started.
    if (threads == 0)
        threads = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] { Work(); });
}

ChecksumPool::~ChecksumPool()
{
    {
        // dropping_ makes running reads give up and ends the pause in OnRead; without it join
        // could wait as long as a stop is being asked.
        const std::lock_guard lock(mutex_);
        quitting_ = true;
        dropping_ = true;
    }
    workReady_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void ChecksumPool::Submit(int folderFd, std::string name)
{
    auto job = std::make_shared<Job>(Job{folderFd, std::move(name), std::nullopt, false});
    {
        const std::lock_guard lock(mutex_);
        jobs_[job->Name] = job;
        queue_.push_back(std::move(job));
    }
    workReady_.notify_one();
}

// After each block: counts it, pauses while a stop is being asked, and gives
// up when the folder's files are being dropped.
bool ChecksumPool::OnRead(std::size_t bytes)
{
    bytesRead_.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    while (control_.StopRequested() && !dropping_.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !dropping_.load();
}

void ChecksumPool::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        workReady_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
        if (quitting_)
            return;
        const std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        // Reading goes on without the lock, so that other workers, Submit and Take can proceed.
        // The shared job stays alive even if Finish clears both containers.
        lock.unlock();
        auto digest = FileChecksum(job->FolderFd, job->Name.c_str(), kind_,
                                   [this](std::size_t bytes) { return OnRead(bytes); });
        lock.lock();
        job->Digest = std::move(digest);
        job->Done = true;
        --running_;
        jobDone_.notify_all();
    }
}

ChecksumPool::Result ChecksumPool::Take(int folderFd, const std::string& name,
                                        const Waiting& waiting)
{
    std::unique_lock lock(mutex_);
    const auto found = jobs_.find(name);
    if (found == jobs_.end()) {
        lock.unlock();
        return {FileChecksum(folderFd, name.c_str(), kind_), false};
    }
    const std::shared_ptr<Job> job = found->second;
    // The lock is released around the callback, which may take its time. On a stop the job stays
    // in jobs_ until Finish.
    while (!jobDone_.wait_for(lock, std::chrono::milliseconds(kWaitMilliseconds),
                              [&] { return job->Done; })) {
        lock.unlock();
        const bool goOn = !waiting || waiting();
        lock.lock();
        if (!goOn)
            return {std::nullopt, true};
    }
    jobs_.erase(name);
    return {std::move(job->Digest), false};
}

void ChecksumPool::Finish()
{
    std::unique_lock lock(mutex_);
    // With the queue emptied under the lock no worker can begin another job, so running_ can only
    // fall to 0.
    queue_.clear();
    jobs_.clear();
    dropping_ = true;
    jobDone_.wait(lock, [this] { return running_ == 0; });
    // Reset only after the last read has ended; otherwise the next folder's files would be given
    // up at their first block.
    dropping_ = false;
}

} // namespace quillrow::listing
