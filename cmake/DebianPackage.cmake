# `cpack -G DEB` in the build folder makes one Debian package of everything
# `cmake --install` places, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillrow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Directory lists of folder trees, saved as Shift-JIS text and exported to PDF")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillrow makes a directory list of a folder tree, shows it in an editable text view, \
saves it as Shift-JIS text and exports it, or any text file, to PDF. quillrow-cli runs \
the same engine without windows. The package also holds the PDF writer and report \
components as static libraries with their headers, a CMake package and a pkg-config file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Quillrow developers <quillrow@localhost>")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")
include(CPack)
