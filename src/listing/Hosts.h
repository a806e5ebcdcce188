#pragma once

// What a listing run needs of the program around it. The desktop windows, the
// command-line front end and the tests each implement these. Texts are code
// page 932 bytes.

#include <cstdint>
#include <string_view>

namespace quillrow::listing {

class EntrySink;
class FolderSelection;
class LineList;

struct FontStyle {
    int Points = 9;
    bool Bold = false;
};

// The progress window: bar, big message panel, folder and file labels, the
// stop/close button and the status text.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void SetPanelCaption(std::string_view text) = 0;
    virtual void SetPanelFont(FontStyle font) = 0;
    virtual void SetButtonCaption(std::string_view text) = 0;
    virtual void SetButtonFont(FontStyle font) = 0;
    // Shows or hides the folder and file labels and their captions.
    virtual void SetLabelsVisible(bool visible) = 0;
    virtual void SetFolderText(std::string_view text) = 0;
    virtual void SetFileText(std::string_view text) = 0;
    virtual void SetProgressMaximum(std::int64_t maximum) = 0;
    virtual void SetProgressPosition(std::int64_t position) = 0;
};

// A progress view that shows nothing: for runs with no one to watch them.
class SilentProgress : public ProgressView {
public:
    void SetStatusText(std::string_view) override {}
    void SetPanelCaption(std::string_view) override {}
    void SetPanelFont(FontStyle) override {}
    void SetButtonCaption(std::string_view) override {}
    void SetButtonFont(FontStyle) override {}
    void SetLabelsVisible(bool) override {}
    void SetFolderText(std::string_view) override {}
    void SetFileText(std::string_view) override {}
    void SetProgressMaximum(std::int64_t) override {}
    void SetProgressPosition(std::int64_t) override {}
};

// The main window's text view with its two count labels. The list lines come
// in the encoding of the run's options (code page 932 or UTF-8); every other
// text is code page 932.
class TextView {
public:
    virtual ~TextView() = default;
    virtual void Clear() = 0;
    virtual void AppendLine(std::string_view line) = 0;
    virtual void AppendLines(const LineList& lines) = 0;
    virtual std::size_t LineCount() const = 0;
    virtual void ClearModified() = 0;
    virtual void SetFileCountText(std::string_view text) = 0;
    virtual void SetFolderCountText(std::string_view text) = 0;
};

// Notices (OK only) and the stop question (information icon, OK and Cancel).
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void ShowNotice(std::string_view text) = 0;
    // True for OK.
    virtual bool AskOkCancel(std::string_view text) = 0;
};

// Shows the folder selection and returns when the user has closed it.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    virtual void ChooseFolders(FolderSelection& selection) = 0;
};

// Lets pending window events through (repaint, the stop button).
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void ProcessEvents() = 0;
    // The census, which lets no events through, waits on a slow file system:
    // the window may be drawn and asked to close meanwhile, while the user's
    // input waits for the census to end.
    virtual void WhileCensusWaits() {}
};

struct ListingHosts {
    ProgressView& Progress;
    TextView& Text;
    Prompter& Prompts;
    FolderChooser& Chooser;
    EventPump& Events;
    // Where the entries of a complete list go besides the text view; none
    // when only the text is wanted.
    EntrySink* Entries = nullptr;
};

} // namespace quillrow::listing
