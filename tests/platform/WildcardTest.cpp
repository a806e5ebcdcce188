#include "platform/Wildcard.h"

#include <gtest/gtest.h>

using quillrow::platform::WildcardMatch;

TEST(Wildcard, MatchesLikeAFolderEnumeration)
{
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Match;
    };
    const Case cases[] = {
        {"*.*", "noext", true}, // every name, dot or not
        {"*.*", ".hidden", true},
        {"*.", "noext", true}, // names without a dot
        {"*.", "a.b", false},
        {"*.txt", "a.TXT", true}, // ASCII letters ignore case
        {"*.txt", "a.txt.bak", false},
        {"*.txt", ".txt", true},
        {"*.txt", "atxt", false},
        {"*.tar.gz", "x.TAR.gz", true},
        {"*.t?t", "a.tXt", true}, // ? is one character
        {"*.t?t", "a.tt", false},
        {"*.e*", "a.b.exe", true},   // * is any run, also across dots
        {"*.?", "a.\x93\xFA", true}, // a double-byte character is one character
        {"*.??", "a.\x93\xFA", false},
        {"*.\x83\x41", "a.\x83\x41", true},
        {"*.\x83\x41", "a.\x83\x61", false}, // trail bytes are not letters: no case folding
        {"*.exe", "exe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.Pattern, c.Name), c.Match) << c.Pattern << " vs " << c.Name;
}

TEST(Wildcard, Utf8TextMatchesByCharacters)
{
    using quillrow::platform::Utf8WildcardMatch;
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Match;
    };
    const Case cases[] = {
        {"*.😀", "a.😀", true},
        {"*.😀", "a.🙂", false}, // no character stands for another
        {"*.😀", "a.x", false},
        {"*.?", "a.😀", true}, // '?' is one character, of any length in bytes
        {"*.??", "a.😀", false},
        {"*.TXT", "a.txt", true},
        {"*.欧", "a.欧", true},
        {"*.欧", "a.鷗", false},
        {"*.\xFF", "a.\xFF", true},   // a byte that starts no character is one of its own
        {"*.??", "a.\xF0\x9F", true}, // a cut sequence: two characters of one byte
        {"*.?", "a.\xF0\x9F\x98", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8WildcardMatch(c.Pattern, c.Name), c.Match) << c.Pattern << " vs " << c.Name;
}
