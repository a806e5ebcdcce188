#pragma once

// The two walks over a folder tree: the census, which counts every file and
// subfolder, and the listing scan of one folder, which makes the file lines.

#include "listing/FileLine.h"
#include "listing/ListingOptions.h"
#include "listing/ListingState.h"
#include "listing/RunControl.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace quillrow::listing {

class FolderReadAhead;

// True for the native name of a subfolder that is to be listed.
using FolderPredicate = std::function<bool(std::string_view nativeName)>;
// Called at the start of every folder scan with the folder's path (code page 932).
using FolderProgress = std::function<void(std::string_view path)>;

// The start folder (native bytes, as the folder tree shows it) as a pending
// folder, ready to be counted or scanned.
PendingFolder StartFolder(std::string_view nativePath);

// The census of the tree below the start folder, breadth first. Fills
// SubfolderNames, FolderCount and CensusFileCount. False when the start
// folder holds no file and no folder at all; a start folder that cannot be
// read throws std::system_error naming it. The folders are taken from the
// read-ahead, which reads those of the queue ahead (the second form takes
// one made by the caller); its wait check is called between the requests.
bool CountTree(std::string_view startFolder, ListingState& state, RunControl& control);
bool CountTree(std::string_view startFolder, ListingState& state, RunControl& control,
               FolderReadAhead& readAhead);

// Lists one folder: its file lines go to FolderLines (and the names to
// FolderFileNames), its selected subfolders to PendingFolders, which is put
// in order at the end. The folders that come next in PendingFolders are then
// read ahead (state.ReadAhead, made by the first scan of the run unless the
// caller made it). What cannot be read is noted in the run control.
void ScanFolder(const PendingFolder& folder, ListingState& state, RunControl& control,
                const ListingOptions& options, const LineLayout& layout,
                const FolderPredicate& isFolderSelected, const FolderProgress& progress);

// The files whose facts (size and date) the listing scan needs, by native
// name: all of them, or those that pass the extension filter.
std::function<bool(std::string_view nativeName)> FilesNeedingFacts(const ListingOptions& options);

// The date text of a file: its last-write time, or "使用中（取得不可）" when
// the file cannot be opened or its time cannot be read. Never fails.
std::string GetFileDateText(const std::string& path);

} // namespace quillrow::listing
