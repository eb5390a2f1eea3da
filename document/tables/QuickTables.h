// Quick tables: the rows of the first table of the default table template ("Default Table.rtf" in the program's
// documents folder), copied with the formats of their cells' first paragraphs.
#pragma once
#include <string>
#include <vector>

#include "document/tables/TableRow.h"
#include "foundation/Seam.h"

class TDoc;
class TMemory;

// What loading the template asks of the document files, installed when they exist (the open document of its
// path comes from the shell's services, DocServices.h). Until then only a template that is already open as a
// document can be read.
struct TQuickTableServices {
    // Reads the file, its format detected, into the new headless document; false when it could not be read.
    bool (*openDocument)(TDoc& doc, const std::string& path) = nullptr;
};

// The state flag set on the headless template document while it is read.
constexpr uint8_t kQuickTableTemplateFlag = 108;

std::string GetDefaultTablePath();

// The row images of the first table of the template (the open document of that path, else the file read into a
// headless document that is freed afterwards); empty when there is no template, it cannot be read or it has no
// table. With a buffer, see CopyFirstTableRows.
std::vector<TTableRowImage> LoadQuickTableRows(TMemory* buffer);

// The first table of a document in the text's order, with all its rows. With a buffer, it is sized to one slot (a TParFormatRec, then a TCharFormatRec) per
// paragraph of the table, and each copied cell, in row and cell order, takes the next slot: the paragraph format
// of the cell's first paragraph and the character format at its start; the cell's QuickParFormat and
// QuickCharFormat name that slot (from 1). The buffer must then outlive the images and not change.
std::vector<TTableRowImage> CopyFirstTableRows(TDoc& doc, TMemory* buffer);
// The formats of a copied cell in the buffer; nil for a cell without them.
const TParFormatRec* QuickParFormatOf(const TTableCellImage& cell, const TMemory& buffer);
const TCharFormatRec* QuickCharFormatOf(const TTableCellImage& cell, const TMemory& buffer);
