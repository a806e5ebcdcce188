#include "cli/ListCommand.h"

#include "cli/Interrupts.h"
#include "cli/ListWriter.h"
#include "cli/OutputFile.h"
#include "cli/PdfCommand.h"
#include "cli/ProgressBar.h"
#include "listing/Cancel.h"
#include "listing/FolderSelection.h"
#include "listing/ListingJob.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/stat.h>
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

class ExcludingChooser : public listing::FolderChooser {
public:
    explicit ExcludingChooser(const std::vector<std::string>& excluded) : excluded_(excluded) {}
    void ChooseFolders(listing::FolderSelection& selection) override
    {
        for (const auto& name : excluded_)
            selection.UncheckName(name);
    }

private:
    const std::vector<std::string>& excluded_;
};

class NoEvents : public listing::EventPump {
public:
    void ProcessEvents() override {}
};

std::string StartFolderOf(const std::string& given)
{
    const std::string cwd =
        !given.empty() && given.front() == '/' ? std::string() : platform::CurrentFolder();
    const std::string folder = platform::AbsolutePath(given, cwd);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        throw std::system_error(errno, std::generic_category(), folder);
    if (!S_ISDIR(st.st_mode))
        throw std::system_error(ENOTDIR, std::generic_category(), folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), folder);
    ::close(fd);
    return folder;
}

} // namespace

int RunList(const CliOptions& options)
{
    const std::string folder = StartFolderOf(options.Folder);
    std::optional<OutputFile> file;
    if (options.OutputPath)
        file.emplace(*options.OutputPath);
    ListWriter writer(file ? file->Fd() : STDOUT_FILENO,
                      file ? ListWriter::Encoding::Cp932CrLf : ListWriter::Encoding::Utf8Lf,
                      file ? file->Path() : std::string("standard output"));
    std::unique_ptr<listing::ProgressView> progress;
    if (options.Progress)
        progress = std::make_unique<ProgressBar>(STDERR_FILENO);
    else
        progress = std::make_unique<SilentProgress>();
    StderrPrompter prompter;
    ExcludingChooser chooser(options.Excluded);
    NoEvents events;

    TPdfLineCollector collector(writer);
    listing::TextView& view = options.PdfPath ? static_cast<listing::TextView&>(collector) : writer;
    bool complete = false;
    {
        // Only while the listing runs: the export that may follow has no
        // check points, so there Ctrl+C ends the program at once.
        const InterruptGuard guard(InterruptGuard::Mode::StopAtCheckPoint);
        listing::CancelRequested.store(false);
        listing::ListingJob job(folder, options.Listing,
                                {*progress, view, prompter, chooser, events});
        complete = job.Run();
    }
    if (!complete) {
        if (file)
            file->Discard();
        else
            writer.Flush();
        if (!options.Progress)
            WriteLine(STDERR_FILENO, listing::texts::kStatusIncomplete);
        return kExitIncomplete;
    }
    writer.Flush();
    if (file)
        file->Commit();
    if (options.PdfPath)
        return ExportLinesToPdf(collector.Lines(), *options.PdfPath, options.Progress, std::cerr);
    return kExitOk;
}

} // namespace quillrow::cli
