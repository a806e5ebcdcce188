/*
 * Checks the PDF object classes by the bytes they write and by who owns what they hold. Most
 * expected strings come from Bytes, which writes an object as it appears inside a container, so a
 * numbered object shows as a reference such as 5 0 R. References are resolved through an object
 * manager, a role TestObjectMgr plays here, and DestroyProbe reports when a held object is freed.
 * The strings are exact down to CR LF line ends and trailing spaces, so even a harmless change of
 * layout fails these tests.
 */
#include "pdf/PdfObjects.h"

#include "PdfTestSupport.h"
#include "pdf/PdfExceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quillrow::pdf {
namespace {

using test::Bytes;
using test::DestroyProbe;

// A minimal object manager: owns and numbers what is registered.
class TestObjectMgr : public TPdfObjectMgr {
public:
    using TPdfObjectMgr::AddObject;
    // The number is the list size after the push, so the first object gets 1 and object n sits at
    // index n - 1, which GetObject relies on. The using line above keeps the base overloads
    // visible; this override would otherwise hide them, and callers below use the one that returns
    // the object's own class.
    TPdfObject& AddObject(std::unique_ptr<TPdfObject> obj) override
    {
        objects_.push_back(std::move(obj));
        objects_.back()->SetObjectNumber(static_cast<std::int32_t>(objects_.size()));
        return *objects_.back();
    }
    TPdfObject* GetObject(std::int32_t objectNumber) const override
    {
        // Numbers start at 1. For 0 the subtraction gives -1, which becomes a huge index, so at()
        // throws std::out_of_range just as it does for a number past the end.
        return objects_.at(objectNumber - 1).get();
    }

private:
    std::vector<std::unique_ptr<TPdfObject>> objects_;
};

TEST(PdfObjectsTest, ValuesWriteTheirExactBytes)
{
    struct Case {
        // A factory instead of a ready object: the brace list below is copied into the vector, and
        // a struct holding a unique_ptr cannot be copied.
        std::function<std::unique_ptr<TPdfObject>()> Make;
        std::string Bytes;
    };
    // The smallest 32-bit value is spelled -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus applies. In the Unicode form each character takes four hex digits, so byte
    // B1 becomes FF71, and a parenthesis is written as 0028 with no backslash, since hex digits
    // need no escaping.
    const std::vector<Case> cases = {
        {[] { return std::make_unique<TPdfNull>(); }, "null"},
        {[] { return std::make_unique<TPdfBoolean>(); }, "false"},
        {[] { return std::make_unique<TPdfBoolean>(true); }, "true"},
        {[] { return std::make_unique<TPdfNumber>(); }, "0"},
        {[] { return std::make_unique<TPdfNumber>(-5); }, "-5"},
        {[] { return std::make_unique<TPdfNumber>(596); }, "596"},
        {[] { return std::make_unique<TPdfNumber>(-2147483647 - 1); }, "-2147483648"},
        {[] { return std::make_unique<TPdfReal>(0.5); }, "0.5"},
        {[] { return std::make_unique<TPdfReal>(0.00001); }, "1E-5"},
        {[] { return std::make_unique<TPdfReal>(-12.0); }, "-12"},
        {[] { return std::make_unique<TPdfReal>(1.0 / 3.0); }, "0.333333333333333"},
        {[] { return std::make_unique<TPdfText>("(a)\\b"); }, "(\\(a\\)\\\\b)"},
        {[] { return std::make_unique<TPdfText>(""); }, "()"},
        {[] { return std::make_unique<TPdfText>("Report\r\n"); }, "(Report\\r\\n)"},
        // Any byte a reader would misread switches the whole text to the Unicode
        // form: half-width katakana, a double-byte character, a control byte.
        {[] { return std::make_unique<TPdfText>("ab\xB1\xB2\xDF"); }, "<FEFF00610062FF71FF72FF9F>"},
        {[] { return std::make_unique<TPdfText>("a\x01"); }, "<FEFF00610001>"},
        {[] { return std::make_unique<TPdfText>("\x93\xFA\x96\x7B"); }, "<FEFF65E5672C>"},
        {[] { return std::make_unique<TPdfText>("A(\x93\xFA"); }, "<FEFF0041002865E5>"},
        {[] { return std::make_unique<TPdfName>("A B"); }, "/A#20B"},
        {[] { return std::make_unique<TPdfName>("F0"); }, "/F0"},
        {[] { return std::make_unique<TPdfName>("a#b"); }, "/a#23b"},
        {[] { return std::make_unique<TPdfName>(""); }, "/"},
    };
    for (const auto& c : cases) {
        auto obj = c.Make();
        EXPECT_EQ(Bytes(*obj), c.Bytes);
    }
}

TEST(PdfObjectsTest, NewObjectsAreDirectAndUnnumbered)
{
    TPdfNumber number(3);
    EXPECT_EQ(number.ObjectKind(), okDirect);
    // A new object has -1, not 0, as its number. Both leave it direct: the next test sets 0 and
    // gets the plain value back.
    EXPECT_EQ(number.ObjectNumber(), -1);
    EXPECT_EQ(number.GenerationNumber(), 0);
    number.SetValue(7);
    EXPECT_EQ(Bytes(number), "7");
}

// One object has two forms once it is numbered: WriteToStream gives the reference used inside
// containers, and WriteObjectToStream gives the body that the reference points to.
TEST(PdfObjectsTest, IndirectObjectsWriteAReferenceOrTheirNumberedForm)
{
    TPdfNumber number(42);
    // The number is still direct here, so it has no numbered form to write. EXPECT_THROW checks
    // only the exception's class, so the inner handler compares the message and then rethrows for
    // the macro to see.
    EXPECT_THROW(
        {
            try {
                number.WriteObjectToStream(*std::make_unique<PdfMemoryStream>());
            } catch (const EPdfInvalidOperation& e) {
                EXPECT_STREQ(e.what(), "internal error wrong object type");
                throw;
            }
        },
        EPdfInvalidOperation);

    number.SetObjectNumber(5);
    EXPECT_EQ(number.ObjectKind(), okIndirect);
    EXPECT_EQ(Bytes(number), "5 0 R");
    PdfMemoryStream stream;
    number.WriteObjectToStream(stream);
    EXPECT_EQ(stream.Data(), "5 0 obj\r\n42\r\nendobj\r\n");

    // Number 0 turns the object back into a direct one, and it writes its value in place again.
    number.SetObjectNumber(0);
    EXPECT_EQ(number.ObjectKind(), okDirect);
    EXPECT_EQ(Bytes(number), "42");
}

// A reference to number 0 points at nothing yet, but containers must neither drop nor refuse it:
// it is written as 0 0 R and still counts as an item.
TEST(PdfObjectsTest, ReferencesWithoutANumberStayInTheirContainers)
{
    auto unnumbered = TPdfVirtualObject::CreateVirtual(0);
    TPdfArray array;
    array.AddItem(*unnumbered);
    TPdfDictionary dict;
    dict.AddItem("A", *unnumbered);
    dict.AddNumberItem("B", 1);
    EXPECT_EQ(Bytes(array), "[0 0 R ]");
    EXPECT_EQ(Bytes(dict), "<<\r\n/A 0 0 R\r\n/B 1\r\n>>");
    EXPECT_EQ(dict.ItemCount(), 2u);
}

TEST(PdfObjectsTest, VirtualObjectsAreOnlyReferences)
{
    auto ref = TPdfVirtualObject::CreateVirtual(12);
    EXPECT_EQ(ref->ObjectKind(), okVirtual);
    EXPECT_EQ(Bytes(*ref), "12 0 R");
    // A virtual object only carries the number of another object. Its own value is therefore
    // empty, and asking for its numbered form throws.
    EXPECT_EQ(test::ValueBytes(*ref), "");
    EXPECT_THROW(ref->WriteObjectToStream(*std::make_unique<PdfMemoryStream>()),
                 EPdfInvalidOperation);
    try {
        // The default constructor throws, so CreateVirtual is the way to get a reference. FAIL is
        // reached only if construction succeeds.
        TPdfVirtualObject bad;
        FAIL() << "a reference without a number was made";
    } catch (const EPdfError& e) {
        EXPECT_STREQ(e.what(), "virtualObject must be create by CreateVirtual method.");
    }
}

TEST(PdfObjectsTest, ArraysWriteEveryItemFollowedByASpace)
{
    // The space belongs to each item, not to the brackets, so an empty array has none.
    TPdfArray empty;
    EXPECT_EQ(Bytes(empty), "[]");

    TPdfArray array;
    array.AddItem(std::make_unique<TPdfNumber>(1));
    // AddItem takes ownership but returns a reference of the item's own class. The caller can keep
    // changing the held object, and the array writes the new value the next time.
    TPdfName& name = array.AddItem(std::make_unique<TPdfName>("A"));
    EXPECT_EQ(Bytes(array), "[1 /A ]");
    name.SetValue("B");
    EXPECT_EQ(Bytes(array), "[1 /B ]");

    EXPECT_EQ(Bytes(*TPdfArray::CreateNumArray(nullptr, {0, 0, 596, 842})), "[0 0 596 842 ]");

    TPdfArray nested;
    // Containers nest as direct values: the inner array and dictionary are written in full, each
    // followed by the item's space.
    nested.AddItem(TPdfArray::CreateNumArray(nullptr, {1}));
    nested.AddItem(std::make_unique<TPdfDictionary>());
    EXPECT_EQ(Bytes(nested), "[[1 ] <<\r\n>> ]");
}

TEST(PdfObjectsTest, ArraysHoldIndirectObjectsAsReferencesWithoutOwningThem)
{
    TestObjectMgr mgr;
    bool destroyed = false;
    // Four fillers take the numbers 1 to 4, so the probe becomes object 5.
    mgr.AddObject(std::make_unique<TPdfNull>());
    mgr.AddObject(std::make_unique<TPdfNull>());
    mgr.AddObject(std::make_unique<TPdfNull>());
    mgr.AddObject(std::make_unique<TPdfNull>());
    auto& probe = mgr.AddObject(std::make_unique<DestroyProbe>(destroyed));
    {
        TPdfArray array(&mgr);
        // An indirect object may be added twice, because the array only stores references to it. A
        // direct object that is already held is ignored instead, as the next test shows.
        array.AddItem(probe);
        array.AddItem(probe);
        EXPECT_EQ(Bytes(array), "[5 0 R 5 0 R ]");
        EXPECT_EQ(array.Items(0), &probe);
        // Without an object manager the array can still write the reference, but it cannot look up
        // the object behind it, so Items returns null.
        TPdfArray unresolved;
        unresolved.AddItem(probe);
        EXPECT_EQ(unresolved.Items(0), nullptr);
    }
    // The array is gone by now and the probe still lives, because the manager is its owner.
    EXPECT_FALSE(destroyed);
}

// Passing an object by plain reference hands over no ownership. That is fine for numbered objects,
// which their manager owns, but a direct object from elsewhere could die before the array, so it
// is refused.
TEST(PdfObjectsTest, ArraysRefuseDirectObjectsTheyCannotOwn)
{
    TPdfArray array;
    TPdfNumber& held = array.AddItem(std::make_unique<TPdfNumber>(1));
    array.AddItem(held); // already there: nothing happens
    EXPECT_EQ(array.ItemCount(), 1u);

    TPdfNumber stranger(2);
    EXPECT_THROW(array.AddItem(stranger), EPdfInvalidOperation);
    // A null pointer and an index past the end both count as invalid values, while the ownership
    // mistake above is an invalid operation.
    EXPECT_THROW(array.AddItem(std::unique_ptr<TPdfObject>()), EPdfInvalidValue);
    EXPECT_THROW(array.Items(1), EPdfInvalidValue);
    // None of the refused calls left anything behind in the array.
    EXPECT_EQ(Bytes(array), "[1 ]");
}

TEST(PdfObjectsTest, ArraysFindAndRemoveNames)
{
    bool destroyed = false;
    TPdfArray array;
    array.AddItem(std::make_unique<TPdfNumber>(1));
    array.AddItem(std::make_unique<TPdfName>("FlateDecode"));
    array.AddItem(std::make_unique<DestroyProbe>(destroyed));
    array.AddItem(std::make_unique<TPdfName>("FlateDecode"));

    // Names must match in full, so a prefix finds nothing.
    EXPECT_EQ(array.FindName("Flate"), nullptr);
    ASSERT_NE(array.FindName("FlateDecode"), nullptr);
    EXPECT_EQ(array.FindName("FlateDecode"), array.Items(1));
    EXPECT_TRUE(array.RemoveName("FlateDecode"));
    // Only the first match goes, at index 1; the second name needs its own call. The probe between
    // them writes null because it derives from TPdfNull.
    EXPECT_EQ(Bytes(array), "[1 null /FlateDecode ]");
    EXPECT_TRUE(array.RemoveName("FlateDecode"));
    EXPECT_FALSE(array.RemoveName("FlateDecode"));
    EXPECT_EQ(Bytes(array), "[1 null ]");
    // Removing the names around it must not destroy the probe.
    EXPECT_FALSE(destroyed);
}

TEST(PdfObjectsTest, DictionariesWriteTheirElementsInOrder)
{
    TPdfDictionary empty;
    EXPECT_EQ(Bytes(empty), "<<\r\n>>");

    TPdfDictionary dict;
    dict.AddNameItem("Type", "Page");
    dict.AddNumberItem("Count", 2);
    dict.AddItem("Kids", TPdfArray::CreateNumArray(nullptr, {1, 2}));
    dict.AddItem("Key With Space", std::make_unique<TPdfText>("t"));
    // Elements appear in the order they were added. Keys are escaped like any other name, so each
    // space becomes #20.
    EXPECT_EQ(Bytes(dict),
              "<<\r\n/Type /Page\r\n/Count 2\r\n/Kids [1 2 ]\r\n/Key#20With#20Space (t)\r\n>>");
    EXPECT_EQ(dict.ItemCount(), 4u);
    EXPECT_EQ(dict.Items(2).Key(), "Kids");
    EXPECT_FALSE(dict.Items(2).IsInternal());
    // Four elements have the indices 0 to 3, so 4 is the first one refused.
    EXPECT_THROW(dict.Items(4), EPdfInvalidValue);
}

// An internal element lets code keep data in a dictionary for its own use: lookups and indexes see
// it, but the written bytes leave it out.
TEST(PdfObjectsTest, InternalElementsAreFoundButNeverWritten)
{
    TPdfDictionary dict;
    dict.AddInternalItem("Widths", TPdfArray::CreateNumArray(nullptr, {250, 333}));
    EXPECT_EQ(Bytes(dict), "<<\r\n>>");
    ASSERT_NE(dict.PdfArrayByName("Widths"), nullptr);
    EXPECT_EQ(dict.PdfArrayByName("Widths")->ItemCount(), 2u);
    EXPECT_TRUE(dict.Items(0).IsInternal());

    dict.AddNameItem("Type", "Font");
    EXPECT_EQ(Bytes(dict), "<<\r\n/Type /Font\r\n>>");
    // Setting the key again with AddItem makes it an ordinary, written element.
    dict.AddNumberItem("Widths", 1);
    // Widths now comes after Type, although it was added first, because setting a key again moves
    // it to the end.
    EXPECT_EQ(Bytes(dict), "<<\r\n/Type /Font\r\n/Widths 1\r\n>>");
}

TEST(PdfObjectsTest, ReplacingAKeyDestroysTheOldValueAndMovesTheKeyToTheEnd)
{
    bool destroyed = false;
    TPdfDictionary dict;
    dict.AddItem("A", std::make_unique<DestroyProbe>(destroyed));
    dict.AddNumberItem("B", 2);
    dict.AddNumberItem("C", 3);
    // Setting A again frees the probe and appends the new value, so the order A, B, C becomes B,
    // C, A and the count stays at 3.
    dict.AddNumberItem("A", 1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Bytes(dict), "<<\r\n/B 2\r\n/C 3\r\n/A 1\r\n>>");
    EXPECT_EQ(dict.ItemCount(), 3u);
    EXPECT_EQ(dict.Items(2).Key(), "A");

    // The first probe already set the flag; without this reset the check after RemoveItem would
    // pass whatever happened.
    destroyed = false;
    dict.AddItem("D", std::make_unique<DestroyProbe>(destroyed));
    dict.RemoveItem("D");
    EXPECT_TRUE(destroyed);
    // Removing a key that is not there is allowed and changes nothing.
    dict.RemoveItem("missing");
    EXPECT_EQ(Bytes(dict), "<<\r\n/B 2\r\n/C 3\r\n/A 1\r\n>>");
}

TEST(PdfObjectsTest, DictionaryLookupsAreExactAndTyped)
{
    TestObjectMgr mgr;
    // The manager numbers this dictionary 1, so dict stores the reference 1 0 R, and ValueByName
    // follows it back to target through the same manager.
    auto& target = mgr.AddObject(std::make_unique<TPdfDictionary>(&mgr));
    target.AddNameItem("Type", "Pages");

    TPdfDictionary dict(&mgr);
    dict.AddNumberItem("Length", 3);
    dict.AddItem("Pages", target);
    dict.AddItem("Real", std::make_unique<TPdfReal>(1.5));

    EXPECT_EQ(Bytes(dict), "<<\r\n/Length 3\r\n/Pages 1 0 R\r\n/Real 1.5\r\n>>");
    EXPECT_EQ(dict.ValueByName("length"), nullptr); // case-sensitive
    EXPECT_EQ(dict.ValueByName("Pages"), &target);
    EXPECT_EQ(dict.PdfDictionaryByName("Pages"), &target);
    EXPECT_EQ(dict.Items(1).Value()->ObjectKind(), okVirtual); // elements are unresolved
    EXPECT_EQ(dict.PdfNumberByName("Length")->Value(), 3);
    EXPECT_EQ(dict.PdfRealByName("Real")->Value(), 1.5);
    EXPECT_EQ(dict.PdfNumberByName("Real"), nullptr); // of another class
    // The type is the text of the Type element. A dictionary without one yields an empty string,
    // not an error.
    EXPECT_EQ(DictionaryType(target), "Pages");
    EXPECT_EQ(DictionaryType(dict), "");

    // With no manager the reference cannot be followed, so the lookup gives null, as if the key
    // were missing.
    TPdfDictionary unresolved;
    unresolved.AddItem("Pages", target);
    EXPECT_EQ(unresolved.ValueByName("Pages"), nullptr);
}

// The new value has to be checked before the old one is removed. Otherwise a refused call would
// lose A or move it behind B, and the byte comparison below would fail.
TEST(PdfObjectsTest, DictionariesRefuseNullValuesAndForeignDirectObjectsWithoutChange)
{
    TPdfDictionary dict;
    dict.AddNumberItem("A", 1);
    dict.AddNumberItem("B", 2);
    try {
        dict.AddItem("A", std::unique_ptr<TPdfObject>());
        FAIL();
    } catch (const EPdfInvalidValue& e) {
        EXPECT_STREQ(e.what(), "internal error. wrong object.");
    }
    EXPECT_THROW(dict.AddInternalItem("A", std::unique_ptr<TPdfObject>()), EPdfInvalidValue);
    TPdfNumber stranger(3);
    EXPECT_THROW(dict.AddItem("A", stranger), EPdfInvalidOperation);
    EXPECT_EQ(Bytes(dict), "<<\r\n/A 1\r\n/B 2\r\n>>");

    EXPECT_THROW(TPdfDictionaryElement("K", nullptr), EPdfInvalidValue);
    const auto element = TPdfDictionaryElement::CreateAsInternal("K", std::make_unique<TPdfNull>());
    EXPECT_TRUE(element.IsInternal());
    EXPECT_EQ(element.Key(), "K");
}

// Large dictionaries keep an index and leave holes behind removed keys; they
// must still behave exactly like the plain ordered list of keys they stand for.
TEST(PdfObjectsTest, LargeDictionariesBehaveLikeAnOrderedListOfUniqueKeys)
{
    // The fixed seed gives the same sequence of steps on each run, so a failure can be repeated.
    std::mt19937 random(7);
    TPdfDictionary dict;
    // The model is a plain vector searched from the front: slow, but simple enough to compare
    // against.
    std::vector<std::pair<std::string, int>> model;
    auto modelFind = [&](const std::string& key) {
        return std::find_if(model.begin(), model.end(),
                            [&](const auto& kv) { return kv.first == key; });
    };
    for (int step = 0; step < 20000; ++step) {
        // With 300 keys, and sets twice as frequent as removals, about two thirds of the keys,
        // some 200, are present at a time. The dictionary stays large while replacing and removing
        // happen constantly.
        const std::string key = "K" + std::to_string(random() % 300);
        const int value = static_cast<int>(random() % 1000);
        // Out of ten values, 0 to 5 set a key, 6 to 8 remove one and 9 looks one up.
        const auto action = random() % 10;
        if (action < 6) {
            dict.AddNumberItem(key, value);
            if (auto it = modelFind(key); it != model.end())
                model.erase(it);
            // Erasing first and then appending copies the dictionary's rule that a key set again
            // moves to the end.
            model.emplace_back(key, value);
        } else if (action < 9) {
            dict.RemoveItem(key);
            if (auto it = modelFind(key); it != model.end())
                model.erase(it);
        } else {
            const auto it = modelFind(key);
            TPdfNumber* found = dict.PdfNumberByName(key);
            // Both sides must agree on whether the key exists. The assertion leaves the test on a
            // mismatch, so the iterator is not read when it is at the end.
            ASSERT_EQ(found != nullptr, it != model.end()) << key;
            if (found != nullptr) {
                // braces: the test macro holds an if of its own
                ASSERT_EQ(found->Value(), it->second);
            }
        }
        // Comparing everything is slow, so it happens only at steps 0, 997, 1994 and so on, 21
        // times in all. It checks that access by index skips the holes left by removed keys.
        if (step % 997 == 0) {
            ASSERT_EQ(dict.ItemCount(), model.size());
            for (std::size_t i = 0; i < model.size(); ++i)
                ASSERT_EQ(dict.Items(i).Key(), model[i].first);
        }
    }
    // The last check covers writing, which must skip the holes too.
    std::string expected = "<<\r\n";
    for (const auto& [key, value] : model)
        expected += "/" + key + " " + std::to_string(value) + "\r\n";
    expected += ">>";
    EXPECT_EQ(Bytes(dict), expected);
}

TEST(PdfObjectsTest, StreamsWriteTheirLengthAndDataUncompressed)
{
    TPdfStream stream;
    stream.Stream().Write("abc");
    // Length counts the data alone, 3 for abc. The line feed before endstream is not part of it.
    EXPECT_EQ(Bytes(stream), "<<\r\n/Length 3\r\n/Filter []\r\n>>\r\nstream\r\nabc\nendstream");

    // The data goes out uncompressed, so FlateDecode must not appear in the written filter list; a
    // reader would otherwise try to inflate plain bytes.
    stream.Attributes().PdfArrayByName("Filter")->AddItem(
        std::make_unique<TPdfName>("FlateDecode"));
    // These eight bytes follow the three already there, which gives the length 11.
    stream.Stream().Write("\r\n(x) Tj");
    EXPECT_EQ(Bytes(stream),
              "<<\r\n/Length 11\r\n/Filter []\r\n>>\r\nstream\r\nabc\r\n(x) Tj\nendstream");
    // Writing also updates the Length number held in the dictionary, not just the output.
    EXPECT_EQ(stream.Attributes().PdfNumberByName("Length")->Value(), 11);

    // Without its Length number a stream still writes a valid length.
    TPdfStream bare;
    bare.Attributes().RemoveItem("Length");
    bare.Stream().Write("xy");
    // Length comes after Filter here because it was added anew when the stream was written.
    EXPECT_EQ(Bytes(bare), "<<\r\n/Filter []\r\n/Length 2\r\n>>\r\nstream\r\nxy\nendstream");

    TPdfXObject image;
    image.Attributes().AddNameItem("Subtype", "Image");
    image.Attributes().PdfArrayByName("Filter")->AddItem(
        std::make_unique<TPdfName>("ASCIIHexDecode"));
    // Other filters stay in the list: ASCIIHexDecode describes the data as it is stored. A stream
    // without data still writes the line feed before endstream.
    EXPECT_EQ(Bytes(image), "<<\r\n/Length 0\r\n/Filter [/ASCIIHexDecode ]\r\n/Subtype "
                            "/Image\r\n>>\r\nstream\r\n\nendstream");
}

TEST(PdfObjectsTest, IndirectStreamsAndBinariesWriteTheirNumberedForm)
{
    TestObjectMgr mgr;
    auto& stream = mgr.AddObject(std::make_unique<TPdfStream>(&mgr));
    // The size is given because the first byte is zero, which would end a plain C string at once.
    // The s suffix on the expected text below serves the same purpose.
    stream.Stream().Write(std::string("\x00\xFF", 2));
    PdfMemoryStream out;
    stream.WriteObjectToStream(out);
    using namespace std::string_literals;
    EXPECT_EQ(
        out.Data(),
        "1 0 obj\r\n<<\r\n/Length 2\r\n/Filter []\r\n>>\r\nstream\r\n\x00\xFF\nendstream\r\nendobj\r\n"s);

    // A binary object writes its data as it stands, with no dictionary, length or escaping around
    // it.
    TPdfBinary binary;
    binary.Stream().Write("<< raw >>");
    EXPECT_EQ(Bytes(binary), "<< raw >>");
}

} // namespace
} // namespace quillrow::pdf
