/*
 * Checks how folders are chosen by name. Items can be switched by index or by name, but a folder
 * is looked up by name alone, so items sharing a name act together.
 */
#include "listing/FolderSelection.h"

#include <gtest/gtest.h>

using quillrow::listing::FolderSelection;

TEST(FolderSelection, MatchesByExactNameWhileOneItemIsChecked)
{
    // Items start out checked. "Data" stands at index 0 and index 2, as two folders of one name
    // would.
    FolderSelection selection({"Data", "src", "Data", "docs"});
    EXPECT_TRUE(selection.IsFolderSelected("Data"));
    EXPECT_FALSE(selection.IsFolderSelected("data")); // case counts
    EXPECT_FALSE(selection.IsFolderSelected("new"));  // not found by the census

    selection.SetChecked(0, false); // the other "Data" is still checked
    EXPECT_TRUE(selection.IsFolderSelected("Data"));
    selection.SetChecked(2, false);
    EXPECT_FALSE(selection.IsFolderSelected("Data"));

    selection.UncheckAll();
    EXPECT_FALSE(selection.IsFolderSelected("src"));
    selection.CheckAll();
    EXPECT_TRUE(selection.IsFolderSelected("Data"));
    // Unchecking by name reaches every item of that name, here both.
    selection.UncheckName("Data");
    EXPECT_FALSE(selection.IsChecked(0));
    EXPECT_FALSE(selection.IsChecked(2));
    EXPECT_TRUE(selection.IsFolderSelected("docs"));
}

TEST(FolderSelection, EmptySelectionSelectsNothing)
{
    FolderSelection selection({});
    EXPECT_FALSE(selection.IsFolderSelected("any"));
}
