/*
 * Collects what the threads of one run report and answers the stop request. Atomics hold the
 * shortage and the count of held folders; the mutex guards the report of unreadable entries.
 * CheckCancel polls the stop flag and turns it into a question.
 */
#include "listing/RunControl.h"

#include "listing/Hosts.h"
#include "listing/ListingTexts.h"

#include <cerrno>

namespace quillrow::listing {

RunControl::RunControl() : heldFolders_(std::make_shared<std::atomic<std::size_t>>(0)) {}

void RunControl::NoteResourceFailure(int error) noexcept
{
    if (error != EMFILE && error != ENFILE && error != ENOMEM)
        return;
    int none = 0;
    // The exchange succeeds only while the value is still 0, so after EMFILE a later ENOMEM
    // changes nothing.
    resourceFailure_.compare_exchange_strong(none, error);
}

std::shared_ptr<const platform::Folder> RunControl::HoldFolder(platform::Folder&& folder)
{
    ++*heldFolders_;
    // The deleter captures the counter itself, not this object, so a folder released after the run
    // still lowers a live count.
    return std::shared_ptr<const platform::Folder>(
        new platform::Folder(std::move(folder)),
        [count = heldFolders_](const platform::Folder* held) {
            --*count;
            delete held;
        });
}

void RunControl::NoteUnreadable(std::string path, int error, bool isFolder)
{
    std::lock_guard lock(mutex_);
    ++(isFolder ? unreadable_.Folders : unreadable_.Files);
    unreadable_.Entries.push_back({std::move(path), error, isFolder});
}

UnreadableReport RunControl::Unreadable() const
{
    std::lock_guard lock(mutex_);
    return unreadable_;
}

void RunControl::StartRun()
{
    resourceFailure_.store(0);
    std::lock_guard lock(mutex_);
    unreadable_ = {};
}

bool CheckCancel(RunControl& control, Prompter& prompter)
{
    if (!control.StopRequested())
        return false;
    if (prompter.AskOkCancel(texts::kStopQuestion))
        return true;
    control.ClearStop();
    return false;
}

} // namespace quillrow::listing
