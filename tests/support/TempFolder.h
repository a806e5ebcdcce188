#pragma once

// A fresh folder under the temporary folder (TMPDIR, else /tmp) for one test,
// removed with everything in it when the test ends.

#include <string>

namespace quillrow::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Root() const { return root_; }
    std::string operator/(const std::string& relative) const { return root_ + "/" + relative; }

private:
    std::string root_;
};

} // namespace quillrow::testing
