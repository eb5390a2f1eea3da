// Registers the routines of the field, hyperlink, bookmark, index-entry and drop-cap codes.
#include "editing/fields/FieldCommands.h"

#include "editing/fields/Bookmarks.h"
#include "editing/fields/DropCaps.h"
#include "editing/fields/FieldEditing.h"
#include "editing/fields/FieldUpdate.h"
#include "editing/fields/Hyperlinks.h"

void InstallFieldCommands() {
    RegisterBookmarkRoutines();
    RegisterHyperlinkRoutines();
    InstallFieldUpdate();
    RegisterFieldEditingRoutines();
    InstallDropCaps();
}
