/*
 * Checks two ways of collecting PDF output: a stream that keeps its bytes in memory and one that
 * replaces a file on disk. Both count the bytes written so far, but the file stream leaves its
 * target alone until Commit, so each file test ends the stream's scope before it looks at the
 * folder. Opening a stream on an impossible target must fail with an error that names the path.
 */
#include "pdf/PdfByteStream.h"

#include "pdf/PdfExceptions.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace quillrow::pdf {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk. A file that can't be opened reads as an
// empty string, so the comparison in the caller fails rather than this helper.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PdfByteStreamTest, MemoryStreamCountsWhatItHolds)
{
    PdfMemoryStream stream;
    EXPECT_EQ(stream.Position(), 0);
    stream.Write("ab");
    // The explicit length is needed because a plain literal would end at the zero byte. Two bytes
    // here plus the two of "ab" give position 4.
    stream.Write(std::string_view("\0c", 2));
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(stream.Data(), std::string("ab\0c", 4));
}

TEST(PdfByteStreamTest, FileStreamReplacesTheTargetOnlyOnCommit)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    const fs::path target = dir / "out.pdf";
    {
        // The unnamed stream is destroyed at the end of the statement, so the old content is on
        // disk before the target is opened again.
        std::ofstream(target) << "old complete file";
    }
    {
        PdfFileStream stream(target);
        const std::string big(200000, 'x'); // more than one internal buffer
        stream.Write("head");
        stream.Write(big);
        // Position counts everything written, flushed or not: 4 bytes of "head" plus 200000.
        EXPECT_EQ(stream.Position(), 200004);
        // Abandoned without Commit: the old file stays, no temporary is left.
    }
    EXPECT_EQ(ReadFile(target), "old complete file");
    // The one entry is the target itself; a leftover temporary beside it would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    {
        PdfFileStream stream(target);
        stream.Write("%PDF");
        stream.Commit();
        // Commit ends the stream's life as a writer: a late write must throw, and the committed
        // file must still hold just the four bytes.
        EXPECT_THROW(stream.Write("more"), EPdfError);
    }
    EXPECT_EQ(ReadFile(target), "%PDF");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(PdfByteStreamTest, FileStreamErrorsNameTheFileAndTheCause)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    // The parent folder is missing, so opening fails with ENOENT, whose system text must be part
    // of the message.
    const fs::path missing = dir / "no such folder" / "out.pdf";
    try {
        PdfFileStream stream(missing);
        FAIL() << "created a file in a missing folder";
    } catch (const EPdfError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
    }
    try {
        // Here the target is an existing folder. Just the path is checked in the message, not the
        // cause.
        PdfFileStream stream(dir);
        FAIL() << "wrote over a folder";
    } catch (const EPdfError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace quillrow::pdf
