// Images on pages: the canvas's drawing operators and resources, and a page
// of an indexed and an RGB image read back by qpdf and rendered by pdftoppm.

#include "DocTestSupport.h"
#include "PdfTestSupport.h"
#include "pdf/BmpFile.h"
#include "pdf/PdfImages.h"
#include "pdf/PdfXref.h"
#include "support/Command.h"
#include "support/TempFolder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace quillrow::pdf::test {
namespace {

namespace fs = std::filesystem;
using quillrow::testing::CommandResult;
using quillrow::testing::RunCommand;

// The smallest image that can be drawn, for tests where the pixels do not matter. It does not
// depend on the converter or the bitmap, which are both temporaries.
std::unique_ptr<TPdfImage> SmallImage()
{
    return TPdfBitmapImage().CreateImage(PdfBitmap(1, 1, PixelFormat::Bits24));
}

// Reads the XObject resources of a page as bytes, which shows both the names listed and their
// order.
std::string XObjectResources(TPdfDictionary& page)
{
    return Bytes(*TPdfDoc::GetPageResource(page, "XObject"));
}

TEST(CanvasImage, RegistersListsAndDrawsTheImage)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    // This form takes ownership: the document registers the image, and the reference returned is
    // good for as long as the document holds it.
    TPdfImage& image = canvas.DrawImage(SmallImage(), 100, 200.5f, 20, 10);
    // Drawing by reference uses the registered image again, so the number stays 7 and the
    // resources list it once.
    canvas.DrawImage(image, 0, 0, 1.25f, 1);
    EXPECT_EQ(image.ObjectNumber(), 7); // after catalog, info, pages, page, contents, default font
    // PDF draws an image in a unit square. The matrix scales it to width and height and moves it
    // to x and y, here 20 by 10 at 100, 200.5, and q and Q keep that change from reaching later
    // operators.
    EXPECT_EQ(page.Written(), "q\n20 0 0 10 100 200.5 cm\n/Im7 Do\nQ\n"
                              "q\n1.25 0 0 1 0 0 cm\n/Im7 Do\nQ\n");
    EXPECT_EQ(XObjectResources(canvas.GetPage()), "<<\r\n/Im7 7 0 R\r\n>>");

    // A later page lists the image again when it is drawn there.
    page.doc.AddPage();
    canvas.DrawImage(SmallImage(), 0, 0, 1, 1);
    canvas.DrawImage(image, 0, 0, 1, 1);
    // The second page took numbers 8 and 9, so the new image is 10. Names follow the object
    // number, and the order is that of the first drawing on this page.
    EXPECT_EQ(XObjectResources(canvas.GetPage()), "<<\r\n/Im10 10 0 R\r\n/Im7 7 0 R\r\n>>");
}

// An image of a freed document is never read: it is judged by its address.
TEST(CanvasImage, AnImageOfAFreedDocumentIsRefused)
{
    OnePageDoc page;
    TPdfImage* old = &page.Canvas().DrawImage(SmallImage(), 0, 0, 1, 1);
    // Frees the first document with its image, leaving old as an address that belongs to nothing
    // in the new one.
    page.doc.NewDoc();
    page.doc.AddPage();
    EXPECT_THROW(page.Canvas().DrawImage(*old, 0, 0, 1, 1), EPdfInvalidValue);
    EXPECT_EQ(page.Written(), "");
}

TEST(CanvasImage, RefusesWhatItCannotDrawAndChangesNothing)
{
    OnePageDoc page;
    OnePageDoc other;
    TPdfCanvas& canvas = page.Canvas();
    // Properly registered, but in the other document. Having an object number is therefore not
    // enough; the image must belong to the document being drawn on.
    TPdfImage& foreign = other.Canvas().DrawImage(SmallImage(), 0, 0, 1, 1);
    const auto unregistered = SmallImage();
    // Counted before the refused calls and compared afterwards, to show that an image handed over
    // and refused is not left behind as an object.
    const std::size_t objects = page.doc.GetXref().ItemCount();

    EXPECT_THROW(canvas.DrawImage(*unregistered, 0, 0, 1, 1), EPdfInvalidValue);
    EXPECT_THROW(canvas.DrawImage(foreign, 0, 0, 1, 1), EPdfInvalidValue);
    EXPECT_THROW(canvas.DrawImage(nullptr, 0, 0, 1, 1), EPdfInvalidValue);
    // Coordinates must be finite, as a PDF number has no way to write NaN.
    EXPECT_THROW(canvas.DrawImage(SmallImage(), NAN, 0, 1, 1), EPdfInvalidValue);
    // Readers drop a page holding an image without pixels.
    for (const auto& [width, height] : {std::pair{0, 0}, {3, 0}, {0, 2}}) {
        // A plain try block instead of EXPECT_THROW, because the message is checked too. Another
        // class of exception would pass the handler and fail the test.
        try {
            canvas.DrawImage(
                TPdfBitmapImage().CreateImage(PdfBitmap(width, height, PixelFormat::Bits24)), 0, 0,
                1, 1);
            ADD_FAILURE() << "drew an image of " << width << " x " << height;
        } catch (const EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(), "DrawImage --image is empty.");
        }
    }
    EXPECT_EQ(page.Written(), "");
    EXPECT_EQ(XObjectResources(canvas.GetPage()), "<<\r\n>>");
    EXPECT_EQ(page.doc.GetXref().ItemCount(), objects);

    // A new document has a canvas before it has a page. Drawing then is an error of state, not of
    // the value passed, hence the other exception class.
    TPdfDoc noPage;
    noPage.NewDoc();
    EXPECT_THROW(noPage.GetCanvas().DrawImage(SmallImage(), 0, 0, 1, 1), EPdfInvalidOperation);
}

// A binary PPM (P6) image as pdftoppm writes it.
class PpmImage {
public:
    // Reads the text header, then the pixels as raw bytes. A file that cannot be opened leaves the
    // magic empty, so Valid() is false; callers must check it before using At().
    explicit PpmImage(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width_ >> height_ >> maxValue;
        // Drops the single whitespace byte that ends the header. Skipping more could swallow
        // pixels, since a colour byte may have the value of a space or a line feed.
        in.get();
        pixels_.assign(std::istreambuf_iterator<char>(in), {});
        valid_ = magic == "P6" && maxValue == 255 &&
                 pixels_.size() == static_cast<std::size_t>(width_ * height_ * 3);
    }
    bool Valid() const { return valid_; }
    // The colour at a point of the page (origin bottom left, 1 pixel a point).
    Rgb At(int x, int y) const
    {
        // The file stores the top row first while page coordinates start at the bottom, so y is
        // turned round. On a page 596 by 842, the point 75, 675 is in row 166, and its red byte is
        // at (166 * 596 + 75) * 3 = 297033. The point must lie on the page.
        const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 3;
        return {static_cast<std::uint8_t>(pixels_[i]), static_cast<std::uint8_t>(pixels_[i + 1]),
                static_cast<std::uint8_t>(pixels_[i + 2])};
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
    bool valid_ = false;
};

// Allows 8 steps in each channel, because the 16-bit bitmap has fewer than eight bits per channel
// and grey 0x80 may come back slightly changed. The subtraction is done in int, so it cannot wrap
// around.
bool Near(Rgb a, Rgb b)
{
    return std::abs(a.Red - b.Red) <= 8 && std::abs(a.Green - b.Green) <= 8 &&
           std::abs(a.Blue - b.Blue) <= 8;
}

// For failure messages: to_string prints the channels as numbers, where streaming them directly
// would print characters.
std::string Text(Rgb c)
{
    return std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue);
}

TEST(ImageReaders, IndexedAndRgbImagesRenderInTheirColours)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    fs::create_directories(dir);
    const Rgb red{0xFF, 0, 0}, green{0, 0xFF, 0}, blue{0, 0, 0xFF}, black{},
        white{0xFF, 0xFF, 0xFF};
    const Rgb yellow{0xFF, 0xFF, 0}, cyan{0, 0xFF, 0xFF}, grey{0x80, 0x80, 0x80};

    // The indexed image comes from a 4-bit BMP file: red green / blue black.
    PdfBitmap indexed(2, 2, PixelFormat::Bits4);
    // Entries start with red, and the index is the position in this list: 0 red, 1 green, 2 blue,
    // 3 black. The loop below puts index i at column i % 2 and row i / 2.
    indexed.SetPalette({{0xFF, 0, 0, 0}, {0, 0xFF, 0, 0}, {0, 0, 0xFF, 0}, {0, 0, 0, 0}});
    for (std::uint8_t i = 0; i < 4; ++i)
        indexed.SetPixelIndex(i % 2, i / 2, i);
    // Goes through a file and back so that the palette and the row order of the BMP writer and
    // reader are covered as well.
    SaveBmpFile(indexed, dir / "indexed.bmp");
    // The RGB image comes from a 16-bit bitmap: yellow, cyan, grey.
    PdfBitmap rgb(3, 1, PixelFormat::Bits16);
    const Rgb row[] = {yellow, cyan, grey};
    for (std::int32_t x = 0; x < 3; ++x)
        rgb.SetPixelColor(x, 0, row[x]);

    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    TPdfBitmapImage converter;
    doc.GetCanvas().DrawImage(converter.CreateImage(LoadBmpFile(dir / "indexed.bmp")), 50, 600, 100,
                              100);
    // Three pixels over 300 points make 100 points each, with centres at x 100, 200 and 300, where
    // the samples below are taken.
    doc.GetCanvas().DrawImage(converter.CreateImage(rgb), 50, 400, 300, 100);
    const fs::path pdf = dir / "images.pdf";
    {
        // The stream has a block of its own, so it is committed and closed before the tools open
        // the file.
        PdfFileStream file(pdf);
        doc.SaveToStream(file);
        file.Commit();
    }

    const CommandResult check = RunCommand("qpdf --check '" + pdf.string() + "' 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;

    const fs::path prefix = dir / "images";
    // At 72 dots per inch a pixel is one point, so page coordinates can be used as pixel
    // positions. With -singlefile the output is named after the prefix without a page number.
    const CommandResult render = RunCommand("pdftoppm -r 72 -singlefile '" + pdf.string() + "' '" +
                                            prefix.string() + "' 2>&1");
    // ASSERT, because without a rendered picture the samples below have nothing to read.
    ASSERT_EQ(render.status, 0) << render.output;
    const PpmImage page(prefix.string() + ".ppm");
    ASSERT_TRUE(page.Valid());
    const struct {
        int X, Y;
        Rgb Expected;
    } samples[] = {
        {75, 675, red},     {125, 675, green},
        {75, 625, blue},    {125, 625, black}, // the top row is drawn on top
        {100, 450, yellow}, {200, 450, cyan},
        {300, 450, grey},   {30, 30, white}, // the page around them
    };
    for (const auto& s : samples)
        EXPECT_TRUE(Near(page.At(s.X, s.Y), s.Expected))
            << s.X << "," << s.Y << ": " << Text(page.At(s.X, s.Y)) << " instead of "
            << Text(s.Expected);
}

// A filled rectangle with a stroked frame and a rule, as a report draws them.
TEST(CanvasGraphicsReaders, RectanglesAndLinesRenderInTheirColours)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    TPdfCanvas& canvas = doc.GetCanvas();
    // Colours are given with blue in the high byte and red in the low one, so 0xFF0000 is blue and
    // 0x0000FF red.
    canvas.SetFillColor(0xFF0000); // blue
    canvas.Rectangle(100, 500, 200, 100);
    canvas.Fill();
    canvas.SetStrokeColor(0x0000FF); // red
    canvas.SetLineWidth(6);
    // Painting ends a path in PDF, so after Fill the rectangle must be built again for the frame.
    canvas.Rectangle(100, 500, 200, 100);
    canvas.Stroke();
    // The line width stays at 6, so the rule covers 297 to 303. The sample at 300 is green and the
    // one at 310 is already white.
    canvas.SetStrokeColor(0x00FF00); // green
    canvas.MoveTo(50, 300);
    canvas.LineTo(500, 300);
    canvas.Stroke();
    const fs::path pdf = dir / "graphics.pdf";
    {
        PdfFileStream file(pdf);
        doc.SaveToStream(file);
        file.Commit();
    }
    const CommandResult check = RunCommand("qpdf --check '" + pdf.string() + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    const fs::path prefix = dir / "graphics";
    const CommandResult render =
        RunCommand("pdftoppm -r 72 -singlefile '" + pdf.string() + "' '" + prefix.string() + "'");
    ASSERT_EQ(render.status, 0) << render.output;
    const PpmImage page(prefix.string() + ".ppm");
    ASSERT_TRUE(page.Valid());
    // The points on the frame, 100, 550 and 200, 600, lie on the edges of the rectangle. A stroke
    // is centred on its path, so they are red although the fill reaches there too.
    const struct {
        int X, Y;
        Rgb Expected;
    } samples[] = {
        {200, 550, {0, 0, 0xFF}}, {100, 550, {0xFF, 0, 0}},       {200, 600, {0xFF, 0, 0}},
        {300, 300, {0, 0xFF, 0}}, {300, 310, {0xFF, 0xFF, 0xFF}},
    };
    for (const auto& s : samples)
        EXPECT_TRUE(Near(page.At(s.X, s.Y), s.Expected))
            << s.X << "," << s.Y << ": " << Text(page.At(s.X, s.Y)) << " instead of "
            << Text(s.Expected);
    EXPECT_THROW(canvas.SetLineWidth(-1), EPdfInvalidValue);
}

} // namespace
} // namespace quillrow::pdf::test
