# The headers of the PDF writer's interface, which `cmake --install` places:
# those a program includes (QUILLROW_ENTRY_HEADERS) and every header they
# include in turn. The other headers of the layers are the writer's own and
# stay in the source tree. The test install.public_headers checks that the
# list holds every header the entry headers reach.
set(QUILLROW_ENTRY_HEADERS
    report/PReport.h
    pdf/PdfDoc.h
    pdf/PdfBitmap.h
    pdf/PdfClock.h
    pdf/PdfExceptions.h
    pdf/PdfImages.h
    pdf/canvas/PdfCanvas.h
    pdf/fonts/PdfJpFonts.h
    pdf/embedded/PdfUtf8Text.h
    platform/CodePage.h)
set(QUILLROW_PUBLIC_HEADERS
    ${QUILLROW_ENTRY_HEADERS}
    pdf/PdfByteStream.h
    pdf/PdfCatalog.h
    pdf/PdfDestination.h
    pdf/PdfDictionaryWrapper.h
    pdf/PdfDocBase.h
    pdf/PdfObjects.h
    pdf/PdfOutlines.h
    pdf/PdfRectangle.h
    pdf/PdfXref.h
    pdf/canvas/PdfCanvasAttribute.h
    pdf/canvas/PdfTextFace.h
    pdf/canvas/RegistryFontFace.h
    pdf/embedded/EmbeddedFontFace.h
    pdf/embedded/FontCoverage.h
    pdf/embedded/PdfUnicodeFonts.h
    pdf/fonts/MeasuringFonts.h
    pdf/fonts/PdfCodeWidths.h
    pdf/fonts/PdfFont.h
    pdf/fonts/PdfFontRegistry.h
    pdf/fonts/PdfJpBlankCMap.h
    pdf/fonts/PdfJpCMap.h
    pdf/fonts/PdfType0Font.h
    platform/Cp932Char.h
    platform/OutputFile.h
    report/Control.h
    report/PRCanvas.h
    report/PRCustomLabel.h
    report/PRGridPanel.h
    report/PRItem.h
    report/PRLayoutPanel.h
    report/PROutline.h
    report/PRPage.h
    report/PRPanel.h
    report/PRText.h
    report/ReportErrors.h)
