#include "platform/FolderCompare.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quillrow::platform;

TEST(FolderCompare, FoldsOnlySingleByteLetters)
{
    EXPECT_EQ(FoldAsciiCase("AbC\x83\x41Z"), "abc\x83\x41z");
    EXPECT_EQ(FoldAsciiCase("\xB1Q"), "\xB1q"); // half-width katakana is one byte
}

TEST(FolderCompare, SubtreeFollowsItsFolder)
{
    // UTF-8 names: 日本 (code page 932 0x93..) sorts after ASCII and before
    // half-width katakana ｱ (0xB1).
    const std::vector<std::string> expected = {
        "/r/A",
        "/r/A/X",
        "/r/a-b",
        "/r/B",
        "/r/B/z",
        "/r/b",
        "/r/b/a",
        "/r/c",
        "/r/\xE6\x97\xA5\xE6\x9C\xAC",
        "/r/\xEF\xBD\xB1",
    };
    std::vector<std::string> paths = expected;
    std::reverse(paths.begin(), paths.end());
    std::sort(paths.begin(), paths.end(),
              [](const auto& a, const auto& b) { return ComparePaths(a, b) < 0; });
    EXPECT_EQ(paths, expected);
}

TEST(FolderCompare, TiesBrokenByNativeBytes)
{
    // Two emoji both become "?" in code page 932; the native bytes decide.
    EXPECT_LT(ComparePaths("/r/\xF0\x9F\x98\x80", "/r/\xF0\x9F\x98\x81"), 0);
    EXPECT_LT(ComparePaths("/r/B", "/r/b"), 0);
    EXPECT_EQ(ComparePaths("/r/b", "/r/b"), 0);
    EXPECT_LT(ComparePaths("/r/b", "/r/b/c"), 0);
}
