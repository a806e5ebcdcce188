// Builds and writes a document of many small objects (a page tree of empty
// pages under one pages node), then a dictionary with many keys, and prints
// throughput and peak memory.
//
// usage: pdf_objects_bench [OBJECTS] [OUTPUT.pdf] [DICTIONARY-KEYS]

#include "pdf/PdfByteStream.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfXref.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

using namespace quillrow::pdf;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds (user and system) used by the process so far: unlike the wall
// clock, not inflated when other work shares the machine.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

struct Document {
    TPdfXref Xref;
    TPdfHeader Header;
    TPdfTrailer Trailer{&Xref};
};

// Catalog, one pages node carrying the inherited MediaBox, and `pages` page
// dictionaries (<< /Type /Page /Parent 2 0 R >>) as its kids.
void Build(Document& doc, int pages)
{
    TPdfXref& xref = doc.Xref;
    auto& catalog = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    catalog.AddNameItem("Type", "Catalog");
    doc.Trailer.Attributes().AddItem("Root", catalog);
    auto& node = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    node.AddNameItem("Type", "Pages");
    auto& kids = node.AddItem("Kids", std::make_unique<TPdfArray>(&xref));
    auto& count = node.AddNumberItem("Count", 0);
    node.AddItem("MediaBox", TPdfArray::CreateNumArray(&xref, {0, 0, 596, 842}));
    catalog.AddItem("Pages", node);
    for (int i = 0; i < pages; ++i) {
        auto& page = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
        kids.AddItem(page);
        count.SetValue(static_cast<std::int32_t>(kids.ItemCount()));
        page.AddNameItem("Type", "Page");
        page.AddItem("Parent", node);
    }
}

std::string Key(int i)
{
    std::array<char, 16> buffer{'K'};
    const auto end = std::to_chars(buffer.data() + 1, buffer.data() + buffer.size(), i).ptr;
    return std::string(buffer.data(), end);
}

// One dictionary with `keys` entries: add all, set every key again (each
// moves to the end), look every key up.
double LargeDictionarySeconds(int keys)
{
    const auto start = Clock::now();
    TPdfDictionary dictionary;
    for (int i = 0; i < keys; ++i)
        dictionary.AddNumberItem(Key(i), i);
    for (int i = 0; i < keys; ++i)
        dictionary.AddNumberItem(Key(i), -i);
    long long sum = 0;
    for (int i = 0; i < keys; ++i)
        sum += dictionary.PdfNumberByName(Key(i))->Value();
    PdfMemoryStream out;
    dictionary.WriteToStream(out);
    if (sum > 0 || out.Size() == 0)
        std::abort();
    return SecondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const std::filesystem::path output = argc > 2 ? argv[2] : "pdf-objects-bench.pdf";
    if (pages <= 0) {
        std::fprintf(stderr, "usage: %s [OBJECTS] [OUTPUT.pdf] [DICTIONARY-KEYS]\n", argv[0]);
        return 2;
    }

    double buildSeconds = 0;
    double writeSeconds = 0;
    double freeSeconds = 0;
    double cpuSeconds = 0;
    std::size_t objects = 0;
    std::int64_t bytes = 0;
    {
        auto doc = std::make_unique<Document>();
        const double cpuStart = CpuSeconds();
        auto start = Clock::now();
        Build(*doc, pages);
        buildSeconds = SecondsSince(start);
        objects = doc->Xref.ItemCount() - 1;

        start = Clock::now();
        PdfFileStream stream(output);
        WritePdfFile(stream, doc->Header, doc->Xref, doc->Trailer);
        stream.Commit();
        bytes = stream.Position();
        writeSeconds = SecondsSince(start);
        cpuSeconds = CpuSeconds() - cpuStart;

        start = Clock::now();
        doc.reset();
        freeSeconds = SecondsSince(start);
    }
    const double total = buildSeconds + writeSeconds;
    const double peak = PeakMegabytes();
    const int dictionaryKeys = argc > 3 ? std::atoi(argv[3]) : 200000;
    const double dictionarySeconds =
        dictionaryKeys > 0 ? LargeDictionarySeconds(dictionaryKeys) : 0;

    std::printf("objects           %zu (file %.1f MB: %s)\n", objects,
                static_cast<double>(bytes) / 1e6, output.c_str());
    std::printf("build             %.3f s\n", buildSeconds);
    std::printf("write             %.3f s\n", writeSeconds);
    std::printf("build + write     %.3f s  (%.0f objects/s)\n", total,
                static_cast<double>(objects) / total);
    std::printf("build + write CPU %.3f s  (user + system)\n", cpuSeconds);
    std::printf("free              %.3f s\n", freeSeconds);
    std::printf("peak memory       %.1f MB\n", peak);
    std::printf("dictionary        %d keys added, set again and looked up: %.3f s\n",
                dictionaryKeys, dictionarySeconds);
    return 0;
}
