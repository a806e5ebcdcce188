#!/usr/bin/env python3
"""Generates the constexpr width and code tables of the PDF fonts.

Writes three headers into src/pdf/fonts/:

  PdfStandardWidths.h  the widths of the codes 32..255 of the twelve standard
                       Type1 fonts, read from metric-compatible AFM files
                       (Debian package fonts-urw-base35) through WinAnsiEncoding
  PdfJpCMapTables.h    the CID range tables of the Adobe CMaps 90ms-RKSJ-H and
                       90msp-RKSJ-H (Debian package poppler-data)
  PdfJpWidths.h        the "W" lists of the Japanese CID fonts

Every list is checked against known widths and CIDs before anything is
written; a mismatch stops the script without touching the headers.

Usage: tools/gen_font_tables.py [--afm-dir DIR] [--cmap-dir DIR] [--out DIR] [--check]

With --check nothing is written: the script exits with status 1 when a
committed header differs from what it would generate. When the Debian data
(AFM files or CMaps) cannot be found it exits with status 77, so that a test
run can report the check as skipped.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "src", "pdf", "fonts"))
DEFAULT_AFM_DIRS = ["/usr/share/fonts/type1/urw-base35", "/usr/share/fonts/X11/Type1"]
DEFAULT_CMAP_DIRS = ["/usr/share/poppler/cMap/Adobe-Japan1", "/var/lib/ghostscript/CMap"]

# ---------------------------------------------------------------------------
# Standard Type1 fonts

# WinAnsiEncoding, codes 32..255; None where the encoding assigns no glyph.
# Code 39 is quotesingle and 96 grave (not the curly quotes of the Type1
# standard encoding); 160 is the second space and 173 the second hyphen.
WIN_ANSI = {}
_ASCII = ("space exclam quotedbl numbersign dollar percent ampersand quotesingle "
          "parenleft parenright asterisk plus comma hyphen period slash "
          "zero one two three four five six seven eight nine colon semicolon "
          "less equal greater question at").split()
for _i, _n in enumerate(_ASCII):
    WIN_ANSI[32 + _i] = _n
for _i in range(26):
    WIN_ANSI[65 + _i] = chr(ord("A") + _i)
    WIN_ANSI[97 + _i] = chr(ord("a") + _i)
for _c, _n in zip(range(91, 97), "bracketleft backslash bracketright asciicircum underscore grave".split()):
    WIN_ANSI[_c] = _n
for _c, _n in zip(range(123, 128), "braceleft bar braceright asciitilde".split() + [None]):
    WIN_ANSI[_c] = _n
_HIGH = ("Euro - quotesinglbase florin quotedblbase ellipsis dagger daggerdbl "
         "circumflex perthousand Scaron guilsinglleft OE - Zcaron - "
         "- quoteleft quoteright quotedblleft quotedblright bullet endash emdash "
         "tilde trademark scaron guilsinglright oe - zcaron Ydieresis "
         "space exclamdown cent sterling currency yen brokenbar section "
         "dieresis copyright ordfeminine guillemotleft logicalnot hyphen registered macron "
         "degree plusminus twosuperior threesuperior acute mu paragraph periodcentered "
         "cedilla onesuperior ordmasculine guillemotright onequarter onehalf threequarters questiondown "
         "Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla "
         "Egrave Eacute Ecircumflex Edieresis Igrave Iacute Icircumflex Idieresis "
         "Eth Ntilde Ograve Oacute Ocircumflex Otilde Odieresis multiply "
         "Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn germandbls "
         "agrave aacute acircumflex atilde adieresis aring ae ccedilla "
         "egrave eacute ecircumflex edieresis igrave iacute icircumflex idieresis "
         "eth ntilde ograve oacute ocircumflex otilde odieresis divide "
         "oslash ugrave uacute ucircumflex udieresis yacute thorn ydieresis").split()
assert len(_HIGH) == 128
for _i, _n in enumerate(_HIGH):
    WIN_ANSI[128 + _i] = None if _n == "-" else _n
assert sorted(WIN_ANSI) == list(range(32, 256))

# Codes that measure 0 in the proportional families: no glyph, and the second
# encodings of space (160) and hyphen (173).
ZERO_IN_PROPORTIONAL = (127, 129, 141, 143, 144, 157, 160, 173)

# (C++ identifier, BaseFont, AFM file or None for the all-600 Courier lists)
STANDARD_FONTS = [
    ("Courier", "Courier", None),
    ("CourierBold", "Courier-Bold", None),
    ("CourierOblique", "Courier-Oblique", None),
    ("CourierBoldOblique", "Courier-BoldOblique", None),
    ("Helvetica", "Helvetica", "NimbusSans-Regular.afm"),
    ("HelveticaBold", "Helvetica-Bold", "NimbusSans-Bold.afm"),
    ("HelveticaOblique", "Helvetica-Oblique", "NimbusSans-Italic.afm"),
    ("HelveticaBoldOblique", "Helvetica-BoldOblique", "NimbusSans-BoldItalic.afm"),
    ("TimesRoman", "Times-Roman", "NimbusRoman-Regular.afm"),
    ("TimesBold", "Times-Bold", "NimbusRoman-Bold.afm"),
    ("TimesItalic", "Times-Italic", "NimbusRoman-Italic.afm"),
    ("TimesBoldItalic", "Times-BoldItalic", "NimbusRoman-BoldItalic.afm"),
]

# Known widths (code: width) that every generated list must reproduce.
TELLING_CODES = [32, 39, 48, 65, 87, 97, 105, 109, 128, 150, 151, 160, 173, 255]
TELLING_ROWS = {
    "Courier": [600] * 14,
    "Helvetica": [278, 191, 556, 667, 944, 556, 222, 833, 556, 556, 1000, 0, 0, 500],
    "Helvetica-Bold": [278, 238, 556, 722, 944, 556, 278, 889, 556, 556, 1000, 0, 0, 556],
    "Times-Roman": [250, 180, 500, 722, 944, 444, 278, 778, 500, 500, 1000, 0, 0, 500],
    "Times-Bold": [250, 278, 500, 722, 1000, 500, 278, 833, 500, 500, 1000, 0, 0, 500],
    "Times-Italic": [250, 214, 500, 611, 833, 500, 278, 722, 500, 500, 889, 0, 0, 444],
    "Times-BoldItalic": [250, 278, 500, 667, 889, 500, 278, 778, 500, 500, 1000, 0, 0, 444],
}
TELLING_ROWS["Courier-Bold"] = TELLING_ROWS["Courier-Oblique"] = \
    TELLING_ROWS["Courier-BoldOblique"] = TELLING_ROWS["Courier"]
TELLING_ROWS["Helvetica-Oblique"] = TELLING_ROWS["Helvetica"]
TELLING_ROWS["Helvetica-BoldOblique"] = TELLING_ROWS["Helvetica-Bold"]


def read_afm_widths(path):
    widths = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = re.match(r"C\s+-?\d+\s*;\s*WX\s+(\d+)\s*;\s*N\s+(\S+)\s*;", line)
            if m:
                widths.setdefault(m.group(2), int(m.group(1)))
    return widths


def standard_widths(afm_path):
    """The 224 widths of the codes 32..255."""
    if afm_path is None:
        return [600] * 224
    glyphs = read_afm_widths(afm_path)
    result = []
    for code in range(32, 256):
        name = WIN_ANSI[code]
        if code in ZERO_IN_PROPORTIONAL:
            result.append(0)
            continue
        if name not in glyphs:
            sys.exit(f"{afm_path}: no glyph {name} for code {code}")
        result.append(glyphs[name])
    return result


def check_standard(base_font, widths):
    for code, want in zip(TELLING_CODES, TELLING_ROWS[base_font]):
        got = widths[code - 32]
        if got != want:
            sys.exit(f"{base_font}: code {code} has width {got}, expected {want}")


# ---------------------------------------------------------------------------
# Japanese code maps

def read_cmap(path):
    """The cidrange entries of a CMap in file order, and its copyright notice."""
    ranges, notice, in_range = [], [], False
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("%%Copyright:"):
                notice.append(line[len("%%Copyright:"):].rstrip())
            if line.rstrip().endswith("begincidrange"):
                in_range = True
            elif line.strip() == "endcidrange":
                in_range = False
            elif in_range:
                m = re.match(r"<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>\s*(\d+)", line)
                if not m:
                    sys.exit(f"{path}: unreadable range line {line!r}")
                ranges.append((int(m.group(1), 16), int(m.group(2), 16), int(m.group(3))))
    return ranges, notice


def split_tilde(ranges):
    """90msp maps 0x20..0x7E from CID 1; the tilde keeps its 90ms CID 631."""
    low, high, cid = ranges[0]
    if (low, high, cid) != (0x20, 0x7E, 1):
        sys.exit(f"90msp-RKSJ-H: unexpected first range {ranges[0]}")
    return [(0x20, 0x7D, 1), (0x7E, 0x7E, 631)] + ranges[1:]


def lookup(table, code):
    for low, high, cid in table:
        if low <= code <= high:
            return cid + code - low
    return 0


def check_cmaps(ms, msp):
    if len(ms) != 171 or len(msp) != 171:
        sys.exit(f"expected 171 ranges each, got {len(ms)} and {len(msp)}")
    if ms[:4] != [(0x20, 0x7D, 231), (0x7E, 0x7E, 631), (0x8140, 0x817E, 633), (0x8180, 0x81AC, 696)] \
            or ms[-1] != (0xFC40, 0xFC4B, 8706):
        sys.exit("90ms-RKSJ-H: unexpected first or last ranges")
    known = [(0x20, 231, 1), (0x41, 264, 34), (0x61, 296, 66), (0x7E, 631, 631), (0xA0, 326, 326),
             (0xB1, 343, 343), (0x8140, 633, 633), (0x82A0, 843, 843), (0x889F, 1125, 1125),
             (0xFC40, 8706, 8706), (0xFC4B, 8717, 8717), (0x7F, 0, 0), (0x80, 0, 0), (0xFD, 0, 0)]
    for code, want_ms, want_msp in known:
        if lookup(ms, code) != want_ms or lookup(msp, code) != want_msp:
            sys.exit(f"code {code:#x}: CIDs {lookup(ms, code)}, {lookup(msp, code)}")
    for table in (ms, msp):
        spans = sorted(table)
        for (_, high, _), (low, _, _) in zip(spans, spans[1:]):
            if low <= high:
                sys.exit("overlapping code ranges")


# ---------------------------------------------------------------------------
# Japanese widths

# CID 1, the space the fixed-pitch fonts' own CMap draws for control bytes and
# spaces, and the half-width CIDs 231..631, all at 500.
FIXED_W = [1, 1, 500, 231, 631, 500]

# The proportional faces' widths: (first CID, widths of the consecutive CIDs).
PROPORTIONAL_W = [
    (1, "305 219 500 500 500 500 594 203 305 305 500 500 203 500 203 500 500 500 500 500 500 500 500 500 500 500 "
        "203 203 500 500 500 453 668 633 637 664 648 566 551 680 641 246 543 598 539 742 641 707 617 707 625 602 "
        "590 641 633 742 602 590 566 336 504 336 414 305 414 477 496 500 496 500 305 461 500 211 219 461 211 734 "
        "500 508 496 496 348 461 352 500 477 648 461 477 457 234 234 234 414"),
    (326, "500 441 441 441 441 441 547 523 445 480 469 516 523 504 438 500 641 617 566 625 598 637 563 652 539 621 "
          "523 664 590 637 645 555 527 602 602 602 461 645 598 578 648 492 637 516 547 613 641 605 453 660 508 609 "
          "664 641 520 559 512 656 566 559 590 563 250 230"),
    # CID 631, the half-width tilde: the proportional fonts' CMap keeps the
    # byte 0x7E there (as 90ms-RKSJ-H does), measured at 500.
    (631, "500"),
    (633, "664 664 664 664 664 500 500 500 1000 1000 500 500 500 500 500 500 1000 1000 746 746 734 699 1000 1000 "
          "1000 1000 1000 961 1000 500 1000 1000 1000 1000 1000 1000 1000 500 500 500 500 500 500 500 500 500 500 "
          "500 500 500 500 500 500 500 500 500 500 500 500 1000 1000 1000 1000"),
    (771, "1000 1000 1000 1000 1000 500 500 500"),
    (780, "684 684 684 684 684 684 684 684 684 684"),
    (790, "715 777 742 758 711 633 773 770 273 605 754 629 934 770 805 711 805 758 742 617 770 715 980 652 648 648"),
    (816, "574 602 563 602 563 297 578 621 250 250 594 250 938 621 605 605 602 379 570 336 621 512 777 520 496 508"),
    (842, "746 941 805 945 602 707 750 902 805 945 1000 1000 844 902 590 816 945 980 797 895 766 883 766 766 961 "
          "980 1000 1000 922 961 922 922 863 902 805 953 957 902 902 766 883 902 941 1000 1000 1000 1000 1000 1000 "
          "961 961 961 1000 1000 1000 1000 1000 1000 1000 1000 1000 891 1000 980 980 805 844 1000 844 980 727 863 "
          "805 746 863 1000 844 863 1000 1000 1000 855 961"),
    (925, "758 898 652 824 754 941 742 895 809 934 824 922 961 965 805 941 930 961 797 891 1000 1000 898 898 902 "
          "965 914 980 805 883 766 922 910 961 734 863 922 887 961 648 707 941 910 824 930 707 1000 1000 1000 766 "
          "863 863 805 883 883 945 945 945 922 953 953 902 668"),
    (988, "977 719 898 805 980 813 961 629 727 809 746 1000 852 863 766 941 1000 1000 805 863 961 727 777"),
]
PROPORTIONAL_SPANS = [(1, 95), (326, 389), (631, 631), (633, 695), (771, 778), (780, 789), (790, 815),
                      (816, 841), (842, 924), (925, 987), (988, 1010)]


def proportional_runs():
    runs = [(first, [int(v) for v in text.split()]) for first, text in PROPORTIONAL_W]
    for (first, widths), (lo, hi) in zip(runs, PROPORTIONAL_SPANS):
        if first != lo or first + len(widths) - 1 != hi:
            sys.exit(f"proportional run from CID {first} has {len(widths)} widths")
        if not all(203 <= w <= 1000 for w in widths):
            sys.exit(f"proportional run from CID {first} holds a width outside 203..1000")
    if runs[0][1][73] != 211 or runs[0][1][55] != 742:  # "i" and "W"
        sys.exit("proportional widths of i or W are wrong")
    return runs


# ---------------------------------------------------------------------------
# Output

GENERATED = ("// Generated by tools/gen_font_tables.py; do not edit by hand.\n"
             "// clang-format off\n")


def wrap(values, per_line=16, indent="    "):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(indent + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def write(path, text, check):
    if check:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{path} is out of date")
        print(f"{path} is up to date")
        return
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"wrote {path}")


def standard_header(lists):
    parts = [GENERATED,
             "// Advance widths (thousandths of the font size) of the codes 32..255 of the\n"
             "// twelve standard Type1 fonts under WinAnsiEncoding. Source: the fonts'\n"
             "// published metrics, via the metric-compatible AFM files of the URW base 35\n"
             "// fonts. Courier is 600 throughout; in Helvetica and Times the codes without\n"
             "// a glyph and the second space (160) and hyphen (173) are 0.\n",
             "#pragma once\n\n#include <array>\n#include <cstdint>\n\nnamespace quillrow::pdf {\n"]
    for ident, base_font, _ in STANDARD_FONTS:
        parts.append(f"\n// {base_font}\ninline constexpr std::array<std::int32_t, 224> k{ident}Widths = {{\n"
                     f"{wrap(lists[base_font])}\n}};\n")
    parts.append("\n} // namespace quillrow::pdf\n")
    return "".join(parts)


def cmap_header(ms, msp, notice):
    body = [GENERATED,
            "// CID range tables (low code, high code, first CID) of the Adobe CMaps\n"
            "// 90ms-RKSJ-H and 90msp-RKSJ-H (Adobe-Japan1, Supplement 2), in the order of\n"
            "// the CMap files. In the 90msp table the first range (0x20..0x7E from CID 1)\n"
            "// is split so that 0x7E maps to CID 631, as in 90ms.\n//\n"
            "// The tables are derived from the CMap files, which carry this notice:\n//\n"]
    body += [f"//{line}\n" if line else "//\n" for line in notice]
    body.append("\n#pragma once\n\n#include <array>\n\n#include \"pdf/fonts/PdfJpCMap.h\"\n\n"
                "namespace quillrow::pdf {\n")
    for name, table in (("k90msRanges", ms), ("k90mspRanges", msp)):
        rows = "\n".join(f"    {{0x{lo:X}, 0x{hi:X}, {cid}}}," for lo, hi, cid in table)
        body.append(f"\ninline constexpr std::array<PdfCidRange, {len(table)}> {name} = {{{{\n{rows}\n}}}};\n")
    body.append("\n} // namespace quillrow::pdf\n")
    return "".join(body)


def widths_header(runs):
    flat = []
    for first, widths in runs:
        flat.append(f"    PdfWidthRun{{{first}, {len(widths)}}},")
    values = [w for _, widths in runs for w in widths]
    return (GENERATED +
            "// \"W\" lists of the Japanese CID fonts. Fixed-pitch faces declare the\n"
            "// space CID 1 and the half-width CIDs 231..631 at 500 in the range form\n"
            "// (their CMap draws control bytes and spaces as CID 1); the proportional faces\n"
            "// (both Gothic and Mincyo) declare runs of consecutive CIDs: Latin, half-width\n"
            "// katakana, the half-width tilde (their CMap's 0x7E), full-width punctuation,\n"
            "// digits, Latin letters, hiragana, katakana.\n"
            "#pragma once\n\n#include <array>\n#include <cstdint>\n\nnamespace quillrow::pdf {\n\n"
            "// first CID, last CID, width; twice\n"
            f"inline constexpr std::array<std::int32_t, {len(FIXED_W)}> kJpFixedW = {{{', '.join(map(str, FIXED_W))}}};\n\n"
            "// One run of consecutive CIDs starting at FirstCid, Count widths long.\n"
            "struct PdfWidthRun {\n    std::int32_t FirstCid;\n    std::int32_t Count;\n};\n\n"
            f"inline constexpr std::array<PdfWidthRun, {len(runs)}> kJpProportionalRuns = {{\n"
            + "\n".join(flat) + "\n};\n\n"
            "// The widths of all runs, one after the other.\n"
            f"inline constexpr std::array<std::int32_t, {len(values)}> kJpProportionalWidths = {{\n"
            f"{wrap(values)}\n}};\n\n}} // namespace quillrow::pdf\n")


MISSING_DATA = 77


def first_existing(dirs, name):
    for d in dirs:
        if os.path.exists(os.path.join(d, name)):
            return d
    print(f"cannot find {name} in {dirs}: install fonts-urw-base35 and poppler-data",
          file=sys.stderr)
    sys.exit(MISSING_DATA)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--afm-dir")
    ap.add_argument("--cmap-dir")
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    args = ap.parse_args()
    afm_dir = args.afm_dir or first_existing(DEFAULT_AFM_DIRS, "NimbusSans-Regular.afm")
    cmap_dir = args.cmap_dir or first_existing(DEFAULT_CMAP_DIRS, "90ms-RKSJ-H")

    lists = {}
    for _, base_font, afm in STANDARD_FONTS:
        lists[base_font] = standard_widths(os.path.join(afm_dir, afm) if afm else None)
        check_standard(base_font, lists[base_font])
    if lists["Helvetica"] != lists["Helvetica-Oblique"] or \
            lists["Helvetica-Bold"] != lists["Helvetica-BoldOblique"]:
        sys.exit("Helvetica and its oblique differ")

    ms, notice = read_cmap(os.path.join(cmap_dir, "90ms-RKSJ-H"))
    msp_raw, _ = read_cmap(os.path.join(cmap_dir, "90msp-RKSJ-H"))
    msp = split_tilde(msp_raw)
    check_cmaps(ms, msp)
    runs = proportional_runs()

    write(os.path.join(args.out, "PdfStandardWidths.h"), standard_header(lists), args.check)
    write(os.path.join(args.out, "PdfJpCMapTables.h"), cmap_header(ms, msp, notice), args.check)
    write(os.path.join(args.out, "PdfJpWidths.h"), widths_header(runs), args.check)


if __name__ == "__main__":
    main()
