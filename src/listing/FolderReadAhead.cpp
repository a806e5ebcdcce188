#include "listing/FolderReadAhead.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace quillrow::listing {
namespace {

using platform::EntryKind;
using platform::EntryType;
using platform::Folder;
using Clock = std::chrono::steady_clock;

// Asked-for folders kept at most: each holds its folder open until the walk
// takes it, so this bounds the descriptors the read-ahead uses.
constexpr std::size_t kMaxAsked = 3 * FolderReadAhead::kFoldersAhead;
// Steps a worker takes from one folder before it looks for a more urgent one.
constexpr int kBurst = 8;
// How often the walk looks at its wait check while it waits for a folder.
constexpr auto kWaitCheckEvery = std::chrono::milliseconds(10);

bool IsShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

Folder OpenPending(const PendingFolder& folder)
{
    if (folder.Parent && folder.Parent->IsOpen())
        return Folder::OpenChild(folder.Parent->Fd(), folder.NativeName());
    if (folder.NameOffset == 0) // the start folder: a link to it is followed
        return Folder::Open(folder.NativePath.c_str());
    return Folder::OpenPath(folder.NativePath);
}

} // namespace

// What the walk and the workers share. The workers own it with the walk, so
// that one still inside a request when the walk has gone finds it intact.
class ReadAheadPool {
public:
    using ReadPtr = std::shared_ptr<FolderRead>;

    ReadAheadPool(FolderReadAhead::FileFilter wantsFacts, std::size_t workers)
        : wantsFacts_(std::move(wantsFacts)),
          workerCount_(workers)
    {
    }

    std::size_t WorkerCount() const { return workerCount_.load(); }
    void SetWorkerCount(std::size_t count) { workerCount_.store(count); }

    // One step of a folder's reading: its listing or one entry. False when the
    // folder has nothing left to hand out.
    bool Step(FolderRead& read);
    // Puts the folders first in the queue (most urgent first); those queued
    // before keep their place behind them. Wakes a worker per new folder.
    void Queue(std::vector<ReadPtr> urgent, std::size_t added);
    void Work();
    // Drops what is queued and sends the workers home. True when none of them
    // is inside a request.
    bool Stop();

    // Waits until the folder is read or `wait` has passed; true when read.
    bool WaitUntilDone(FolderRead& read, Clock::duration wait);

    // Whether a worker ran short of descriptors or memory since the last call.
    bool TakeShortage() { return shortage_.exchange(false); }
    // Drops what is queued: the workers take no more work.
    void DropQueue()
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }

private:
    void List(FolderRead& read);
    void Examine(FolderRead& read, std::size_t index);
    void Finished(FolderRead& read, std::size_t steps);
    ReadPtr NextWithWork();

    FolderReadAhead::FileFilter wantsFacts_;
    std::atomic<std::size_t> workerCount_;

    // Under mutex_: the folders with work still to hand out, most urgent first.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<ReadPtr> queue_;
    bool stop_ = false;
    std::size_t busy_ = 0; // workers away from the queue, working
    std::atomic<bool> stopping_{false};
    std::atomic<bool> shortage_{false};

    // Signalled whenever a folder is read whole.
    std::mutex doneMutex_;
    std::condition_variable done_;
};

FolderRead::FolderRead(const PendingFolder& folder) : folder_(folder) {}

bool FolderRead::HasWorkToHandOut() const
{
    const Stage stage = stage_.load();
    return stage != Stage::Listed || nextWork_.load() < work_.size();
}

bool ReadAheadPool::Step(FolderRead& read)
{
    FolderRead::Stage stage = read.stage_.load();
    if (stage == FolderRead::Stage::Waiting) {
        if (!read.stage_.compare_exchange_strong(stage, FolderRead::Stage::Listing))
            return false;
        List(read);
        return true;
    }
    if (stage != FolderRead::Stage::Listed)
        return false;
    const std::size_t index = read.nextWork_.fetch_add(1);
    if (index >= read.work_.size())
        return false;
    Examine(read, read.work_[index]);
    Finished(read, 1);
    return true;
}

void ReadAheadPool::List(FolderRead& read)
{
    try {
        read.Opened = OpenPending(read.folder_);
        if (read.Opened.IsOpen()) {
            const int fd = read.Opened.Fd();
            platform::EntryReader reader(fd);
            platform::EntryClassifier classifier(fd);
            platform::DirEntry found;
            while (reader.Next(found)) {
                FolderRead::Entry entry;
                entry.NameAt = static_cast<std::uint32_t>(read.names_.size());
                entry.NameLength = static_cast<std::uint32_t>(found.Name.size());
                entry.Type = found.Type;
                read.names_.append(found.Name).push_back('\0');
                // An entry of unknown type needs a request of its own to tell
                // a folder from a file: that is left to the workers.
                if (found.Type != EntryType::Unknown)
                    entry.Kind = classifier.Classify(read.CName(entry), found.Type);
                const bool needsWork =
                    found.Type == EntryType::Unknown ||
                    (entry.Kind == EntryKind::File && wantsFacts_ && wantsFacts_(found.Name));
                if (needsWork)
                    read.work_.push_back(static_cast<std::uint32_t>(read.Entries.size()));
                entry.Examined = !needsWork;
                read.Entries.push_back(entry);
            }
            read.ReadError = reader.Error();
        }
        if (IsShortage(read.Opened.IsOpen() ? read.ReadError : read.Opened.Error()))
            shortage_.store(true);
    } catch (...) {
        read.error_ = std::current_exception();
        read.work_.clear();
    }
    read.unfinished_.store(read.work_.size() + 1);
    read.stage_.store(FolderRead::Stage::Listed);
    read.stage_.notify_all();
    // Its entries can now be shared out among the workers.
    const std::size_t helpers =
        read.work_.size() > 1 ? std::min(read.work_.size() - 1, workerCount_.load()) : 0;
    if (helpers != 0) {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < helpers; ++i)
            wake_.notify_one();
    }
    Finished(read, 1);
}

void ReadAheadPool::Examine(FolderRead& read, std::size_t index)
{
    FolderRead::Entry& entry = read.Entries[index];
    const int fd = read.Opened.Fd();
    const char* name = read.CName(entry);
    try {
        if (entry.Type == EntryType::Unknown)
            entry.Kind = platform::ClassifyEntry(fd, name, entry.Type);
        if (entry.Kind == EntryKind::File && wantsFacts_ && wantsFacts_(read.Name(entry))) {
            entry.Facts = platform::ReadFileFacts(fd, name, entry.Type);
            // Short of descriptors or memory: left to the walk, which reads
            // it in turn once the workers have stopped.
            if (IsShortage(entry.Facts.Error)) {
                shortage_.store(true);
                return;
            }
            entry.FactsRead = true;
        }
        entry.Examined = true;
    } catch (...) {
        // Left unexamined: the walk then examines the entry itself.
    }
}

void ReadAheadPool::Finished(FolderRead& read, std::size_t steps)
{
    if (read.unfinished_.fetch_sub(steps) != steps)
        return;
    read.done_.store(true);
    // Taking the lock orders this against a waiter between its look at
    // done_ and its sleep, so that the wake-up cannot be lost.
    {
        std::lock_guard lock(doneMutex_);
    }
    done_.notify_all();
}

bool ReadAheadPool::WaitUntilDone(FolderRead& read, Clock::duration wait)
{
    std::unique_lock lock(doneMutex_);
    return done_.wait_for(lock, wait, [&read] { return read.done_.load(); });
}

void ReadAheadPool::Queue(std::vector<ReadPtr> urgent, std::size_t added)
{
    {
        std::lock_guard lock(mutex_);
        for (auto& read : queue_)
            if (std::find(urgent.begin(), urgent.end(), read) == urgent.end())
                urgent.push_back(std::move(read));
        std::erase_if(urgent, [](const ReadPtr& read) { return !read->HasWorkToHandOut(); });
        queue_ = std::move(urgent);
    }
    for (std::size_t i = 0; i < std::min(added, workerCount_.load()); ++i)
        wake_.notify_one();
}

ReadAheadPool::ReadPtr ReadAheadPool::NextWithWork()
{
    auto it = queue_.begin();
    while (it != queue_.end()) {
        const FolderRead::Stage stage = (*it)->stage_.load();
        if (stage == FolderRead::Stage::Listing)
            ++it; // its work is known once it is listed
        else if ((*it)->HasWorkToHandOut())
            return *it;
        else
            it = queue_.erase(it);
    }
    return nullptr;
}

void ReadAheadPool::Work()
{
    for (;;) {
        ReadPtr read;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (stop_)
                    return;
                read = NextWithWork();
                if (read)
                    break;
                wake_.wait(lock);
            }
            ++busy_;
        }
        for (int step = 0; step < kBurst && !stopping_.load() && Step(*read); ++step) {
        }
        std::lock_guard lock(mutex_);
        --busy_;
    }
}

bool ReadAheadPool::Stop()
{
    bool idle = false;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        stopping_.store(true);
        queue_.clear();
        idle = busy_ == 0;
    }
    wake_.notify_all();
    return idle;
}

namespace {

// A worker's stack: its deepest call is a file system request with a few
// names, far below this; the default (the stack limit, often 8 MiB) would
// reserve address space a limit on it may not allow.
constexpr std::size_t kWorkerStack = 256 * 1024;
// Descriptors a worker may hold at once, with the folders asked for and held
// open shared out among them; below the program's own needs.
constexpr rlim_t kDescriptorsPerWorker = 16;
constexpr rlim_t kDescriptorsKept = 64;

// The workers the descriptor limit allows, at most `wanted`: none where the
// walk needs every descriptor for itself.
std::size_t WorkersTheLimitAllows(std::size_t wanted)
{
    struct rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return wanted;
    if (files.rlim_cur <= kDescriptorsKept)
        return 0;
    return std::min<std::size_t>(wanted,
                                 (files.rlim_cur - kDescriptorsKept) / kDescriptorsPerWorker);
}

void* RunWorker(void* pool)
{
    const std::unique_ptr<std::shared_ptr<ReadAheadPool>> owned(
        static_cast<std::shared_ptr<ReadAheadPool>*>(pool));
    (*owned)->Work();
    return nullptr;
}

} // namespace

FolderReadAhead::FolderReadAhead(FileFilter wantsFacts, Start start, std::size_t workers)
    : pool_(std::make_shared<ReadAheadPool>(std::move(wantsFacts), WorkersTheLimitAllows(workers))),
      readingAhead_(start == Start::Now && pool_->WorkerCount() != 0)
{
}

FolderReadAhead::~FolderReadAhead()
{
    const bool idle = pool_->Stop();
    for (const pthread_t worker : workers_) {
        // A worker inside a request may wait there for as long as the file
        // system likes; it owns what it works on and ends by itself.
        if (idle)
            ::pthread_join(worker, nullptr);
        else
            ::pthread_detach(worker);
    }
}

bool FolderReadAhead::StartWorkers()
{
    if (!workers_.empty())
        return true;
    const std::size_t wanted = pool_->WorkerCount();
    workers_.reserve(wanted);
    // Signals stay with the program's own threads: the workers start with
    // every signal blocked.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, kWorkerStack);
    for (std::size_t i = 0; i < wanted; ++i) {
        // Fewer workers, or none, when no more threads can be had: the walk
        // then reads more of it itself.
        auto pool = std::make_unique<std::shared_ptr<ReadAheadPool>>(pool_);
        pthread_t worker{};
        if (::pthread_create(&worker, &attributes, RunWorker, pool.get()) != 0)
            break;
        pool.release(); // the worker's now
        workers_.push_back(worker);
    }
    ::pthread_attr_destroy(&attributes);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    pool_->SetWorkerCount(workers_.size());
    return !workers_.empty();
}

void FolderReadAhead::Ask(const std::vector<const PendingFolder*>& next)
{
    if (!readingAhead_)
        return;
    if (!StartWorkers()) {
        readingAhead_ = false; // no thread to be had: read in turn
        return;
    }
    std::vector<ReadPtr> urgent;
    urgent.reserve(next.size());
    std::size_t added = 0;
    for (const PendingFolder* folder : next) {
        auto [it, inserted] = asked_.try_emplace(folder->NativePath);
        if (inserted) {
            if (asked_.size() > kMaxAsked) {
                asked_.erase(it);
                break;
            }
            it->second.reset(new FolderRead(*folder));
            ++added;
        }
        urgent.push_back(it->second);
    }
    pool_->Queue(std::move(urgent), added);
}

namespace {

// Times the calling thread has gone to sleep, waiting for something.
long VoluntarySwitches()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Requests judged together; what they must take on average, and the share
// of them that must have made the walk wait, before it starts reading ahead.
constexpr std::size_t kJudgedRequests = 32;
constexpr std::chrono::microseconds kSlowRequest{20};
constexpr std::size_t kWaitingShare = 4; // one in four
// A single request this slow is enough: from then on the walk waits for
// requests only where it can still answer a stop. A listing step reads all of
// a folder's entries, and a big folder takes its time even on a fast disk.
constexpr std::chrono::milliseconds kSlowStep{50};
constexpr std::chrono::microseconds kStepTimePerEntry{2};

} // namespace

bool FolderReadAhead::RequestsTurnedSlow(Clock::duration lastStep, std::size_t entries)
{
    ++requestsInTurn_;
    timeInTurn_ += lastStep;
    // A thread that merely lost the processor to others for that long did
    // not sleep: only one that waited for the file system did.
    if (lastStep >= kSlowStep + kStepTimePerEntry * entries &&
        VoluntarySwitches() != switchesAtFolder_) {
        requestsInTurn_ = 0;
        return true;
    }
    if (requestsInTurn_ < kJudgedRequests)
        return false;
    const bool slow =
        timeInTurn_ >= kSlowRequest * requestsInTurn_ &&
        static_cast<std::size_t>(VoluntarySwitches() - switchesAtStart_) * kWaitingShare >=
            requestsInTurn_;
    requestsInTurn_ = 0;
    return slow;
}

// Reads the folder on the calling thread alone and watches whether its
// requests make it wait. A file system that answers from memory is fast and
// never does; one that goes over a network, or to a disk, is slow and sleeps
// at nearly every request. Slowness alone could be a busy machine, sleeping
// alone could be something else the thread did between the folders. Once
// they turn slow, the rest of the folder goes to the workers.
FolderReadAhead::ReadPtr FolderReadAhead::ReadInTurn(const PendingFolder& folder)
{
    if (requestsInTurn_ == 0) {
        switchesAtStart_ = VoluntarySwitches();
        timeInTurn_ = Clock::duration::zero();
    }
    switchesAtFolder_ = VoluntarySwitches();
    ReadPtr read(new FolderRead(folder));
    for (;;) {
        const auto start = Clock::now();
        const bool stepped = pool_->Step(*read);
        if (!stepped)
            break;
        const std::size_t listed = read->Entries.size();
        if (!RequestsTurnedSlow(Clock::now() - start, listed) || pool_->WorkerCount() == 0 ||
            !StartWorkers())
            continue;
        readingAhead_ = true;
        pool_->Queue({read}, 1);
        WaitFor(*read);
        if (read->error_)
            std::rethrow_exception(read->error_);
        return pool_->TakeShortage() ? AfterShortage(folder, std::move(read)) : read;
    }
    if (read->error_)
        std::rethrow_exception(read->error_);
    return read;
}

void FolderReadAhead::WaitFor(FolderRead& read)
{
    while (!pool_->WaitUntilDone(read, kWaitCheckEvery))
        if (waitCheck_)
            waitCheck_();
}

std::shared_ptr<FolderRead> FolderReadAhead::Take(const PendingFolder& folder)
{
    if (!readingAhead_)
        return ReadInTurn(folder);
    auto it = asked_.find(folder.NativePath);
    if (it != asked_.end()) {
        ++foldersTakenAhead_;
    } else {
        Ask({&folder});
        it = asked_.find(folder.NativePath);
    }
    ReadPtr read;
    if (it != asked_.end()) {
        read = std::move(it->second);
        asked_.erase(it);
    } else { // no room among the asked folders
        read.reset(new FolderRead(folder));
        pool_->Queue({read}, 1);
    }
    if (!workers_.empty()) {
        WaitFor(*read);
    } else {
        while (pool_->Step(*read)) {
        }
    }
    if (read->error_)
        std::rethrow_exception(read->error_);
    if (pool_->TakeShortage())
        return AfterShortage(folder, std::move(read));
    return read;
}

bool FolderReadAhead::StopForShortage(int attempt)
{
    // The workers' requests under way end within moments; a shortage that
    // lasts longer is real, and is not waited for again.
    constexpr auto kGrace = std::chrono::milliseconds(500);
    const auto now = std::chrono::steady_clock::now();
    if (workers_.empty() || (shortageSince_ && now - *shortageSince_ > kGrace))
        return false;
    if (!shortageSince_)
        shortageSince_ = now;
    readingAhead_ = false;
    pool_->SetWorkerCount(0);
    pool_->DropQueue();
    asked_.clear();
    if (attempt > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

// The workers ran short of descriptors or memory, which reading in turn may
// well not: the walk reads in turn from now on, with the folders asked for
// let go, and reads this folder again when it could not be read.
FolderReadAhead::ReadPtr FolderReadAhead::AfterShortage(const PendingFolder& folder, ReadPtr read)
{
    readingAhead_ = false;
    pool_->SetWorkerCount(0);
    pool_->DropQueue();
    asked_.clear();
    if (IsShortage(read->Opened.IsOpen() ? read->ReadError : read->Opened.Error()))
        return ReadInTurn(folder);
    return read;
}

} // namespace quillrow::listing
