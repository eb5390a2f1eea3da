// Code 85: new property lists for shapes (and with them the change between inline and floating), moving and
// fixing a floating shape's position, moving its anchor, and its place in the stacking order.
//
// Every change is a recorded step, so one undo gives back the document exactly: the property lists are swapped
// by TFormatShapeOperation, an object character comes and goes through the insert and delete primitives, anchor
// fields through TInsDelFieldOperation, and stacking numbers through the z-order records, which renumber the
// other shapes themselves. The document's shape list keeps its order: the top of a layer is found without
// sorting it.
#include <algorithm>
#include <memory>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/shapes/ShapeCommandsInternal.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/ShapeRecords.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"

using namespace shape_internal;

namespace {

bool InNotes(TDoc& doc, int32_t parIndex) {
    const TStory story = doc.GetStoryOfPar(parIndex);
    return story == stFootnotes || story == stEndnotes;
}

bool SameGroup(const TShape& a, uint8_t layer) {
    return (a.Layer == kHeaderFooterLayer) == (layer == kHeaderFooterLayer);
}

// The highest number of the stacked shapes of the layer's group; -1 for none.
int32_t TopZOrder(TDoc& doc, uint8_t layer) {
    int32_t top = -1;
    for (int i = 0; i < doc.Shapes.Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(doc.Shapes[i]));
        if (IsStackedShape(shape) && SameGroup(*shape, layer)) top = std::max(top, shape->Props->ZOrder);
    }
    return top;
}

TDocPosRec Pos(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

// The object character that holds the shape: where normalisation last saw it, else searched for in the anchor
// paragraph. False when the paragraph does not hold it.
bool FindObjectChar(TDoc& doc, TShape& shape, int32_t parIndex, TDocPosRec& pos) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return false;
    pos = Pos(parIndex, shape.AnchorChar);
    if (doc.GetShapeAt(pos) == &shape) return true;
    const int32_t length = doc.GetParLength(parIndex);
    for (int32_t c = 0; c < length; ++c) {
        pos = Pos(parIndex, c);
        if (doc.GetShapeAt(pos) == &shape) return true;
    }
    return false;
}

// The shape's anchor field as the document holds it; nil when the shape has none standing.
TField* AnchorFieldOf(TDoc& doc, TShape& shape) {
    if (shape.AnchorField && doc.Fields.Contains(shape.AnchorField) && ShapeOfAnchorField(shape.AnchorField) == &shape)
        return shape.AnchorField;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        if (field->Kind == fkObjectAnchor && ShapeOfAnchorField(field) == &shape) return field;
    }
    return nullptr;
}

// A position inside the document where a mark can stand: not past a paragraph's mark.
TDocPosRec ClampAnchor(TDoc& doc, int32_t par, int32_t chr) {
    par = std::clamp(par, 0, doc.GetParCount() - 1);
    return Pos(par, std::clamp(chr, 0, std::max(doc.GetParLength(par) - 1, 0)));
}

// Records the insertion of an anchor's marks at the position. A moved anchor is never freed by its records: it
// stays in the document whichever way the step was last applied.
void RecordAnchorInsertion(TDoc& doc, TField* field, const TDocPosRec& pos, bool neverFree) {
    auto* record = new TInsDelFieldOperation(&doc, field, 0);
    record->StartPar = record->EndPar = pos.ParIndex;
    record->StartChar = record->EndChar = pos.CharIndex;
    record->StartOrder = kMarkOrderFirst;
    record->EndOrder = kMarkOrderLast;
    if (neverFree) record->Options |= foNeverFree;
    record->Execute();
}

struct TFormatState {
    TDoc& doc;
    TCompoundFragment& selection;  // what the post actions get
    bool clearText = false;
};

// Inline to floating: the object character goes (the shape is kept), the shape goes on top of its layer, and
// a new anchor field takes the character's place. False when the character is not found: the shape stays inline.
bool MakeFloating(TFormatState& state, TShape& shape, int32_t parIndex, TShapeProps& props) {
    TDoc& doc = state.doc;
    TDocPosRec pos;
    if (!FindObjectChar(doc, shape, parIndex, pos)) return false;
    doc.DeleteText(nullptr, pos, Pos(pos.ParIndex, pos.CharIndex + 1),
                   dfObjectsNotOwned | dfNoParEndExtension | dfKeepEndFormat);
    props.ZOrder = TopZOrder(doc, shape.Layer) + 1;
    auto* field = new TField;
    field->Kind = fkObjectAnchor;
    LinkAnchorField(field, &shape);
    RecordAnchorInsertion(doc, field, ClampAnchor(doc, pos.ParIndex, pos.CharIndex), false);
    shape.AnchorField = field;
    state.clearText = true;
    if (!doc.SelectedShapes.Contains(&shape)) doc.SelectedShapes.Add(&shape);
    return true;
}

// Floating to inline: the shape leaves the z-order, an object character holding it goes in where its anchor
// starts and is selected, and the anchor field goes. False when the shape has no anchor standing.
bool MakeInline(TFormatState& state, TShape& shape, int32_t& parIndex) {
    TDoc& doc = state.doc;
    TField* field = AnchorFieldOf(doc, shape);
    TDocRangeRec range;
    if (!field || !doc.GetFieldRange(field, range)) return false;
    RemoveShapeFromZOrder(doc, &shape);
    const TDocPosRec pos = range.StartPos;
    TMemory fragment;
    AppendFormatRecord(fragment, ckAnchoredObject, static_cast<int32_t>(shape.Handle()));
    doc.InsertContent(fragment, pos, 0, doc.GetStoryOfPar(pos.ParIndex), ifFormatted | ifObjectsNotOwned);
    if (doc.GetFieldRange(field, range)) RecordAnchorRemoval(doc, field, range);
    shape.AnchorField = nullptr;
    shape.AnchorPar = doc.GetPar(pos.ParIndex);
    shape.AnchorChar = pos.CharIndex;
    parIndex = pos.ParIndex;
    for (int k = 0; k < state.selection.GetCount(); ++k) {
        TDocRangeRec& r = *state.selection.GetRange(k);
        for (TDocPosRec* p : {&r.StartPos, &r.EndPos})
            if (p->ParIndex == pos.ParIndex && p->CharIndex >= pos.CharIndex) ++p->CharIndex;
    }
    TDocRangeRec object;
    SetDocRange(pos.ParIndex, pos.CharIndex, pos.ParIndex, pos.CharIndex + 1, object);
    if (IsFragmentEmpty(&state.selection)) state.selection.Clear();
    state.selection.Add(object);
    doc.SelectedShapes.Remove(&shape);
    return true;
}

// Kinds 1 and 2: the position references and the rectangle as the view shows the shape.
void AdjustPosition(TDoc& doc, TShape& shape, uint8_t kind, const TShapeAnchorMove* move, TShapeProps& props) {
    TRect& rect = props.FloatRect;
    TRect& laidOut = shape.Rect;
    if (doc.ViewMode != vmPageLayout) {
        if (kind == sfkFixPosition) {
            rect = laidOut;
            const int32_t posh = props.GetProp(spPosH);
            if (posh != 2 && posh != 3) props.SetProp(spPosH, 1);
        } else if (move) {
            props.SetProp(spPosH, move->PosH);
        }
        rect.bottom -= rect.top;
        rect.top = 0;
        laidOut = TRect{};
        return;
    }
    if (kind == sfkMove) {
        props.SetProp(spPosH, 0);
        props.SetProp(spPosV, 0);
        return;
    }
    const int32_t posh = props.GetProp(spPosH), posv = props.GetProp(spPosV);
    if (posh >= 1 && posh <= 3) {
        rect.right = rect.left + (laidOut.right - laidOut.left);
        laidOut.right = laidOut.left;
    }
    if (posv >= 1 && posv <= 3) {
        rect.bottom = rect.top + (laidOut.bottom - laidOut.top);
        laidOut.bottom = laidOut.top;
    }
}

// Kinds 1 and 3: the anchor field leaves its place and goes in at the new one.
void MoveAnchor(TDoc& doc, TShape& shape, const TShapeAnchorMove& move) {
    TField* field = AnchorFieldOf(doc, shape);
    TDocRangeRec range;
    if (!field || !doc.GetFieldRange(field, range)) return;
    const TDocPosRec target = ClampAnchor(doc, move.AnchorPar, move.AnchorChar);
    if (CompareDocPos(range.StartPos, target) == 0 && CompareDocPos(range.EndPos, target) == 0) return;
    auto* removal = new TInsDelFieldOperation(&doc, field, 1);
    removal->StartPar = range.StartPos.ParIndex;
    removal->StartChar = range.StartPos.CharIndex;
    removal->EndPar = range.EndPos.ParIndex;
    removal->EndChar = range.EndPos.CharIndex;
    removal->Options |= foNeverFree;
    removal->Execute();
    RecordAnchorInsertion(doc, field, target, true);
    doc.MarkParDirty(range.StartPos.ParIndex);
    doc.MarkParDirty(target.ParIndex);
}

void FormatOne(TFormatState& state, TShape& shape, uint8_t kind, const TShapeProps* given,
               const TShapeAnchorMove* move) {
    TDoc& doc = state.doc;
    const bool floating = shape.Props->LayoutKind != lkInline;
    // Positions and anchors are those of floating shapes; an inline one has no rectangle to work on.
    if (kind != sfkProperties && !floating) return;
    int32_t parIndex = AnchorParOf(doc, shape);
    auto props = std::make_unique<TShapeProps>();
    if (kind == sfkProperties) {
        if (!given) return;
        props->Assign(*given);
        if (props->LayoutKind != lkTight && props->LayoutKind != lkThrough) props->ExtraData.Clear();
    } else if (given) {
        props->Assign(*given);  // the window's drag placed the shape against its new anchor
    } else {
        props->Assign(*shape.Props);
        if (kind == sfkMove || kind == sfkFixPosition) AdjustPosition(doc, shape, kind, move, *props);
    }
    if (kind == sfkProperties && floating != (props->LayoutKind != lkInline)) {
        bool changed;
        if (floating) {
            changed = MakeInline(state, shape, parIndex);
        } else {
            changed = !InNotes(doc, parIndex) && MakeFloating(state, shape, parIndex, *props);
        }
        if (!changed) props->Assign(*shape.Props);
    } else if (floating && props->LayoutKind != lkInline) {
        props->ZOrder = shape.Props->ZOrder;  // the stacking changes only through its own records
    }
    auto* record = new TFormatShapeOperation(&doc);
    record->Shape = &shape;
    record->ParIndex = parIndex;
    record->Props = std::move(props);
    record->Execute();
    if ((kind == sfkMove || kind == sfkMoveAnchor) && move) MoveAnchor(doc, shape, *move);
    doc.MarkParDirty(parIndex);
}

// Kind 4. Each shape moves one step or to an end of its layer's stacking, never past it: a shape on top is not
// brought further forward, one at the bottom not sent further back.
void ChangeStacking(TDoc& doc, const TList& list, uint8_t direction) {
    std::vector<TShape*> shapes;
    for (int i = 0; i < list.Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(list[i]));
        if (IsStackedShape(shape) && std::find(shapes.begin(), shapes.end(), shape) == shapes.end())
            shapes.push_back(shape);
    }
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const TShape* a, const TShape* b) { return a->Props->ZOrder < b->Props->ZOrder; });
    if (direction == ssForward || direction == ssToBack) std::reverse(shapes.begin(), shapes.end());
    for (TShape* shape : shapes) {
        const int32_t z = shape->Props->ZOrder;
        const int32_t top = std::max(TopZOrder(doc, shape->Layer), 0);
        int32_t target;
        switch (direction) {
        case ssForward:
            target = z + 1;
            break;
        case ssBackward:
            target = z - 1;
            break;
        case ssToFront:
            target = top;
            break;
        case ssToBack:
            target = 0;
            break;
        default:
            return;
        }
        target = std::clamp(target, 0, top);
        if (target == z) continue;
        shape->ParIndex = AnchorParOf(doc, *shape);
        auto* record = new TChangeShapeZOrderOperation(&doc);
        record->Shape = shape;
        record->ZOrder = target;
        record->Execute();
        doc.MarkParDirty(shape->ParIndex);
    }
}

intptr_t FormatShapesRoutine(TDoc& doc, const TFormatShapesArgs& args) {
    if (args.shapes) FormatShapes(doc, *args.shapes, args.kind, args.data);
    return 0;
}

}  // namespace

void FormatShapes(TDoc& doc, const TList& shapes, uint8_t kind, const void* data) {
    const bool moving = kind == sfkMove || kind == sfkMoveAnchor;
    if (kind > sfkStacking || (!data && (kind == sfkProperties || moving || kind == sfkStacking))) return;
    doc.RecordSelectedShapes();
    TPooledFragment selection;
    if (doc.Selection) selection->Assign(*doc.Selection);
    TFormatState state{doc, *selection};
    if (kind == sfkStacking) {
        ChangeStacking(doc, shapes, *static_cast<const uint8_t*>(data));
    } else {
        const auto* move = moving ? static_cast<const TShapeAnchorMove*>(data) : nullptr;
        const auto* lists = kind == sfkProperties ? static_cast<const TList*>(data) : move ? move->Props : nullptr;
        for (int i = shapes.Count() - 1; i >= 0; --i) {
            auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
            if (!shape || (shape->Flags & shfRemoved)) continue;
            const TShapeProps* given = nullptr;
            if (lists && i < lists->Count()) given = dynamic_cast<const TShapeProps*>(static_cast<TObject*>((*lists)[i]));
            FormatOne(state, *shape, kind, given, move);
        }
    }
    doc.RecordSelectedShapes();
    TPostActions& post = doc.GetPostActions();
    if (state.clearText) {
        post.Selection->Clear();
    } else {
        post.Selection->Assign(*selection);
    }
    SetDocPos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, post.CaretPos);
    post.CaretPos.LineIndex = 0;
    doc.SetStateFlag(sfKeepSelectedShapes, true);
}

void InstallShapeCommands() {
    RegisterEditRoutine<TFormatShapesArgs, FormatShapesRoutine>();
    InstallShapeDeletion();
}
