#include <clocale>
#include <gtest/gtest.h>
#include <locale>

// The test run adopts the environment's locale, so that running it under a
// locale with a decimal comma proves that no number in a PDF depends on it.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
        // The named locale is not installed: keep the classic one.
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
