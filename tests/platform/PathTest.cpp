/*
 * Checks that paths are made absolute, joined and trimmed as plain text, so the folders named here
 * need not exist.
 */
#include "platform/Path.h"

#include <gtest/gtest.h>

using namespace quillrow::platform;

TEST(Path, AbsolutePathIsLexical)
{
    struct Case {
        const char* Path;
        const char* Cwd;
        const char* Absolute;
    };
    // Dots are resolved without following links: link/.. from /w is /w, wherever link might point.
    const Case cases[] = {
        {".", "/home/u", "/home/u"},
        {"a/./b//c/", "/home/u", "/home/u/a/b/c"},
        {"../x", "/home/u", "/home/x"},
        {"/../..", "/home/u", "/"},
        {"/", "/x", "/"},
        {"//srv///data/", "/x", "/srv/data"},
        {"link/..", "/w", "/w"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsolutePath(c.Path, c.Cwd), c.Absolute) << c.Path;
}

TEST(Path, ChildOfRootHasOneSeparator)
{
    EXPECT_EQ(ChildPath("/", "a"), "/a");
    EXPECT_EQ(ChildPath("/x", "a"), "/x/a");
    EXPECT_EQ(ChildPath("/x/", "a"), "/x/a");
    // The root is nothing but its separator.
    EXPECT_EQ(TrimOneSeparator("/"), "");
}
