/*
 * Keeps a check mark per entry and a count of checked entries per name, so that asking about a
 * name needs no scan.
 */
#include "listing/FolderSelection.h"

namespace quillrow::listing {

FolderSelection::FolderSelection(std::vector<std::string> names)
    : names_(std::move(names)),
      checked_(names_.size(), false)
{
    // All marks start false, so each entry is counted here once.
    CheckAll();
}

void FolderSelection::SetChecked(std::size_t index, bool checked)
{
    // Setting the same state twice must not change the count.
    if (checked_[index] == checked)
        return;
    checked_[index] = checked;
    const std::string_view name = names_[index];
    // With two checked entries of one name the count is 2; unchecking one leaves 1, and the name
    // stays selected.
    if (checked)
        ++checkedByName_[name];
    else if (--checkedByName_[name] == 0)
        checkedByName_.erase(name);
}

void FolderSelection::CheckAll()
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        SetChecked(i, true);
}

void FolderSelection::UncheckAll()
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        SetChecked(i, false);
}

void FolderSelection::UncheckName(std::string_view name)
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            SetChecked(i, false);
}

bool FolderSelection::IsFolderSelected(std::string_view name) const
{
    return checkedByName_.find(name) != checkedByName_.end();
}

} // namespace quillrow::listing
