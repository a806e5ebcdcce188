#pragma once

// One run of the directory list: census, folder selection, walk and output,
// shown in the progress view, with a stop question at fixed check points.
// Everything runs on the caller's thread; events are let through only at the
// check points.

#include "listing/FolderSelection.h"
#include "listing/Hosts.h"
#include "listing/ListingOptions.h"
#include "listing/ListingState.h"
#include "listing/RunControl.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillrow::listing {

class FolderTotals;
class LineLayout;
struct ListEntry;

class ListingJob {
public:
    // startFolder: the native path as the folder tree shows it. control:
    // the run's stop request and account of failures, which outlives the job.
    ListingJob(std::string startFolder, ListingOptions options, ListingHosts hosts,
               RunControl& control);
    ~ListingJob();

    // Runs the job to its end. True when it completed; false when it was
    // stopped (the stop request is then still set). An error from a host, or
    // a start folder that cannot be read (std::system_error), is passed on
    // after the finish has been shown.
    bool Run();

    // After Run(): the errno (EMFILE, ENFILE, ENOMEM) of the first folder or
    // file that was left out because the program ran short of descriptors or
    // memory, or 0. Such a list is incomplete, unlike one that merely skips
    // unreadable folders.
    int ResourceFailure() const { return resourceFailure_; }

private:
    void Start();
    bool Census();
    void Select();
    void PrepareWalk();
    bool WalkStartFolder();
    bool WalkSubfolders();
    bool Output();
    void Finish();
    void ScanOne(const PendingFolder& folder);
    void AppendFolderLine(const PendingFolder& folder);
    void AppendFileLine(std::string_view folderPath, std::size_t index);
    void Emit(const ListEntry& entry);
    void AddTotalsToLines();
    void Events();
    // Between the file system requests of the census and the walk: the stop
    // check, and in the walk now and then the window's events.
    void WhileReading();
    bool WhileHashing();

    std::string startNative_;
    std::string startText_;
    ListingOptions options_;
    ListingHosts hosts_;
    RunControl& control_;
    bool walking_ = false;
    std::chrono::steady_clock::time_point lastEvents_;
    std::unique_ptr<LineLayout> layout_;
    std::unique_ptr<ListingState> state_;
    std::unique_ptr<FolderSelection> selection_;
    bool keepsText_ = true;
    std::unique_ptr<FolderTotals> totals_;
    std::vector<std::size_t> folderLineAt_; // with totals: where the folder lines are
    std::int64_t progressMaximum_ = 100;
    std::int64_t rootCount_ = 0;
    std::int64_t subfolderCount_ = 0;
    int resourceFailure_ = 0;
};

// Lists under this many census files go to the text view line by line.
inline constexpr std::int64_t kLineByLineLimit = 1000;

} // namespace quillrow::listing
