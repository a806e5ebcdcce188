#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what it placed: the
# programs, the desktop entry, the icons, the manual pages, and the PDF writer
# package. Then builds the examples against the installed package twice (CMake
# find_package, and pkg-config), runs them and reads the PDF back with qpdf and
# pdftotext.
# Environment: BUILD_DIR SOURCE_DIR WORK_DIR CXX_COMPILER COMPILER_LAUNCHER
# GENERATOR EXTRA_FLAGS PROGRAMS ICON_SIZES (lists separated by commas).
set -euo pipefail
: "${BUILD_DIR:?}" "${SOURCE_DIR:?}" "${WORK_DIR:?}" "${CXX_COMPILER:?}" "${GENERATOR:?}"
: "${COMPILER_LAUNCHER=}" "${EXTRA_FLAGS=}" "${PROGRAMS=}" "${ICON_SIZES=}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need_file() {
  [[ -f "$prefix/$1" ]] || fail "not installed: $1"
}

rm -rf "$WORK_DIR"
mkdir -p "$WORK_DIR"
prefix="$WORK_DIR/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$WORK_DIR/install.log"
(cd "$prefix" && find . -type f | sort) >"$WORK_DIR/installed-files.txt"
echo "installed $(wc -l <"$WORK_DIR/installed-files.txt") files under $prefix"

libdir=$(cd "$prefix" && dirname "$(find . -name libquillrow_pdf.a | head -n 1)")
[[ "$libdir" != "." ]] || fail "libquillrow_pdf.a not installed"
libdir=${libdir#./}

IFS=, read -r -a programs <<<"$PROGRAMS"
for program in "${programs[@]}"; do
  [[ -x "$prefix/bin/$program" ]] || fail "program not installed: bin/$program"
  need_file "share/man/man1/$program.1"
done
if [[ " ${programs[*]} " == *" quillrow "* ]]; then
  need_file share/applications/quillrow.desktop
  desktop-file-validate "$prefix/share/applications/quillrow.desktop"
  need_file share/icons/hicolor/scalable/apps/quillrow.svg
  IFS=, read -r -a sizes <<<"$ICON_SIZES"
  for size in "${sizes[@]}"; do
    need_file "share/icons/hicolor/${size}x${size}/apps/quillrow.png"
  done
fi
for lib in quillrow_report quillrow_pdf quillrow_platform; do
  need_file "$libdir/lib$lib.a"
done
for header in report/PReport.h pdf/PdfDoc.h pdf/canvas/PdfCanvas.h pdf/fonts/PdfJpFonts.h \
  platform/CodePage.h; do
  need_file "include/quillrow/$header"
done
need_file "$libdir/cmake/QuillrowPdf/QuillrowPdfConfig.cmake"
need_file "$libdir/cmake/QuillrowPdf/QuillrowPdfConfigVersion.cmake"
need_file "$libdir/pkgconfig/quillrow-pdf.pc"
if grep -rl "$SOURCE_DIR" "$prefix/$libdir/cmake" "$prefix/$libdir/pkgconfig"; then
  fail "the installed package refers to the source tree"
fi

# Reads a PDF made by an example back: a sound file, one page, the Japanese text.
check_pdf() {
  local pdf=$1
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check $pdf"
  local pages
  pages=$(qpdf --show-npages "$pdf")
  [[ "$pages" == 1 ]] || fail "$pdf has $pages pages"
  local text
  text=$(pdftotext -enc UTF-8 "$pdf" -)
  grep -q "こんにちは、世界" <<<"$text" || fail "$pdf: Japanese heading not found: $text"
  grep -q "PDF ライターで作成しました" <<<"$text" || fail "$pdf: Japanese body not found: $text"
}

# 1. CMake: find_package(QuillrowPdf) in the examples' own project.
launcher=()
[[ -n "$COMPILER_LAUNCHER" ]] && launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=$COMPILER_LAUNCHER")
cmake -S "$SOURCE_DIR/examples" -B "$WORK_DIR/examples" -G "$GENERATOR" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_PREFIX_PATH=$prefix" \
  "-DCMAKE_CXX_COMPILER=$CXX_COMPILER" "${launcher[@]}" \
  "-DCMAKE_CXX_FLAGS=$EXTRA_FLAGS" "-DCMAKE_EXE_LINKER_FLAGS=$EXTRA_FLAGS" >"$WORK_DIR/examples-configure.log"
cmake --build "$WORK_DIR/examples" >"$WORK_DIR/examples-build.log" ||
  { cat "$WORK_DIR/examples-build.log"; fail "examples do not build against the package"; }
(cd "$WORK_DIR" && "$WORK_DIR/examples/hello_report" "$WORK_DIR/hello_cmake.pdf")
check_pdf "$WORK_DIR/hello_cmake.pdf"

# 2. pkg-config: a plain compiler command line.
flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs quillrow-pdf)
# shellcheck disable=SC2086 # the flags are words
"$CXX_COMPILER" -std=c++20 $EXTRA_FLAGS "$SOURCE_DIR/examples/hello_report.cpp" $flags \
  -o "$WORK_DIR/hello_report_pkgconfig"
"$WORK_DIR/hello_report_pkgconfig" "$WORK_DIR/hello_pkgconfig.pdf" >/dev/null
check_pdf "$WORK_DIR/hello_pkgconfig.pdf"
echo "install and examples: OK"
