#pragma once

// Reading a text file for the window without ever blocking it. The file is
// opened without waiting for a writer (a named pipe that no program writes
// to would otherwise hold the window for good); a regular file is read at
// once, a pipe on a worker thread behind a small window with a stop button
// while the main window goes on answering events.

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

class QWidget;

namespace quillrow::app {

// How long a pipe may stay silent, before its first byte or between two
// reads, before the read gives up on it.
inline constexpr std::chrono::milliseconds kPipeSilenceLimit{2000};

// The file's bytes: a regular file or a pipe of at most
// exporter::kMaxTextFileBytes. Nothing when stop was set during the read.
// Throws exporter::ETextFileError naming the file and the cause, also for a
// pipe that stays silent for longer than silenceLimit.
std::optional<std::string> ReadTextFileBytes(const std::string& fileName,
                                             std::chrono::milliseconds silenceLimit,
                                             const std::atomic<bool>& stop);

// The same for the window: a pipe is read on a worker thread while a window
// modal to parent shows the file's name and a stop button. Nothing when the
// user stopped the read.
std::optional<std::string>
ReadTextFileInWindow(QWidget* parent, const std::string& fileName,
                     std::chrono::milliseconds silenceLimit = kPipeSilenceLimit);

} // namespace quillrow::app
