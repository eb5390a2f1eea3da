// Post-load steps still being written.
#include "formats/ImportHelpers.h"
#include "formats/PostLoadFixUps.h"

void ReadPictureBullets(TDocOpenContext&) {}
void ReadStateBookmarks(TDocOpenContext&) {}
void RenameClashingBookmarks(TDocOpenContext&) {}
void FixUpStyles(TDocOpenContext&) {}
void MergeImportedLists(TDocOpenContext&) {}
void FixUpSymbolBullets(TDocOpenContext&) {}
void FixUpNoteStyles(TDocOpenContext&) {}
void LoadLinkedPictures(TDocOpenContext&) {}
void FixUpShapes(TDocOpenContext&) {}
void FixUpTables(TDocOpenContext&) {}
