# The fuzz targets, each fuzz/engine/NAME.cpp with its kept corpus in
# fuzz/engine/corpus/NAME: built for libFuzzer by fuzz/engine and replayed
# over their corpus under CTest by tests/hostile.
set(QUILLROW_FUZZ_TARGETS
  fuzz_bmp_file
  fuzz_export_text
  fuzz_file_line
  fuzz_text_routines
  fuzz_wrap_text)
