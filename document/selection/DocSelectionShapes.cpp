// Shapes and the selection: floating shapes, the active shape, shapes anchored in selected paragraphs and shapes
// among the selected characters.
#include <algorithm>

#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/ParServices.h"
#include "document/shapes/Shape.h"

using namespace view_internal;

namespace {

// Gathers shapes for the selection in two ways: by walking the selected characters, and by taking
// lists that paragraphs or the document already hold. CollectSelectedShapes cuts each selected
// range into single-paragraph runs that share one TShapeRun, so the count and the optional outputs
// build up across them. CollectAnchoredShapes reads the anchor lists of wholly covered paragraphs
// instead. Beside them, the document remembers whether it has floating shapes and drops an active
// shape that no longer qualifies.
struct TShapeRun {
    TList* shapes;
    TCompoundFragment* ranges;
    uint8_t flags;  // 1 pictures, 2 horizontal lines
    int count;
};

// The list items are shapes; anything else (nil included) counts as an inline shape that is not removed.
TShape* AsShape(void* item) {
    return dynamic_cast<TShape*>(static_cast<TObject*>(item));
}

int32_t LayoutKindOf(TObject* object) {
    const TShape* shape = dynamic_cast<TShape*>(object);
    return shape ? shape->Props->LayoutKind : lkInline;
}

// The paragraph's flags are read after its content is normalized, and spare the walk when it has
// no wanted kind. The run is half-open and clamped, so 0 to 3 visits characters 0, 1 and 2.
void CollectShapesInRun(TDoc& doc, int32_t parIndex, int32_t first, int32_t end, TShapeRun& run) {
    TPar* par = doc.GetPar(parIndex);
    par->NormalizeContent();
    const bool pictures = (run.flags & 1) && (par->Flags & pfHasAnchoredObjects);
    const bool lines = (run.flags & 2) && (par->Flags & pfHasHorizontalLines);
    if (!pictures && !lines) return;
    first = std::max(first, 0);
    end = std::min(end, par->GetCharCount());
    for (int32_t c = first; c < end; ++c) {
        if (par->GetCharClass(c) != kClassAnchoredObject) continue;
        TDocPosRec pos{};
        SetDocPos(parIndex, c, pos);
        TObject* shape = doc.GetShapeAt(pos);
        if (!shape) continue;
        const bool isLine = IsHorizontalLineObject(shape);
        // One paragraph may hold both kinds, so each object is tested again here.
        if (isLine ? !(run.flags & 2) : !(run.flags & 1)) continue;
        ++run.count;
        if (run.shapes) {
            if (TShape* s = dynamic_cast<TShape*>(shape)) s->ParIndex = parIndex;
            run.shapes->Add(shape);
        }
        if (run.ranges) {
            run.ranges->SetCount(run.count);
            SetCharDocRange(parIndex, c, *run.ranges->ActiveRange());
        }
    }
}

}  // namespace

// The answer is kept in state flags 172 and 173 until end-of-command processing clears 173.
bool TDoc::HasFloatingShapes() {
    if (GetStateFlag(sfFloatingShapesKnown)) return GetStateFlag(sfHasFloatingShapes);
    SetStateFlag(sfFloatingShapesKnown, true);
    bool any = false;
    for (int i = Shapes.Count() - 1; i >= 0 && !any; --i) {
        const TShape* shape = AsShape(Shapes[i]);
        any = shape && !(shape->Flags & shfRemoved) && shape->Props->LayoutKind != lkInline;
    }
    SetStateFlag(sfHasFloatingShapes, any);
    return any;
}

// An active shape stays only while it is selected and laid out tight or through; an object that is
// not a TShape counts as inline and is dropped.
void TDoc::CheckActiveShape() {
    if (!ActiveShape) return;
    const int32_t layout = LayoutKindOf(ActiveShape);
    if (SelectedShapes.Contains(ActiveShape) && (layout == lkTight || layout == lkThrough)) return;
    ActiveShape = nullptr;
    if (Answers<TModelLayoutServices>().scheduleRepaint) Answers<TModelLayoutServices>().scheduleRepaint(*this, 0);
}

void TDoc::CollectAnchoredShapes(const TCompoundFragment& list, TList& objects) {
    objects.Clear();
    TPooledFragment sorted;
    sorted->Assign(list);
    sorted->SortAndMerge();
    if (IsFragmentEmpty(sorted.get())) return;
    for (int k = 0; k < sorted->GetCount(); ++k) {
        const TDocRangeRec& r = *sorted->GetRange(k);
        // Only wholly covered paragraphs count. A range from paragraph 2, character 5 to paragraph
        // 6, character 0 gives paragraphs 3 to 5 when paragraph 6 is not empty.
        const int32_t first = r.StartPos.CharIndex > 0 ? r.StartPos.ParIndex + 1 : r.StartPos.ParIndex;
        const int32_t endPar = std::min(r.EndPos.ParIndex, GetParCount() - 1);
        const int32_t last = r.EndPos.CharIndex < GetParLength(endPar) ? endPar - 1 : endPar;
        for (int32_t p = std::max(first, 0); p <= last; ++p) {
            TPar* par = GetPar(p);
            par->NormalizeContent();
            if ((par->Flags & pfHasShapeFields) && par->AnchoredObjects) objects.AddList(*par->AnchoredObjects);
        }
    }
}

// Either output may be null; the count is returned regardless. The shapes list is emptied first,
// but ranges is written only when a character matches, so otherwise it keeps its earlier content.
int TDoc::CollectSelectedShapes(TList* shapes, TCompoundFragment* ranges, uint8_t flags) {
    if (shapes) shapes->Clear();
    TShapeRun run{shapes, ranges, flags, 0};
    if (HasSelection()) {
        for (int k = 0; k < Selection->GetCount(); ++k) {
            const TDocRangeRec r = *Selection->GetRange(k);
            const int32_t sp = r.StartPos.ParIndex, ep = std::min(r.EndPos.ParIndex, GetParCount() - 1);
            if (sp == ep) {
                CollectShapesInRun(*this, sp, r.StartPos.CharIndex, r.EndPos.CharIndex, run);
                continue;
            }
            // From paragraph 4, character 10 to paragraph 7, character 3: the tail of 4, all of 5
            // and 6, then characters 0 to 2 of 7.
            CollectShapesInRun(*this, sp, r.StartPos.CharIndex, GetParLength(sp), run);
            for (int32_t p = sp + 1; p < ep; ++p) CollectShapesInRun(*this, p, 0, GetParLength(p), run);
            if (ep > sp) CollectShapesInRun(*this, ep, 0, r.EndPos.CharIndex, run);
        }
    }
    if (flags & 1) {
        // These shapes add to the count but get no range, so the result can exceed the number of
        // ranges.
        run.count += SelectedShapes.Count() + SelectedAnchoredShapes.Count();
        if (shapes) {
            shapes->AddList(SelectedShapes);
            shapes->AddList(SelectedAnchoredShapes);
        }
    }
    return run.count;
}
