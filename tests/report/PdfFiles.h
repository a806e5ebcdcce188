#pragma once

// Test helpers for written PDF files: a temporary folder, whole-file reads,
// the content streams of a file, and running the PDF readers on it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillrow::testing {

class TTempDir {
public:
    TTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillrowXXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TTempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// The data of every page content stream in the file, in file order. In these
// documents the only other streams are the CMaps of the fixed-pitch Japanese
// fonts, which are left out.
inline std::vector<std::string> ContentStreams(const std::string& pdf)
{
    std::vector<std::string> streams;
    const std::string open = "\r\nstream\r\n";
    const std::string close = "\nendstream";
    for (std::size_t at = pdf.find(open); at != std::string::npos; at = pdf.find(open, at)) {
        std::size_t objectStart = pdf.rfind(" obj\r\n", at);
        objectStart = objectStart == std::string::npos ? 0 : objectStart;
        const bool isCMap = pdf.substr(objectStart, at - objectStart).find("\r\n/Type /CMap\r\n") !=
                            std::string::npos;
        at += open.size();
        const std::size_t end = pdf.find(close, at);
        if (!isCMap) {
            streams.push_back(pdf.substr(at, end - at));
        }
        at = end;
    }
    return streams;
}

inline std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct TCommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command; standard output is returned, standard error dropped
// unless the command redirects it.
inline TCommandResult RunCommand(const std::string& command)
{
    TCommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline int PageCount(const std::string& pdfFile)
{
    const TCommandResult r = RunCommand("qpdf --show-npages " + Quote(pdfFile) + " 2>/dev/null");
    return r.status == 0 ? std::atoi(r.output.c_str()) : -1;
}

inline bool QpdfAccepts(const std::string& pdfFile)
{
    return RunCommand("qpdf --check " + Quote(pdfFile) + " >/dev/null 2>&1").status == 0;
}

// The text of one page (from 1) as pdftotext reads it, UTF-8, one line ending
// in LF for every line shown; the blank lines and the form feed pdftotext
// puts at the page's end are left out. options are more pdftotext options,
// such as "-layout".
inline std::string PageText(const std::string& pdfFile, int page, const std::string& options = "")
{
    const std::string p = std::to_string(page);
    std::string text = RunCommand("pdftotext -q -enc UTF-8 " + options + " -f " + p + " -l " + p +
                                  " " + Quote(pdfFile) + " -")
                           .output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) {
        text.pop_back();
    }
    return text.empty() ? text : text + "\n";
}

} // namespace quillrow::testing
