// Any bytes as a text file: loaded as the text view loads it and exported to
// PDF. The file must be a complete PDF whose cross-reference table points at
// every object, with one page for every 50 lines (at least one), each page
// showing its own lines as the paging rules say; with QUILLROW_FUZZ_QPDF set
// (to "1" or to the program's path) each file must also pass "qpdf --check".

#include "ContentCheck.h"
#include "FuzzInput.h"
#include "export/TextLines.h"
#include "export/TextPdfExport.h"
#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using quillrow::fuzz::Fail;

namespace {

struct Scratch {
    Scratch()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillrow-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            Fail("cannot make a scratch folder");
        Dir = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    std::filesystem::path Dir;
};

const Scratch& ScratchDir()
{
    static const Scratch scratch;
    return scratch;
}

void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size))
        Fail("cannot write the input file");
    std::fclose(f);
}

// Every in-use entry of the cross-reference table points at "N 0 obj", and
// startxref points at the table.
void CheckStructure(const std::string& pdf)
{
    if (!pdf.starts_with("%PDF-1.2") || (!pdf.ends_with("%%EOF\r\n") && !pdf.ends_with("%%EOF")))
        Fail("no PDF header or end mark");
    const std::size_t sx = pdf.rfind("startxref");
    if (sx == std::string::npos)
        Fail("no startxref");
    const std::size_t xref = std::strtoull(pdf.c_str() + sx + 9, nullptr, 10);
    if (xref >= pdf.size() || pdf.compare(xref, 4, "xref") != 0)
        Fail("startxref does not point at the table");
    std::size_t pos = pdf.find('\n', xref) + 1;
    const long first = std::strtol(pdf.c_str() + pos, nullptr, 10);
    const long count = std::strtol(pdf.c_str() + pdf.find(' ', pos), nullptr, 10);
    pos = pdf.find('\n', pos) + 1;
    for (long n = first; n < first + count; ++n, pos += 20) {
        if (pos + 20 > pdf.size())
            Fail("cross-reference table cut short");
        if (pdf[pos + 17] != 'n')
            continue;
        const std::size_t offset = std::strtoull(pdf.c_str() + pos, nullptr, 10);
        const std::string head = std::to_string(n) + " 0 obj";
        if (offset >= pdf.size() || pdf.compare(offset, head.size(), head) != 0)
            Fail("object " + std::to_string(n) + " is not where the table says");
    }
}

// The text object of every page content stream, in file order (the other
// streams are the fonts' CMaps). Each stream is as long as its dictionary's
// Length says: a line of the text may hold the word "endstream" itself.
std::vector<std::string> PageTextObjects(const std::string& pdf)
{
    std::vector<std::string> objects;
    const std::string open = "\r\nstream\r\n";
    for (std::size_t at = pdf.find(open); at != std::string::npos; at = pdf.find(open, at)) {
        const std::size_t key = pdf.rfind("/Length ", at);
        if (key == std::string::npos || pdf.rfind(" obj", at) > key)
            Fail("a stream without a Length");
        const std::size_t length = std::strtoull(pdf.c_str() + key + 8, nullptr, 10);
        at += open.size();
        if (length > pdf.size() - at || pdf.find("endstream", at + length) == std::string::npos)
            Fail("a stream longer than its Length");
        const std::string stream = pdf.substr(at, length);
        if (const std::size_t bt = stream.find("BT\n"); bt != std::string::npos)
            objects.push_back(stream.substr(bt, stream.rfind("ET\n") + 3 - bt));
        at += length;
    }
    return objects;
}

// What a page shows of its lines: joined with CR LF, trimmed of every byte
// up to the space at both ends, then each line cut to what fits 530 points of
// the 12-point Gothic face.
std::vector<std::string> ExpectedLines(const std::vector<std::string>& page)
{
    struct GothicMeasure {
        GothicMeasure()
        {
            Doc.NewDoc();
            Doc.AddPage();
            Doc.GetCanvas().SelectFont("Gothic", 12);
        }
        quillrow::pdf::TPdfDoc Doc;
    };
    static GothicMeasure measure;
    std::string text;
    for (const std::string& line : page)
        text += line + "\r\n";
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    text.erase(0, first);
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        lines.push_back(line.substr(0, measure.Doc.GetCanvas().CountFittingChars(line, 530)));
        if (end == std::string::npos)
            return lines;
        at = end + 2;
    }
}

// 50 lines a page, at least one page; no page beyond the lines.
void CheckPages(const std::vector<std::string>& lines, const std::string& pdf)
{
    const std::vector<std::string> objects = PageTextObjects(pdf);
    const std::size_t pages = lines.empty() ? 1 : (lines.size() + 49) / 50;
    if (objects.size() != pages)
        Fail(std::to_string(lines.size()) + " lines gave " + std::to_string(objects.size()) +
             " pages");
    for (std::size_t page = 0; page < pages; ++page) {
        const auto from =
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(50 * page, lines.size()));
        const auto to =
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(50 * page + 50, lines.size()));
        if (quillrow::fuzz::ShownLines(objects[page], true) !=
            ExpectedLines(std::vector<std::string>(from, to)))
            Fail("page " + std::to_string(page + 1) + " does not show its lines");
    }
}

void CheckWithQpdf(const std::filesystem::path& pdf)
{
    const char* setting = std::getenv("QUILLROW_FUZZ_QPDF");
    if (setting == nullptr || *setting == '\0')
        return;
    const std::string program = std::string(setting) == "1" ? "qpdf" : setting;
    const std::filesystem::path log = ScratchDir().Dir / "qpdf.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string check = "--check";
    std::string file = pdf.string();
    char* argv[] = {const_cast<char*>(program.c_str()), check.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        Fail("cannot run " + program);
    // The fuzzer's timer interrupts the wait every second.
    int status = 0;
    pid_t waited = -1;
    do
        waited = ::waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != pid)
        Fail("lost " + program);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        Fail("qpdf --check failed:\n" + std::string(std::istreambuf_iterator<char>(in), {}));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path text = ScratchDir().Dir / "in.txt";
    const std::filesystem::path pdf = ScratchDir().Dir / "out.pdf";
    WriteFile(text, data, size);
    const auto lines = quillrow::exporter::LoadTextFileLines(text.string());
    quillrow::exporter::NullExportProgress progress;
    quillrow::exporter::ExportTextToPdf(lines, pdf.string(), progress);
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    CheckStructure(bytes);
    CheckPages(lines, bytes);
    CheckWithQpdf(pdf);
    return 0;
}
