/*
 * Builds repeatable code page 932 texts from UTF-8 literals, converting the fixed parts once per
 * call and appending them in a loop. The result depends only on the argument.
 */
#include "BenchText.h"

#include "platform/CodePage.h"

#include <array>
#include <string_view>

namespace quillrow::bench {

std::string MixedText(std::size_t size)
{
    const std::array<std::string, 6> pieces = {
        platform::Utf8ToCp932("report_2024-01.txt "),
        platform::Utf8ToCp932("ひらがなのぶんしょう、"),
        platform::Utf8ToCp932("カタカナノファイル "),
        platform::Utf8ToCp932("ﾊﾝｶｸｶﾀｶﾅ "),
        platform::Utf8ToCp932("日本語漢字資料報告書。"),
        platform::Utf8ToCp932("Size 123456 bytes\t"),
    };
    std::string text;
    // Whole pieces are appended, so no character is split and the text may exceed size by part of
    // a piece.
    for (std::size_t i = 0; text.size() < size; ++i)
        text += pieces[i % pieces.size()];
    return text;
}

std::string ListPageText(int page)
{
    std::string text =
        platform::Utf8ToCp932("/home/user/ドキュメント/資料/フォルダ_") + std::to_string(page);
    const std::string name = platform::Utf8ToCp932("\t報告書_");
    // Starts at 1 since the folder line comes first.
    for (int line = 1; line < 50; ++line) {
        text += "\r\n";
        text += name;
        text += std::to_string(page * 100 + line);
        text += ".txt\t2024/01/02 3:04:05\t";
        text += std::to_string(1000 + line * 37);
    }
    return text;
}

} // namespace quillrow::bench
