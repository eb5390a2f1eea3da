// Row formats given as images: the table commands and the format brush hand over the rows with their new images.
#include <memory>

#include "document/Doc.h"
#include "editing/undo/TableRecords.h"

// The record keeps only the words of the images that differ from the rows; a snapshot that changes nothing
// records nothing. Rows and images go in pairs.
void TDoc::FormatRows(const TRowSnapshot& snapshot) {
    if (snapshot.Rows.empty() || snapshot.Rows.size() != snapshot.Images.size()) return;
    auto record = std::make_unique<TFormatRowsOperation>(this, snapshot);
    if (record->Differences.Length() == 0) return;
    record.release()->Execute();
}
