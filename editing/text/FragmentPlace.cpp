// A caller's fragment fitted to where it lands: its paragraph formats say whether each paragraph stands in a
// table, and that is the place's to say, not the fragment's.
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/text/TextCommandsInternal.h"
#include "editing/undo/ContentFragment.h"
#include "foundation/runtime/Memory.h"

namespace {

// A fragment of whole rows brings its own table; its formats are right as they are.
bool HasTableEnds(const uint8_t* p, int32_t n) {
    for (int32_t off = 0; off < n;) {
        if (p[off] == 0) {
            if (off + 1 < n && (p[off + 1] == ckCellEnd || p[off + 1] == ckRowEnd)) return true;
            off += kRecordSize;
        } else if (p[off] == kFragmentParEnd && off + 1 < n && p[off + 1] == kFragmentParFormat) {
            off += kParFormatBlockSize + 1;
        } else {
            ++off;
        }
    }
    return false;
}

}  // namespace

// Paragraphs from outside a table pasted into a cell became cell paragraphs without a cell end, and table
// paragraphs pasted outside a table a row that never closes: either way the table around them broke.
void FitFragmentToPlace(const TDoc& doc, const TDocPosRec& at, TMemory& fragment) {
    if (at.ParIndex < 0 || at.ParIndex >= doc.GetParCount()) return;
    uint8_t* p = fragment.Data();
    const int32_t n = fragment.Length();
    if (HasTableEnds(p, n)) return;
    const int8_t inTable = doc.GetPar(at.ParIndex)->Format.InTable ? 1 : 0;
    TFragmentLayout layout;
    SplitFragment(p, n, layout);
    for (const TFragmentPar& par : layout.pars) {
        if (!par.hasFormat || (par.format.InTable != 0) == (inTable != 0)) continue;
        TParFormatRec format = par.format;
        format.InTable = inTable;
        // The block follows the paragraph's content, its end byte and the byte 30.
        std::memcpy(p + par.offset + par.length + 2, &format, sizeof format);
    }
}
