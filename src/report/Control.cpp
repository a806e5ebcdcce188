/*
 * Keeps a tree of owned controls laid out and its observers informed. Changes to bounds or to the
 * child list lead to Realign, which places aligned children through SetBounds, and that realigns
 * their own children in turn; so a new size travels down the tree while Changed reports travel up
 * it. Moving a control is RemoveChild followed by InsertChild, with ownership passing between them
 * as a unique_ptr.
 */
#include "report/Control.h"

#include "report/ReportObserver.h"

#include <algorithm>
#include <stdexcept>

namespace quillrow::report {

Control::Control(int width, int height) : width_(width), height_(height) {}

Control::~Control() = default;

void Control::SetParent(Control& parent)
{
    if (parent_ == nullptr)
        throw std::logic_error("SetParent --the control has no owner; use Place");
    // The refusals come before RemoveChild, so a throw leaves the tree untouched. Asking for the
    // current parent is no move and passes even for a bound control.
    Control* target = ResolveParent(&parent);
    if (target == parent_)
        return;
    if (BoundToParent())
        throw std::logic_error("SetParent --" + ClassName() + " can not leave its parent");
    target->InsertChild(parent_->RemoveChild(this));
}

void Control::SetName(std::string name)
{
    if (name != name_) {
        name_ = std::move(name);
        Changed();
    }
}

void Control::SetVisible(bool visible)
{
    if (visible != visible_) {
        visible_ = visible;
        Changed();
    }
}

void Control::Changed() const
{
    // Observers further up receive the control that changed, not the ancestor they watch.
    for (const Control* c = this; c != nullptr; c = c->parent_)
        if (c->observer_ != nullptr)
            c->observer_->ComponentChanged(*this);
}

std::unique_ptr<Control> Control::Detach()
{
    if (parent_ == nullptr)
        return nullptr;
    if (BoundToParent())
        throw std::logic_error("Detach --" + ClassName() + " can not leave its parent");
    return parent_->RemoveChild(this);
}

void Control::InsertChild(std::unique_ptr<Control> child)
{
    auto at = controls_.end();
    if (!child->IsWindowed()) {
        // A non-windowed child goes in front of the first windowed one: added to an item and a
        // panel, it becomes the second child.
        at = std::find_if(controls_.begin(), controls_.end(),
                          [](const auto& c) { return c->IsWindowed(); });
    }
    child->parent_ = this;
    controls_.insert(at, std::move(child));
    Realign();
    Changed();
}

std::unique_ptr<Control> Control::RemoveChild(Control* child)
{
    // The child must be in controls_; both callers ensure this by going through its parent_.
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [child](const auto& c) { return c.get() == child; });
    std::unique_ptr<Control> owned = std::move(*it);
    controls_.erase(it);
    owned->parent_ = nullptr;
    Realign();
    Changed();
    return owned;
}

void Control::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The new bounds are stored first because the parent's pass reads them. It may override them
    // at once: a top-docked child set to width 50 in a parent 100 wide is back at 100 here.
    ParentRealign();
    if (resized)
        Realign();
    Changed();
}

void Control::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    ParentRealign();
    Changed();
}

void Control::ParentRealign()
{
    if (parent_ != nullptr && align_ != alNone && align_ != alCustom)
        parent_->Realign();
}

void Control::Realign()
{
    // A child's SetBounds asks its parent to realign again; the guard makes
    // that a no-op while this pass places the children.
    if (aligning_)
        return;
    aligning_ = true;
    Rect r = AlignRect();
    auto place = [](Control& c, int left, int top, int width, int height) {
        c.SetBounds(left, top, width, height);
    };
    // Each docked child cuts its strip off r. In 100 by 50, a top child 20 high gets 0, 0, 100, 20
    // (left, top, width, height), a left child 30 wide then gets 0, 20, 30, 30, and a client child
    // 30, 20, 70, 30.
    for (TAlign edge : {alTop, alBottom, alLeft, alRight}) {
        for (const auto& child : controls_) {
            Control& c = *child;
            if (c.align_ != edge)
                continue;
            switch (edge) {
            case alTop:
                place(c, r.Left, r.Top, r.Width(), c.height_);
                // A child higher than the space left keeps its height, but r.Top stops at
                // r.Bottom, so later children get no negative height.
                r.Top = std::min(r.Top + c.height_, r.Bottom);
                break;
            case alBottom:
                place(c, r.Left, r.Bottom - c.height_, r.Width(), c.height_);
                r.Bottom = std::max(r.Bottom - c.height_, r.Top);
                break;
            case alLeft:
                place(c, r.Left, r.Top, c.width_, r.Height());
                r.Left = std::min(r.Left + c.width_, r.Right);
                break;
            default:
                place(c, r.Right - c.width_, r.Top, c.width_, r.Height());
                r.Right = std::max(r.Right - c.width_, r.Left);
                break;
            }
        }
    }
    for (const auto& child : controls_)
        if (child->align_ == alClient)
            place(*child, r.Left, r.Top, r.Width(), r.Height());
    aligning_ = false;
}

} // namespace quillrow::report
