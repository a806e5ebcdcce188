// Writes a realistic directory list of a given number of lines (code page
// 932, CR LF): a header, folder lines and tab-separated file lines with
// Japanese, half-width katakana and ASCII names, dates and sizes.

#include "platform/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace {

const char* const kFolders[] = {"ドキュメント", "プロジェクト", "写真",       "経理", "資料",
                                "src",          "build",        "アーカイブ", "ﾃﾞｰﾀ", "会議録"};
const char* const kStems[] = {"報告書", "見積書_第2版",   "議事録",   "report", "main",
                              "ｻﾝﾌﾟﾙ",  "請求書（控え）", "設計メモ", "image",  "売上集計"};
const char* const kExtensions[] = {".xlsx", ".docx", ".pdf", ".txt", ".cpp", ".jpg", ".csv"};

// N is deduced from the array, so a list can grow without other changes. Each call takes one
// number from the generator.
template <class T, std::size_t N, class Rng> const T& Pick(const T (&items)[N], Rng& rng)
{
    return items[rng() % N];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_fixture LINES OUT.txt\n";
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    std::ofstream out(argv[2], std::ios::binary);
    // The seed is fixed, so repeated runs of the same build with the same count write the same
    // file.
    std::mt19937 engine(20240102);
    auto rng = [&engine] { return static_cast<unsigned>(engine()); };
    auto line = [&](const std::string& utf8) {
        out << quillrow::platform::Utf8ToCp932(utf8) << "\r\n";
    };
    std::string folder = "/home/user";
    line("検索指定ディレクトリ： " + folder);
    // Starts at 1 because the header already counts as a line: a count of 100 gives the header and
    // 99 more. A count of 0 or 1 gives the header alone.
    for (long i = 1; i < count; ++i) {
        // About one line in 25 becomes a folder line. Its index goes into the name, which keeps
        // the folder names distinct.
        if (rng() % 25 == 0) {
            folder = "/home/user/" + std::string(Pick(kFolders, rng)) + "/" + Pick(kFolders, rng) +
                     "_" + std::to_string(i);
            line(folder);
            continue;
        }
        char date[32];
        // Days stop at 28 so that the date exists in each month. Seconds are even, from 0 to 58.
        // The longest result, such as 2024/12/28 23:59:58, has 19 characters and fits the buffer.
        std::snprintf(date, sizeof date, "%04u/%02u/%02u %u:%02u:%02u", 2000 + rng() % 25,
                      1 + rng() % 12, 1 + rng() % 28, rng() % 24, rng() % 60, (rng() % 30) * 2);
        std::string text = "\t";
        text.append(Pick(kStems, rng)).append("_").append(std::to_string(i));
        text.append(Pick(kExtensions, rng)).append("\t").append(date).append("\t");
        text.append(std::to_string(rng() % 50000000));
        line(text);
    }
    return out ? 0 : 1;
}
