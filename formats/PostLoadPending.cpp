// Post-load steps still being written.
#include "formats/ImportHelpers.h"
#include "formats/PostLoadFixUps.h"

// Gives the seven post-load repairs empty bodies: a call returns at once and leaves the document
// as read.
void FixUpStyles(TDocOpenContext&) {}
void MergeImportedLists(TDocOpenContext&) {}
void FixUpSymbolBullets(TDocOpenContext&) {}
void FixUpNoteStyles(TDocOpenContext&) {}
void LoadLinkedPictures(TDocOpenContext&) {}
void FixUpShapes(TDocOpenContext&) {}
void FixUpTables(TDocOpenContext&) {}
