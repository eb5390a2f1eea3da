// Registers the routines of the field, hyperlink, bookmark, index-entry and drop-cap codes.
#include "editing/fields/FieldCommands.h"

#include "editing/fields/Bookmarks.h"
#include "editing/fields/Hyperlinks.h"

void InstallFieldCommands() {
    RegisterBookmarkRoutines();
    RegisterHyperlinkRoutines();
}
