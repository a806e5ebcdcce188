#include "cli/PdfCommand.h"

#include "cli/Interrupts.h"
#include "export/TextLines.h"
#include "export/TextPdfExport.h"
#include "listing/LineList.h"
#include "platform/CodePage.h"

#include <cstring>
#include <ostream>

namespace quillrow::cli {

namespace {

constexpr char kUsage[] = "pdf needs TEXTFILE -o OUT.pdf (and takes --progress)";
constexpr int kBarWidth = 30;

} // namespace

void TTextPdfProgress::Begin()
{
    shown_ = true;
    drawn_ = -1;
    Draw(0);
}

void TTextPdfProgress::Refresh()
{
    const int percent =
        maximum_ > 0 ? static_cast<int>(static_cast<long long>(position_) * 100 / maximum_) : 0;
    if (percent != drawn_) {
        Draw(percent);
    }
}

void TTextPdfProgress::Draw(int percent)
{
    const int filled = percent * kBarWidth / 100;
    out_ << "\r\033[KPDF出力進捗 [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << "%"
         << std::flush;
    drawn_ = percent;
}

void TTextPdfProgress::End()
{
    if (shown_) {
        out_ << "\n" << std::flush;
        shown_ = false;
    }
}

int ExportLinesToPdf(std::span<const std::string> lines, const std::string& fileName, bool progress,
                     std::ostream& err)
{
    TTextPdfProgress bar(err);
    exporter::NullExportProgress none;
    const InterruptGuard guard(InterruptGuard::Mode::EndAtOnce);
    try {
        exporter::ExportTextToPdf(lines, fileName,
                                  progress ? static_cast<exporter::ExportProgress&>(bar) : none);
        return 0;
    } catch (const report::EFCreateError& e) {
        err << "quillrow-cli: " << platform::Cp932ToUtf8(e.what()) << ": "
            << std::strerror(e.ErrorNumber()) << "\n";
    } catch (const std::exception& e) {
        err << "quillrow-cli: " << fileName << ": " << platform::Cp932ToUtf8(e.what()) << "\n";
    }
    return 1;
}

void TPdfLineCollector::Clear()
{
    lines_.clear();
    target_.Clear();
}

void TPdfLineCollector::AppendLine(std::string_view line)
{
    lines_.emplace_back(line);
    target_.AppendLine(line);
}

void TPdfLineCollector::AppendLines(const listing::LineList& lines)
{
    lines_.reserve(lines_.size() + lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines_.emplace_back(lines[i]);
    }
    target_.AppendLines(lines);
}

int RunPdfCommand(std::span<const std::string> args, std::ostream& err)
{
    std::string input;
    std::string output;
    bool progress = false;
    bool haveOutput = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "-o" || arg == "--output") && i + 1 < args.size()) {
            output = args[++i];
            haveOutput = true;
        } else if (arg.starts_with("--output=")) {
            output = arg.substr(9);
            haveOutput = true;
        } else if (arg == "--progress") {
            progress = true;
        } else if (arg == "--" && i + 2 == args.size() && input.empty()) {
            input = args[++i];
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            err << "quillrow-cli: " << kUsage << "\nTry 'quillrow-cli --help'.\n";
            return 2;
        }
    }
    if (input.empty() || !haveOutput || output.empty()) {
        err << "quillrow-cli: " << kUsage << "\nTry 'quillrow-cli --help'.\n";
        return 2;
    }
    std::vector<std::string> lines;
    try {
        lines = exporter::LoadTextFileLines(input);
    } catch (const exporter::ETextFileError& e) {
        err << "quillrow-cli: " << e.what() << "\n";
        return 1;
    }
    return ExportLinesToPdf(lines, output, progress, err);
}

} // namespace quillrow::cli
