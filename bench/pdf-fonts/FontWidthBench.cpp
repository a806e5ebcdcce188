// Measuring speed of the fonts over mixed ASCII, kana and kanji text.
//
// Prints MB/s for: one pass over whole lines (CharWidths), position-by-position
// (CharWidthAt, as the canvas asks), a canvas-like MeasureWidth loop over
// either, and as
// the peer the straightforward way (classify each byte by walking back, map
// its code by searching the range table, search the width items in order).
//
// Usage: bench_pdf_fonts [megabytes]   (default 32)

#include "pdf/PdfXref.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFontRegistry.h"
#include "pdf/fonts/PdfJpCMap.h"
#include "pdf/fonts/PdfJpCMapTables.h"
#include "pdf/fonts/PdfType0Font.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace quillrow::pdf;

namespace {

void AddDouble(std::string& s, int lead, int trail)
{
    s.push_back(static_cast<char>(lead));
    s.push_back(static_cast<char>(trail));
}

// Lines like a directory list: a path, a Japanese file name, a date and a size.
std::vector<std::string> MakeLines(std::size_t bytes)
{
    // With a fixed seed the same size gives the same text, so the printed sums can be compared
    // between runs.
    std::mt19937 random(932);
    const auto pick = [&](int lo, int hi) {
        // Both ends are included: pick(2, 8) takes the remainder by 7 and adds 2, giving 2 to 8.
        return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
    };
    std::vector<std::string> lines;
    std::size_t total = 0;
    // Whole lines are added until the size is reached, so the text can run over by part of a line.
    // That is why main adds up the real sizes.
    while (total < bytes) {
        std::string line = "/home/user/docs/";
        for (int i = pick(2, 8); i > 0; --i)
            AddDouble(line, 0x82, pick(0x9F, 0xF1)); // hiragana
        for (int i = pick(1, 6); i > 0; --i) {
            // 0x7F is not a valid trail byte in code page 932, so it is moved to 0x80. The kanji
            // loop does the same.
            const int trail = pick(0x40, 0x95);
            AddDouble(line, 0x83, trail == 0x7F ? 0x80 : trail); // katakana
        }
        for (int i = pick(1, 6); i > 0; --i) {
            const int trail = pick(0x40, 0xFC);
            AddDouble(line, pick(0x89, 0x97), trail == 0x7F ? 0x80 : trail); // kanji
        }
        for (int i = pick(0, 4); i > 0; --i)
            line.push_back(static_cast<char>(pick(0xB1, 0xDD))); // half-width katakana
        line += ".txt\t2024/01/02 3:04:05\t" + std::to_string(random() % 1000000) + "\r\n";
        total += line.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The peer: each byte classified, mapped and looked up from scratch.
int StraightWidth(const TPdfType0Font& font, std::string_view text, int position)
{
    // Positions count from 1, so text[position - 1] is the byte asked about and text[position] the
    // one after it. A trail byte returns 0 because its lead byte already carries the width of the
    // whole character.
    const PdfByteClass cls = ClassifyByte(text, position);
    if (cls == PdfByteClass::Trail)
        return 0;
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1]);
    // A lead byte is joined with its trail: 0x82 followed by 0xA0 gives 0x82 * 256 + 0xA0 =
    // 0x82A0. Any other byte is its own code.
    const std::int32_t code =
        cls == PdfByteClass::Lead
            ? byte * 256 + static_cast<unsigned char>(text[static_cast<std::size_t>(position)])
            : byte;
    // A code that falls in none of the ranges keeps CID 0.
    std::int32_t cid = 0;
    for (const PdfCidRange& r : k90msRanges)
        if (r.Low <= code && code <= r.High) {
            cid = r.FirstCid + code - r.Low;
            break;
        }
    int w = 0;
    // The first item ending at or after the CID decides, which relies on the items being in
    // ascending order. If that item starts beyond the CID, the CID lies in a gap and the width
    // stays 0.
    for (const TPdfCIDWidthItem& item : font.WidthItems())
        if (item.EndCid >= cid) {
            w = cid >= item.StartCid ? item.Width : 0;
            break;
        }
    if (w != 0)
        return w;
    // A width of 0 means that no item gave one, so the font's default width serves double-byte
    // characters and its missing width serves single bytes.
    return cls == PdfByteClass::Lead ? font.DefaultWidth() : font.MissingWidth();
}

// Runs the work three times and keeps the shortest time, which is the one least disturbed by other
// load. The checksum is that of the last round; handing it back for printing keeps the measured
// work from being optimized away.
double BestSeconds(const std::function<std::int64_t()>& run, std::int64_t& checksum)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        checksum = run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Returns the speed as well as printing it, so that main can form a ratio from two reports. A
// megabyte here is 1,000,000 bytes.
double Report(const char* what, std::size_t bytes, const std::function<std::int64_t()>& run)
{
    std::int64_t checksum = 0;
    const double seconds = BestSeconds(run, checksum);
    const double mbps = static_cast<double>(bytes) / 1e6 / seconds;
    std::printf("  %-44s %9.1f MB/s   (sum %lld)\n", what, mbps, static_cast<long long>(checksum));
    return mbps;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::atol(argv[1])) : 32;
    const std::vector<std::string> lines = MakeLines(megabytes * 1000 * 1000);
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    std::printf("%zu lines, %.1f MB of mixed ASCII/kana/kanji text\n", lines.size(),
                static_cast<double>(bytes) / 1e6);

    // Declared before the fonts, which are created with a reference to it, so that it is destroyed
    // after them.
    TPdfXref xref;
    std::vector<std::unique_ptr<TPdfFont>> fonts;
    for (const char* name : {"Gothic", "PGothic", "Arial"})
        fonts.push_back(LookUp(name)(xref, name));

    // One buffer serves all lines and fonts. It is resized to one entry per byte before each
    // CharWidths call, and allocates only when a line is longer than those before.
    std::vector<int> widths;
    for (const auto& font : fonts) {
        std::printf("%s\n", font->Name().c_str());
        const TPdfFont& f = *font;
        Report("CharWidths, one pass per line", bytes, [&] {
            std::int64_t sum = 0;
            for (const std::string& line : lines) {
                widths.resize(line.size());
                f.CharWidths(line, widths);
                for (int w : widths)
                    sum += w;
            }
            return sum;
        });
        const double at = Report("CharWidthAt, positions 1..n of each line", bytes, [&] {
            std::int64_t sum = 0;
            // i runs from 1 to the line's size inclusive, because CharWidthAt counts positions
            // from 1.
            for (const std::string& line : lines)
                for (std::size_t i = 1; i <= line.size(); ++i)
                    sum += f.CharWidthAt(line, static_cast<int>(i));
            return sum;
        });
        Report("canvas-like MeasureWidth over CharWidthAt", bytes, [&] {
            float total = 0;
            const float size = 12, charSpace = 0.5F;
            for (const std::string& line : lines) {
                float sum = 0;
                for (std::size_t i = 1; i <= line.size(); ++i) {
                    // Widths are in thousandths of the font size: 500 at size 12 is 500 * 12 /
                    // 1000 = 6 points, or 6.5 with the character spacing added.
                    const float w =
                        static_cast<float>(f.CharWidthAt(line, static_cast<int>(i))) * size / 1000;
                    // A position of width 0 adds no spacing either, so a double-byte character
                    // whose trail byte measures 0 gets its spacing once.
                    sum += w > 0 ? w + charSpace : 0;
                }
                // Spacing belongs between characters, so the one added after the last is taken off
                // again: three characters have two gaps.
                total += sum - charSpace;
            }
            return static_cast<std::int64_t>(total);
        });
        // Same arithmetic as the loop above, but the widths of a line come from a single call, so
        // the difference in speed is that of the two ways of asking.
        Report("canvas-like MeasureWidth over CharWidths", bytes, [&] {
            float total = 0;
            const float size = 12, charSpace = 0.5F;
            for (const std::string& line : lines) {
                widths.resize(line.size());
                f.CharWidths(line, widths);
                float sum = 0;
                for (int width : widths) {
                    const float w = static_cast<float>(width) * size / 1000;
                    sum += w > 0 ? w + charSpace : 0;
                }
                total += sum - charSpace;
            }
            return static_cast<std::int64_t>(total);
        });
        // The peer reads the width items and default width, which it takes from a TPdfType0Font,
        // and it is run for Gothic alone.
        if (const auto* type0 = dynamic_cast<const TPdfType0Font*>(&f);
            type0 != nullptr && f.Name() == "Gothic") {
            // The peer gets about an eighth of the lines: 1000 lines give a sample of 126. The
            // minimum keeps the sample within the list when it is very short or empty.
            const std::size_t sample = std::min<std::size_t>(lines.size(), lines.size() / 8 + 1);
            std::size_t sampleBytes = 0;
            for (std::size_t k = 0; k < sample; ++k)
                sampleBytes += lines[k].size();
            const double straight =
                Report("peer: classify, search ranges and items", sampleBytes, [&] {
                    std::int64_t sum = 0;
                    for (std::size_t k = 0; k < sample; ++k)
                        for (std::size_t i = 1; i <= lines[k].size(); ++i)
                            sum += StraightWidth(*type0, lines[k], static_cast<int>(i));
                    return sum;
                });
            // Both figures are bytes per second, so they can be divided although the peer measured
            // fewer bytes.
            std::printf("  ratio CharWidthAt / peer: %.1f\n", at / straight);
        }
    }
    return 0;
}
