#pragma once

// What the parts of one listing run share besides the lists: the stop
// request, the shortages of the program's own resources, the folders held
// open and the folders and files that could not be read. One object per run,
// handed to the job and the walk, so that two runs (or two tests) never share
// any of it.

#include "platform/Directory.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillrow::listing {

class Prompter;

// A folder or file left out of the list, or listed without its facts,
// because the file system refused it.
struct UnreadableEntry {
    std::string Path; // native bytes
    int Error = 0;    // errno
    bool IsFolder = true;
};

// The run's account of what could not be read.
struct UnreadableReport {
    std::size_t Folders = 0;
    std::size_t Files = 0;
    std::vector<UnreadableEntry> Entries; // in the order they were met
    bool empty() const { return Folders == 0 && Files == 0; }
};

class RunControl {
public:
    RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // The stop button, or Ctrl+C: may be called from a signal handler.
    void RequestStop() noexcept { stop_.store(true, std::memory_order_relaxed); }
    void ClearStop() noexcept { stop_.store(false, std::memory_order_relaxed); }
    bool StopRequested() const noexcept { return stop_.load(std::memory_order_relaxed); }

    // Notes error (an errno value) when it is EMFILE, ENFILE or ENOMEM; the
    // first one noted is kept. Thread-safe.
    void NoteResourceFailure(int error) noexcept;
    // The first shortage noted, or 0.
    int ResourceFailure() const noexcept { return resourceFailure_.load(); }

    // Open folders kept for opening their children relative to them, bounded
    // so that a very deep or very wide tree cannot use up the descriptors.
    // The count outlives the run: a held folder may be let go on a worker
    // thread after the run has ended.
    bool CanHoldFolder() const { return heldFolders_->load() < kMaxHeldFolders; }
    std::shared_ptr<const platform::Folder> HoldFolder(platform::Folder&& folder);

    // Notes a folder or file the file system refused (not one that merely
    // disappeared before it was reached). Thread-safe.
    void NoteUnreadable(std::string path, int error, bool isFolder);
    UnreadableReport Unreadable() const;

    // A new run: forgets the shortages and what could not be read; the stop
    // request stays.
    void StartRun();

    static constexpr std::size_t kMaxHeldFolders = 256;

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> resourceFailure_{0};
    std::shared_ptr<std::atomic<std::size_t>> heldFolders_;
    mutable std::mutex mutex_;
    UnreadableReport unreadable_;
};

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the stop");

// The check point of a run: when a stop was requested, asks whether to stop.
// True means stop now (the request stays); on "Cancel" the request is
// cleared and the run goes on.
bool CheckCancel(RunControl& control, Prompter& prompter);

} // namespace quillrow::listing
