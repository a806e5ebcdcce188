#pragma once

// A stand-in document for the tests: a cross-reference table and an object
// list that destroys its wrappers last first, before the table.

#include "pdf/PdfDocBase.h"

#include <memory>
#include <vector>

namespace quillrow::pdf::test {

class TestDoc : public PdfDocBase {
public:
    ~TestDoc() override
    {
        while (!objectList_.empty())
            objectList_.pop_back();
    }
    TPdfXref& GetXref() override { return xref_; }
    TPdfDictionaryWrapper& AddToObjectList(std::unique_ptr<TPdfDictionaryWrapper> wrapper) override
    {
        objectList_.push_back(std::move(wrapper));
        return *objectList_.back();
    }
    bool HoldsWrapper(const TPdfDictionaryWrapper* wrapper) const override
    {
        for (const auto& held : objectList_)
            if (held.get() == wrapper)
                return true;
        return false;
    }
    std::size_t ObjectListSize() const { return objectList_.size(); }

    // A registered page dictionary (with no content).
    TPdfDictionary& AddPageDictionary()
    {
        auto& page = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
        page.AddNameItem("Type", "Page");
        return page;
    }

private:
    TPdfXref xref_;
    std::vector<std::unique_ptr<TPdfDictionaryWrapper>> objectList_;
};

} // namespace quillrow::pdf::test
