#pragma once

// The output folder selection: one checked item per subfolder name that the
// census found (duplicates kept, census order). Folders are matched by name
// alone: a name is selected while at least one item of that name is checked.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillrow::listing {

class FolderSelection {
public:
    // Native name bytes; every item starts checked.
    explicit FolderSelection(std::vector<std::string> names);
    // The name index refers into the items: not copyable.
    FolderSelection(const FolderSelection&) = delete;
    FolderSelection& operator=(const FolderSelection&) = delete;

    std::size_t size() const { return names_.size(); }
    std::string_view Name(std::size_t index) const { return names_[index]; }
    bool IsChecked(std::size_t index) const { return checked_[index]; }
    void SetChecked(std::size_t index, bool checked);

    void CheckAll();
    void UncheckAll();
    // Unchecks every item of that name (byte for byte).
    void UncheckName(std::string_view name);

    // True when an item of exactly this name (case included) is checked.
    bool IsFolderSelected(std::string_view name) const;

private:
    std::vector<std::string> names_;
    std::vector<bool> checked_;
    // Checked items per name: the walk asks once per subfolder, so a lookup
    // must not scan the list.
    std::unordered_map<std::string_view, std::size_t> checkedByName_;
};

} // namespace quillrow::listing
