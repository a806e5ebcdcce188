/*
 * Checks reading a folder's entries, their facts and their kinds against real files in a temporary
 * tree. Each test builds its tree first, then opens the root as a Folder and passes its descriptor
 * to the reader and the lookups, which find entries by name relative to it. FactsOf joins these
 * steps for a single entry, so the type given to ReadFileFacts is the one the reader reported.
 */
#include "platform/Directory.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>

using namespace quillrow::platform;
using quillrow::testing::TempTree;

namespace {

FileFacts FactsOf(const TempTree& tree, const char* name)
{
    const Folder folder = Folder::Open(tree.Root().c_str());
    EntryReader reader(folder.Fd());
    DirEntry entry;
    // Name goes on as a bare pointer without its length, so it has to end in a null byte.
    while (reader.Next(entry))
        if (entry.Name == name)
            return ReadFileFacts(folder.Fd(), entry.Name.data(), entry.Type);
    // ASSERT macros need a void function, so this records the failure and returns default facts;
    // the caller's checks still run.
    ADD_FAILURE() << name << " not found";
    return {};
}

} // namespace

TEST(Directory, ReaderSkipsDotEntriesAndKeepsHiddenOnes)
{
    TempTree tree;
    tree.File(".hidden");
    tree.Folder("sub");
    const Folder folder = Folder::Open(tree.Root().c_str());
    ASSERT_TRUE(folder.IsOpen());
    EntryReader reader(folder.Fd());
    // A set, because a folder's entries come in no fixed order.
    std::set<std::string> names;
    DirEntry entry;
    while (reader.Next(entry))
        names.emplace(entry.Name);
    EXPECT_EQ(names, (std::set<std::string>{".hidden", "sub"}));
    EXPECT_FALSE(Folder::Open((tree / "missing").c_str()).IsOpen());
}

TEST(Directory, FactsOfFilesLinksAndSpecialEntries)
{
    TempTree tree;
    tree.File("plain", "12345", 1000000000);
    tree.Link("link", "plain");
    // This dates the link itself: plain is still expected to have 1000000000 below, so a link date
    // of 2000000000 would show that the target was not followed.
    tree.Touch("link", 2000000000);
    tree.Link("dangling", "nowhere");
    tree.Folder("dir");
    tree.Link("dirlink", "dir");
    ASSERT_EQ(::mkfifo((tree / "fifo").c_str(), 0644), 0);
    tree.Touch("fifo", 1500000000);

    const FileFacts plain = FactsOf(tree, "plain");
    EXPECT_TRUE(plain.HasDate);
    EXPECT_EQ(plain.Size, 5);
    EXPECT_EQ(plain.Modified, 1000000000);

    const FileFacts link = FactsOf(tree, "link"); // own size, the target's date
    EXPECT_EQ(link.Size, 5);                      // strlen("plain")
    EXPECT_EQ(link.Modified, 1000000000);

    const FileFacts dangling = FactsOf(tree, "dangling");
    EXPECT_FALSE(dangling.HasDate);
    // The length of "nowhere", the link's own text.
    EXPECT_EQ(dangling.Size, 7);

    const FileFacts fifo = FactsOf(tree, "fifo"); // never opened, never blocks
    EXPECT_TRUE(fifo.HasDate);
    EXPECT_EQ(fifo.Modified, 1500000000);

    const Folder folder = Folder::Open(tree.Root().c_str());
    EXPECT_EQ(ClassifyEntry(folder.Fd(), "dir", EntryType::Folder), EntryKind::Folder);
    EXPECT_EQ(ClassifyEntry(folder.Fd(), "dirlink", EntryType::Link), EntryKind::File);
    // With no type from the reader, the kind has to be found from the entry itself.
    EXPECT_EQ(ClassifyEntry(folder.Fd(), "dir", EntryType::Unknown), EntryKind::Folder);
    EXPECT_EQ(ClassifyEntry(folder.Fd(), "gone", EntryType::Folder), EntryKind::Gone);
    EXPECT_TRUE(ReadFileFacts(folder.Fd(), "gone", EntryType::Regular).Gone);
    EXPECT_FALSE(Folder::OpenChild(folder.Fd(), "dirlink").IsOpen()); // links are not entered
}

TEST(Directory, SocketIsNeverOpened)
{
    TempTree tree;
    const std::string path = tree / "sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the null byte that the zeroed address supplies after the path.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    tree.Link("socklink", "sock");
    EXPECT_TRUE(FactsOf(tree, "sock").HasDate);      // its own time, without opening
    EXPECT_FALSE(FactsOf(tree, "socklink").HasDate); // opening it would fail
    ::close(fd);
}
