#pragma once

// Helpers shared by the PDF writer tests.

#include "pdf/PdfByteStream.h"
#include "pdf/PdfObjects.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace quillrow::pdf::test {

// The bytes an object writes where it is held (a reference for indirect objects).
inline std::string Bytes(TPdfObject& obj)
{
    TPdfMemoryStream stream;
    obj.WriteToStream(stream);
    return stream.Data();
}

// The bytes an object writes as its value.
inline std::string ValueBytes(TPdfObject& obj)
{
    TPdfMemoryStream stream;
    obj.WriteValue(stream);
    return stream.Data();
}

// Sets a flag when destroyed: shows who destroys what.
class TDestroyProbe : public TPdfNull {
public:
    explicit TDestroyProbe(bool& destroyed) : destroyed_(destroyed) {}
    ~TDestroyProbe() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

// Exit status and combined output of a shell command (a PDF reader, mostly).
struct CommandResult {
    int status = -1;
    std::string output;
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        result.output = "cannot run " + command;
        return result;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace quillrow::pdf::test
