#pragma once

// The CMap that the fixed-pitch Japanese fonts embed as their "Encoding": it
// uses 90ms-RKSJ-H and sends the control bytes and the space (0x00..0x20) to
// CID 1, the ordinary space. The predefined CMap gives the control bytes a CID
// only through its notdefrange, which common viewers ignore, and gives the
// space CID 231, which many viewers draw through a font that lacks it. With
// this CMap tabs and spaces print blank and half an em wide everywhere.
// Every line ends in a single LF.

#include <string_view>

namespace quillrow::pdf {

inline constexpr std::string_view kJpBlankCMapName = "90ms-RKSJ-H-Blank";

inline constexpr std::string_view kJpBlankCMap = R"cmap(/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> def
/CMapName /90ms-RKSJ-H-Blank def
/CMapType 1 def
/90ms-RKSJ-H usecmap
4 begincodespacerange
<00> <80>
<8140> <9FFC>
<A0> <DF>
<E040> <FCFC>
endcodespacerange
33 begincidchar
<00> 1
<01> 1
<02> 1
<03> 1
<04> 1
<05> 1
<06> 1
<07> 1
<08> 1
<09> 1
<0A> 1
<0B> 1
<0C> 1
<0D> 1
<0E> 1
<0F> 1
<10> 1
<11> 1
<12> 1
<13> 1
<14> 1
<15> 1
<16> 1
<17> 1
<18> 1
<19> 1
<1A> 1
<1B> 1
<1C> 1
<1D> 1
<1E> 1
<1F> 1
<20> 1
endcidchar
endcmap
CMapName currentdict /CMap defineresource pop
end
end
)cmap";

} // namespace quillrow::pdf
