#pragma once

// The two walks over a folder tree: the census, which counts every file and
// subfolder, and the listing scan of one folder, which makes the file lines.

#include "listing/FileLine.h"
#include "listing/ListingOptions.h"
#include "listing/ListingState.h"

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

// One census step: the subfolders of the folder go to the back of the queue
// and to state.SubfolderNames, its files are counted. The folder is taken
// from the read-ahead, which reads the folders of the queue ahead.
void CountFolder(const PendingFolder& folder, std::deque<PendingFolder>& queue, ListingState& state,
                 FolderReadAhead& readAhead);

// The census of the tree below the start folder, breadth first. Fills
// SubfolderNames, FolderCount and CensusFileCount. False when the start
// folder holds no file and no folder at all.
bool CountTree(std::string_view startFolder, ListingState& state);

// Lists one folder: its file lines go to FolderLines (and the names to
// FolderFileNames), its selected subfolders to PendingFolders, which is put
// in order at the end. The folders that come next in PendingFolders are then
// read ahead (state.ReadAhead, made by the first scan of the run).
void ScanFolder(const PendingFolder& folder, ListingState& state, const ListingOptions& options,
                const LineLayout& layout, const FolderPredicate& isFolderSelected,
                const FolderProgress& progress);

// The files whose facts (size and date) the listing scan needs, by native
// name: all of them, or those that pass the extension filter.
std::function<bool(std::string_view nativeName)> FilesNeedingFacts(const ListingOptions& options);

// The date text of a file: its last-write time, or "使用中（取得不可）" when
// the file cannot be opened or its time cannot be read. Never fails.
std::string GetFileDateText(const std::string& path);

} // namespace quillrow::listing
