#pragma once

// A folder chooser without a window: it unticks every folder of the given
// names, as a person would in the selection window, and takes the rest.

#include "listing/Hosts.h"

#include <string>
#include <vector>

namespace quillrow::listing {

class ExcludingChooser : public FolderChooser {
public:
    explicit ExcludingChooser(const std::vector<std::string>& excluded) : excluded_(excluded) {}
    void ChooseFolders(FolderSelection& selection) override;

private:
    const std::vector<std::string>& excluded_;
};

} // namespace quillrow::listing
