/*
 * Compares two file lists, each either read from a saved list or made by listing a folder, and
 * reports the differences. RunCompare wraps Compare and turns its exceptions into an error message
 * and an exit status. Compare first settles the output file, then loads both lists, compares them
 * and formats the report. The report then goes either through Encoded into the file or unchanged
 * to standard output.
 */
#include "cli/CompareCommand.h"

#include "cli/Interrupts.h"
#include "cli/PdfCommand.h"
#include "cli/ProgressBar.h"
#include "compare/FolderSnapshot.h"
#include "compare/ListComparison.h"
#include "compare/ListFile.h"
#include "listing/RunControl.h"
#include "platform/CodePage.h"
#include "platform/OutputFile.h"
#include "platform/Path.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::cli {
namespace {

class NoEvents : public listing::EventPump {
public:
    void ProcessEvents() override {}
};

// Follows symbolic links, so a link to a folder counts as one. A path that stat cannot read counts
// as no folder and is handed on as a list file.
bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

compare::ListSnapshot Load(const std::string& given, const CliOptions& options)
{
    if (!IsFolder(given))
        return compare::ReadListFile(given, options.Listing);
    // front() needs a non-empty string, which holds here: stat fails on an empty path, so IsFolder
    // has already sent it to ReadListFile.
    const std::string cwd = given.front() == '/' ? std::string() : platform::CurrentFolder();
    const std::string folder = platform::AbsolutePath(given, cwd);
    std::unique_ptr<listing::ProgressView> progress;
    if (options.Progress)
        progress = std::make_unique<ProgressBar>(STDERR_FILENO);
    else
        progress = std::make_unique<SilentProgress>();
    NoEvents events;
    listing::RunControl control;
    // Declared after control, so it is destroyed before the object it was given.
    const StopOnInterrupt stop(control);
    return compare::ListFolder(folder, {options.Listing, options.Excluded}, *progress, events,
                               control);
}

// Two saved lists are read side by side; a folder is listed alone, as its
// progress bar and Ctrl+C want the terminal to themselves.
compare::ListPair LoadBoth(const CliOptions& options)
{
    const std::string& oldGiven = options.Compare.Old;
    const std::string& newGiven = options.Compare.New;
    if (!IsFolder(oldGiven) && !IsFolder(newGiven))
        return compare::ReadListFiles(oldGiven, newGiven, options.Listing);
    compare::ListSnapshot oldList = Load(oldGiven, options);
    return {std::move(oldList), Load(newGiven, options)};
}

// The report file's bytes: text and CSV in the encoding --encoding names, or
// else that of the old list (Shift-JIS with CR LF line ends); JSON always
// UTF-8.
std::string Encoded(std::string report, const CliOptions& options, bool oldInShiftJis)
{
    if (options.Compare.Format == compare::ReportFormat::Json)
        return report;
    // oldInShiftJis matters only when --encoding was not given.
    const bool shiftJis = options.Compare.EncodingGiven
                              ? options.Listing.Encoding == listing::ListEncoding::ShiftJis
                              : oldInShiftJis;
    if (!shiftJis)
        return report;
    if (options.Compare.Format == compare::ReportFormat::Text) {
        std::string crlf;
        crlf.reserve(report.size() + report.size() / 16);
        for (const char c : report) {
            // "a\nb" becomes "a\r\nb". CSV skips this loop and keeps the line ends WriteReport
            // gave it.
            if (c == '\n')
                crlf.push_back('\r');
            crlf.push_back(c);
        }
        report.swap(crlf);
    }
    return platform::Utf8ToCp932(report);
}

void WriteOut(const std::string& bytes)
{
    // write may accept only part of the data: if 4096 of 10000 bytes go out, the next call starts
    // at offset 4096 with 5904 left.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        // A signal came before anything was written, so the same range is tried again.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            throw std::runtime_error(std::string("standard output: ") + std::strerror(errno));
        done += static_cast<std::size_t>(wrote);
    }
}

// Refuses a report file that is one of the lists compared.
void RefuseInput(const platform::OutputFile& file, const CliOptions& options)
{
    for (const auto& input : {options.Compare.Old, options.Compare.New}) {
        struct stat info {};
        if (::stat(input.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && file.WouldWrite(info))
            throw std::runtime_error(file.Path() + ": is the list " + input +
                                     " itself; give another file to -o");
    }
}

ExitStatus Compare(const CliOptions& options)
{
    std::unique_ptr<platform::OutputFile> file;
    if (options.OutputPath) {
        // Done before the lists are loaded, so a refused -o ends the run without waiting for a
        // folder listing.
        file = std::make_unique<platform::OutputFile>(*options.OutputPath);
        RefuseInput(*file, options);
    }
    const auto [oldList, newList] = LoadBoth(options);
    const compare::ComparisonResult result =
        compare::CompareLists(oldList, newList, {options.Compare.Moves});
    std::string report = compare::WriteReport(result, options.Compare.Format);
    if (file) {
        file->Write(Encoded(std::move(report), options, oldList.NamesInShiftJis));
        file->Commit();
    } else {
        // Encoded is bypassed here, so --encoding does not change what standard output receives.
        WriteOut(report);
    }
    return result.Same() ? ExitStatus::Ok : ExitStatus::Differences;
}

} // namespace

ExitStatus RunCompare(const CliOptions& options)
{
    try {
        return Compare(options);
    } catch (const std::bad_alloc&) {
        // Must precede the std::exception handler, which would otherwise catch bad_alloc too.
        ReportError(std::strerror(ENOMEM));
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
    // Reached only after one of the handlers above has reported an error.
    return ExitStatus::Trouble;
}

} // namespace quillrow::cli
