// A complete file assembled by hand from the writer's pieces, compared byte
// for byte and then read back by real PDF readers (qpdf, poppler, mupdf).

#include "PdfTestDoc.h"
#include "PdfTestSupport.h"
#include "pdf/PdfByteStream.h"
#include "pdf/PdfCatalog.h"
#include "pdf/PdfClock.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfInfo.h"
#include "pdf/PdfOutlines.h"
#include "support/Command.h"
#include "support/TempFolder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace quillrow::pdf {
namespace {

namespace fs = std::filesystem;
using quillrow::testing::CommandResult;
using quillrow::testing::RunCommand;

// The document pieces the way a document object lays them out.
class HandMadeDoc : public test::TestDoc {
public:
    // The base class is built before trailer_, so its xref already exists here. Objects are
    // numbered in the order they are added: catalog 1, outline root 2, information 3, page tree 4.
    // The expected bytes depend on that order, so moving a block renumbers the file.
    HandMadeDoc() : trailer_(&GetXref())
    {
        TPdfXref& xref = GetXref();
        auto& catalogData = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
        catalogData.AddNameItem("Type", "Catalog");
        trailer_.Attributes().AddItem("Root", catalogData);
        auto catalog = std::make_unique<TPdfCatalog>();
        catalog->SetData(catalogData);
        // The object list takes the wrapper over, and the returned reference is kept as a plain
        // pointer for later calls.
        catalog_ = &static_cast<TPdfCatalog&>(AddToObjectList(std::move(catalog)));

        root_ = &TPdfOutlineRoot::CreateRoot(*this);
        catalogData.AddItem("Outlines", *root_->Data());

        auto& infoData = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
        infoData.AddItem("Producer", std::make_unique<TPdfText>("Larkpage version 0.9"));
        trailer_.Attributes().AddItem("Info", infoData);
        auto info = std::make_unique<TPdfInfo>();
        info->SetData(infoData);
        info_ = &static_cast<TPdfInfo&>(AddToObjectList(std::move(info)));
        // The date comes out as the clock's time, so a fixed clock must be in place before this
        // constructor runs.
        info_->SetCreationDate(0);

        auto& pages = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
        pages.AddNameItem("Type", "Pages");
        kids_ = &pages.AddItem("Kids", std::make_unique<TPdfArray>(&xref));
        // Kept as a pointer so that AddPage can update the number where it stands in the
        // dictionary.
        count_ = &pages.AddNumberItem("Count", 0);
        // Type has to be set to Pages before this call, because SetPages ignores a dictionary of
        // another type.
        catalog_->SetPages(pages);
        pages_ = &pages;
    }

    // Adds an empty page and its content stream as the next two objects, 5 and 6 for the first
    // page. The xref owns the page; the returned reference lets callers aim destinations at it.
    TPdfDictionary& AddPage()
    {
        TPdfXref& xref = GetXref();
        auto& page = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
        kids_->AddItem(page);
        // Taken from the array after the page was added, so Count can't drift from Kids.
        count_->SetValue(static_cast<std::int32_t>(kids_->ItemCount()));
        page.AddNameItem("Type", "Page");
        page.AddItem("Parent", *pages_);
        page.AddItem("MediaBox", TPdfArray::CreateNumArray(&xref, {0, 0, 596, 842}));
        // Resources and the dictionaries inside it are added straight to their parent, so they are
        // written inline and take no object number. The content stream below goes through the xref
        // and appears as "6 0 R".
        auto& resources = page.AddItem("Resources", std::make_unique<TPdfDictionary>(&xref));
        resources.AddItem("Font", std::make_unique<TPdfDictionary>(&xref));
        resources.AddItem("XObject", std::make_unique<TPdfDictionary>(&xref));
        auto& procSet = resources.AddItem("ProcSet", std::make_unique<TPdfArray>(&xref));
        for (const char* name : {"PDF", "Text", "ImageC"})
            procSet.AddItem(std::make_unique<TPdfName>(name));
        auto& contents = xref.AddObject(std::make_unique<TPdfStream>(&xref));
        page.AddItem("Contents", contents);
        return page;
    }

    // The dates, open action and outline entries must reach their dictionaries before WritePdfFile
    // puts them out. Setting ModDate this late also places it after Title and Author in the
    // expected bytes.
    void Save(PdfByteStream& stream)
    {
        info_->SetModDate(0);
        catalog_->SaveOpenAction();
        root_->Save();
        WritePdfFile(stream, header_, GetXref(), trailer_);
    }

    TPdfCatalog& Catalog() { return *catalog_; }
    TPdfInfo& Info() { return *info_; }
    TPdfOutlineRoot& OutlineRoot() { return *root_; }

private:
    TPdfHeader header_;
    TPdfTrailer trailer_;
    // Borrowed pointers, set once in the constructor. The catalog and information wrappers live in
    // the object list, and the page tree dictionary with its array and number lives in the xref.
    TPdfCatalog* catalog_ = nullptr;
    TPdfInfo* info_ = nullptr;
    TPdfOutlineRoot* root_ = nullptr;
    TPdfDictionary* pages_ = nullptr;
    TPdfArray* kids_ = nullptr;
    TPdfNumber* count_ = nullptr;
};

// The sample document: one empty page, information, two nested bookmarks.
std::string BuildSample()
{
    // Declared before the document because both the constructor and Save read the clock. Both
    // dates therefore become D:20240102030405.
    PdfClockOverride clock([] { return PdfLocalTime{2024, 1, 2, 3, 4, 5}; });
    HandMadeDoc doc;
    TPdfDictionary& page = doc.AddPage();
    // Text outside ASCII is written as hexadecimal UTF-16 with a leading FEFF, while the plain
    // author below stays a literal string. The space before "Report" also ends the last hex
    // escape.
    doc.Info().SetTitle("\x93\xFA\x96\x7B\x8C\xEA Report"); // 日本語 Report
    doc.Info().SetAuthor("Quillrow");
    doc.Catalog().SetPageMode(pmUseOutlines);
    doc.Catalog().SetPageLayout(plSinglePage);
    // Left and top are set but the third number is not, so the destination is written as "/XYZ 0
    // 842 0".
    auto top = std::make_unique<TPdfDestination>(doc, page, dtXYZ);
    top->SetLeft(0);
    top->SetTop(842);
    TPdfOutlineEntry& chapter = doc.OutlineRoot().AddChild("Chapter 1", std::move(top), true);
    // Nested under the chapter, so its Parent is object 7 rather than the root. The chapter's
    // Count is 1 and the root's is 2, covering both entries.
    chapter.AddChild("Section 1.1", std::make_unique<TPdfDestination>(doc, page, dtFit));
    PdfMemoryStream stream;
    doc.Save(stream);
    return stream.Data();
}

// Lines written with LF become CR LF; <LF> stands for a bare LF.
std::string Crlf(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    // Must run after the loop above: a bare LF put in earlier would have been turned into CR LF
    // too. The replacement never contains the marker, so the search ends.
    for (std::size_t pos; (pos = out.find("<LF>")) != std::string::npos;)
        out.replace(pos, 4, "\n");
    return out;
}

// The space after "%PDF-1.2" belongs to the expected bytes and must survive editing. Those 9
// characters plus CR LF make 11, the offset of object 1; that object takes 121 bytes, so object 2
// starts at 132. A change in any object's length moves every later offset and the startxref value.
// Size is 9 because the free entry 0 counts beside the eight objects.
const std::string kExpectedSample = Crlf(R"(%PDF-1.2 
1 0 obj
<<
/Type /Catalog
/Outlines 2 0 R
/Pages 4 0 R
/PageMode /UseOutlines
/PageLayout /SinglePage
>>
endobj
2 0 obj
<<
/Type /Outlines
/Count 2
/First 7 0 R
/Last 7 0 R
>>
endobj
3 0 obj
<<
/Producer (Larkpage version 0.9)
/CreationDate (D:20240102030405)
/Title <FEFF65E5672C8A9E0020005200650070006F00720074>
/Author (Quillrow)
/ModDate (D:20240102030405)
>>
endobj
4 0 obj
<<
/Type /Pages
/Kids [5 0 R ]
/Count 1
>>
endobj
5 0 obj
<<
/Type /Page
/Parent 4 0 R
/MediaBox [0 0 596 842 ]
/Resources <<
/Font <<
>>
/XObject <<
>>
/ProcSet [/PDF /Text /ImageC ]
>>
/Contents 6 0 R
>>
endobj
6 0 obj
<<
/Length 0
/Filter []
>>
stream
<LF>endstream
endobj
7 0 obj
<<
/Count 1
/Title (Chapter 1)
/Parent 2 0 R
/Dest [5 0 R /XYZ 0 842 0 ]
/First 8 0 R
/Last 8 0 R
>>
endobj
8 0 obj
<<
/Count 0
/Title (Section 1.1)
/Parent 7 0 R
/Dest [5 0 R /Fit ]
>>
endobj
xref
0 9
0000000000 65535 f
0000000011 00000 n
0000000132 00000 n
0000000211 00000 n
0000000408 00000 n
0000000473 00000 n
0000000651 00000 n
0000000719 00000 n
0000000845 00000 n
trailer
<<
/Size 9
/Root 1 0 R
/Info 3 0 R
>>
startxref
938
%%EOF
)");

// The value of a "Name:   value" line of pdfinfo's output.
std::string Field(const std::string& output, const std::string& name)
{
    // Takes the first match anywhere in the output and returns an empty string when the name is
    // absent. The padding after the colon is skipped, and the value runs to the end of its line.
    const std::size_t start = output.find(name + ":");
    if (start == std::string::npos)
        return {};
    const std::size_t value = output.find_first_not_of(' ', start + name.size() + 1);
    return output.substr(value, output.find('\n', value) - value);
}

TEST(PdfCompleteFileTest, TheSampleFileHasExactlyTheExpectedBytes)
{
    const std::string file = BuildSample();
    EXPECT_EQ(file, kExpectedSample);
    EXPECT_EQ(BuildSample(), file); // same clock, same bytes
    // Every offset in the table points at its object's first digit.
    for (int number = 1; number <= 8; ++number) {
        // The two heading lines take 11 bytes and each entry 20, CR LF included. For object 1 this
        // gives 31 bytes past the start of the table, just beyond the free entry 0.
        const std::size_t line =
            file.find("xref\r\n0 9\r\n") + 11 + 20 * static_cast<std::size_t>(number);
        const std::size_t offset = std::stoul(file.substr(line, 10));
        // The 6 covers " 0 obj", so for object 1 the seven bytes at offset 11 must read "1 0 obj".
        EXPECT_EQ(file.substr(offset, std::to_string(number).size() + 6),
                  std::to_string(number) + " 0 obj");
    }
}

// Needs qpdf, pdfinfo and mutool to be found by the command runner; without them the status checks
// fail.
TEST(PdfCompleteFileTest, RealReadersAcceptTheSampleFile)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    fs::create_directories(dir);
    const fs::path path = dir / "complete-sample.pdf";
    {
        // The file gets its name at Commit, and the stream is gone before the first tool opens the
        // path.
        PdfFileStream stream(path);
        stream.Write(BuildSample());
        stream.Commit();
    }
    const std::string quoted = "'" + path.string() + "'";

    // Error output is merged in so that a failed check prints the tool's own complaint. A status
    // of 0 also rules out warnings, for which qpdf has a separate exit code.
    const auto [qpdfStatus, qpdfOut] = RunCommand("qpdf --check " + quoted + " 2>&1");
    EXPECT_EQ(qpdfStatus, 0) << qpdfOut;
    EXPECT_NE(qpdfOut.find("No syntax or stream encoding errors found"), std::string::npos)
        << qpdfOut;

    const auto [infoStatus, infoOut] = RunCommand("pdfinfo " + quoted + " 2>&1");
    EXPECT_EQ(infoStatus, 0) << infoOut;
    EXPECT_EQ(Field(infoOut, "Pages"), "1") << infoOut;
    // Poppler shows the language code of the escape as a character before
    // the text; the text itself must come through.
    EXPECT_TRUE(Field(infoOut, "Title").ends_with("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report"))
        << infoOut;
    EXPECT_EQ(Field(infoOut, "Author"), "Quillrow") << infoOut;
    EXPECT_EQ(Field(infoOut, "Producer"), "Larkpage version 0.9") << infoOut;
    // Compared by prefix because pdfinfo may add a paper name after the size.
    EXPECT_TRUE(Field(infoOut, "Page size").starts_with("596 x 842 pts")) << infoOut;

    const auto [outlineStatus, outlineOut] = RunCommand("mutool show " + quoted + " outline 2>&1");
    EXPECT_EQ(outlineStatus, 0) << outlineOut;
    EXPECT_NE(outlineOut.find("Chapter 1"), std::string::npos) << outlineOut;
    EXPECT_NE(outlineOut.find("\t\t\"Section 1.1\""), std::string::npos)
        << outlineOut; // nested one level

    // Reads the bookmarks through a second, independent parser, so the nested entry isn't accepted
    // by mutool alone.
    const auto [jsonStatus, jsonOut] =
        RunCommand("qpdf --json --json-key=outlines " + quoted + " 2>&1");
    EXPECT_EQ(jsonStatus, 0) << jsonOut;
    EXPECT_NE(jsonOut.find("\"title\": \"Section 1.1\""), std::string::npos) << jsonOut;
}

} // namespace
} // namespace quillrow::pdf
