// Reset to the style: the paragraphs' style formats laid over the target again, removing direct formatting.
#include <vector>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "editing/format/FormatCommandsInternal.h"

using namespace format_internal;

namespace {

// The pieces of a range that each take one style: a range within one paragraph is one piece; otherwise the
// first paragraph from the range's start, each run of following paragraphs of one style, and the last paragraph
// up to the range's end (nothing of it when the range ends at its start).
void CutByStyle(const TDoc& doc, const TDocRangeRec& range, std::vector<TDocRangeRec>& pieces) {
    const int32_t first = range.StartPos.ParIndex, last = range.EndPos.ParIndex;
    TDocRangeRec piece;
    if (first == last) {
        pieces.push_back(range);
        return;
    }
    SetDocRange(first, range.StartPos.CharIndex, first, doc.GetPar(first)->GetCharCount(), piece);
    pieces.push_back(piece);
    for (int32_t p = first + 1; p < last;) {
        int32_t end = p;
        while (end + 1 < last && doc.GetPar(end + 1)->Format.StyleIndex == doc.GetPar(p)->Format.StyleIndex) ++end;
        SetDocRange(p, 0, end, doc.GetPar(end)->GetCharCount(), piece);
        pieces.push_back(piece);
        p = end + 1;
    }
    if (range.EndPos.CharIndex > 0) {
        SetDocRange(last, 0, last, range.EndPos.CharIndex, piece);
        pieces.push_back(piece);
    }
}

}  // namespace

// Each piece takes the complete formats of its first paragraph's style (a style with a list with its level's
// indents); kind 1 the character format, kind 0 the paragraph format. Only what differs is recorded.
void TDoc::ResetToStyle(const TCompoundFragment* list, const TDocRangeRec* range, uint8_t kind) {
    TOwnedRanges target = TargetCopy(*this, list, range);
    std::vector<TDocRangeRec> pieces;
    for (int i = 0; i < target->GetCount(); ++i) {
        const TDocRangeRec& r = *target->GetRange(i);
        if (r.StartPos.ParIndex < 0 || r.EndPos.ParIndex >= GetParCount() || CompareDocPos(r.StartPos, r.EndPos) > 0)
            continue;  // not a range of this document
        CutByStyle(*this, r, pieces);
    }
    for (const TDocRangeRec& piece : pieces) {
        const TStyle* style = GetPar(piece.StartPos.ParIndex)->GetStyle();
        if (!style) continue;
        if (kind == 1) {
            TCharFormatRec format;
            style->GetEffectiveFormats(&format, nullptr, efListIndents);
            ApplyCharFormat(nullptr, &piece, format, 0);
        } else {
            TParFormatRec format;
            style->GetEffectiveFormats(nullptr, &format, efListIndents);
            ApplyParFormat(nullptr, &piece, format);
        }
    }
}
