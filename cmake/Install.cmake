# What `cmake --install` places under the prefix:
#   Runtime:     the two programs, the desktop entry, the icons, the manual pages;
#   Development: the PDF writer and report component libraries with the
#                platform library they build on, their interface's headers
#                (cmake/PublicHeaders.cmake) under
#                include/quillrow/{platform,pdf,report}, the CMake package
#                QuillrowPdf (target Quillrow::pdf_report) and the pkg-config
#                file quillrow-pdf.pc.
# Also the Debian package (`cpack -G DEB`) and the tests of all of it.
include(CMakePackageConfigHelpers)

set(QUILLROW_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(QUILLROW_ICON_SIZES 16 32 48 64 128 256)

# Programs, and what a desktop needs to start the desktop program.
if(TARGET quillrow-cli)
  install(TARGETS quillrow-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
endif()
set(QUILLROW_MAN_PAGES quillrow-cli)
if(TARGET quillrow)
  install(TARGETS quillrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  install(FILES ${QUILLROW_DATA_DIR}/quillrow.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
  foreach(size IN LISTS QUILLROW_ICON_SIZES)
    install(FILES ${QUILLROW_DATA_DIR}/icons/hicolor/${size}x${size}/apps/quillrow.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT Runtime)
  endforeach()
  install(FILES ${QUILLROW_DATA_DIR}/icons/quillrow.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
  list(APPEND QUILLROW_MAN_PAGES quillrow)
endif()

# The manual pages carry the project's version.
foreach(page IN LISTS QUILLROW_MAN_PAGES)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
endforeach()

# The PDF writer as a library for other programs. Quillrow::pdf_report is the
# one target to link: it brings the report components, the PDF writer and the
# platform library, and asks for C++20.
if(TARGET quillrow_report)
  set(QUILLROW_PDF_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuillrowPdf)
  set_target_properties(quillrow_platform PROPERTIES EXPORT_NAME platform)
  set_target_properties(quillrow_pdf PROPERTIES EXPORT_NAME pdf)
  set_target_properties(quillrow_report PROPERTIES EXPORT_NAME report)
  add_library(quillrow_pdf_report INTERFACE)
  add_library(Quillrow::pdf_report ALIAS quillrow_pdf_report)
  set_target_properties(quillrow_pdf_report PROPERTIES EXPORT_NAME pdf_report)
  target_link_libraries(quillrow_pdf_report INTERFACE quillrow_report)
  target_compile_features(quillrow_pdf_report INTERFACE cxx_std_20)

  install(TARGETS quillrow_platform quillrow_pdf quillrow_report quillrow_pdf_report
          EXPORT QuillrowPdfTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
  # Only the interface's headers, each in its layer's folder.
  include(${CMAKE_CURRENT_LIST_DIR}/PublicHeaders.cmake)
  foreach(header IN LISTS QUILLROW_PUBLIC_HEADERS)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/src/${header}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quillrow/${folder} COMPONENT Development)
  endforeach()
  install(EXPORT QuillrowPdfTargets NAMESPACE Quillrow:: DESTINATION ${QUILLROW_PDF_CMAKE_DIR}
          COMPONENT Development)

  configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuillrowPdfConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/QuillrowPdfConfig.cmake
                                INSTALL_DESTINATION ${QUILLROW_PDF_CMAKE_DIR})
  # Before 1.0 a minor version may change the interface.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuillrowPdfConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/QuillrowPdfConfig.cmake
                ${PROJECT_BINARY_DIR}/QuillrowPdfConfigVersion.cmake
          DESTINATION ${QUILLROW_PDF_CMAKE_DIR} COMPONENT Development)

  # The pkg-config file finds the prefix from its own place, so that it stays
  # right for `cmake --install --prefix` and for the Debian package.
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(QUILLROW_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  else()
    file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
    string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
    set(QUILLROW_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/quillrow-pdf.pc.in
                 ${PROJECT_BINARY_DIR}/quillrow-pdf.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/quillrow-pdf.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)

if(QUILLROW_BUILD_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallTests.cmake)
endif()
