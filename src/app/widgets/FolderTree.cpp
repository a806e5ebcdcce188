/*
 * Finds volumes and subfolders and shows them in a volume box and a folder tree. The mount table
 * is read as text, volumes under a folder that has its own proc, sysfs or devtmpfs mount are
 * dropped, and the rest fill the box. The tree shows one open chain from root_ to folder_ with
 * that folder's subfolders below it; SetFolder changes both paths and rebuilds, while Refresh
 * rereads and climbs to a parent when the folder cannot be opened. Entries keep their path as raw
 * bytes beside the display text, and paths are read back from those bytes.
 */
#include "app/widgets/FolderTree.h"

#include "app/document/CodeText.h"
#include "platform/CodePage.h"
#include "platform/Directory.h"
#include "platform/FolderCompare.h"
#include "platform/MountedVolumes.h"
#include "platform/Path.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::app {
namespace {

// Holds the full path as a QByteArray: file names need not be valid text, and a QString could lose
// bytes.
constexpr int kPathRole = Qt::UserRole;

QByteArray ToBytes(const std::string& native)
{
    return QByteArray(native.data(), static_cast<qsizetype>(native.size()));
}

std::string PathOf(const QTreeWidgetItem& item)
{
    return item.data(0, kPathRole).toByteArray().toStdString();
}

std::string MountInfoText()
{
    std::ifstream file("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A mount point as mountinfo writes it: a blank, tab, line end or backslash
// as a three-digit octal escape.
std::string DecodeMountPoint(std::string_view field)
{
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // In /mnt/my\040disk the digits 040 are octal for 32, a blank; i += 3 and the loop's own
        // step pass all four characters. A backslash without three octal digits after it is kept
        // as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                decoded.push_back(static_cast<char>(std::stoi(std::string(digits), nullptr, 8)));
                i += 3;
                continue;
            }
        }
        decoded.push_back(field[i]);
    }
    return decoded;
}

// Volume roots, "/" first; only folders (a bind-mounted file is no volume).
std::vector<std::string> VolumeRoots()
{
    std::vector<std::string> roots;
    for (std::string& root : VolumesOutsideForeignRoots(MountInfoText())) {
        struct stat st {};
        if (root == "/" || (::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
            roots.push_back(std::move(root));
    }
    std::sort(roots.begin() + 1, roots.end(), [](const std::string& a, const std::string& b) {
        return platform::ComparePaths(a, b) < 0;
    });
    return roots;
}

bool IsFolderEntry(int folderFd, const platform::DirEntry& entry)
{
    if (entry.Type == platform::EntryType::Folder)
        return true;
    if (entry.Type != platform::EntryType::Link && entry.Type != platform::EntryType::Unknown)
        return false;
    struct stat st {};
    // Flag 0 follows a link, so a link to a folder counts as one and a dangling link does not; the
    // name is resolved against the open folder.
    return ::fstatat(folderFd, entry.Name.data(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::vector<std::string> ForeignRoots(std::string_view mountInfo)
{
    static const std::pair<std::string_view, std::string_view> kSystemMounts[] = {
        {"/proc", "proc"}, {"/sys", "sysfs"}, {"/dev", "devtmpfs"}};
    std::vector<std::string> roots;
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // ID PARENT MAJOR:MINOR ROOT MOUNTPOINT OPTIONS [TAGS...] - TYPE SOURCE OPTIONS
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        fields >> id >> parent >> device >> root >> mountPoint;
        // The number of tags varies, so the type is looked for after the lone dash, not by
        // counting fields.
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            continue;
        std::istringstream tail(line.substr(dash + 3));
        std::string type;
        tail >> type;
        const std::string point = DecodeMountPoint(mountPoint);
        for (const auto& [suffix, systemType] : kSystemMounts) {
            // A proc mount at /mnt/disk/proc gives the folder /mnt/disk. The system's own /proc is
            // skipped: it would give an empty folder, and IsWithin would then hold for every
            // absolute path.
            if (type != systemType || !point.ends_with(suffix) || point.size() == suffix.size())
                continue;
            std::string folder = point.substr(0, point.size() - suffix.size());
            if (std::find(roots.begin(), roots.end(), folder) == roots.end())
                roots.push_back(std::move(folder));
        }
    }
    return roots;
}

std::vector<std::string> VolumesOutsideForeignRoots(std::string_view mountInfo)
{
    const std::vector<std::string> foreign = ForeignRoots(mountInfo);
    std::vector<std::string> volumes = platform::UserVolumes(mountInfo);
    // IsWithin also holds for the folder itself, so a volume mounted at a foreign root goes
    // together with those below it.
    std::erase_if(volumes, [&foreign](const std::string& volume) {
        return std::any_of(foreign.begin(), foreign.end(),
                           [&volume](const std::string& root) { return IsWithin(volume, root); });
    });
    return volumes;
}

QString FolderOpenProblem(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return QString();
}

bool IsWithin(std::string_view path, std::string_view folder)
{
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    // The character after the prefix must be a slash: /mnt/ab is not within /mnt/a. The root is
    // handled above because its prefix already ends in the slash, and /home has an h at that
    // place.
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::vector<std::string> SubfolderNames(const std::string& folder)
{
    struct Named {
        std::string Folded;
        std::string Native;
    };
    std::vector<Named> names;
    const platform::Folder open = platform::Folder::Open(folder.c_str());
    if (!open.IsOpen())
        return {};
    platform::EntryReader reader(open.Fd());
    platform::DirEntry entry;
    while (reader.Next(entry)) {
        if (entry.Name.starts_with('.') || !IsFolderEntry(open.Fd(), entry))
            continue;
        // The folded key is made once for each name, not at every comparison; the native bytes are
        // kept for the result.
        names.push_back(
            {platform::FoldAsciiCase(platform::NameToCp932(entry.Name)), std::string(entry.Name)});
    }
    std::sort(names.begin(), names.end(), [](const Named& a, const Named& b) {
        return platform::CompareFolderNames(a.Folded, a.Native, b.Folded, b.Native) < 0;
    });
    std::vector<std::string> result;
    result.reserve(names.size());
    for (auto& name : names)
        result.push_back(std::move(name.Native));
    return result;
}

VolumeComboBox::VolumeComboBox(QWidget* parent) : QComboBox(parent)
{
    Refresh();
    // The activated signal comes only from a user's choice, so Refresh and FollowFolder change the
    // index without emitting VolumeChosen.
    connect(this, &QComboBox::activated, this, &VolumeComboBox::VolumeChosen);
}

void VolumeComboBox::Refresh()
{
    // Read before clear(), which would lose it; the first fill has no entry yet and starts from /.
    const std::string current = count() > 0 ? Volume() : std::string("/");
    clear();
    for (const std::string& root : VolumeRoots())
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), NativeToDisplay(root),
                ToBytes(root));
    const int index = findData(ToBytes(current));
    setCurrentIndex(index >= 0 ? index : 0);
}

void VolumeComboBox::showPopup()
{
    Refresh();
    QComboBox::showPopup();
}

std::string VolumeComboBox::Volume() const
{
    return currentData().toByteArray().toStdString();
}

void VolumeComboBox::FollowFolder(std::string_view folder)
{
    int best = 0;
    std::size_t bestLength = 0;
    for (int i = 0; i < count(); ++i) {
        const std::string root = itemData(i).toByteArray().toStdString();
        // The longest root wins: for /mnt/usb/a, / has length 1 and /mnt/usb has 8, so the second
        // is taken. With no match the first entry is chosen.
        if (IsWithin(folder, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    setCurrentIndex(best);
}

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(10);
    setUniformRowHeights(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Activate(item); });
}

bool FolderTree::SetFolder(const std::string& folder, const std::string& root)
{
    // Checked before any field changes, so a refused folder leaves the tree as it was and emits
    // nothing.
    if (!platform::Folder::Open(folder.c_str()).IsOpen())
        return false;
    folder_ = folder;
    // Populate needs root_ to be a leading part of folder_, so a folder outside the given root is
    // shown from / instead.
    root_ = IsWithin(folder, root) ? root : std::string("/");
    Populate();
    Q_EMIT FolderChanged();
    return true;
}

// A folder that cannot be opened is reported with its cause, and the tree
// read again: a folder that has gone leaves it.
void FolderTree::Activate(QTreeWidgetItem* item)
{
    if (item == nullptr || PathOf(*item) == folder_)
        return;
    // A copy, since SetFolder and Refresh clear the tree and delete the item.
    const std::string path = PathOf(*item);
    if (SetFolder(path, root_))
        return;
    const QString cause = FolderOpenProblem(path);
    Refresh();
    Q_EMIT FolderRefused(QFile::decodeName(ToBytes(path)), cause);
}

void FolderTree::Refresh()
{
    std::string folder = folder_;
    while (folder != "/" && !platform::Folder::Open(folder.c_str()).IsOpen()) {
        const std::size_t slash = folder.rfind('/');
        // /a/b climbs to /a, and there the slash at 0 gives /, where the loop ends.
        folder =
            slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
    }
    if (folder != folder_) {
        SetFolder(folder, root_);
        return;
    }
    // The same folder: read again where the user left the scroll bar.
    const int scrolled = verticalScrollBar()->value();
    Populate();
    verticalScrollBar()->setValue(scrolled);
}

void FolderTree::Populate()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    auto* item = new QTreeWidgetItem(this, QStringList(NativeToDisplay(root_)));
    item->setIcon(0, open);
    item->setData(0, kPathRole, ToBytes(root_));
    std::size_t done = root_.size();
    while (done < folder_.size()) {
        // With root_ /mnt and folder_ /mnt/a/b, done is 4, start 5 and end 6, giving the item a
        // with the path /mnt/a; the next turn gives b. With root_ / done is 1 and already past the
        // slash, so nothing is skipped.
        const std::size_t start = folder_[done] == '/' ? done + 1 : done;
        const std::size_t end = std::min(folder_.find('/', start), folder_.size());
        auto* child = new QTreeWidgetItem(
            item, QStringList(NativeToDisplay(folder_.substr(start, end - start))));
        child->setIcon(0, open);
        child->setData(0, kPathRole, ToBytes(folder_.substr(0, end)));
        item = child;
        done = end;
    }
    for (const std::string& name : SubfolderNames(folder_)) {
        auto* child = new QTreeWidgetItem(item, QStringList(NativeToDisplay(name)));
        child->setIcon(0, closed);
        child->setData(0, kPathRole, ToBytes(platform::ChildPath(folder_, name)));
    }
    expandAll();
    // The variable still points to the end of the chain, the item of folder_, so that one becomes
    // current and not a subfolder.
    setCurrentItem(item);
    scrollToItem(item, QAbstractItemView::PositionAtTop);
}

} // namespace quillrow::app
