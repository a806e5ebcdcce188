#include "cli/ListCommand.h"

#include "cli/Interrupts.h"
#include "cli/ListWriter.h"
#include "cli/PdfCommand.h"
#include "cli/ProgressBar.h"
#include "listing/ExcludingChooser.h"
#include "listing/FolderSelection.h"
#include "listing/FolderTotals.h"
#include "listing/ListEntry.h"
#include "listing/ListingJob.h"
#include "listing/ListingTexts.h"
#include "listing/RunControl.h"
#include "listing/UnreadableNotice.h"
#include "platform/CodePage.h"
#include "platform/Directory.h"
#include "platform/OutputFile.h"
#include "platform/Path.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace quillrow::cli {
namespace {

void WriteLine(int fd, std::string_view cp932)
{
    std::string text = platform::Cp932ToUtf8(cp932);
    text.push_back('\n');
    [[maybe_unused]] const auto ignored = ::write(fd, text.data(), text.size());
}

class StderrPrompter : public listing::Prompter {
public:
    void ShowNotice(std::string_view text) override { WriteLine(STDERR_FILENO, text); }
    // Asked only after Ctrl+C, which stands for OK.
    bool AskOkCancel(std::string_view) override { return true; }
};

class NoEvents : public listing::EventPump {
public:
    void ProcessEvents() override {}
};

std::string StartFolderOf(const std::string& given)
{
    const std::string cwd = given.front() == '/' ? std::string() : platform::CurrentFolder();
    const std::string folder = platform::AbsolutePath(given, cwd);
    const platform::Folder opened = platform::Folder::Open(folder.c_str());
    if (!opened.IsOpen())
        throw std::system_error(opened.Error(), std::generic_category(), folder);
    return folder;
}

// Refuses a PDF target that cannot be written, or that is the list's own,
// before the walk.
bool PdfTargetUsable(const std::string& path, const platform::OutputFile* list)
{
    try {
        const platform::OutputFile pdf(path);
        if (list != nullptr && list->SameTargetAs(pdf))
            throw UsageError("-o and --pdf name the same file '" + path + "'");
        return true;
    } catch (const platform::OutputFileError& e) {
        ReportPdfError(e);
        return false;
    }
}

// What the run could not read, every entry: standard error is where the
// user asks for the whole of it.
void ReportUnreadable(const listing::UnreadableReport& report)
{
    if (report.empty())
        return;
    const std::string text = "quillrow-cli: " + listing::UnreadableSummary(report, 0) +
                             listing::UnreadableDetails(report);
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, text.data(), text.size());
}

// The listing's run control, with Ctrl+C as its stop from the moment the
// start folder is looked up (on a slow share that alone takes a while) to the
// end of the walk. The export that may follow has no check points, so there
// Ctrl+C ends the program at once.
class ListingRun {
public:
    ListingRun() { stopOnInterrupt_.emplace(control_); }
    listing::RunControl& Control() { return control_; }
    void WalkEnded() { stopOnInterrupt_.reset(); }

private:
    listing::RunControl control_;
    std::optional<StopOnInterrupt> stopOnInterrupt_;
};

struct JobResult {
    bool Complete = false;
    int Shortage = 0; // errno of folders or files left out for want of resources
};

JobResult RunJob(const std::string& folder, const CliOptions& options, ListingRun& run,
                 listing::TextView& view, listing::EntrySink* entries = nullptr)
{
    std::unique_ptr<listing::ProgressView> progress;
    if (options.Progress)
        progress = std::make_unique<ProgressBar>(STDERR_FILENO);
    else
        progress = std::make_unique<SilentProgress>();
    StderrPrompter prompter;
    listing::ExcludingChooser chooser(options.Excluded);
    NoEvents events;
    listing::ListingJob job(folder, options.Listing,
                            {*progress, view, prompter, chooser, events, entries}, run.Control());
    JobResult result;
    result.Complete = job.Run();
    run.WalkEnded();
    result.Shortage = job.ResourceFailure();
    if (result.Complete)
        ReportUnreadable(run.Control().Unreadable());
    return result;
}

// Hands the entries on, and keeps the text lines for a PDF export.
class KeepingTextLines : public listing::EntrySink {
public:
    explicit KeepingTextLines(listing::EntrySink& target) : target_(target) {}
    void Begin(std::string_view start, std::time_t made) override { target_.Begin(start, made); }
    void Add(const listing::ListEntry& entry) override { target_.Add(entry); }
    void End() override { target_.End(); }

private:
    listing::EntrySink& target_;
};

ExitStatus Finished(const JobResult& result, const std::string& folder, const CliOptions& options)
{
    if (!result.Complete) {
        if (!options.Progress)
            WriteLine(STDERR_FILENO, listing::texts::kStatusIncomplete);
        return ExitStatus::Incomplete;
    }
    if (result.Shortage != 0) {
        ReportError(folder + ": the list is incomplete, folders or files were left out: " +
                    std::strerror(result.Shortage));
        return ExitStatus::Error;
    }
    return ExitStatus::Ok;
}

// A list in a data format: written from the entries as the walk yields them.
ExitStatus WriteFormattedList(const std::string& folder, const CliOptions& options, ListingRun& run)
{
    std::unique_ptr<platform::OutputFile> file;
    if (options.OutputPath)
        file = std::make_unique<platform::OutputFile>(*options.OutputPath);
    if (options.PdfPath && !PdfTargetUsable(*options.PdfPath, file.get()))
        return ExitStatus::Error;
    FormatDestination destination =
        file ? FormatDestination(*file) : FormatDestination(STDOUT_FILENO, "standard output");
    listing::FormatOptions format = options.Format;
    if (!file && !format.ByteOrderMark) // a terminal or a pipe gets UTF-8, as the text list does
        format.Encoding = listing::ListEncoding::Utf8;
    const auto formatWriter = listing::MakeFormatWriter(format, destination);
    std::unique_ptr<listing::TotalsBuffer> totals;
    if (format.Totals)
        totals = std::make_unique<listing::TotalsBuffer>(*formatWriter);
    listing::EntrySink* writer = totals ? totals.get() : formatWriter.get();
    KeepingTextLines keeping(*writer);
    DiscardingView discarding;
    PdfLineCollector collector(discarding);
    listing::TextView& view =
        options.PdfPath ? static_cast<listing::TextView&>(collector) : discarding;
    listing::EntrySink& entries =
        options.PdfPath ? static_cast<listing::EntrySink&>(keeping) : *writer;
    const JobResult result = RunJob(folder, options, run, view, &entries);
    const ExitStatus status = Finished(result, folder, options);
    if (status != ExitStatus::Ok) {
        if (file)
            file->Discard();
        return status;
    }
    destination.Finish();
    if (file)
        file->Commit();
    if (options.PdfPath)
        return ExportLinesToPdf(collector.Lines(), *options.PdfPath, options.Progress,
                                options.Listing.Encoding);
    return ExitStatus::Ok;
}

ExitStatus WriteList(const std::string& folder, const CliOptions& options, ListingRun& run)
{
    if (options.Format.Format != listing::ListFormat::Text)
        return WriteFormattedList(folder, options, run);
    // The list file is checked now but created only when its first line is
    // written, after the walk, so the walk never meets it.
    std::unique_ptr<platform::OutputFile> file;
    if (options.OutputPath)
        file = std::make_unique<platform::OutputFile>(*options.OutputPath);
    if (options.PdfPath && !PdfTargetUsable(*options.PdfPath, file.get()))
        return ExitStatus::Error;
    ListWriter writer = file ? ListWriter(*file) : ListWriter(STDOUT_FILENO, "standard output");
    if (options.Listing.Encoding == listing::ListEncoding::Utf8)
        writer.TakeUtf8Lines();
    PdfLineCollector collector(writer);
    listing::TextView& view = options.PdfPath ? static_cast<listing::TextView&>(collector) : writer;
    const JobResult result = RunJob(folder, options, run, view);
    // A stopped or incomplete list still goes to standard output as far as it
    // came, but never replaces a file.
    if (!result.Complete || result.Shortage != 0) {
        if (file)
            file->Discard();
        else
            writer.Flush();
    }
    if (const ExitStatus status = Finished(result, folder, options); status != ExitStatus::Ok)
        return status;
    writer.Flush();
    if (file)
        file->Commit();
    if (options.PdfPath)
        return ExportLinesToPdf(collector.Lines(), *options.PdfPath, options.Progress,
                                options.Listing.Encoding, options.Page, ListFields(folder));
    return ExitStatus::Ok;
}

// --exclude paths made absolute (relative ones below the start folder); one
// that is not below it is a usage error.
CliOptions WithExcludedPaths(const CliOptions& given, const std::string& folder)
{
    CliOptions options = given;
    for (std::string& path : options.Listing.ExcludedPaths) {
        const std::string absolute = platform::AbsolutePath(path, folder);
        const std::string below = folder == "/" ? folder : folder + "/";
        if (!absolute.starts_with(below) || absolute.size() == below.size())
            throw UsageError("--exclude " + path + ": not a folder below " + folder);
        path = absolute;
    }
    return options;
}

} // namespace

ExitStatus RunList(const CliOptions& given)
{
    ListingRun run;
    std::string folder;
    try {
        folder = StartFolderOf(given.Folder);
    } catch (const std::system_error&) {
        // Ctrl+C ends a request to a slow share early: the run was stopped.
        if (run.Control().StopRequested())
            return Finished(JobResult{}, given.Folder, given);
        throw;
    }
    const CliOptions options = WithExcludedPaths(given, folder);
    try {
        return WriteList(folder, options, run);
    } catch (const std::bad_alloc&) {
        ReportError(folder + ": " + std::strerror(ENOMEM));
        return ExitStatus::Error;
    }
}

} // namespace quillrow::cli
