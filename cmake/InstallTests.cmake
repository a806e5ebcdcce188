# Tests of the installed files: the desktop entry, the manual pages, and the
# whole install with the PDF writer package used by the examples.
find_program(QUILLROW_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(QUILLROW_DESKTOP_FILE_VALIDATE)
  add_test(NAME install.desktop_entry
           COMMAND ${QUILLROW_DESKTOP_FILE_VALIDATE} ${QUILLROW_DATA_DIR}/quillrow.desktop)
  # desktop-file-validate exits 0 on hints; any message fails the test.
  set_tests_properties(install.desktop_entry PROPERTIES FAIL_REGULAR_EXPRESSION ".")
else()
  message(STATUS "desktop-file-validate not found: the desktop entry is not checked")
endif()

set(quillrow_cli_program "")
if(TARGET quillrow-cli)
  set(quillrow_cli_program $<TARGET_FILE:quillrow-cli>)
endif()
add_test(NAME install.man_pages
         COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check_man_pages.sh
                 ${PROJECT_BINARY_DIR}/man "${quillrow_cli_program}")

# The example build must use the flags the libraries were built with: a
# sanitizer build's libraries need the sanitizer runtime.
set(quillrow_example_flags "")
if(QUILLROW_SANITIZE)
  set(quillrow_example_flags "-fsanitize=address,undefined -fno-omit-frame-pointer")
endif()
set(quillrow_installed_programs "")
foreach(program quillrow quillrow-cli)
  if(TARGET ${program})
    list(APPEND quillrow_installed_programs ${program})
  endif()
endforeach()
string(REPLACE ";" "," quillrow_programs_text "${quillrow_installed_programs}")
string(REPLACE ";" "," quillrow_icon_sizes_text "${QUILLROW_ICON_SIZES}")
add_test(NAME install.package_and_example
         COMMAND ${CMAKE_COMMAND} -E env
                 BUILD_DIR=${PROJECT_BINARY_DIR}
                 SOURCE_DIR=${PROJECT_SOURCE_DIR}
                 WORK_DIR=${PROJECT_BINARY_DIR}/install-test
                 CXX_COMPILER=${CMAKE_CXX_COMPILER}
                 COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
                 GENERATOR=${CMAKE_GENERATOR}
                 "EXTRA_FLAGS=${quillrow_example_flags}"
                 PROGRAMS=${quillrow_programs_text}
                 ICON_SIZES=${quillrow_icon_sizes_text}
                 ${PROJECT_SOURCE_DIR}/tests/install/check_install.sh)
set_tests_properties(install.package_and_example PROPERTIES TIMEOUT 600 LABELS install)
set_tests_properties(install.man_pages PROPERTIES LABELS install)

# Every header the installed interface includes is installed too.
include(${CMAKE_CURRENT_LIST_DIR}/PublicHeaders.cmake)
string(REPLACE ";" "|" quillrow_entry_text "${QUILLROW_ENTRY_HEADERS}")
string(REPLACE ";" "|" quillrow_public_text "${QUILLROW_PUBLIC_HEADERS}")
add_test(NAME install.public_headers
         COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 "-DENTRY=${quillrow_entry_text}" "-DPUBLIC=${quillrow_public_text}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/CheckPublicHeaders.cmake)
set_tests_properties(install.public_headers PROPERTIES LABELS install)
