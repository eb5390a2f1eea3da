// Walking content fragments and content streams item by item.
#include "editing/undo/ContentFragment.h"

#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Par.h"
#include "foundation/runtime/Memory.h"

// Text bytes are never 0, 29 or 30 (text starts at 32), so the paragraph bytes cannot be mistaken for text.
void SplitFragment(const uint8_t* p, int32_t n, TFragmentLayout& layout) {
    layout.pars.clear();
    int32_t start = 0;
    for (int32_t off = 0; off < n;) {
        const uint8_t b = p[off];
        if (b == 0) {
            off += kRecordSize;
        } else if (b == kFragmentParEnd) {
            TFragmentPar par;
            par.offset = start;
            par.length = off - start;
            ++off;
            if (off < n && p[off] == kFragmentParFormat && off + kParFormatBlockSize <= n) {
                par.hasFormat = true;
                std::memcpy(&par.format, p + off + 1, sizeof(TParFormatRec));
                off += kParFormatBlockSize;
            }
            layout.pars.push_back(par);
            start = off;
        } else {
            ++off;
        }
    }
    layout.remainderOffset = start;
    layout.remainderLength = n - start;
}

int32_t AppendStreamClasses(const uint8_t* p, int32_t n, TMemory& classes) {
    int32_t count = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            classes.AppendByte(p[off]);
            ++count;
            ++off;
            continue;
        }
        const uint8_t kind = p[off + 1];
        if (IsCharacterKind(kind)) {
            classes.AppendByte(ClassOfRecord(kind, RecordValue(p + off)));
            ++count;
        }
        off += kRecordSize;
    }
    return count;
}

int32_t ItemOffset(const TPar& par, int32_t c) {
    if (c >= par.GetCharCount()) return par.Content.Length();
    return par.CharToStreamOffset(c);
}

int32_t InsertionPoint(const TPar& par, int32_t c) {
    if (c <= 0) return 0;
    if (c > par.GetCharCount()) return par.Content.Length();
    const int32_t item = par.CharToStreamOffset(c - 1);
    return item + (par.Content.Data()[item] == 0 ? kRecordSize : 1);
}

int32_t SkipZeroWidth(const TPar& par, int32_t offset) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    while (offset + kRecordSize <= n && p[offset] == 0 && IsZeroWidthKind(p[offset + 1])) offset += kRecordSize;
    return offset;
}

int32_t SkipMarks(const TPar& par, int32_t offset) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    while (offset + kRecordSize <= n && p[offset] == 0 && IsFieldMarkKind(p[offset + 1])) offset += kRecordSize;
    return offset;
}
