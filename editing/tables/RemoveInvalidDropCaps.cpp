// Drop-cap validity: the insertion and deletion primitives and text-to-table ask after each change whether the
// drop caps of a paragraph still qualify.
#include "editing/tables/RemoveInvalidDropCaps.h"

#include <algorithm>
#include <vector>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/FieldMarkEditing.h"

namespace {

// The drop-cap fields with a mark in the paragraph, in field-list order. Only the records are read: a paragraph
// without drop caps costs one pass over its records.
std::vector<TField*> DropCapsMarkedIn(const TDoc& doc, const TPar& par) {
    std::vector<TField*> caps;
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
            continue;
        }
        if (off + kRecordSize > n) break;
        if (IsFieldMarkKind(p[off + 1])) {
            auto* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)));
            if (field && field->Kind == fkDropCap && std::find(caps.begin(), caps.end(), field) == caps.end())
                caps.push_back(field);
        }
        off += kRecordSize;
    }
    std::sort(caps.begin(), caps.end(),
              [&](TField* a, TField* b) { return doc.Fields.IndexOf(a) < doc.Fields.IndexOf(b); });
    return caps;
}

bool HoldsSpecialChars(const TPar& par, int32_t from, int32_t to) {
    for (int32_t c = std::max(from, 0); c < std::min(to, par.GetCharCount()); ++c) {
        const uint8_t cls = par.GetCharClass(c);
        if (cls <= 8 || (cls >= 10 && cls <= 13)) return true;
    }
    return false;
}

}  // namespace

void RemoveInvalidDropCaps(TDoc& doc, int32_t parIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return;
    const std::vector<TField*> caps = DropCapsMarkedIn(doc, *doc.GetPar(parIndex));
    if (caps.empty()) return;
    std::vector<TField*> invalid;
    std::vector<int32_t> startPars;
    for (TField* field : caps) {
        TDocRangeRec range{};
        if (!doc.Fields.Contains(field) || !doc.GetFieldRange(field, range)) continue;
        const int32_t p = range.StartPos.ParIndex;
        const TPar& par = *doc.GetPar(p);
        const bool earlier = std::find(startPars.begin(), startPars.end(), p) != startPars.end();
        startPars.push_back(p);
        if (range.EndPos.ParIndex != p || range.StartPos.CharIndex != 0 ||
            range.EndPos.CharIndex >= par.GetCharCount() - 1 || doc.GetStoryOfPar(p) != stMain ||
            par.Format.InTable > 0 || HoldsSpecialChars(par, range.StartPos.CharIndex, range.EndPos.CharIndex) ||
            earlier)
            invalid.push_back(field);
    }
    if (invalid.empty()) return;
    // The removal sets the post actions' caret and selection; the edit that asked has set its own already.
    TPostActions& post = doc.GetPostActions();
    const TDocPosRec caret = post.CaretPos;
    TPooledFragment selection;
    selection->Assign(*post.Selection);
    for (TField* field : invalid) RemoveFieldRecorded(doc, field);
    post.CaretPos = caret;
    post.Selection->Assign(*selection);
}
