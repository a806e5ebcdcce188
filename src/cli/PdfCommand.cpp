/*
 * Makes a PDF from the lines of a list just walked or from a text file. Both ways meet in Export,
 * which turns failures into a message on standard error and an exit status. For a list,
 * PdfLineCollector sits between the walk and the real text view, keeping a copy of the lines until
 * ExportLinesToPdf takes them. For a text file, RunPdf checks input and target before it loads
 * anything.
 */
#include "cli/PdfCommand.h"

#include "cli/ProgressBar.h"
#include "export/TextExporter.h"
#include "export/TextLines.h"
#include "export/TextPdfExport.h"
#include "export/Utf8TextPdfExport.h"
#include "listing/LineList.h"
#include "platform/CodePage.h"
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::cli {
namespace {

// A time as the list writes its dates: 2024/03/11 10:20.
std::string DateText(std::time_t when)
{
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
}

// Slashes at the end don't count: in "/srv/docs/" end is 8 and slash is 4, so 4 characters from 5
// on give "docs". A path of slashes alone gives "/", an empty one stays empty.
std::string LastName(const std::string& path)
{
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return path.empty() ? path : "/";
    const std::size_t slash = path.rfind('/', end);
    return path.substr(slash == std::string::npos ? 0 : slash + 1,
                       end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

// {file} the text file's name, {folder} the folder it is in (as given),
// {date} when it was last changed.
exporter::PageFields FileFields(const std::string& input, const struct stat& st)
{
    // "a.txt" gives the folder ".", "docs/a.txt" gives "docs", and "/a.txt" leaves an empty string
    // that becomes "/".
    const std::size_t slash = input.rfind('/');
    std::string folder = slash == std::string::npos ? "." : input.substr(0, slash);
    if (folder.empty())
        folder = "/";
    return {LastName(input), folder, DateText(st.st_mtime)};
}

// Runs one export; every error becomes one line naming the file.
ExitStatus Export(const exporter::LineSource& lines, const std::string& fileName, bool progress,
                  listing::ListEncoding encoding, const exporter::PageSetup& setup,
                  const exporter::PageFields& fields)
{
    ProgressBar bar(STDERR_FILENO);
    exporter::NullExportProgress none;
    exporter::ExportProgress& shown = progress ? static_cast<exporter::ExportProgress&>(bar) : none;
    try {
        exporter::TextExporter exporter(encoding, setup, fields);
        // Characters that are missing bring a notice but no failure: the status is still Ok.
        if (const std::size_t missing = exporter.Export(lines, fileName, shown)) {
            const std::string notice =
                platform::Cp932ToUtf8(exporter::MissingCharactersNotice(missing)) + "\n";
            [[maybe_unused]] const auto ignored =
                ::write(STDERR_FILENO, notice.data(), notice.size());
        }
        return ExitStatus::Ok;
    } catch (const report::EFCreateError& e) {
        ReportError(e.Utf8Message());
    } catch (const exporter::ETextFileError& e) {
        ReportError(e.what());
    } catch (const std::bad_alloc&) {
        // Has to stand before std::exception, its base class, since the first handler that matches
        // is taken.
        ReportError(fileName + ": " + std::strerror(ENOMEM));
    } catch (const std::exception& e) {
        // The general case takes the message as code page 932 and puts the file name before it;
        // the first two handlers print their messages as they come.
        ReportError(fileName + ": " + platform::Cp932ToUtf8(e.what()));
    }
    return ExitStatus::Error;
}

// The input's identity, for refusing to write the PDF over it; the file is
// read only after that check.
struct stat InputIdentity(const std::string& input)
{
    struct stat st {};
    // stat follows links, so an input given through a link is known by the file it leads to.
    if (::stat(input.c_str(), &st) != 0)
        throw exporter::ETextFileError(input, errno);
    return st;
}

} // namespace

void ReportError(const std::string& text)
{
    // Built whole and written with one call, so that the message is not put out in pieces. A
    // failed write is ignored, as there is nowhere else to report it.
    const std::string line = "quillrow-cli: " + text + "\n";
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, line.data(), line.size());
}

void ReportPdfError(const platform::OutputFileError& error)
{
    // The same words as the export's own failure.
    try {
        // The converted error comes only as an exception, so it is raised here just to be caught.
        report::RaiseCreateError(error);
    } catch (const report::EFCreateError& asReport) {
        ReportError(asReport.Utf8Message());
    }
}

// The span does not own the lines; the caller has to keep them until this returns.
ExitStatus ExportLinesToPdf(std::span<const std::string> lines, const std::string& fileName,
                            bool progress, listing::ListEncoding encoding,
                            const exporter::PageSetup& setup, const exporter::PageFields& fields)
{
    return Export(exporter::VectorLines(lines), fileName, progress, encoding, setup, fields);
}

exporter::PageFields ListFields(const std::string& folder)
{
    // A list has no file time to show, so the date is the moment of this call.
    return {LastName(folder), folder, DateText(std::time(nullptr))};
}

// OutputPath must be set. Errors from the checks and the load are caught here, while Export
// reports its own and returns the status.
ExitStatus RunPdf(const CliOptions& options)
{
    try {
        const struct stat input = InputIdentity(options.Input);
        {
            // Opened only for the check; the block ends its life before the export turns to the
            // same path.
            const platform::OutputFile target(*options.OutputPath);
            if (target.WouldWrite(input)) {
                ReportError(*options.OutputPath + ": is the input file; choose another name");
                return ExitStatus::Error;
            }
        }
        const auto encoding = options.Listing.Encoding;
        // The loader and the export have to go by the same encoding, so both use this one value.
        const exporter::TextFileLines lines = encoding == listing::ListEncoding::Utf8
                                                  ? exporter::LoadTextFileUtf8(options.Input)
                                                  : exporter::LoadTextFile(options.Input);
        return Export(exporter::FileLines(lines), *options.OutputPath, options.Progress, encoding,
                      options.Page, FileFields(options.Input, input));
    } catch (const exporter::ETextFileError& e) {
        ReportError(e.what());
    } catch (const platform::OutputFileError& e) {
        ReportPdfError(e);
    }
    return ExitStatus::Error;
}

// Both sides are emptied, or the PDF would keep lines that the view has dropped.
void PdfLineCollector::Clear()
{
    lines_.clear();
    target_.Clear();
}

void PdfLineCollector::AppendLine(std::string_view line)
{
    // A copy, because the view passed in may not outlive the call.
    lines_.emplace_back(line);
    target_.AppendLine(line);
}

void PdfLineCollector::AppendLines(const listing::LineList& lines)
{
    // Makes room once for the whole block: 200 lines kept and 50 new ones reserve 250.
    lines_.reserve(lines_.size() + lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines_.emplace_back(lines[i]);
    target_.AppendLines(lines);
}

} // namespace quillrow::cli
