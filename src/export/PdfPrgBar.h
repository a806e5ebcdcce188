#pragma once

// What the export needs of its progress display: shown when the export
// starts, a gauge with a maximum and a position, an explicit repaint after
// every line (the export does not return to any event loop while it runs),
// and closed when the export ends, normally or not.

namespace quillrow::exporter {

class IPdfProgress {
public:
    virtual ~IPdfProgress() = default;
    virtual void Show() = 0;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void Repaint() = 0;
    virtual void Close() = 0;
};

// A progress display that shows nothing.
class TNullPdfProgress : public IPdfProgress {
public:
    void Show() override {}
    void SetMaximum(int) override {}
    void SetPosition(int) override {}
    void Repaint() override {}
    void Close() override {}
};

} // namespace quillrow::exporter
