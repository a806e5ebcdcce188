// Throughput of measuring mixed Japanese text in the two Japanese pitches.

#include "BenchText.h"
#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using quillrow::pdf::TPdfCanvas;
using quillrow::pdf::TPdfDoc;

const std::string& Text()
{
    static const std::string text = quillrow::bench::MixedText(100 * 1024);
    return text;
}

// The canvas of a one-page document; measuring writes nothing to it.
TPdfCanvas& OnePageCanvas(TPdfDoc& doc)
{
    doc.NewDoc();
    doc.AddPage();
    return doc.GetCanvas();
}

struct MeasuringCanvas {
    explicit MeasuringCanvas(const char* font) : Canvas(OnePageCanvas(Doc))
    {
        Canvas.SelectFont(font, 12);
    }
    TPdfDoc Doc;
    TPdfCanvas& Canvas;
};

void BmMeasureWidth(benchmark::State& state, const char* font)
{
    MeasuringCanvas m(font);
    const std::string& text = Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Canvas.MeasureWidth(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The width is the whole text's, so every byte is counted.
void BmCountFittingChars(benchmark::State& state, const char* font)
{
    MeasuringCanvas m(font);
    const std::string& text = Text();
    const float width = m.Canvas.MeasureWidth(text) + 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Canvas.CountFittingChars(text, width));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(BmMeasureWidth, Gothic, "Gothic");
BENCHMARK_CAPTURE(BmMeasureWidth, PGothic, "PGothic");
BENCHMARK_CAPTURE(BmCountFittingChars, Gothic, "Gothic");
BENCHMARK_CAPTURE(BmCountFittingChars, PGothic, "PGothic");

} // namespace

BENCHMARK_MAIN();
