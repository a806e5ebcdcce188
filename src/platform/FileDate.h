#pragma once

// Last-write times as the list shows them: local time, seconds rounded down
// to an even number (the two-second resolution of packed file dates), written
// "yyyy/MM/dd H:mm:ss", or the date alone when the time is exactly 0:00:00.

#include <ctime>
#include <optional>
#include <string>

namespace quillrow::platform {

// Gives nothing when the time cannot be converted to local time.
std::optional<std::string> FormatFileTime(std::time_t modified);

// Appends the text to out; false (out unchanged) when it cannot be converted.
bool AppendFileTime(std::string& out, std::time_t modified);

// The same from the local time already broken down (for callers that also
// need the time in another form).
void AppendFileTime(std::string& out, const std::tm& local);

} // namespace quillrow::platform
