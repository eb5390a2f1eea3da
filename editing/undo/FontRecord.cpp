// Applying and taking back character formatting. Within the range every record of a changed property is
// removed (and kept), the new values go in at the range start and the old values in effect come back at its
// end; taking it back deletes the new values and puts the kept records back at their characters.
#include "editing/undo/FontRecord.h"

#include <algorithm>
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/ReadInt.h"

static_assert(kCharPropCount == 23, "the new values and the values at the end are 23 int32 each");

using undo_internal::ClearParCaches;

namespace {

bool Defined(const TCharFormatRec& f, int prop) {
    return f[prop] != kUndefined;
}

// The font goes first: the other records at a place are read after it.
void InsertDefined(TMemory& content, int32_t offset, const TCharFormatRec& values, const TCharFormatRec& which) {
    TMemory records;
    for (int i = 0; i < kCharPropCount; ++i)
        if (Defined(which, i)) AppendFormatRecord(records, static_cast<uint8_t>(i), values[i]);
    if (records.Length() > 0) content.Insert(records.Data(), offset, records.Length());
}

}  // namespace

TFormatFontOperation::TFormatFontOperation(TDoc* doc) : TSubOperation(doc) {
    for (int i = 0; i < kCharPropCount; ++i) NewValues[i] = EndValues[i] = kUndefined;
}

bool TFormatFontOperation::ParSpan(int32_t parIndex, int32_t& start, int32_t& end) const {
    const TPar* par = Doc->GetPar(parIndex);
    start = parIndex == StartPar ? StartChar : 0;
    end = parIndex == EndPar ? std::min(EndChar, par->GetCharCount()) : par->GetCharCount();
    return !Doc->IsRowEndPar(parIndex) && start < end;
}

void TFormatFontOperation::ResetPars() {
    Doc->MarkParDirty(StartPar);
    for (int32_t p = StartPar; p <= EndPar; ++p) {
        TPar* par = Doc->GetPar(p);
        par->NormalizeContent();
        ClearParCaches(*par);
    }
}

void TFormatFontOperation::ApplyToPar(int32_t parIndex, int32_t start, int32_t end) {
    TPar* par = Doc->GetPar(parIndex);
    TCharFormatRec inEffect = DefaultCharFormat;
    int32_t block = -1, charBlock = -1, charOfBlock = -1;
    bool endTaken = false;
    int32_t chars = 0;
    for (int32_t off = 0; off < par->Content.Length();) {
        uint8_t* p = par->Content.Data();
        const uint8_t kind = p[off] == 0 ? p[off + 1] : 0;
        if (p[off] != 0 || IsCharacterKind(kind)) {
            // The values at the end are those of the character after the range, records before it included:
            // normalisation may drop those records once the new values make them repeat.
            if (!endTaken && chars == end) {
                EndValues = inEffect;
                endTaken = true;
            }
            ++chars;
        }
        if (p[off] != 0) {
            ++off;
            continue;
        }
        if (!IsCharPropKind(kind)) {
            off += kRecordSize;
            continue;
        }
        const int32_t old = RecordValue(p + off);
        inEffect[kind] = old;
        if (!Defined(NewValues, kind) || chars < start || chars >= end) {
            off += kRecordSize;
            continue;
        }
        if (block < 0) {
            block = Removed.Length();
            Removed.AppendInt(parIndex);
            Removed.AppendInt(0);
        }
        if (charOfBlock != chars || charBlock < 0) {
            charBlock = Removed.Length();
            charOfBlock = chars;
            Removed.AppendInt(chars);
            Removed.AppendByte(0);
        }
        ++Removed.Data()[charBlock + 4];
        Removed.AppendByte(kind);
        Removed.AppendInt(old);
        if (kind == cpFont) {
            SetRecordValue(p + off, NewValues[cpFont]);  // stays, on the new font
            off += kRecordSize;
        } else {
            par->Content.Delete(off, kRecordSize);
        }
    }
    if (!endTaken) EndValues = inEffect;
    if (block >= 0) {
        const int32_t length = Removed.Length() - block - 8;
        std::memcpy(Removed.Data() + block + 4, &length, 4);
    }
    if (end < par->GetCharCount()) InsertDefined(par->Content, InsertionPoint(*par, end), EndValues, NewValues);
    InsertDefined(par->Content, ItemOffset(*par, start), NewValues, NewValues);
}

void TFormatFontOperation::Redo() {
    ResetPars();
    Removed.Clear();
    for (int32_t p = StartPar; p <= EndPar; ++p) {
        int32_t start, end;
        if (ParSpan(p, start, end)) ApplyToPar(p, start, end);
    }
    Doc->SetStateFlag(ufRenumberLists, true);
    Doc->SetStateFlag(ufParLayoutChanged, true);
}

void TFormatFontOperation::Undo() {
    ResetPars();
    int32_t lastEnd = -1, lastPar = -1;
    for (int32_t p = StartPar; p <= EndPar; ++p) {
        int32_t start, end;
        if (!ParSpan(p, start, end)) continue;
        TPar* par = Doc->GetPar(p);
        // The new values Redo put at the start go; the kept records then come back at their characters.
        // Each new value stands once at the start; delete them all.
        for (bool again = true; again;) {
            again = false;
            const int32_t item = ItemOffset(*par, start);
            for (int32_t off = InsertionPoint(*par, start); off < item; off += kRecordSize) {
                const uint8_t* rec = par->Content.Data() + off;
                if (rec[0] == 0 && IsCharPropKind(rec[1]) && Defined(NewValues, rec[1])) {
                    par->Content.Delete(off, kRecordSize);
                    again = true;
                    break;
                }
            }
        }
        lastPar = p;
        lastEnd = end;
    }
    const uint8_t* b = Removed.Data();
    for (int32_t off = 0; off + 8 <= Removed.Length();) {
        TPar* par = Doc->GetPar(ReadInt(b + off));
        const int32_t blockEnd = off + 8 + ReadInt(b + off + 4);
        off += 8;
        while (off < blockEnd) {
            const int32_t c = ReadInt(b + off);
            const int count = b[off + 4];
            off += 5;
            TMemory records;
            for (int k = 0; k < count; ++k, off += 5) AppendFormatRecord(records, b[off], ReadInt(b + off + 1));
            par->Content.Insert(records.Data(), ItemOffset(*par, c), records.Length());
        }
    }
    if (lastPar >= 0 && lastEnd < Doc->GetPar(lastPar)->GetCharCount()) {
        TPar* par = Doc->GetPar(lastPar);
        InsertDefined(par->Content, InsertionPoint(*par, lastEnd), EndValues, NewValues);
    }
    Doc->SetStateFlag(ufRenumberLists, true);
    Doc->SetStateFlag(ufParLayoutChanged, true);
}
