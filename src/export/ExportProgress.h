#pragma once

// What the export needs of its progress display: begun when the export
// starts, a gauge with a maximum and a position, an explicit refresh after
// every line (the export does not return to any event loop while it runs),
// and ended when the export ends, normally or not.

namespace quillrow::exporter {

class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void Begin() = 0;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void Refresh() = 0;
    virtual void End() = 0;
};

// A progress display that shows nothing.
class NullExportProgress : public ExportProgress {
public:
    void Begin() override {}
    void SetMaximum(int) override {}
    void SetPosition(int) override {}
    void Refresh() override {}
    void End() override {}
};

} // namespace quillrow::exporter
