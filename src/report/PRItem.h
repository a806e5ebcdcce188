#pragma once

// The base of the printable items: leaves of a report layout that a panel
// asks to print themselves into a rectangle in page coordinates.

#include "report/Control.h"

#include <string>

namespace quillrow::report {

class TPRCanvas;
class TPRPage;

class TPRItem : public Control {
public:
    TPRItem() : Control(100, 30) {}

    std::string ClassName() const override { return "TPRItem"; }
    bool IsWindowed() const override { return false; }

    // Prints nothing here; the text item prints its lines.
    virtual void PrintTo(TPRCanvas& canvas, Rect rect);

    // The page of the parent panel; null when the item is not on a page.
    TPRPage* FindPage() const;

    bool Printable() const { return printable_; }
    void SetPrintable(bool value) { Store(printable_, value); }

protected:
    // Stores a property's new value; a change is told to the observers.
    template <class T> void Store(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            Changed();
        }
    }

    // Only a report panel may hold an item; a grid panel takes it into its
    // cell panel; anything else raises "this component must set on TPRPanel".
    Control* ResolveParent(Control* requested) override;

private:
    bool printable_ = true;
};

} // namespace quillrow::report
