// What lies under text that the point is on: the heading, the fields and notes at the character cell, and
// the floating shape, which gives way to the text when the text wraps around its contour.
#include <windows.h>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormHitTestSteps.h"
#include "docwindow/DocHitTest.h"
#include "layout/boxes/Box.h"

namespace doc_hit {

namespace {

constexpr uint8_t kFieldIndexType = 8;  // index fields are no field the pointer picks

// The character's left edge lies left of the point.
bool CharLeftOfPoint(THitState& s, const TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= s.doc.GetParCount()) return false;
    TPar* par = s.doc.GetPar(pos.ParIndex);
    const int n = par->GetLineCount();
    if (n == 0) return false;
    TLine* line = par->GetLine(par->GetLineOfChar(pos.CharIndex, kLineToLookUp, false));
    if (!line || !line->Box) return false;
    const TPoint32 o = line->Box->PointToView(TPoint32{line->Box->ViewInsets.left, 0});
    return o.x + s.doc.ScaleByZoomY(line->GetCharX(pos.CharIndex - line->FirstChar)) < s.vx;
}

// A field found at the position counts, except one starting exactly there whose first character lies at or
// right of the point: the point is then still before the field.
TField* FieldAt(THitState& s, const TDocPosRec& pos, const TFieldTypeSet* excluded, uint8_t type, uint8_t kind) {
    TDocRangeRec range{};
    TField* field = s.doc.GetFieldAt(pos, &range, excluded, type, kind);
    if (!field) return nullptr;
    if (CompareDocPos(range.StartPos, pos) == 0 && !s.atCaret && !CharLeftOfPoint(s, pos)) return nullptr;
    return field;
}

}  // namespace

void HitUnderText(THitState& s) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    const int32_t p = rec.Pos.ParIndex;
    if (p >= 0 && p < doc.GetParCount()) {
        TPar* par = doc.GetPar(p);
        const TParFormatRec& pf = par->Format;
        if (doc.GetStoryOfPar(p) == stMain && pf.OutlineLevel >= 0 && pf.OutlineLevel <= 8 && !pf.InTable)
            rec.HeadingPar = par;
    }
    if (rec.InLineWidth && p >= 0 && p < doc.GetParCount()) {
        if (rec.PrevCharPos.CharIndex != kSpaceBeforeHit) {
            rec.NoteRefField = FieldAt(s, rec.PrevCharPos, nullptr, kAnyFieldType, fkNoteReference);
            const TStory story = doc.GetStoryOfPar(p);
            if (story == stFootnotes || story == stEndnotes)
                rec.NoteField = FieldAt(s, rec.PrevCharPos, nullptr, kAnyFieldType, fkNoteNumber);
        }
        rec.NoteBodyField = FieldAt(s, rec.CharPos, nullptr, kAnyFieldType, fkNoteBody);
        static const TFieldTypeSet kNotPicked{kFieldIndexType, ftToc, ftHyperlink};
        rec.Field = FieldAt(s, rec.CharPos, &kNotPicked, kAnyFieldType, fkField);
        rec.Hyperlink = FieldAt(s, rec.CharPos, nullptr, ftHyperlink, fkField);
    }
    // Over a picture the text wraps around, the text wins: the picture is taken only on its frame band or
    // with Alt held.
    if (auto* shape = static_cast<TShape*>(rec.Shape);
        shape && shape->WrapsToContour() && !s.onFrameBand && GetKeyState(VK_MENU) >= 0)
        rec.Shape = nullptr;
    if (rec.Shape && (rec.Shape->Flags & shfAnchorSelected)) {
        rec.CharPos = rec.Pos;
        rec.OnSelection = 1;
    }
}

}  // namespace doc_hit
