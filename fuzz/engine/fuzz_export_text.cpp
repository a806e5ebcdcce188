// Any bytes as a text file: loaded as the text view loads it and exported to
// PDF. The file must be a complete PDF whose cross-reference table points at
// every object; with QUILLROW_FUZZ_QPDF set (to "1" or to the program's
// path) each file must also pass "qpdf --check".

#include "FuzzInput.h"
#include "export/TextLines.h"
#include "export/TextPdfExport.h"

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
    CheckStructure(std::string(std::istreambuf_iterator<char>(in), {}));
    CheckWithQpdf(pdf);
    return 0;
}
