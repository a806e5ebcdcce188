#pragma once

// Reading folders ahead of the walk with a few worker threads.
//
// On a network share every request to the file system is a round trip; made
// one after another, the round trips add up. The walks therefore ask for the
// folders they will read next, and a small pool of threads reads them ahead:
// their entries, the kind of every entry and the facts of every file (size
// and date). The walk itself still runs on its own thread and in its own
// order; it only takes what the workers fetched in place of asking the file
// system itself. The workers fetch facts and nothing else: they make no line,
// touch no list of the run and call nothing of the job.
//
// Once the file system turns out to be slow, the walk no longer makes any
// request itself: it hands them all to the workers and waits for the answer,
// looking at the run's stop request every few milliseconds, so that a stop is
// answered at once even while a request hangs. Workers still inside a request
// when the run ends are let go, not waited for.

#include "listing/ListingState.h"
#include "platform/Directory.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillrow::listing {

class ReadAheadPool;

// One folder as the workers read it. Filled by the pool; read by the walk
// once Take() has given it.
class FolderRead {
public:
    struct Entry {
        std::uint32_t NameAt = 0; // offset of the NUL-terminated name in the names
        std::uint32_t NameLength = 0;
        platform::EntryType Type = platform::EntryType::Unknown;
        platform::EntryKind Kind = platform::EntryKind::File;
        // False when the kind (or the facts a line needs) could not be
        // fetched ahead; the walk then fetches them itself.
        bool Examined = false;
        bool FactsRead = false;
        platform::FileFacts Facts;
    };

    // The folder, open when it could be opened (the walk opens its children
    // relative to it; Opened.Error() tells why it could not be opened).
    platform::Folder Opened;
    std::vector<Entry> Entries;
    // The errno of a failed read of the folder's entries (those read before
    // the failure are kept), or 0.
    int ReadError = 0;

    std::string_view Name(const Entry& entry) const
    {
        return std::string_view(names_).substr(entry.NameAt, entry.NameLength);
    }

private:
    friend class FolderReadAhead;
    friend class ReadAheadPool;
    enum class Stage { Waiting, Listing, Listed };

    explicit FolderRead(const PendingFolder& folder);
    // Not yet listed, or entries not yet handed out.
    bool HasWorkToHandOut() const;
    const char* CName(const Entry& entry) const { return names_.c_str() + entry.NameAt; }

    PendingFolder folder_; // where to open it: its path and open parent
    std::string names_;
    std::vector<std::uint32_t> work_; // entries still to be examined by a worker
    std::atomic<Stage> stage_{Stage::Waiting};
    std::atomic<std::size_t> nextWork_{0};
    std::atomic<std::size_t> unfinished_{0};
    std::atomic<bool> done_{false};
    std::exception_ptr error_;
};

class FolderReadAhead {
public:
    // Tells the files whose facts a line needs (by native name); empty when
    // no facts are wanted at all (the census).
    using FileFilter = std::function<bool(std::string_view nativeName)>;
    // Called every few milliseconds while the walk waits for the workers;
    // it gives up the wait by throwing (a stop of the run). Requests that
    // answer at once are not waited for: the walk's own check points come
    // soon enough after them.
    using WaitCheck = std::function<void()>;

    // Folders asked for ahead of the walk at most; enough to keep a few dozen
    // requests in flight while each folder costs two or three round trips.
    static constexpr std::size_t kFoldersAhead = 32;
    static constexpr std::size_t kDefaultWorkers = 16;

    // When to read ahead: from the start, or only once the file system turns
    // out to make the walk wait (a network share, a disk not yet cached). On a
    // file system that answers at once the workers would cost more than they
    // save, so the walk then reads in turn.
    enum class Start { Now, WhenRequestsWait };

    explicit FolderReadAhead(FileFilter wantsFacts, Start start = Start::WhenRequestsWait,
                             std::size_t workers = kDefaultWorkers);
    // Stops the workers (what is queued is dropped) and joins those that are
    // idle; one still inside a request is let go.
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;

    void SetWaitCheck(WaitCheck check) { waitCheck_ = std::move(check); }

    // Whether folders asked for are read ahead (else Ask does nothing).
    bool ReadingAhead() const { return readingAhead_; }

    // The walk itself ran short of descriptors or memory: reading ahead stops
    // and lets go of the folders it holds, so that the request made again in
    // turn can succeed once the workers' requests under way have ended.
    // attempt counts the tries of one request; false when trying again cannot
    // help (no workers, or half a second has passed since the first shortage).
    bool StopForShortage(int attempt);

    // Asks for the folders the walk will read next, most urgent first. Folders
    // asked for before keep their place behind these.
    void Ask(const std::vector<const PendingFolder*>& next);

    // The folder read whole: taken from the read-ahead when it was asked for,
    // otherwise read now. An error that a worker met while reading it is
    // thrown here, and so is whatever the wait check throws.
    std::shared_ptr<FolderRead> Take(const PendingFolder& folder);

    // Folders taken that had been asked for ahead.
    std::size_t FoldersTakenAhead() const { return foldersTakenAhead_; }

private:
    using ReadPtr = std::shared_ptr<FolderRead>;

    bool StartWorkers();
    ReadPtr ReadInTurn(const PendingFolder& folder);
    // Judges the requests made in turn so far; true when they were slow.
    bool RequestsTurnedSlow(std::chrono::steady_clock::duration lastStep, std::size_t entries);
    // Waits until the workers have read the folder, or the wait check throws.
    void WaitFor(FolderRead& read);
    ReadPtr AfterShortage(const PendingFolder& folder, ReadPtr read);

    std::shared_ptr<ReadAheadPool> pool_;
    std::vector<pthread_t> workers_;
    WaitCheck waitCheck_;

    // Walk side only.
    bool readingAhead_;
    std::optional<std::chrono::steady_clock::time_point> shortageSince_;
    std::unordered_map<std::string, ReadPtr> asked_;
    std::size_t foldersTakenAhead_ = 0;
    // The requests made in turn since the last judgement, the time they took
    // and the thread's count of sleeps before them.
    std::size_t requestsInTurn_ = 0;
    std::chrono::steady_clock::duration timeInTurn_{};
    long switchesAtStart_ = 0;
    long switchesAtFolder_ = 0;
};

} // namespace quillrow::listing
