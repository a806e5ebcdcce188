/*
 * Pins down what the canvas measures, writes and refuses, by comparing widths, content-stream
 * bytes and error texts with literal expectations. The larger tests are tables: a row holds input
 * or a callable plus the expected result, and a loop runs it against a newly made page or text
 * state, so no setting leaks from one row to the next. Error checks go further than the exception,
 * since they also confirm what the failed call left in the stream and in the text state. The
 * closing tests cover state that outlives a single operator: font resources, page changes, a
 * discarded document and the page size.
 */
#include "DocTestSupport.h"
#include "PdfTestSupport.h"
#include "pdf/PdfExceptions.h"
#include "pdf/canvas/PdfCanvasAttribute.h"
#include "pdf/fonts/PdfFont.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quillrow::pdf::test {
namespace {

// One row of the measuring table. Expected is in the same units as Size: glyph widths are
// thousandths of the font size, so two 600-wide glyphs at size 10 give 12.
struct MeasureCase {
    const char* Font;
    float Size;
    // Counted once per character and then taken off once for the end of the text, so "ab" with 1
    // gives 12 + 2 - 1 = 13. The subtraction also happens for an empty text, which is why 1.5
    // yields -1.5.
    float CharSpace;
    // Added for a space that has something after it: "a b" with 2 is 18 + 2 = 20, while "ab "
    // stays at 18.
    float WordSpace;
    std::string Text;
    float Expected;
};

// Covers single-byte, double-byte, proportional and bold fonts with the same formula. A
// double-byte character counts as one character for spacing, yet a standard font measures its two
// bytes separately.
TEST(CanvasMeasure, WidthsWithCharacterAndWordSpacing)
{
    // In the "a\tb" row the tab has neither width nor spacing: 5.56 + 1 + 5.56 + 1 - 1 = 12.12. In
    // the Mincyo row the half-width space takes 5 and brings the word spacing of 3, giving 38 in
    // total.
    const MeasureCase cases[] = {
        {"FixedWidth", 10, 0, 0, "ab", 12},
        {"FixedWidth", 10, 1, 0, "ab", 13},
        {"FixedWidth", 10, 0, 2, "a b", 20},
        {"FixedWidth", 10, 0, 2, "ab ", 18}, // no word spacing after the last byte
        {"FixedWidth", 10, 0, 0, "", 0},
        {"FixedWidth", 10, 1.5f, 0, "", -1.5f},
        {"FixedWidth", 10, 0, 0, Sjis("あ"), 12}, // byte by byte in a standard font
        {"Arial", 10, 1, 0, "a\tb", 12.12f},      // a control byte adds no spacing
        {"Arial", 12, 0, 0, "A i", 12 * (667 + 278 + 222) / 1000.0f},
        {"Gothic", 10, 0, 0, Sjis("あ"), 10},
        {"Gothic", 10, 0, 0, "a", 5},
        {"Gothic", 10, 1, 0, "a" + Sjis("あ"), 16}, // 6 + 11 - 1
        {"Gothic", 10, 0, 0,
         "\x81\x81"
         "A",
         15}, // 0x81 0x81 is one character
        {"PGothic", 100, 0, 0, "i", 21.1f},
        {"PGothic", 100, 0, 0, "W", 74.2f},
        {"PGothic", 100, 0, 0, "~", 50},
        {"PGothic", 10, 0, 0, Sjis("あ"), 9.41f}, // CID 843
        {"Mincyo,Bold", 10, 0, 3, Sjis("日本 語"), 10 + 10 + 5 + 3 + 10},
    };
    for (const MeasureCase& c : cases) {
        OnePageDoc page;
        TPdfCanvas& canvas = page.Canvas();
        canvas.SelectFont(c.Font, c.Size);
        canvas.SetCharSpacing(c.CharSpace);
        canvas.SetWordSpacing(c.WordSpace);
        // Compared with a float tolerance because sums such as 12.12 have no exact binary form.
        EXPECT_FLOAT_EQ(canvas.MeasureWidth(c.Text), c.Expected) << c.Font << " " << c.Text;
    }
}

TEST(CanvasMeasure, HorizontalScalingScalesEveryWidth)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    canvas.SelectFont("FixedWidth", 10);
    // The scaling is a percentage: the plain width of 12 becomes 12 * 50 / 100 = 6.
    canvas.TextState().SetHorizontalScaling(50);
    EXPECT_FLOAT_EQ(canvas.MeasureWidth("ab"), 6);
}

// A text may end in the middle of a double-byte character: the lone lead byte
// measures as an unmapped single byte and nothing past the end is read.
TEST(CanvasMeasure, LoneLeadByteAtTheEndIsAnUnmappedSingleByte)
{
    // Expected assumes font size 10 and no spacing, so a lone lead byte adds 5, half the width of
    // a full character.
    const struct {
        const char* Font;
        std::string Text;
        float Expected;
        int Fitting; // bytes that fit in the text's own width less 1
    } cases[] = {
        {"Gothic", "a\x82", 10, 1},        {"Gothic", Sjis("あ") + "\x82", 15, 2},
        {"PGothic", "\x82", 5, 0},         {"PGothic", "\xE0", 5, 0},
        {"Gothic", "\x81\x81\x81", 15, 2},
    };
    for (const auto& c : cases) {
        OnePageDoc page;
        TPdfCanvas& canvas = page.Canvas();
        canvas.SelectFont(c.Font, 10);
        // A std::string keeps a readable null after its last byte, which would hide a read one
        // byte too far, so the text is measured through this wrapper's view instead.
        const ExactText text(c.Text);
        EXPECT_FLOAT_EQ(canvas.MeasureWidth(text.View()), c.Expected) << c.Font;
        // One unit less than the full width must drop the last character whole. For three 0x81
        // bytes the limit is 14: the first pair takes 10, the lone third byte would reach 15, so
        // the answer is 2 bytes.
        EXPECT_EQ(canvas.CountFittingChars(text.View(), c.Expected - 1), c.Fitting) << c.Font;
        // A text exactly as wide as the limit still fits, so the count covers its full length.
        EXPECT_EQ(canvas.CountFittingChars(text.View(), c.Expected),
                  static_cast<int>(c.Text.size()));
    }
}

// One property of the text state with its limits. Values travel as double so that float and
// integer setters can share a table; the Set callables convert them to the setter's own type.
struct SetterCase {
    std::function<void(TPdfCanvasAttribute&, double)> Set;
    std::function<double(const TPdfCanvasAttribute&)> Get;
    // Order matters: the loop compares against the last entry after every rejection, so that entry
    // must be the value expected to survive.
    std::vector<double> Accepted; // the last one stays set
    std::vector<double> Rejected;
    const char* Message;
};

// Limits are inclusive, and the rejected values lie just beyond them, such as 300 against 300.01.
// A rejected value must also leave the earlier one in place.
TEST(CanvasAttribute, SettersAcceptTheirLimitsAndRejectValuesOutside)
{
    // NaN compares false with both limits, so a check that merely asks whether a value is below
    // the minimum or above the maximum would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Used on both sides of the comparison, so the stored float is checked against the same
    // rounding of the table's double.
    const auto f = [](double v) { return static_cast<float>(v); };
    // The scaling row has no NaN or negative entry because converting those to an unsigned 16-bit
    // integer is undefined; 0 and 65535 stand at the ends of that type instead.
    const SetterCase cases[] = {
        {[&](auto& a, double v) { a.SetWordSpace(f(v)); },
         [](auto& a) { return a.WordSpace(); },
         {0, 1000},
         {-0.01, nan},
         "SetWordSpace --invalid word space"},
        {[&](auto& a, double v) { a.SetCharSpace(f(v)); },
         [](auto& a) { return a.CharSpace(); },
         {300, -30},
         {-30.01, 300.01, nan},
         "SetCharSpace --invalid char space"},
        {[&](auto& a, double v) { a.SetFontSize(f(v)); },
         [](auto& a) { return a.FontSize(); },
         {300, 0},
         {-0.01, 300.01, nan},
         "SetCharSpace --invalid font size"},
        {[&](auto& a, double v) { a.SetLeading(f(v)); },
         [](auto& a) { return a.Leading(); },
         {0, 300},
         {-0.01, 300.01, nan},
         "SetLeading --invalid font size"},
        {[](auto& a, double v) { a.SetHorizontalScaling(static_cast<std::uint16_t>(v)); },
         [](auto& a) { return a.HorizontalScaling(); },
         {300, 10},
         {9, 301, 0, 65535},
         "SetHorizontalScaling --invalid font size"},
    };
    for (const SetterCase& c : cases) {
        TPdfCanvasAttribute state;
        for (double value : c.Accepted) {
            c.Set(state, value);
            EXPECT_EQ(c.Get(state), f(value)) << c.Message;
        }
        for (double value : c.Rejected) {
            // Only the expected exception type is caught. Another type would leave the loop and
            // fail the whole test, while a missing exception is recorded and the remaining values
            // still run.
            try {
                c.Set(state, value);
                ADD_FAILURE() << "accepted " << value << " for " << c.Message;
            } catch (const EPdfInvalidValue& e) {
                EXPECT_STREQ(e.what(), c.Message);
            }
            // Checked after each rejected value, so a setter that stores first and validates
            // afterwards is caught here.
            EXPECT_EQ(c.Get(state), f(c.Accepted.back())) << c.Message;
        }
    }
}

// One drawing sequence and the exact bytes it must add to the page. An empty Expected means that
// the calls change nothing and so write nothing.
struct OperatorCase {
    const char* What;
    std::function<void(TPdfCanvas&)> Write;
    std::string Expected;
};

// Spacing, leading and font calls are compared with the current state and skipped when equal,
// while the other operators are written as called. Bytes must match in full, including number
// format and line ends.
TEST(CanvasOperators, WriteTheirExactBytes)
{
    // Colours carry red in the lowest byte: 0x336699 gives 0x99, 0x66, 0x33, or 153/255, 102/255,
    // 51/255, written as 0.6 0.4 0.2. Negative colours come out as black, and a positive fourth
    // byte is ignored.
    const OperatorCase cases[] = {
        {"Tc at the page default", [](auto& c) { c.SetCharSpacing(0); }, ""},
        {"Tc", [](auto& c) { c.SetCharSpacing(1.5f); }, "1.5 Tc\n"},
        {"Tc negative", [](auto& c) { c.SetCharSpacing(-2.5f); }, "-2.5 Tc\n"},
        {"Tc twice",
         [](auto& c) {
             c.SetCharSpacing(3);
             // The second call finds 3 already set, so a single operator is expected.
             c.SetCharSpacing(3);
         },
         "3 Tc\n"},
        {"Tw at the page default", [](auto& c) { c.SetWordSpacing(0); }, ""},
        {"Tw", [](auto& c) { c.SetWordSpacing(2); }, "2 Tw\n"},
        {"TL", [](auto& c) { c.SetTextLeading(14); }, "14 TL\n"},
        {"TL twice",
         [](auto& c) {
             c.SetTextLeading(14);
             c.SetTextLeading(14);
         },
         "14 TL\n"},
        {"rg red", [](auto& c) { c.SetFillColor(0x0000FF); }, "1 0 0 rg\n"},
        {"rg green", [](auto& c) { c.SetFillColor(0x00FF00); }, "0 1 0 rg\n"},
        {"rg black", [](auto& c) { c.SetFillColor(0); }, "0 0 0 rg\n"},
        {"rg grey", [](auto& c) { c.SetFillColor(0x808080); }, "0.5 0.5 0.5 rg\n"},
        {"rg mixed", [](auto& c) { c.SetFillColor(0x336699); }, "0.6 0.4 0.2 rg\n"},
        {"rg system colour", [](auto& c) { c.SetFillColor(-1); }, "0 0 0 rg\n"},
        {"rg fourth byte", [](auto& c) { c.SetFillColor(0x7F0000FF); }, "1 0 0 rg\n"},
        {"RG", [](auto& c) { c.SetStrokeColor(0x336699); }, "0.6 0.4 0.2 RG\n"},
        {"RG system colour", [](auto& c) { c.SetStrokeColor(-5); }, "0 0 0 RG\n"},
        {"w", [](auto& c) { c.SetLineWidth(0.5f); }, "0.5 w\n"},
        {"w thinnest", [](auto& c) { c.SetLineWidth(0); }, "0 w\n"},
        {"line",
         [](auto& c) {
             c.MoveTo(10, 20.5f);
             c.LineTo(100, 20.5f);
             c.Stroke();
         },
         "10 20.5 m\n100 20.5 l\nS\n"},
        {"rectangle",
         [](auto& c) {
             // The negative height goes through unchanged; the rectangle is not normalised.
             c.Rectangle(33, 40, 530, -12.25f);
             c.Fill();
         },
         "33 40 530 -12.25 re\nf\n"},
        {"BT", [](auto& c) { c.BeginTextObject(); }, "BT\n"},
        {"BT ET",
         [](auto& c) {
             c.BeginTextObject();
             c.EndTextObject();
         },
         "BT\nET\n"},
        {"T*",
         [](auto& c) {
             c.BeginTextObject();
             c.NextTextLine();
         },
         "BT\nT*\n"},
        {"Td",
         [](auto& c) {
             c.BeginTextObject();
             c.MoveTextPosition(33, 727.8f);
         },
         "BT\n33 727.8 Td\n"},
        {"Td rounded",
         [](auto& c) {
             c.BeginTextObject();
             // Numbers are written with at most two decimals, so 0.126 becomes 0.13 while -1.5
             // gets no padding zero.
             c.MoveTextPosition(-1.5f, 0.126f);
         },
         "BT\n-1.5 0.13 Td\n"},
        {"Tj",
         [](auto& c) {
             c.BeginTextObject();
             c.ShowTextString("ab");
         },
         "BT\n(ab) Tj\n"},
        {"Tj empty",
         [](auto& c) {
             c.BeginTextObject();
             c.ShowTextString("");
         },
         "BT\n() Tj\n"},
        {"Tj escaped",
         [](auto& c) {
             c.BeginTextObject();
             // Parentheses and the backslash delimit or escape a PDF literal string, so each gets
             // a backslash in front.
             c.ShowTextString("a(b)\\");
         },
         "BT\n(a\\(b\\)\\\\) Tj\n"},
        {"Tj double-byte",
         [](auto& c) {
             c.BeginTextObject();
             c.ShowTextString(Sjis("あ"));
         },
         "BT\n<82A0> Tj\n"},
        {"Tj mixed",
         [](auto& c) {
             c.BeginTextObject();
             // One double-byte character turns the whole string into hexadecimal: 61 for the
             // letter, 82A0 for the character, 28 for the parenthesis, which then needs no escape.
             c.ShowTextString("a" + Sjis("あ") + "(");
         },
         "BT\n<6182A028> Tj\n"},
        {"Tj half-width katakana",
         [](auto& c) {
             c.BeginTextObject();
             // Half-width katakana are single bytes in Shift-JIS, so high bytes alone do not
             // switch the string to hexadecimal.
             c.ShowTextString(Sjis("ｱｲ"));
         },
         "BT\n(\xB1\xB2) Tj\n"},
        {"Tj lone lead byte",
         [](auto& c) {
             c.BeginTextObject();
             // Without a second byte the lead byte forms no double-byte character, and the string
             // stays literal.
             c.ShowTextString("a\x82");
         },
         "BT\n(a\x82) Tj\n"},
        {"Tf", [](auto& c) { c.WriteFontOperator("/F0", 10); }, "/F0 10 Tf\n"},
        {"Tf fraction", [](auto& c) { c.WriteFontOperator("/F1", 10.5f); }, "/F1 10.5 Tf\n"},
        {"q Q",
         [](auto& c) {
             // Saves may nest, and each one is closed by its own restore.
             c.SaveState();
             c.SaveState();
             c.SetLineWidth(2);
             c.RestoreState();
             c.RestoreState();
         },
         "q\nq\n2 w\nQ\nQ\n"},
        {"font of the page", [](auto& c) { c.SelectFont("Arial", 10); }, ""},
        {"new font", [](auto& c) { c.SelectFont("Gothic", 12); }, "/F1 12 Tf\n"},
        {"select twice",
         [](auto& c) {
             // Five calls yield four operators: the repeated size 12 is skipped. A new size reuses
             // the name /F1, and going back to Arial finds the page's own /F0.
             c.SelectFont("Gothic", 12);
             c.SelectFont("Gothic", 12);
             c.SelectFont("Gothic", 14);
             c.SelectFont("Arial", 10);
             c.SelectFont("Gothic", 14);
         },
         "/F1 12 Tf\n/F1 14 Tf\n/F0 10 Tf\n/F1 14 Tf\n"},
    };
    for (const OperatorCase& c : cases) {
        // A new page per row matters because operators depend on the current state; a spacing left
        // by one row could suppress or add output in the next.
        OnePageDoc page;
        c.Write(page.Canvas());
        EXPECT_EQ(page.Written(), c.Expected) << c.What;
    }
}

// Operators out of order are refused with the canvas's error, naming the
// operation, and write nothing.
TEST(CanvasOperators, OutOfOrderOperatorsAreRefusedAndWriteNothing)
{
    using Step = std::function<void(TPdfCanvas&)>;
    // Before brings the canvas into a state where the Refused call is not allowed. Before itself
    // has to succeed, as it runs outside the try block.
    struct Misuse {
        Step Before;
        Step Refused;
        const char* Message;
    };
    const Step nothing = [](TPdfCanvas&) {};
    const Step inText = [](TPdfCanvas& c) { c.BeginTextObject(); };
    // MoveTo alone already counts as an open path, which is enough for BeginTextObject to be
    // refused.
    const Step inPath = [](TPdfCanvas& c) { c.MoveTo(1, 1); };
    // The message names the operation that detects the misuse. WrapTextInRect opens a text object
    // of its own, so inside another one the error carries the name BeginTextObject.
    const std::vector<Misuse> cases = {
        {nothing, [](auto& c) { c.EndTextObject(); }, "EndTextObject --no text object is open."},
        {nothing, [](auto& c) { c.ShowTextString("a"); },
         "ShowTextString --no text object is open."},
        {nothing, [](auto& c) { c.MoveTextPosition(1, 1); },
         "MoveTextPosition --no text object is open."},
        {nothing, [](auto& c) { c.NextTextLine(); }, "NextTextLine --no text object is open."},
        {inText, [](auto& c) { c.BeginTextObject(); }, "BeginTextObject --a text object is open."},
        {inText, [](auto& c) { c.MoveTo(1, 1); }, "MoveTo --a text object is open."},
        {inText, [](auto& c) { c.Rectangle(1, 1, 2, 2); }, "Rectangle --a text object is open."},
        {inText, [](auto& c) { c.SaveState(); }, "SaveState --a text object is open."},
        {inText, [](auto& c) { c.WrapTextInRect(PdfRectangle(0, 100, 100, 0), "a", false); },
         "BeginTextObject --a text object is open."},
        {nothing, [](auto& c) { c.LineTo(100, 100); },
         "LineTo --no current point; begin the path with MoveTo."},
        {nothing, [](auto& c) { c.Stroke(); }, "Stroke --there is no path to paint."},
        {nothing, [](auto& c) { c.Fill(); }, "Fill --there is no path to paint."},
        {inPath, [](auto& c) { c.BeginTextObject(); },
         "BeginTextObject --a path is open; paint it with Stroke or Fill first."},
        {nothing, [](auto& c) { c.RestoreState(); },
         "RestoreState --there is no SaveState to restore."},
        {[](auto& c) {
             // Painting ends the path and drops its current point, so a LineTo after Stroke needs
             // a new MoveTo.
             c.MoveTo(1, 1);
             c.LineTo(2, 2);
             c.Stroke();
         },
         [](auto& c) { c.LineTo(3, 3); }, "LineTo --no current point; begin the path with MoveTo."},
    };
    for (const Misuse& m : cases) {
        OnePageDoc page;
        m.Before(page.Canvas());
        // Taken after Before, whose own operators belong in the stream; just the refused call must
        // add nothing.
        const std::string written = page.Written();
        try {
            m.Refused(page.Canvas());
            ADD_FAILURE() << "accepted: " << m.Message;
        } catch (const EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), m.Message);
        }
        EXPECT_EQ(page.Written(), written) << m.Message;
    }
}

// A page is finished only with its text objects, paths and saved states
// closed: the next page and the save are refused until then.
TEST(CanvasOperators, APageLeftOpenIsNotFinished)
{
    // Pairs an action that leaves something open with the message expected after the operation's
    // name.
    const std::vector<std::pair<std::function<void(TPdfCanvas&)>, std::string>> open = {
        {[](TPdfCanvas& c) { c.BeginTextObject(); }, "a text object is left open on the page."},
        {[](TPdfCanvas& c) { c.Rectangle(0, 0, 1, 1); }, "a path is left open on the page."},
        {[](TPdfCanvas& c) { c.SaveState(); },
         "a SaveState is left without its RestoreState on the page."},
    };
    for (const auto& [leave, message] : open) {
        OnePageDoc page;
        leave(page.Canvas());
        // A refused AddPage must fail before it creates objects, so the cross-reference count is
        // compared afterwards.
        const std::size_t objects = page.doc.GetXref().ItemCount();
        // Both operations run on the same document. The refused AddPage must therefore leave the
        // page open as it was, or SaveToStream would no longer report the same message.
        for (const auto& [operation, call] :
             std::vector<std::pair<std::string, std::function<void()>>>{
                 {"AddPage", [&] { page.doc.AddPage(); }},
                 {"SaveToStream", [&] { SaveToString(page.doc); }}}) {
            try {
                call();
                ADD_FAILURE() << operation << " accepted: " << message;
            } catch (const EPdfInvalidOperation& e) {
                EXPECT_EQ(e.what(), operation + " --" + message);
            }
        }
        EXPECT_EQ(page.doc.GetXref().ItemCount(), objects) << "no page was added";
    }
}

// RestoreState brings the text state back with the graphics state, so the
// canvas writes the font and spacing again when they are needed.
TEST(CanvasOperators, RestoreStateBringsBackTheTextState)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    canvas.SaveState();
    canvas.SelectFont("Gothic", 12);
    canvas.SetCharSpacing(2);
    canvas.RestoreState();
    // The value set inside the saved state is gone, back to the page default of 0.
    EXPECT_EQ(canvas.TextState().CharSpace(), 0);
    // Repeats the earlier calls with equal values. If the canvas still believed them current, it
    // would skip both operators and the text after Q would be drawn with the old font and spacing.
    canvas.SelectFont("Gothic", 12);
    canvas.SetCharSpacing(2);
    EXPECT_EQ(page.Written(), "q\n/F1 12 Tf\n2 Tc\nQ\n/F1 12 Tf\n2 Tc\n");
}

// Spacing and leading are validated before the operator is written, so a refusal leaves the stream
// empty and the three values at their defaults.
TEST(CanvasOperators, RejectedSpacingWritesNothing)
{
    const struct {
        std::function<void(TPdfCanvas&)> Write;
        const char* Message;
    } cases[] = {
        {[](auto& c) { c.SetCharSpacing(-31); }, "SetCharSpace --invalid char space"},
        {[](auto& c) { c.SetWordSpacing(-1); }, "SetWordSpace --invalid word space"},
        {[](auto& c) { c.SetTextLeading(301); }, "SetLeading --invalid font size"},
    };
    for (const auto& c : cases) {
        OnePageDoc page;
        try {
            c.Write(page.Canvas());
            ADD_FAILURE() << "accepted: " << c.Message;
        } catch (const EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(page.Written(), "");
        const TPdfCanvasAttribute& state = page.Canvas().TextState();
        EXPECT_EQ(state.CharSpace(), 0);
        EXPECT_EQ(state.WordSpace(), 0);
        EXPECT_EQ(state.Leading(), 0);
    }
}

// The page's default Arial is already listed as /F0, and Gothic joins as /F1. Selecting either
// again, even at another size, adds no entry.
TEST(CanvasFonts, EachFontIsListedOnceInThePageResources)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    canvas.SelectFont("Gothic", 12);
    canvas.SelectFont("Arial", 12);
    canvas.SelectFont("Gothic", 9);
    TPdfDictionary& fonts = *TPdfDoc::GetPageResource(canvas.GetPage(), "Font");
    EXPECT_EQ(ValueBytes(fonts), "<<\r\n/F0 6 0 R\r\n/F1 7 0 R\r\n>>");
    // Compares addresses: the canvas points at the document's own font object.
    EXPECT_EQ(canvas.TextState().Font(), &page.doc.GetFont("Gothic"));
    EXPECT_EQ(canvas.TextState().FontSize(), 9);
}

// The size is checked after the operator is written: the new font is current
// and the old size stays.
TEST(CanvasFonts, RejectedSizeLeavesTheOperatorAndTheFont)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    try {
        // One above the largest size the text state accepts, which is 300.
        canvas.SelectFont("Gothic", 301);
        ADD_FAILURE() << "size 301 accepted";
    } catch (const EPdfInvalidValue& e) {
        EXPECT_STREQ(e.what(), "SetCharSpace --invalid font size");
    }
    EXPECT_EQ(page.Written(), "/F1 301 Tf\n");
    EXPECT_EQ(canvas.TextState().Font(), &page.doc.GetFont("Gothic"));
    EXPECT_EQ(canvas.TextState().FontSize(), 10);
}

// Font names must match exactly, including case: "arial" fails although "Arial" is registered.
TEST(CanvasFonts, UnregisteredNameFailsBeforeAnythingIsWritten)
{
    for (const char* name : {"Courier", "Gothic-Bold", "arial"}) {
        OnePageDoc page;
        TPdfCanvas& canvas = page.Canvas();
        try {
            canvas.SelectFont(name, 12);
            ADD_FAILURE() << name << " accepted";
        } catch (const EPdfError& e) {
            EXPECT_EQ(e.what(), std::string("CreateFont --InvalidFontName:") + name);
        }
        EXPECT_EQ(page.Written(), "");
        // The single entry here, and in the document's font list below, is the default font that
        // came with the page.
        EXPECT_EQ(TPdfDoc::GetPageResource(canvas.GetPage(), "Font")->ItemCount(), 1u);
        EXPECT_EQ(page.doc.FontList().size(), 1u);
    }
}

// Moves every setting but the scaling away from its default, then adds a page. The same canvas
// reference goes on to serve the new page.
TEST(CanvasPages, EveryPageStartsWithTheDefaultFontAndState)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    canvas.SelectFont("Gothic", 12);
    canvas.SetCharSpacing(2);
    canvas.SetWordSpacing(3);
    canvas.SetTextLeading(14);
    page.doc.AddPage();
    // Reads the whole stream of the new page, so the default font operator it begins with is
    // visible.
    EXPECT_EQ(canvas.ContentStream()->Stream().Data(), "/F0 10 Tf\n");
    const TPdfCanvasAttribute& state = canvas.TextState();
    EXPECT_EQ(state.Font(), &page.doc.GetFont("Arial"));
    EXPECT_EQ(state.FontSize(), 10);
    EXPECT_EQ(state.CharSpace(), 0);
    EXPECT_EQ(state.WordSpace(), 0);
    EXPECT_EQ(state.Leading(), 0);
    EXPECT_EQ(state.HorizontalScaling(), 100);
    // These values equal those of the previous page, yet must be written again because the new
    // page started from the defaults.
    canvas.SelectFont("Gothic", 12);
    canvas.SetCharSpacing(2);
    EXPECT_EQ(canvas.ContentStream()->Stream().Data(), "/F0 10 Tf\n/F1 12 Tf\n2 Tc\n");
    // Names and object numbers carry over within the document: Gothic is still /F1 and refers to
    // object 7.
    EXPECT_EQ(ValueBytes(*TPdfDoc::GetPageResource(canvas.GetPage(), "Font")),
              "<<\r\n/F0 6 0 R\r\n/F1 7 0 R\r\n>>");
}

// The canvas can be used without a page, and the same expectations hold before the first AddPage
// and after FreeDoc.
TEST(CanvasPages, NoPageBeforeTheFirstAndAfterTheDocumentIsDiscarded)
{
    TPdfDoc doc;
    doc.NewDoc();
    TPdfCanvas& canvas = doc.GetCanvas();
    // Run twice, so it must not leave anything behind that would make the AddPage between the two
    // runs fail.
    const auto expectNoPage = [&canvas] {
        try {
            canvas.GetPage();
            ADD_FAILURE() << "a page without AddPage";
        } catch (const EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), "GetPage --the Page is nil");
        }
        EXPECT_EQ(canvas.ContentStream(), nullptr);
        EXPECT_EQ(canvas.TextState().Font(), nullptr);
        canvas.BeginTextObject(); // nowhere to write: nothing happens
        // Unlike a plain operator, selecting a font and measuring need a page or a current font,
        // so they throw instead of doing nothing.
        EXPECT_THROW(canvas.SelectFont("Arial", 10), EPdfInvalidOperation);
        EXPECT_THROW(canvas.MeasureWidth("a"), EPdfInvalidOperation);
        EXPECT_THROW(canvas.CountFittingChars("a", 10), EPdfInvalidOperation);
    };
    expectNoPage();
    doc.AddPage();
    // Gives the text state a value other than the default, to show below what survives FreeDoc.
    canvas.SetTextLeading(14);
    doc.FreeDoc();
    expectNoPage();
    // Discarding the document clears the font pointer but not the other text settings; the leading
    // stays until a new page resets it.
    EXPECT_EQ(canvas.TextState().Leading(), 14);
}

// Height and width replace the fourth and third numbers of the existing MediaBox separately,
// leaving the other entries alone.
TEST(CanvasPages, MediaBoxSizeChangesInPlace)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    canvas.SetMediaHeight(771);
    canvas.SetMediaWidth(500);
    EXPECT_EQ(Bytes(*canvas.GetPage().ValueByName("MediaBox")), "[0 0 500 771 ]");

    canvas.GetPage().RemoveItem("MediaBox");
    // Both setters need an existing box and do not create one; they share the same error text.
    for (auto set : {&TPdfCanvas::SetMediaWidth, &TPdfCanvas::SetMediaHeight}) {
        try {
            (canvas.*set)(100);
            ADD_FAILURE() << "a page without MediaBox changed";
        } catch (const EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), "Can not chenge width of this page..");
        }
    }
}

} // namespace
} // namespace quillrow::pdf::test
