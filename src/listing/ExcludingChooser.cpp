/*
 * Turns the list of excluded names into UncheckName calls on the folder selection.
 */
#include "listing/ExcludingChooser.h"

#include "listing/FolderSelection.h"

namespace quillrow::listing {

void ExcludingChooser::ChooseFolders(FolderSelection& selection)
{
    for (const auto& name : excluded_)
        selection.UncheckName(name);
}

} // namespace quillrow::listing
