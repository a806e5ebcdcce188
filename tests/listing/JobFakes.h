/*
 * Lets a listing job run without real windows and records what it tells them. Each fake implements
 * one interface the job talks to, keeping either the latest value or a history of the calls. Hooks
 * let a test act in the middle of a run, for example to request a stop or change the selection;
 * they run inside the job's own call. JobRig holds one of each fake with the run control and
 * starts a job on them.
 */
#pragma once

// Recording stand-ins for the windows around a listing run.

#include "listing/FolderSelection.h"
#include "listing/Hosts.h"
#include "listing/LineList.h"
#include "listing/ListingJob.h"
#include "listing/RunControl.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillrow::testing {

struct FakeProgress : listing::ProgressView {
    std::string status, panel, button, folder, file;
    bool labelsVisible = false;
    listing::FontStyle panelFont{}, buttonFont{};
    // The history of the status texts; status holds just the latest.
    std::vector<std::string> statuses;
    std::vector<std::int64_t> maxima, positions;

    void SetStatusText(std::string_view text) override { statuses.emplace_back(status = text); }
    void SetPanelCaption(std::string_view text) override { panel = text; }
    void SetPanelFont(listing::FontStyle font) override { panelFont = font; }
    void SetButtonCaption(std::string_view text) override { button = text; }
    void SetButtonFont(listing::FontStyle font) override { buttonFont = font; }
    void SetLabelsVisible(bool visible) override { labelsVisible = visible; }
    void SetFolderText(std::string_view text) override { folder = text; }
    void SetFileText(std::string_view text) override { file = text; }
    void SetProgressMaximum(std::int64_t maximum) override { maxima.push_back(maximum); }
    void SetProgressPosition(std::int64_t position) override { positions.push_back(position); }
};

struct FakeText : listing::TextView {
    // The view starts with a line and with counts, so a test can tell a value the job left alone
    // from one it cleared or wrote.
    std::vector<std::string> lines{"old line"};
    std::string fileCount = "7", folderCount = "8";
    bool modifiedCleared = false;
    int singleAppends = 0, bulkAppends = 0;
    // Called after single appends only, with the count including the new line. A bulk append does
    // not call it.
    std::function<void(std::size_t lineCount)> afterAppend;
    bool failOnAppend = false;

    void Clear() override { lines.clear(); }
    void AppendLine(std::string_view line) override
    {
        // Thrown before anything is counted or stored, so the failed line leaves no trace.
        if (failOnAppend)
            throw std::runtime_error("text view full");
        ++singleAppends;
        lines.emplace_back(line);
        if (afterAppend)
            afterAppend(lines.size());
    }
    void AppendLines(const listing::LineList& list) override
    {
        // Counts operations, not lines: a list of 1002 lines adds one.
        ++bulkAppends;
        for (std::size_t i = 0; i < list.size(); ++i)
            lines.emplace_back(list[i]);
    }
    std::size_t LineCount() const override { return lines.size(); }
    void ClearModified() override { modifiedCleared = true; }
    void SetFileCountText(std::string_view text) override { fileCount = text; }
    void SetFolderCountText(std::string_view text) override { folderCount = text; }
};

struct FakePrompter : listing::Prompter {
    std::vector<std::string> notices, questions;
    // The default answer OK confirms a stop; a test sets false to let the run go on.
    bool answerOk = true;
    void ShowNotice(std::string_view text) override { notices.emplace_back(text); }
    bool AskOkCancel(std::string_view text) override
    {
        questions.emplace_back(text);
        return answerOk;
    }
};

struct FakeChooser : listing::FolderChooser {
    int shown = 0;
    std::vector<std::string> items;
    std::function<void(listing::FolderSelection&)> choose;
    void ChooseFolders(listing::FolderSelection& selection) override
    {
        ++shown;
        // The offered names are noted before the hook runs. They add up over several runs of one
        // rig.
        for (std::size_t i = 0; i < selection.size(); ++i)
            items.emplace_back(selection.Name(i));
        if (choose)
            choose(selection);
    }
};

struct FakeEvents : listing::EventPump {
    int count = 0;
    std::function<void(int)> onEvent;
    void ProcessEvents() override
    {
        // Raised before the hook is called, so the first event is number 1.
        ++count;
        if (onEvent)
            onEvent(count);
    }
};

struct JobRig {
    FakeProgress progress;
    FakeText text;
    FakePrompter prompts;
    FakeChooser chooser;
    FakeEvents events;
    listing::RunControl control;

    // Clearing the stop request lets a rig run again after a stopped run. The fakes' counters and
    // histories are not reset, so a test that counts calls of a second run needs a new rig.
    bool Run(const std::string& folder, const listing::ListingOptions& options = {})
    {
        control.ClearStop();
        listing::ListingJob job(folder, options, {progress, text, prompts, chooser, events},
                                control);
        return job.Run();
    }
};

} // namespace quillrow::testing
