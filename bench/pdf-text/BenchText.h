#pragma once

// Code page 932 texts the canvas benchmarks measure and print.

#include <cstddef>
#include <string>

namespace quillrow::bench {

// About size bytes of ASCII words, hiragana, katakana, half-width katakana and
// kanji in turn, ending on a whole character.
std::string MixedText(std::size_t size);

// The text of one exported page: a folder line and 49 file lines joined by
// CR LF, as a directory list gives them.
std::string ListPageText(int page);

} // namespace quillrow::bench
