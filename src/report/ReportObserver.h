#pragma once

// What a view of a report layout implements to hear about changes: every
// accepted change of a component's property, position, size or children is
// reported once the component holds its new state. The report layer draws
// nothing itself; the desktop program's view repaints what changed.

namespace quillrow::report {

class Control;

class ReportObserver {
public:
    virtual ~ReportObserver() = default;
    // `component` is the control whose state changed; for a child added or
    // taken away it is the parent.
    virtual void ComponentChanged(const Control& component) = 0;
};

} // namespace quillrow::report
