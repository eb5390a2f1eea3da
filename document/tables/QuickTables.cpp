// Quick tables from the default table template.
#include "document/tables/QuickTables.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/paragraphs/Par.h"
#include "foundation/files/Files.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"

namespace {

constexpr const char* kDefaultTableFileName = "Default Table.rtf";
constexpr int32_t kSlotSize = static_cast<int32_t>(sizeof(TParFormatRec) + sizeof(TCharFormatRec));
static_assert(sizeof(TParFormatRec) % alignof(TCharFormatRec) == 0 && kSlotSize % alignof(TCharFormatRec) == 0,
              "character formats in the slots stay aligned");

// The paragraph that ends the first row standing in the text, or -1. Tables read from a file (the default table
// file is one) carry no table-start field, so the text's order decides which table comes first.
int32_t FirstRowEndPar(const TDoc& doc) {
    for (int32_t i = 0; i < doc.GetParCount(); ++i)
        if (doc.IsRowEndPar(i) && doc.GetTableRow(i)) return i;
    return -1;
}

// Walks the table's paragraphs cell by cell; a damaged row with fewer cell paragraphs than cells leaves the
// remaining cells without formats, and the walk never leaves the table or the buffer.
void FillCellFormats(TDoc& doc, const TDocRangeRec& table, std::vector<TTableRowImage>& images, TMemory& buffer) {
    const int32_t first = table.StartPos.ParIndex, last = table.EndPos.ParIndex;
    const int32_t slots = last - first + 1;
    buffer.SetSize(slots * kSlotSize);
    std::memset(buffer.Data(), 0, static_cast<size_t>(buffer.Length()));
    int32_t slot = 0;
    int32_t par = first;
    for (TTableRowImage& image : images) {
        for (int32_t k = 0; k < std::min(image.CellCount, kMaxTableCells); ++k) {
            TTableCellImage& cell = image.Cells[k];
            if (par > last || slot >= slots || doc.IsRowEndPar(par)) break;
            uint8_t* p = buffer.Data() + slot * kSlotSize;
            auto* parFormat = reinterpret_cast<TParFormatRec*>(p);
            auto* charFormat = reinterpret_cast<TCharFormatRec*>(p + sizeof(TParFormatRec));
            *parFormat = doc.GetPar(par)->Format;
            doc.GetCharFormatInPar(par, 0, *charFormat);
            ++slot;
            cell.QuickParFormat = cell.QuickCharFormat = static_cast<uint32_t>(slot);
            TDocRangeRec cellRange;
            doc.GetCellRange(par, cellRange);
            par = std::max(cellRange.EndPos.ParIndex, par) + 1;
        }
        while (par <= last && !doc.IsRowEndPar(par)) ++par;
        ++par;
    }
}

}  // namespace

std::string GetDefaultTablePath() {
    return GetAppFolder(kAppFolderDocuments) + kDefaultTableFileName;
}

// A row object that no longer stands in the text (a damaged table) is passed over.
std::vector<TTableRowImage> CopyFirstTableRows(TDoc& doc, TMemory* buffer) {
    std::vector<TTableRowImage> images;
    const int32_t rowEnd = FirstRowEndPar(doc);
    if (rowEnd < 0) return images;
    TPooledList rows;
    TDocRangeRec table;
    doc.GetTableRows(rowEnd, *rows, table);
    for (int i = 0; i < rows->Count(); ++i) images.push_back(static_cast<const TTableRow*>((*rows)[i])->GetImage());
    if (buffer) FillCellFormats(doc, table, images, *buffer);
    return images;
}

// A slot outside the buffer (an image kept after the buffer changed) has no formats.
const TParFormatRec* QuickParFormatOf(const TTableCellImage& cell, const TMemory& buffer) {
    const int64_t offset = (int64_t{cell.QuickParFormat} - 1) * kSlotSize;
    if (cell.QuickParFormat == 0 || offset + kSlotSize > buffer.Length()) return nullptr;
    return reinterpret_cast<const TParFormatRec*>(buffer.Data() + offset);
}

const TCharFormatRec* QuickCharFormatOf(const TTableCellImage& cell, const TMemory& buffer) {
    const int64_t offset = (int64_t{cell.QuickCharFormat} - 1) * kSlotSize;
    if (cell.QuickCharFormat == 0 || offset + kSlotSize > buffer.Length()) return nullptr;
    return reinterpret_cast<const TCharFormatRec*>(buffer.Data() + offset + sizeof(TParFormatRec));
}

std::vector<TTableRowImage> LoadQuickTableRows(TMemory* buffer) {
    const std::string path = GetDefaultTablePath();
    if (const auto findOpen = Answers<TDocShellServices>().findOpenDoc)
        if (TDoc* open = findOpen(path)) return CopyFirstTableRows(*open, buffer);
    if (!Answers<TQuickTableServices>().openDocument || !FileExists(path)) return {};
    auto doc = std::make_unique<TDoc>(true);
    doc->SetStateFlag(kQuickTableTemplateFlag, true);
    if (!Answers<TQuickTableServices>().openDocument(*doc, path)) return {};
    return CopyFirstTableRows(*doc, buffer);
}
