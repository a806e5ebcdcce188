#include "listing/FolderReadAhead.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/resource.h>

namespace quillrow::listing {
namespace {

using platform::EntryKind;
using platform::EntryType;
using platform::Folder;

// Asked-for folders kept at most: each holds its folder open until the walk
// takes it, so this bounds the descriptors the read-ahead uses.
constexpr std::size_t kMaxAsked = 3 * FolderReadAhead::kFoldersAhead;
// Steps a worker takes from one folder before it looks for a more urgent one.
constexpr int kBurst = 8;

Folder OpenPending(const PendingFolder& folder)
{
    if (folder.Parent && folder.Parent->IsOpen())
        return Folder::OpenChild(folder.Parent->Fd(), folder.NativeName());
    if (folder.NameOffset == 0) // the start folder: a link to it is followed
        return Folder::Open(folder.NativePath.c_str());
    return Folder::OpenPath(folder.NativePath);
}

} // namespace

FolderRead::FolderRead(const PendingFolder& folder) : folder_(folder) {}

bool FolderRead::HasWorkToHandOut() const
{
    const Stage stage = stage_.load();
    return stage != Stage::Listed || nextWork_.load() < work_.size();
}

FolderReadAhead::FolderReadAhead(FileFilter wantsFacts, Start start, std::size_t workers)
    : wantsFacts_(std::move(wantsFacts)),
      workerCount_(workers),
      readingAhead_(start == Start::Now && workers != 0)
{
}

FolderReadAhead::~FolderReadAhead()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        stopping_.store(true);
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void FolderReadAhead::StartWorkers()
{
    workers_.reserve(workerCount_);
    // Signals stay with the program's own threads: the workers start with
    // every signal blocked.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        for (std::size_t i = 0; i < workerCount_; ++i)
            workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer workers, or none: the walk then reads more of it itself.
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    workerCount_ = workers_.size();
}

void FolderReadAhead::Ask(const std::vector<const PendingFolder*>& next)
{
    if (!readingAhead_)
        return;
    if (workers_.empty()) {
        StartWorkers();
        if (workers_.empty()) {
            readingAhead_ = false; // no thread to be had: read in turn
            return;
        }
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
    {
        std::lock_guard lock(mutex_);
        for (auto& read : queue_) {
            if (std::find(urgent.begin(), urgent.end(), read) == urgent.end())
                urgent.push_back(std::move(read));
        }
        std::erase_if(urgent, [](const ReadPtr& read) { return !read->HasWorkToHandOut(); });
        queue_ = std::move(urgent);
    }
    for (std::size_t i = 0; i < std::min(added, workerCount_); ++i)
        wake_.notify_one();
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

} // namespace

// Reads the folder on the calling thread alone and watches whether its
// requests make it wait. A file system that answers from memory is fast and
// never does; one that goes over a network, or to a disk, is slow and sleeps
// at nearly every request. Slowness alone could be a busy machine, sleeping
// alone could be something else the thread did between the folders.
FolderReadAhead::ReadPtr FolderReadAhead::ReadInTurn(const PendingFolder& folder)
{
    using Clock = std::chrono::steady_clock;
    if (requestsInTurn_ == 0) {
        switchesAtStart_ = VoluntarySwitches();
        timeInTurn_ = Clock::duration::zero();
    }
    ReadPtr read(new FolderRead(folder));
    const auto start = Clock::now();
    while (Step(*read))
        ++requestsInTurn_;
    timeInTurn_ += Clock::now() - start;
    if (requestsInTurn_ >= kJudgedRequests) {
        readingAhead_ =
            workerCount_ != 0 && timeInTurn_ >= kSlowRequest * requestsInTurn_ &&
            static_cast<std::size_t>(VoluntarySwitches() - switchesAtStart_) * kWaitingShare >=
                requestsInTurn_;
        requestsInTurn_ = 0;
    }
    if (read->error_)
        std::rethrow_exception(read->error_);
    return read;
}

std::shared_ptr<FolderRead> FolderReadAhead::Take(const PendingFolder& folder)
{
    if (!readingAhead_)
        return ReadInTurn(folder);
    auto it = asked_.find(folder.NativePath);
    if (it == asked_.end()) {
        Ask({&folder});
        it = asked_.find(folder.NativePath);
    }
    ReadPtr read = it != asked_.end() ? std::move(it->second) : ReadPtr(new FolderRead(folder));
    if (it != asked_.end())
        asked_.erase(it);

    // Help with it, wait until whoever lists it is done, help with its
    // entries, then wait for the entries still being examined.
    while (Step(*read)) {
    }
    for (FolderRead::Stage stage = read->stage_.load(); stage != FolderRead::Stage::Listed;
         stage = read->stage_.load())
        read->stage_.wait(stage);
    while (Step(*read)) {
    }
    while (!read->done_.load())
        read->done_.wait(false);
    if (read->error_)
        std::rethrow_exception(read->error_);
    return read;
}

bool FolderReadAhead::Step(FolderRead& read)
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

void FolderReadAhead::List(FolderRead& read)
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
        }
    } catch (...) {
        read.error_ = std::current_exception();
        read.work_.clear();
    }
    read.unfinished_.store(read.work_.size() + 1);
    read.stage_.store(FolderRead::Stage::Listed);
    read.stage_.notify_all();
    // Its entries can now be shared out among the workers.
    const std::size_t helpers =
        read.work_.size() > 1 ? std::min(read.work_.size() - 1, workerCount_) : 0;
    if (helpers != 0) {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < helpers; ++i)
            wake_.notify_one();
    }
    Finished(read, 1);
}

void FolderReadAhead::Examine(FolderRead& read, std::size_t index)
{
    FolderRead::Entry& entry = read.Entries[index];
    const int fd = read.Opened.Fd();
    const char* name = read.CName(entry);
    try {
        if (entry.Type == EntryType::Unknown)
            entry.Kind = platform::ClassifyEntry(fd, name, entry.Type);
        if (entry.Kind == EntryKind::File && wantsFacts_ && wantsFacts_(read.Name(entry))) {
            entry.Facts = platform::ReadFileFacts(fd, name, entry.Type);
            entry.FactsRead = true;
        }
        entry.Examined = true;
    } catch (...) {
        // Left unexamined: the walk then examines the entry itself.
    }
}

void FolderReadAhead::Finished(FolderRead& read, std::size_t steps)
{
    if (read.unfinished_.fetch_sub(steps) == steps) {
        read.done_.store(true);
        read.done_.notify_all();
    }
}

FolderReadAhead::ReadPtr FolderReadAhead::NextWithWork()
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

void FolderReadAhead::Work()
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
        }
        for (int step = 0; step < kBurst && !stopping_.load() && Step(*read); ++step) {
        }
    }
}

} // namespace quillrow::listing
