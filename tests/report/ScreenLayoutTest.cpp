// What the report layer gives an on-screen view: change notices to its
// observers, and text item lines laid out for the screen exactly as they
// print.

#include "report/PRGridPanel.h"
#include "report/PReport.h"
#include "report/ReportObserver.h"
#include "report/TextItemLayout.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quillrow::report {
namespace {

using testing::ContentStreams;
using testing::ReadFile;
using testing::TempFolder;

// Checks that a view can rely on change notices and on screen layout matching print. For notices,
// an observer attached to the page records the components reported while something below the page
// changes. For layout, the same item is printed to a PDF and laid out with LayOutTextItem.
// ShownTexts and LineStarts then read the texts and starting positions back from the content
// stream for comparison. This works only while the rectangle given to LayOutTextItem equals the
// panel area that the client-aligned item fills.
struct RecordingObserver : ReportObserver {
    // In order of arrival. The addresses are compared but never followed, so an entry may outlive
    // its component.
    std::vector<const Control*> Changed;
    void ComponentChanged(const Control& component) override { Changed.push_back(&component); }
};

// A page with a layout panel holding a text item and a grid panel.
struct Layout {
    TPRPage Page;
    // Panel, Text and Grid are borrowed pointers into the tree below Page; detaching and
    // destroying a control leaves its pointer dangling.
    TPRLayoutPanel* Panel;
    TPRText* Text;
    TPRGridPanel* Grid;

    Layout()
    {
        Page.SetBounds(0, 0, 596, 771);
        Panel = Control::Place(std::make_unique<TPRLayoutPanel>(), Page);
        // Left and top 40 with width and height 400 give the rectangle {40, 40, 440, 440} that the
        // layout tests pass in. Change both together.
        Panel->SetBounds(40, 40, 400, 400);
        Text = Control::Place(std::make_unique<TPRText>(), *Panel);
        Grid = Control::Place(std::make_unique<TPRGridPanel>(), *Panel);
        Grid->SetBounds(10, 100, 300, 100);
    }
};

TEST(ReportObserver, EveryAcceptedChangeIsToldAndNothingElse)
{
    struct Case {
        const char* What;
        std::function<void(Layout&)> Change;
        bool Told;
    };
    // The "same" cases repeat the defaults: size 12, no lines, left 0, one row. The refused and
    // ignored values must be dropped without an exception, since nothing here catches one.
    const Case cases[] = {
        {"font size", [](Layout& l) { l.Text->SetFontSize(20); }, true},
        {"same font size", [](Layout& l) { l.Text->SetFontSize(12); }, false},
        {"refused font size", [](Layout& l) { l.Text->SetFontSize(0); }, false},
        {"font name", [](Layout& l) { l.Text->SetFontName(fnPGothic); }, true},
        {"bold", [](Layout& l) { l.Text->SetFontBold(true); }, true},
        {"italic", [](Layout& l) { l.Text->SetFontItalic(true); }, true},
        {"colour", [](Layout& l) { l.Text->SetFontColor(0x0000FF); }, true},
        {"char space", [](Layout& l) { l.Text->SetCharSpace(-1); }, true},
        {"word space", [](Layout& l) { l.Text->SetWordSpace(2); }, true},
        {"refused word space", [](Layout& l) { l.Text->SetWordSpace(-1); }, false},
        {"leading", [](Layout& l) { l.Text->SetLeading(20); }, true},
        {"refused leading", [](Layout& l) { l.Text->SetLeading(-1); }, false},
        {"lines",
         [](Layout& l) {
             l.Text->SetLines({"a", "b"});
         },
         true},
        {"same lines", [](Layout& l) { l.Text->SetLines({}); }, false},
        {"word wrap", [](Layout& l) { l.Text->SetWordWrap(true); }, true},
        {"alignment", [](Layout& l) { l.Text->SetAlignment(pdf::PdfTextAlignment::Center); }, true},
        {"printable", [](Layout& l) { l.Text->SetPrintable(false); }, true},
        {"bounds", [](Layout& l) { l.Text->SetLeft(5); }, true},
        {"same bounds", [](Layout& l) { l.Text->SetLeft(0); }, false},
        {"align", [](Layout& l) { l.Text->SetAlign(alClient); }, true},
        {"name", [](Layout& l) { l.Panel->SetName("Panel"); }, true},
        {"visible", [](Layout& l) { l.Panel->SetVisible(false); }, true},
        {"margin", [](Layout& l) { l.Page.SetMarginTop(40); }, true},
        {"ignored margin", [](Layout& l) { l.Page.SetMarginTop(298); }, false},
        {"columns", [](Layout& l) { l.Grid->SetColCount(3); }, true},
        {"same rows", [](Layout& l) { l.Grid->SetRowCount(1); }, false},
        {"direction", [](Layout& l) { l.Grid->SetPrintDirection(pdVert); }, true},
        {"child added", [](Layout& l) { Control::Place(std::make_unique<TPRText>(), *l.Grid); },
         true},
        {"child taken", [](Layout& l) { auto gone = l.Text->Detach(); }, true},
    };
    for (const Case& c : cases) {
        // A new tree for each case, because the unchanged cases depend on default values and one
        // case removes the text item.
        Layout layout;
        RecordingObserver observer;
        // Attached after the tree is built, so placing and sizing the controls is not recorded.
        layout.Page.SetObserver(&observer);
        c.Change(layout);
        // Tests whether there was a notice at all, not how many: one change may report several
        // components.
        EXPECT_EQ(!observer.Changed.empty(), c.Told) << c.What;
        // The observer is declared after the layout and so is destroyed first. Clearing the
        // pointer keeps the page from holding a dead observer while it is torn down.
        layout.Page.SetObserver(nullptr);
    }
}

TEST(ReportObserver, RefusedColourChangesNothing)
{
    Layout layout;
    RecordingObserver observer;
    layout.Page.SetObserver(&observer);
    // Unlike the refused sizes and spacings in the table above, a colour out of range throws, and
    // it must do so before a notice goes out.
    EXPECT_THROW(layout.Text->SetFontColor(0x10000000), pdf::EPdfInvalidValue);
    EXPECT_TRUE(observer.Changed.empty());
    // Lines() gives direct access, so editing through it tells nobody and the caller has to call
    // Changed() itself. The count of one below shows that the edit alone sent nothing.
    layout.Text->Lines().push_back("in place");
    layout.Text->Changed();
    ASSERT_EQ(observer.Changed.size(), 1u);
    EXPECT_EQ(observer.Changed[0], layout.Text);
}

// The bytes shown by every Tj of a content stream, in order; T* without a Tj
// before the next T* (an empty line) gives no entry.
std::vector<std::string> ShownTexts(const std::string& content)
{
    std::vector<std::string> shown;
    std::size_t at = 0;
    while ((at = content.find(" Tj\n", at)) != std::string::npos) {
        // The operand starts after the previous line break. With no break before it, rfind returns
        // npos and adding 1 wraps to 0, the start of the stream.
        const std::size_t start = content.rfind('\n', at) + 1;
        std::string operand = content.substr(start, at - start);
        std::string bytes;
        if (operand.front() == '<') {
            // Two hex digits make one byte, and the bound leaves out the closing bracket: <93FA>
            // is read at 1 and 3 and gives two bytes.
            for (std::size_t i = 1; i + 1 < operand.size(); i += 2)
                bytes.push_back(static_cast<char>(std::stoi(operand.substr(i, 2), nullptr, 16)));
        } else {
            // Starts after the opening parenthesis and stops before the closing one.
            for (std::size_t i = 1; i + 1 < operand.size(); ++i) {
                char c = operand[i];
                if (c == '\\') {
                    // Moves past the backslash, so the escaped character is not read twice. Apart
                    // from the five letters below it stands for itself: \( gives a plain
                    // parenthesis.
                    const char e = operand[++i];
                    c = e == 'r'   ? '\r'
                        : e == 'n' ? '\n'
                        : e == 't' ? '\t'
                        : e == 'b' ? '\b'
                        : e == 'f' ? '\f'
                                   : e;
                }
                bytes.push_back(c);
            }
        }
        shown.push_back(bytes);
        // The length of " Tj\n", so the next search starts on the following line.
        at += 4;
    }
    return shown;
}

TEST(TextItemLayout, LinesAreThePrintedOnes)
{
    struct Case {
        const char* What;
        TPRFontName Face;
        bool WordWrap;
        float CharSpace, WordSpace, Leading;
        std::vector<std::string> Lines;
    };
    // The run of 80 M has no blank to break at and is wider than the 400-point item, which forces
    // a cut inside a word even with wrapping on.
    const std::string longWords =
        "Words of every width wrap at the last space before the right edge of the item, "
        "and a word wider than the item is cut: " +
        std::string(80, 'M') + " then more words follow on the next line as usual.";
    // The blanks between the double-byte characters give the wrapping places to break.
    const std::string japanese = "\x93\xfa\x96\x7b\x8c\xea \x82\xcc\x95\xb6 "; // 日本語 の文
    std::vector<std::string> many;
    for (int i = 0; i < 70; ++i)
        many.push_back("line " + std::to_string(i));
    const Case cases[] = {
        {"cut, no wrap", fnGothic, false, 0, 0, 14, {"  lead", longWords, "", "tail  "}},
        {"wrap, courier", fnFixedWidth, true, 0, 0, 14, {longWords}},
        {"wrap, spacing", fnArial, true, 0.5f, 3, 13, {longWords, longWords}},
        {"wrap, negative spacing", fnTimesRoman, true, -0.4f, 0, 12, {longWords}},
        {"wrap, proportional Japanese",
         fnPGothic,
         true,
         1,
         2,
         15,
         {japanese + japanese + japanese + japanese + japanese + japanese + japanese + japanese +
          japanese + japanese + japanese + japanese + japanese + japanese + japanese}},
        {"bottom reached", fnGothic, false, 0, 0, 14, many},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Layout layout;
        TPRText& text = *layout.Text;
        // Makes the item fill the panel, so that it prints in the same area as the rectangle laid
        // out below.
        text.SetAlign(alClient);
        text.SetFontName(c.Face);
        text.SetWordWrap(c.WordWrap);
        text.SetCharSpace(c.CharSpace);
        text.SetWordSpace(c.WordSpace);
        text.SetLeading(c.Leading);
        text.SetLines(c.Lines);
        TPReport report;
        report.SetFileName(dir / "page.pdf");
        report.OpenDocument();
        report.PrintPage(layout.Page);
        report.FinishDocument();

        const Rect rect{40, 40, 440, 440};
        // The item has to be on its page still, since without a page the layout is empty.
        const TextItemLayout laid = LayOutTextItem(text, rect);
        std::vector<std::string> screen;
        for (const LaidOutLine& line : laid.Lines)
            screen.emplace_back(laid.LineText(line));
        // Compares the bytes and the order of the lines. Empty lines must be absent from the
        // layout as well, because ShownTexts has no entry for them.
        EXPECT_EQ(screen, ShownTexts(ContentStreams(ReadFile(dir / "page.pdf")).at(0))) << c.What;
        for (const LaidOutLine& line : laid.Lines) {
            // Top is counted from the item's top edge. An empty line adds no entry but still takes
            // its height, so the gaps stay whole multiples of the leading.
            EXPECT_EQ(std::fmod(line.Top, std::round(c.Leading)), 0) << c.What;
            // The full font height must fit, not just the top of the line.
            EXPECT_LE(line.Top + text.FontSize(), static_cast<float>(rect.Height())) << c.What;
        }
    }
}

// Each character one advance further, a space also the word spacing. The
// standard faces take every byte as a character; the Japanese faces take a
// double-byte character as one.
TEST(TextItemLayout, CharactersAtTheirPdfPositions)
{
    struct Case {
        TPRFontName Face;
        std::vector<float> X;
        bool DoubleByte;
    };
    // Courier 10: 6 a character; Gothic 10: 5 a single byte, 10 a double one.
    const Case cases[] = {
        {fnFixedWidth, {0, 7, 14, 25, 32, 39, 46}, false},
        {fnGothic, {0, 6, 12, 22, 28, 39}, true},
    };
    for (const Case& c : cases) {
        Layout layout;
        TPRText& text = *layout.Text;
        text.SetFontName(c.Face);
        text.SetFontSize(10);
        text.SetCharSpace(1);
        text.SetWordSpace(4);
        // The literal is split because a hex escape takes as many digits as follow: "\xa0d" would
        // be read as one escape and swallow the d.
        text.SetLines({"ab c\x82\xa0"
                       "d"});
        const TextItemLayout laid = LayOutTextItem(text, {40, 40, 440, 440});
        EXPECT_EQ(laid.DoubleByte, c.DoubleByte);
        ASSERT_EQ(laid.Lines.size(), 1u);
        const auto& chars = laid.Lines[0].Chars;
        // Seven entries when bytes count singly, six when the double-byte pair is one character.
        // The loop below indexes both lists, so a mismatch has to stop the test here.
        ASSERT_EQ(chars.size(), c.X.size());
        for (std::size_t i = 0; i < chars.size(); ++i)
            EXPECT_FLOAT_EQ(chars[i].X, c.X[i]) << c.Face << " " << i;
    }
}

// Where each shown line starts in a content stream: the first Td is absolute,
// later ones (the alignment's moves) relative; T* keeps the line's x.
std::vector<float> LineStarts(const std::string& content)
{
    std::vector<float> starts;
    float x = 0;
    bool first = true;
    std::istringstream lines(content);
    std::string line;
    // Holds all tokens read so far, so that a Td can look back at its two numbers.
    std::vector<std::string> operands;
    // Shown text is split at its blanks as well. That does no harm as long as no word in it is
    // exactly Td or Tj.
    for (std::string token; lines >> token;) {
        if (token == "Td") {
            // The horizontal move is the second last token before Td. With fewer than two tokens
            // the index wraps and at() throws.
            const float dx = std::stof(operands.at(operands.size() - 2));
            // A first move of 40 followed by one of 5 puts the line at 45, and a following move of
            // -5 brings it back to 40.
            x = first ? dx : x + dx;
            first = false;
        } else if (token == "Tj") {
            starts.push_back(x);
        }
        operands.push_back(token);
    }
    return starts;
}

TEST(TextItemLayout, AlignedLinesStartWhereTheyPrint)
{
    // Mixed widths, double-byte characters and blanks at the end all affect the room left on a
    // line, and with it the starting position.
    const std::string words = "Centred and right-aligned lines of words, wrapped at the edge, "
                              "each placed by the room it leaves: \x93\xfa\x96\x7b\x8c\xea "
                              "\x82\xcc\x95\xb6\x8f\xcd\x82\xe0 (Japanese) trailing   ";
    for (const pdf::PdfTextAlignment alignment :
         {pdf::PdfTextAlignment::Center, pdf::PdfTextAlignment::Right}) {
        for (const TPRFontName face : {fnGothic, fnPGothic, fnTimesRoman}) {
            TempFolder dir;
            Layout layout;
            TPRText& text = *layout.Text;
            text.SetAlign(alClient);
            text.SetFontName(face);
            text.SetWordWrap(true);
            text.SetCharSpace(0.5f);
            text.SetWordSpace(1);
            text.SetAlignment(alignment);
            // The empty line shows no text, so it must be left out of both lists for the indexes
            // to agree.
            text.SetLines({words, words, "", "short"});
            TPReport report;
            report.SetFileName(dir / "page.pdf");
            report.OpenDocument();
            report.PrintPage(layout.Page);
            report.FinishDocument();

            const Rect rect{40, 40, 440, 440};
            const TextItemLayout laid = LayOutTextItem(text, rect);
            const std::vector<float> starts =
                LineStarts(ContentStreams(ReadFile(dir / "page.pdf")).at(0));
            ASSERT_EQ(starts.size(), laid.Lines.size()) << face;
            // The three lines that are not empty would give three starts without wrapping, so a
            // fourth proves that wrapping took place.
            ASSERT_GT(starts.size(), 3u) << face;
            // Layout positions count from the item's left edge and those in the stream from the
            // page's, hence rect.Left is added.
            for (std::size_t i = 0; i < starts.size(); ++i) {
                // The content stream holds the moves rounded to two decimals.
                EXPECT_NEAR(rect.Left + laid.Lines[i].Chars.at(0).X, starts[i], 0.05)
                    << face << " line " << i;
            }
        }
    }
}

TEST(TextItemLayout, NoPageNoLayout)
{
    // Never placed on a page. The rectangle has room for a line of the default size 12, so lack of
    // space cannot explain the empty result.
    TPRText text;
    text.SetLines({"alone"});
    EXPECT_TRUE(LayOutTextItem(text, {0, 0, 100, 30}).Lines.empty());
}

} // namespace
} // namespace quillrow::report
