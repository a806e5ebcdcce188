#pragma once

// The small control tree the report components are built on: a parent, a
// position and size in whole units, an alignment and ordered, owned children.
// It stands in for the window toolkit's panels and graphic controls so that
// report layouts can be built and printed without any window system.

#include <memory>
#include <string>
#include <vector>

namespace quillrow::report {

class ReportObserver;

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const Rect&) const = default;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

class Control {
public:
    Control(int width, int height);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The class name used in parent errors.
    virtual std::string ClassName() const = 0;
    // Windowed controls (panels) follow all non-windowed ones (items) in the
    // child order, whatever the order in which they were added.
    virtual bool IsWindowed() const = 0;

    // Hands the control to a parent, which owns it from then on. The control's
    // parent rules may refuse the parent by throwing (the caller then still
    // owns the control) or place it into another control. Returns the control.
    template <class T> static T* Place(std::unique_ptr<T>&& control, Control& parent)
    {
        Control* target = static_cast<Control*>(control.get())->ResolveParent(&parent);
        T* raw = control.get();
        target->InsertChild(std::unique_ptr<Control>(control.release()));
        return raw;
    }
    // Moves an owned control to another parent under the same rules; with a
    // refused parent it stays where it is. A control without a parent has no
    // owner to move it from: use Place for it.
    void SetParent(Control& parent);
    // Takes the control away from its parent and gives it to the caller.
    // A control bound to its parent raises std::logic_error instead.
    std::unique_ptr<Control> Detach();

    Control* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    void SetBounds(int left, int top, int width, int height);
    // (Left, Top, Left + Width, Top + Height) in the parent's coordinates.
    Rect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    Rect ClientRect() const { return {0, 0, width_, height_}; }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // Watches this control and everything below it (null stops watching).
    // Not owned: the observer must outlive the watch or end it.
    void SetObserver(ReportObserver* observer) { observer_ = observer; }
    // Tells the observers of this control and of its parents that it changed.
    // The setters call it for every accepted change; callers that change an
    // owned list in place (TPRText::Lines) call it when they are done.
    void Changed() const;

protected:
    // The parent this control really goes to when `requested` is asked for;
    // throws when the control may not sit there. The default takes any parent.
    virtual Control* ResolveParent(Control* requested) { return requested; }
    // True for a control that its parent refers to for its whole life (the
    // grid panel's cell): it can then be neither detached nor moved.
    virtual bool BoundToParent() const { return false; }
    // The rectangle in which the aligned children are placed.
    virtual Rect AlignRect() const { return ClientRect(); }
    // Places the aligned children: docked edges in child order, then the
    // client-aligned ones in what is left.
    void Realign();

private:
    void InsertChild(std::unique_ptr<Control> child);
    std::unique_ptr<Control> RemoveChild(Control* child);
    void ParentRealign();

    Control* parent_ = nullptr;
    ReportObserver* observer_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::string name_;
    int left_ = 0;
    int top_ = 0;
    int width_;
    int height_;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool aligning_ = false;
};

} // namespace quillrow::report
