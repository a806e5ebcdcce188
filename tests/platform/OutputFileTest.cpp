// The output file seen from its callers: what exists when, and which targets
// are one file. How each kind of target is written is tested through the
// three writers in the hostile suite.

#include "platform/OutputFile.h"

#include "support/Files.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace quillrow::platform;
using quillrow::testing::TempTree;

TEST(OutputFile, NothingChangesBeforeCommit)
{
    TempTree tree;
    tree.File("old.txt", "old");
    {
        OutputFile file(tree / "old.txt");
        OutputFile fresh(tree / "new.txt");
        // Checked, but nothing is created before the first byte.
        EXPECT_EQ(quillrow::testing::ReaddirOrder(tree.Root()).size(), 1u);
        file.Write("new");
        EXPECT_EQ(quillrow::testing::ReaddirOrder(tree.Root()).size(), 2u);
        file.Discard();
        fresh.Write(std::string(1 << 20, 'x')); // past the buffer: on disk
        // Destroyed without Commit: the temporary file goes, the old file stays.
    }
    EXPECT_EQ(quillrow::testing::ReaddirOrder(tree.Root()), std::vector<std::string>{"old.txt"});
    OutputFile empty(tree / "old.txt");
    empty.Commit();
    struct stat st {};
    ASSERT_EQ(::stat((tree / "old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST(OutputFile, TellsWhichTargetsAreOneFile)
{
    TempTree tree;
    tree.File("a.txt", "a");
    tree.Folder("sub");
    ASSERT_EQ(::symlink("a.txt", (tree / "link").c_str()), 0);
    struct stat input {};
    ASSERT_EQ(::stat((tree / "a.txt").c_str(), &input), 0);
    EXPECT_TRUE(OutputFile(tree / "link").WouldWrite(input));
    EXPECT_TRUE(OutputFile(tree / "sub/../a.txt").SameTargetAs(OutputFile(tree / "link")));
    EXPECT_FALSE(OutputFile(tree / "b.txt").WouldWrite(input));
    EXPECT_TRUE(OutputFile(tree / "b.txt").SameTargetAs(OutputFile(tree / "sub/../b.txt")));
    EXPECT_FALSE(OutputFile(tree / "b.txt").SameTargetAs(OutputFile(tree / "sub/b.txt")));
    try {
        OutputFile empty("");
        FAIL() << "an empty name was taken";
    } catch (const OutputFileError& e) {
        EXPECT_EQ(e.During(), OutputFileError::Stage::Create);
    }
}

// Small pieces are buffered and large ones written as they come: the file
// holds them all in the order given.
TEST(OutputFile, KeepsTheOrderOfSmallAndLargePieces)
{
    TempTree tree;
    const std::vector<std::string> pieces{"head ", std::string(1 << 20, 'x'), " middle ",
                                          std::string(1 << 16, 'y'), " tail"};
    OutputFile file(tree / "out.txt");
    std::string expected;
    for (const std::string& piece : pieces) {
        file.Write(piece);
        expected += piece;
    }
    file.Commit();
    EXPECT_EQ(quillrow::testing::ReadFile(tree / "out.txt"), expected);
}
