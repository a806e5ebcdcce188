#pragma once

// The PDF object model: the object base with its three kinds (direct,
// indirect, reference), the value classes, arrays, dictionaries and streams,
// each writing its exact bytes, and the object manager interface through
// which containers resolve references.
//
// Ownership: a container owns what it holds (items, elements, attributes,
// data). Objects handed over as std::unique_ptr become the container's. A
// registered (indirect) object belongs to the object manager; handing one to a
// container by reference stores a reference that carries only its number
// (seen from outside as a TPdfVirtualObject).

#include "pdf/PdfByteStream.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillrow::pdf {

enum TPdfObjectKind : std::uint8_t {
    okDirect,   // written in place; owned by its container
    okIndirect, // registered under a number; owned by the cross-reference table
    okVirtual,  // a reference standing in a container for an indirect object
};

class TPdfObject {
public:
    TPdfObject() = default;
    TPdfObject(const TPdfObject&) = delete;
    TPdfObject& operator=(const TPdfObject&) = delete;
    virtual ~TPdfObject() = default;

    TPdfObjectKind ObjectKind() const { return objectKind_; }
    std::int32_t ObjectNumber() const { return objectNumber_; }
    std::int32_t GenerationNumber() const { return generationNumber_; }

    // Writes the value syntax only.
    virtual void WriteValue(PdfByteStream& stream);
    // A reference ("5 0 R") for indirect objects and references, else the value.
    void WriteToStream(PdfByteStream& stream);
    // "5 0 obj\r\n", the value, "\r\nendobj\r\n"; only for indirect objects,
    // else fails with EPdfInvalidOperation.
    void WriteObjectToStream(PdfByteStream& stream);
    // Indirect with number n when n > 0, else direct. For the object manager.
    void SetObjectNumber(std::int32_t n);

protected:
    TPdfObject(TPdfObjectKind kind, std::int32_t objectNumber)
        : objectNumber_(objectNumber),
          objectKind_(kind)
    {
    }

private:
    std::int32_t objectNumber_ = -1;
    std::int32_t generationNumber_ = 0;
    TPdfObjectKind objectKind_ = okDirect;
};

// Numbers and owns indirect objects; containers use it to resolve references.
class TPdfObjectMgr {
public:
    TPdfObjectMgr() = default;
    TPdfObjectMgr(const TPdfObjectMgr&) = delete;
    TPdfObjectMgr& operator=(const TPdfObjectMgr&) = delete;
    virtual ~TPdfObjectMgr() = default;

    // Registers a direct object, gives it its number and takes ownership.
    virtual TPdfObject& AddObject(std::unique_ptr<TPdfObject> obj) = 0;
    // The registered object with that number.
    virtual TPdfObject* GetObject(std::int32_t objectNumber) const = 0;

    // A registered object that the pieces of one document share (an embedded
    // CMap used by several fonts), found by a key of their choosing; null
    // when none was kept under it. A manager that keeps nothing lets every
    // piece register its own copy.
    virtual TPdfObject* SharedObject(std::string_view /*key*/) const { return nullptr; }
    virtual void KeepSharedObject(std::string_view /*key*/, TPdfObject& /*obj*/) {}

    // AddObject keeping the object's own type: auto& d =
    // mgr.AddObject(std::make_unique<TPdfDictionary>(&mgr));
    template <std::derived_from<TPdfObject> T>
        requires(!std::same_as<T, TPdfObject>)
    T& AddObject(std::unique_ptr<T> obj)
    {
        return static_cast<T&>(AddObject(std::unique_ptr<TPdfObject>(std::move(obj))));
    }
};

class TPdfNull : public TPdfObject {
public:
    void WriteValue(PdfByteStream& stream) override;
};

class TPdfBoolean : public TPdfObject {
public:
    TPdfBoolean() = default;
    explicit TPdfBoolean(bool value) : value_(value) {}
    bool Value() const { return value_; }
    void SetValue(bool value) { value_ = value; }
    void WriteValue(PdfByteStream& stream) override;

private:
    bool value_ = false;
};

class TPdfNumber : public TPdfObject {
public:
    TPdfNumber() = default;
    explicit TPdfNumber(std::int32_t value) : value_(value) {}
    std::int32_t Value() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }
    void WriteValue(PdfByteStream& stream) override;

private:
    std::int32_t value_ = 0;
};

class TPdfReal : public TPdfObject {
public:
    TPdfReal() = default;
    explicit TPdfReal(double value) : value_(value) {}
    double Value() const { return value_; }
    void SetValue(double value) { value_ = value; }
    // General number format; fails with EPdfInvalidValue for infinities and NaN.
    void WriteValue(PdfByteStream& stream) override;

private:
    double value_ = 0;
};

// A text string: literal "(...)" form, or the Unicode hexadecimal form when
// the text holds a Shift-JIS double-byte character.
class TPdfText : public TPdfObject {
public:
    TPdfText() = default;
    explicit TPdfText(std::string_view value) : value_(value) {}
    const std::string& Value() const { return value_; }
    void SetValue(std::string_view value) { value_ = value; }
    void WriteValue(PdfByteStream& stream) override;

private:
    std::string value_;
};

class TPdfName : public TPdfObject {
public:
    TPdfName() = default;
    explicit TPdfName(std::string_view value) : value_(value) {}
    // Without the slash.
    const std::string& Value() const { return value_; }
    void SetValue(std::string_view value) { value_ = value; }
    void WriteValue(PdfByteStream& stream) override;

private:
    std::string value_;
};

// A reference: carries only the number of the indirect object it stands for.
class TPdfVirtualObject : public TPdfObject {
public:
    // Always fails with EPdfError: a reference needs the number it refers to.
    TPdfVirtualObject();
    explicit TPdfVirtualObject(std::int32_t objectNumber) : TPdfObject(okVirtual, objectNumber) {}
    static std::unique_ptr<TPdfVirtualObject> CreateVirtual(std::int32_t objectNumber)
    {
        return std::make_unique<TPdfVirtualObject>(objectNumber);
    }
};

class TPdfArray : public TPdfObject {
public:
    // objectMgr resolves references; not owned, may be null.
    explicit TPdfArray(TPdfObjectMgr* objectMgr = nullptr) : objectMgr_(objectMgr) {}
    // One TPdfNumber per value, in order.
    static std::unique_ptr<TPdfArray> CreateNumArray(TPdfObjectMgr* objectMgr,
                                                     std::span<const std::int32_t> values);
    static std::unique_ptr<TPdfArray> CreateNumArray(TPdfObjectMgr* objectMgr,
                                                     std::initializer_list<std::int32_t> values)
    {
        return CreateNumArray(objectMgr,
                              std::span<const std::int32_t>(values.begin(), values.size()));
    }

    // Appends an object the array takes over and returns it. Fails with
    // EPdfInvalidValue "internal error. wrong object." for a null pointer.
    template <std::derived_from<TPdfObject> T> T& AddItem(std::unique_ptr<T> obj)
    {
        CheckNotNull(obj.get());
        T& added = *obj;
        items_.push_back(Item{std::move(obj)});
        return added;
    }
    // Appends a reference to an indirect object (or to what a reference
    // refers to). A direct object already in this array is left as it is; any
    // other direct object fails with EPdfInvalidOperation, as the array could
    // not own it.
    void AddItem(const TPdfObject& obj);

    // The item at index (0-based); a reference is resolved through the object
    // manager and yields null without one. Out of range: EPdfInvalidValue.
    TPdfObject* Items(std::size_t index) const;
    std::size_t ItemCount() const { return items_.size(); }
    // The first item, as Items gives it, that is a name with this value.
    TPdfName* FindName(std::string_view name) const;
    // Takes the first item FindName finds out of the array; whether one was found.
    bool RemoveName(std::string_view name);
    TPdfObjectMgr* ObjectMgr() const { return objectMgr_; }

    // "[", each item and a space, "]": [0 0 596 842 ]
    void WriteValue(PdfByteStream& stream) override;

private:
    // An owned object, or only the number of a referenced indirect object:
    // a reference costs no allocation of its own.
    struct Item {
        std::unique_ptr<TPdfObject> Owned;
        std::int32_t Reference = 0;
    };

    static void CheckNotNull(const TPdfObject* obj);
    TPdfObject* Resolve(const Item& item) const;

    TPdfObjectMgr* objectMgr_;
    std::vector<Item> items_;
};

// One entry of a dictionary: the key (a name, without its slash), the value it
// owns, and whether it is internal (found by lookups, never written).
class TPdfDictionaryElement {
public:
    // Fails with EPdfInvalidValue "internal error. wrong object." for a null value.
    TPdfDictionaryElement(std::string_view key, std::unique_ptr<TPdfObject> value,
                          bool isInternal = false);
    static TPdfDictionaryElement CreateAsInternal(std::string_view key,
                                                  std::unique_ptr<TPdfObject> value)
    {
        return TPdfDictionaryElement(key, std::move(value), true);
    }

    const std::string& Key() const { return key_; }
    // The value, unresolved: a reference is a TPdfVirtualObject.
    TPdfObject* Value() const;
    bool IsInternal() const { return isInternal_; }

private:
    friend class TPdfDictionary;
    // A reference to an indirect object keeps only its number until Value()
    // is asked for, so that references cost no allocation of their own.
    TPdfDictionaryElement(std::string_view key, std::int32_t reference, bool isInternal);
    bool IsRemoved() const { return value_ == nullptr && reference_ == 0; }
    void Remove();
    TPdfObject* Resolve(const TPdfObjectMgr* objectMgr) const;
    void WriteValue(PdfByteStream& stream) const;

    std::string key_;
    mutable std::unique_ptr<TPdfObject> value_;
    std::int32_t reference_ = 0; // object number when the value is a reference made here
    bool isInternal_;
};

// Keys are unique and kept in the order they were set; setting a key again
// moves it to the end. Lookups are cheap for large dictionaries too: removed
// entries leave a hole that is compacted away later, and a hash index over the
// keys is kept once a dictionary grows beyond a few entries.
class TPdfDictionary : public TPdfObject {
public:
    explicit TPdfDictionary(TPdfObjectMgr* objectMgr = nullptr);
    ~TPdfDictionary() override;

    // Removes key, then appends it with a value the dictionary takes over;
    // returns the value. A null pointer fails with EPdfInvalidValue
    // "internal error. wrong object." and changes nothing.
    template <std::derived_from<TPdfObject> T>
    T& AddItem(std::string_view key, std::unique_ptr<T> value)
    {
        T* added = value.get();
        Put(key, std::unique_ptr<TPdfObject>(std::move(value)), false);
        return *added;
    }
    // Removes key, then appends it with a reference to an indirect object (or
    // to what a reference refers to). A direct object fails with
    // EPdfInvalidOperation, as the dictionary could not own it.
    void AddItem(std::string_view key, const TPdfObject& value);
    // As AddItem, but the entry is internal: found by lookups, never written.
    template <std::derived_from<TPdfObject> T>
    T& AddInternalItem(std::string_view key, std::unique_ptr<T> value)
    {
        T* added = value.get();
        Put(key, std::unique_ptr<TPdfObject>(std::move(value)), true);
        return *added;
    }
    void AddInternalItem(std::string_view key, const TPdfObject& value);
    TPdfNumber& AddNumberItem(std::string_view key, std::int32_t value);
    TPdfName& AddNameItem(std::string_view key, std::string_view value);
    // Removes and destroys the entry with that key, if any.
    void RemoveItem(std::string_view key);

    // The entry at index (0-based) in written order, unresolved. The reference
    // stays valid until the dictionary is changed. Out of range: EPdfInvalidValue.
    TPdfDictionaryElement& Items(std::size_t index);
    std::size_t ItemCount() const { return elements_.size() - removedCount_; }

    // The value under key (exact bytes), a reference resolved through the
    // object manager (null without one); null when the key is absent.
    TPdfObject* ValueByName(std::string_view key) const;
    // ValueByName taken as the given class; null when absent or of another class.
    template <std::derived_from<TPdfObject> T> T* ValueAs(std::string_view key) const
    {
        return dynamic_cast<T*>(ValueByName(key));
    }
    TPdfNumber* PdfNumberByName(std::string_view key) const { return ValueAs<TPdfNumber>(key); }
    TPdfReal* PdfRealByName(std::string_view key) const { return ValueAs<TPdfReal>(key); }
    TPdfName* PdfNameByName(std::string_view key) const { return ValueAs<TPdfName>(key); }
    TPdfDictionary* PdfDictionaryByName(std::string_view key) const
    {
        return ValueAs<TPdfDictionary>(key);
    }
    TPdfArray* PdfArrayByName(std::string_view key) const { return ValueAs<TPdfArray>(key); }

    TPdfObjectMgr* ObjectMgr() const { return objectMgr_; }

    // "<<\r\n", "/Key value\r\n" per written entry, ">>".
    void WriteValue(PdfByteStream& stream) override;

private:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    void Put(std::string_view key, std::unique_ptr<TPdfObject> value, bool isInternal);
    void PutReference(std::string_view key, const TPdfObject& value, bool isInternal);
    void Append(TPdfDictionaryElement element);
    std::size_t FindSlot(std::string_view key) const;
    void RemoveSlot(std::size_t slot);
    void Compact();
    void RebuildIndex();

    TPdfObjectMgr* objectMgr_;
    std::vector<TPdfDictionaryElement> elements_; // in written order, with holes
    std::size_t removedCount_ = 0;                // holes in elements_
    // Key -> slot, looked up with string views without copying the key.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const
        {
            return std::hash<std::string_view>{}(key);
        }
    };
    using KeyIndex = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;
    std::unique_ptr<KeyIndex> index_;
};

// A stream object: an attribute dictionary holding "Length" and "Filter", and
// the data bytes. Data is never compressed; the length is set when written.
class TPdfStream : public TPdfObject {
public:
    explicit TPdfStream(TPdfObjectMgr* objectMgr = nullptr);

    TPdfDictionary& Attributes() { return *attributes_; }
    const TPdfDictionary& Attributes() const { return *attributes_; }
    // The data; producers append to it.
    PdfMemoryStream& Stream() { return *stream_; }

    // Drops a "FlateDecode" filter, sets "Length" to the data size, then writes
    // the attributes, "\r\nstream\r\n", the data and "\nendstream".
    void WriteValue(PdfByteStream& stream) override;

private:
    std::unique_ptr<TPdfDictionary> attributes_;
    std::unique_ptr<PdfMemoryStream> stream_;
};

// Bytes written exactly as they are.
class TPdfBinary : public TPdfObject {
public:
    TPdfBinary() : stream_(std::make_unique<PdfMemoryStream>()) {}
    PdfMemoryStream& Stream() { return *stream_; }
    void WriteValue(PdfByteStream& stream) override;

private:
    std::unique_ptr<PdfMemoryStream> stream_;
};

class TPdfXObject : public TPdfStream {
public:
    using TPdfStream::TPdfStream;
};

class TPdfImage : public TPdfXObject {
public:
    using TPdfXObject::TPdfXObject;
};

// The value of the dictionary's "Type" name, or the empty text.
std::string DictionaryType(const TPdfDictionary& dictionary);

} // namespace quillrow::pdf
