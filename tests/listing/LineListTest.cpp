#include "listing/LineList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using quillrow::listing::LineList;

namespace {

// Lines of varied length (empty ones included), enough to fill several of
// the list's blocks.
std::vector<std::string> SampleLines(std::size_t count)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(std::string(i % 7 == 0 ? 0 : 40 + i % 90, static_cast<char>('a' + i % 26)) +
                        std::to_string(i));
    return lines;
}

} // namespace

// Every line reads back whole across block boundaries, whether appended at
// once or built piece by piece in place.
TEST(LineList, LinesSurviveBlockBoundaries)
{
    const std::vector<std::string> lines = SampleLines(300'000);
    LineList appended;
    LineList built;
    for (const std::string& line : lines) {
        appended.Append(line);
        const std::size_t half = line.size() / 2;
        built.Pending().append(line, 0, half);
        built.Pending().append(line, half);
        built.Commit();
    }
    ASSERT_EQ(appended.size(), lines.size());
    ASSERT_EQ(built.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(appended[i], lines[i]) << "line " << i;
        ASSERT_EQ(built[i], lines[i]) << "line " << i;
    }
}

TEST(LineList, ClearAndReleaseStartAfresh)
{
    LineList list;
    for (const std::string& line : SampleLines(200'000))
        list.Append(line);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.Append("one");
    list.Append("");
    list.Append("three");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "one");
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "three");
    list.Release();
    EXPECT_TRUE(list.empty());
    list.Append("again");
    EXPECT_EQ(list[0], "again");
}
