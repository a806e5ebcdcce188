/*
 * Pins down the exact bytes of the cross-reference table, the header, the trailer and a whole
 * saved file. Objects go into a table as unique pointers and get their numbers there; the tests
 * use the returned references to link objects and compare addresses. The table tests set offsets
 * by hand or leave them at -1, while the file tests let WritePdfFile fill in offsets, size and
 * xref address, then look up those positions in the output.
 */
#include "pdf/PdfXref.h"

#include "PdfTestSupport.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfWrittenObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::pdf {
namespace {

using test::Bytes;

std::string XrefBytes(const TPdfXref& xref)
{
    PdfMemoryStream stream;
    xref.WriteToStream(stream);
    return stream.Data();
}

TEST(PdfXrefTest, ZeroPaddedTextPadsButNeverCuts)
{
    struct Case {
        std::int64_t Value;
        int Width;
        const char* Text;
    };
    // The width is a minimum: 123456 at width 5 keeps its six digits. A negative value is written
    // as zero, which is how an offset of -1 becomes ten zeros in an entry.
    const std::vector<Case> cases = {
        {11, 10, "0000000011"},
        {-1, 10, "0000000000"},
        {0, 5, "00000"},
        {65535, 5, "65535"},
        {123456, 5, "123456"},
        {2147483647, 10, "2147483647"},
        {7, 0, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeroPaddedText(c.Value, c.Width), c.Text);
}

TEST(PdfXrefTest, AFreshTableHoldsOnlyTheFreeEntry)
{
    TPdfXref xref;
    EXPECT_EQ(xref.ItemCount(), 1u);
    EXPECT_EQ(xref.Items(0).EntryType(), "f");
    EXPECT_EQ(xref.Items(0).GenerationNumber(), 65535);
    EXPECT_EQ(xref.Items(0).ByteOffset(), -1);
    EXPECT_EQ(xref.Items(0).Value(), nullptr);
    EXPECT_EQ(xref.Items(0).AsString(), "0000000000 65535 f");
    EXPECT_EQ(XrefBytes(xref), "xref\r\n0 1\r\n0000000000 65535 f\r\n");
}

TEST(PdfXrefTest, ObjectsAreNumberedInRegistrationOrder)
{
    TPdfXref xref;
    auto& first = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    auto& second = xref.AddObject(std::make_unique<TPdfNumber>(7));
    EXPECT_EQ(first.ObjectNumber(), 1);
    EXPECT_EQ(second.ObjectNumber(), 2);
    EXPECT_EQ(first.ObjectKind(), okIndirect);
    EXPECT_EQ(xref.ItemCount(), 3u);
    // Object numbers are also the indexes of the entries. Entry 0 exists but has no object, so it
    // gives null, while 3 lies past the last of the three entries and throws.
    EXPECT_EQ(xref.GetObject(2), &second);
    EXPECT_EQ(xref.GetObject(0), nullptr);
    EXPECT_THROW(xref.GetObject(3), EPdfInvalidValue);
    EXPECT_EQ(xref.Items(1).EntryType(), "n");
    EXPECT_EQ(xref.Items(1).GenerationNumber(), 0);
    EXPECT_EQ(xref.Items(1).ByteOffset(), -1);
    xref.Items(1).SetByteOffset(11);
    EXPECT_EQ(xref.Items(1).AsString(), "0000000011 00000 n");
    EXPECT_EQ(Bytes(second), "2 0 R");
}

TEST(PdfXrefTest, OnlyDirectObjectsCanBeRegistered)
{
    TPdfXref xref;
    xref.AddObject(std::make_unique<TPdfNull>());
    auto numbered = std::make_unique<TPdfNull>();
    numbered->SetObjectNumber(1); // as if registered before
    // An initializer list cannot hand out move-only pointers, so both objects are released to raw
    // pointers, and each is owned again by a unique_ptr inside the loop.
    for (auto* obj : {static_cast<TPdfObject*>(numbered.release()),
                      static_cast<TPdfObject*>(TPdfVirtualObject::CreateVirtual(1).release())}) {
        try {
            xref.AddObject(std::unique_ptr<TPdfObject>(obj));
            FAIL() << "registered twice";
        } catch (const EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), "AddObject --wrong object type.");
        }
    }
    // The free entry and the first null: a refused object leaves no entry behind.
    EXPECT_EQ(xref.ItemCount(), 2u);
}

TEST(PdfXrefTest, AnObjectKeptAsItsWrittenFormWritesTheSameBytes)
{
    TPdfXref xref;
    auto& stream = xref.AddObject(std::make_unique<TPdfStream>(&xref));
    stream.Stream().Write("BT\nET\n");
    auto& page = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    page.AddNameItem("Type", "Page");
    page.AddItem("Contents", stream);
    xref.KeepSharedObject("contents", stream);
    // Taken before the conversion, because KeepWrittenForm replaces the objects; the references
    // stream and page must not be used after it.
    std::vector<std::string> before;
    for (const int number : {1, 2}) {
        PdfMemoryStream out;
        xref.GetObject(number)->WriteObjectToStream(out);
        before.push_back(out.Data());
    }

    // Object 1 goes first although object 2 refers to it, so this also covers writing a reference
    // whose target was already replaced.
    xref.KeepWrittenForm(1);
    xref.KeepWrittenForm(2);
    xref.KeepWrittenForm(2); // already so: nothing changes
    for (const int number : {1, 2}) {
        PdfMemoryStream out;
        TPdfObject* written = xref.GetObject(number);
        ASSERT_NE(dynamic_cast<PdfWrittenObject*>(written), nullptr);
        EXPECT_EQ(written->ObjectNumber(), number);
        written->WriteObjectToStream(out);
        EXPECT_EQ(out.Data(), before[static_cast<std::size_t>(number - 1)]);
    }
    EXPECT_EQ(xref.SharedObject("contents"), nullptr); // never a pointer to what is gone
    // 0 is the free entry, which has no object to convert, and 3 is one past the last entry.
    EXPECT_THROW(xref.KeepWrittenForm(0), EPdfInvalidValue);
    EXPECT_THROW(xref.KeepWrittenForm(3), EPdfInvalidValue);
}

TEST(PdfXrefTest, TheTableDestroysEveryObjectWithItself)
{
    bool destroyed = false;
    {
        TPdfXref xref;
        xref.AddObject(std::make_unique<test::DestroyProbe>(destroyed));
    }
    EXPECT_TRUE(destroyed);
}

TEST(PdfFileTest, HeaderAndTrailerWriteTheirLines)
{
    PdfMemoryStream header;
    TPdfHeader().WriteToStream(header);
    EXPECT_EQ(header.Data(), "%PDF-1.2 \r\n");
    EXPECT_EQ(header.Size(), 11u);

    TPdfXref xref;
    auto& root = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    auto& info = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    TPdfTrailer trailer(&xref);
    trailer.Attributes().AddItem("Root", root);
    trailer.Attributes().AddItem("Info", info);
    // Written alone, the trailer keeps the size it is given: 6 goes out although the table has
    // three entries. WritePdfFile sets the size itself.
    trailer.Attributes().PdfNumberByName("Size")->SetValue(6);
    trailer.SetXrefAddress(1234);
    PdfMemoryStream stream;
    trailer.WriteToStream(stream);
    EXPECT_EQ(stream.Data(), "trailer\r\n<<\r\n/Size 6\r\n/Root 1 0 R\r\n/Info 2 0 "
                             "R\r\n>>\r\nstartxref\r\n1234\r\n%%EOF\r\n");
}

TEST(PdfFileTest, TheFileLaysOutObjectsXrefAndTrailerWithCountedOffsets)
{
    TPdfXref xref;
    TPdfHeader header;
    TPdfTrailer trailer(&xref);
    auto& catalog = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    catalog.AddNameItem("Type", "Catalog");
    auto& number = xref.AddObject(std::make_unique<TPdfNumber>(42));
    catalog.AddItem("Count", number);
    trailer.Attributes().AddItem("Root", catalog);

    PdfMemoryStream stream;
    WritePdfFile(stream, header, xref, trailer);
    // The header takes 11 bytes, so object 1 starts at 11. It is 55 bytes long, which puts object
    // 2 at 66, and the 21 bytes of object 2 put xref at 87. A change in the length of anything
    // before them moves these numbers.
    const std::string expected =
        "%PDF-1.2 \r\n"
        "1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Count 2 0 R\r\n>>\r\nendobj\r\n"
        "2 0 obj\r\n42\r\nendobj\r\n"
        "xref\r\n0 3\r\n"
        "0000000000 65535 f\r\n"
        "0000000011 00000 n\r\n"
        "0000000066 00000 n\r\n"
        "trailer\r\n<<\r\n/Size 3\r\n/Root 1 0 R\r\n>>\r\n"
        "startxref\r\n87\r\n%%EOF\r\n";
    EXPECT_EQ(stream.Data(), expected);
    EXPECT_EQ(stream.Data().substr(66, 7), "2 0 obj");
    EXPECT_EQ(stream.Data().substr(87, 4), "xref");
    EXPECT_EQ(xref.Items(2).ByteOffset(), 66);
    EXPECT_EQ(trailer.XrefAddress(), 87);

    // Saving again refreshes offsets and size and writes the same file.
    number.SetValue(43);
    // 43 has as many digits as 42, so object 2 keeps its length. The new object 3 takes 23 bytes
    // from position 87, which moves xref to 110.
    xref.AddObject(std::make_unique<TPdfNull>());
    PdfMemoryStream again;
    WritePdfFile(again, header, xref, trailer);
    EXPECT_NE(again.Data().find("/Size 4\r\n"), std::string::npos);
    EXPECT_NE(again.Data().find("3 0 obj\r\nnull\r\nendobj\r\nxref\r\n0 4\r\n"), std::string::npos);
    EXPECT_TRUE(again.Data().ends_with("startxref\r\n110\r\n%%EOF\r\n"));
    EXPECT_EQ(again.Data().substr(110, 4), "xref");
}

TEST(PdfFileTest, PositionsCountFromTheStreamsFirstByte)
{
    // A stream that already holds bytes: offsets are positions in the whole output.
    TPdfXref xref;
    TPdfTrailer trailer(&xref);
    xref.AddObject(std::make_unique<TPdfNull>());
    PdfMemoryStream stream;
    stream.Write("12345");
    WritePdfFile(stream, TPdfHeader(), xref, trailer);
    // Five bytes already in the stream plus the 11 of the header give 16.
    EXPECT_EQ(xref.Items(1).ByteOffset(), 16);
    EXPECT_EQ(stream.Data().substr(16, 7), "1 0 obj");
}

} // namespace
} // namespace quillrow::pdf
