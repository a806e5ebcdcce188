// A document of 2,000 pages of 50 lines each, printed as the text export
// prints its pages, built and saved to a file. Prints the time per run, the
// file size and the process's peak memory against the limit.

#include "BenchText.h"
#include "pdf/PdfByteStream.h"
#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace quillrow::pdf;

constexpr int kPages = 2000;

const std::vector<std::string>& PageTexts()
{
    // Built on the first call and then shared, so later runs reuse the same strings.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        for (int page = 0; page < kPages; ++page)
            result.push_back(quillrow::bench::ListPageText(page));
        return result;
    }();
    return texts;
}

std::filesystem::path OutputPath()
{
    return std::filesystem::temp_directory_path() / "quillrow-bench-2000-pages.pdf";
}

// Each run makes its own document, so nothing carries over between runs. The file is committed
// after the document is fully written, and the final stream position is returned as its size.
std::int64_t BuildAndSave(const std::filesystem::path& path)
{
    TPdfDoc doc;
    doc.SetUseOutlines(true);
    doc.NewDoc();
    for (const std::string& text : PageTexts()) {
        doc.AddPage();
        TPdfCanvas& canvas = doc.GetCanvas();
        canvas.SetMediaHeight(771);
        canvas.SetMediaWidth(596);
        canvas.SelectFont("Gothic", 12);
        canvas.SetFillColor(0);
        canvas.SetCharSpacing(0);
        canvas.SetWordSpacing(0);
        canvas.SetTextLeading(14);
        // The rectangle is 563 - 33 = 530 points wide and 738 - 33 = 705 high, so 50 lines with a
        // leading of 14 take 700 and fit.
        canvas.WrapTextInRect(PdfRectangle(33, 738, 563, 33), text, false);
    }
    PdfFileStream file(path);
    doc.SaveToStream(file);
    file.Commit();
    return file.Position();
}

// The value is the process's highest use so far and does not fall when memory is freed. It
// therefore includes the page texts and the benchmark library.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024; // ru_maxrss is in KiB
}

// Holds the size from the latest run, for main to read once the benchmarks are over.
std::int64_t fileSize = 0;

void BmBuild2000PagesAndSave(benchmark::State& state)
{
    // Makes the texts before the timed loop, so that the first run does not pay for them.
    PageTexts();
    for (auto _ : state)
        fileSize = BuildAndSave(OutputPath());
    state.counters["file_MB"] = static_cast<double>(fileSize) / (1024 * 1024);
}
BENCHMARK(BmBuild2000PagesAndSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double fileMb = static_cast<double>(fileSize) / (1024 * 1024);
    const double peakMb = PeakMegabytes();
    // A 10 MB file allows 3 * 10 + 30 = 60 MB. The verdict is only printed; the exit status stays
    // 0 either way.
    std::printf("file %.1f MB, peak memory %.1f MB, limit 3 x file + 30 MB = %.1f MB: %s\n", fileMb,
                peakMb, 3 * fileMb + 30, peakMb < 3 * fileMb + 30 ? "within" : "EXCEEDED");
    std::filesystem::remove(OutputPath());
    return 0;
}
