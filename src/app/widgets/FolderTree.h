#pragma once

// The volumes box and the folder tree of the main window. Paths are the
// file system's native bytes, absolute, with no trailing '/' except on "/".

#include <QComboBox>
#include <QTreeWidget>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::app {

// The mounted volumes (real file systems, root first).
class VolumeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit VolumeComboBox(QWidget* parent = nullptr);

    // Reads the mounted volumes again, keeping the current one if it is still there.
    void Refresh();
    // The root of the volume chosen.
    std::string Volume() const;
    // Selects the volume that holds the folder (the deepest one).
    void FollowFolder(std::string_view folder);
    // Volumes come and go while the program runs: the list is read again
    // each time it is opened.
    void showPopup() override;

Q_SIGNALS:
    // The user chose another volume.
    void VolumeChosen();
};

// The folders from the volume root down to the current folder, expanded, and
// the subfolders of the current folder below it. A folder becomes current by
// double-click or Enter.
class FolderTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    const std::string& Folder() const { return folder_; }
    const std::string& Root() const { return root_; }
    // Makes folder current, shown below root (its volume's root). False, and
    // nothing changed, when the folder cannot be opened.
    bool SetFolder(const std::string& folder, const std::string& root);
    // Reads the current folder's subfolders again; a current folder that has
    // gone gives way to the nearest folder above it that opens.
    void Refresh();

Q_SIGNALS:
    void FolderChanged();
    // A folder double-clicked in the tree could not be opened; the tree shows
    // the folders as they are now.
    void FolderRefused(const QString& folder, const QString& cause);

private:
    void Populate();
    void Activate(QTreeWidgetItem* item);

    std::string folder_;
    std::string root_;
};

// The subfolders of a folder (links to folders included, hidden ones left
// out), in the order the list gives folders.
std::vector<std::string> SubfolderNames(const std::string& folder);

// Why a folder cannot be opened, in the system's words; empty when it opens.
QString FolderOpenProblem(const std::string& folder);

// The root folders of other systems set up inside this one (chroots): the
// folders below "/" with a kernel file system mounted on their proc, sys or
// dev folder, as the text of /proc/self/mountinfo gives them.
std::vector<std::string> ForeignRoots(std::string_view mountInfo);

// The user's volumes in mountInfo (platform::UserVolumes) without those that
// lie below a foreign root.
std::vector<std::string> VolumesOutsideForeignRoots(std::string_view mountInfo);

// True when path is folder itself or lies below it.
bool IsWithin(std::string_view path, std::string_view folder);

} // namespace quillrow::app
