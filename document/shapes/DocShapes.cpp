// The document's shapes: adding, deleting and copying them under the picture budget, their layer and z-order.
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"

namespace {

TShape* ShapeAt(const TList& shapes, int i) {
    return dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
}

void RemoveAll(TList& list, void* item) {
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list[i] == item) list.Delete(i);
}

// Shapes that take part in the stacking: floating ones that are not only kept by an undo record.
bool IsStacked(const TShape* shape, const TShape* except) {
    return shape && shape != except && !(shape->Flags & shfRemoved) && shape->Props->LayoutKind != lkInline;
}

}  // namespace

// Adding a shape twice would free it twice with the document, so a shape already in the list stays once.
void TDoc::AddShape(TShape* shape) {
    if (!shape) return;
    shape->Doc = this;
    shape->Picture->CountDecodedSize();
    if (PictureMemoryExceeded()) shape->Picture->SetUnloaded(true);
    if (!Shapes.Contains(shape)) Shapes.Add(shape);
    SetStateFlag(sfFloatingShapesKnown, false);
}

// Every place of the document that keeps the shape lets go of it first, so nothing is left pointing at it.
void TDoc::DeleteShape(TShape* shape) {
    if (!shape) return;
    RemoveAll(Shapes, shape);
    RemoveAll(SelectionShapes, shape);
    RemoveAll(SelectedShapes, shape);
    RemoveAll(SelectedAnchoredShapes, shape);
    if (ActiveShape == shape) ActiveShape = nullptr;
    if (ShapeDrag.VertexShape == shape) ShapeDrag.VertexShape = nullptr;
    for (int i = 0; i < Pars.Count(); ++i) {
        TPar* par = GetPar(i);
        if (par->AnchoredObjects) RemoveAll(*par->AnchoredObjects, shape);
    }
    for (int i = 0; i < AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(AutoLists[i]);
        for (TListLevel& level : list->Levels)
            if (level.PictureBullet == shape) level.PictureBullet = nullptr;
    }
    SetStateFlag(sfFloatingShapesKnown, false);
    delete shape;
}

// The copy's picture gets a backing file of its own (a copy of the source's), so that freeing either shape
// cannot delete the file of the other.
TShape* TDoc::CopyShape(TShape* shape) {
    if (!shape) return nullptr;
    auto copy = std::make_unique<TShape>(this);
    copy->Props->Assign(*shape->Props);
    copy->Layer = shape->Layer;
    copy->Flags = shape->Flags & shfHidden;
    TDocGraphic& source = *shape->Picture;
    TDocGraphic& target = *copy->Picture;
    source.SetUnloaded(true);
    target.SetKind(source.GetKind());
    if (!source.GetFileName().empty()) {
        TAttachOwnFileScope copyFile(false);
        target.AttachFile(source.GetFileName(), nullptr, 0);
    }
    target.DataSize = source.DataSize;
    target.ColorCount = source.ColorCount;
    TShape* result = copy.release();
    Shapes.Add(result);
    SetStateFlag(sfFloatingShapesKnown, false);
    return result;
}

void TDoc::SetShapeLayer(TShape* shape) {
    if (!shape || !shape->Props) return;
    shape->Layer = EditedHeaderFooter ? kHeaderFooterLayer : 0;
    if (shape->Props->LayoutKind != lkInline) shape->Props->ZOrder = GetNextZOrder(shape->Layer, shape);
}

int32_t TDoc::GetNextZOrder(uint8_t layer, const TShape* except) {
    Shapes.Sort([this](int i, int j) {
        const TShape* a = ShapeAt(Shapes, i);
        const TShape* b = ShapeAt(Shapes, j);
        const bool aTop = a && a->Layer == kHeaderFooterLayer, bTop = b && b->Layer == kHeaderFooterLayer;
        if (aTop != bTop) return aTop ? -1 : 1;
        const int32_t za = a ? a->Props->ZOrder : 0, zb = b ? b->Props->ZOrder : 0;
        return za < zb ? -1 : za > zb ? 1 : 0;
    });
    if (layer != kHeaderFooterLayer) {
        for (int i = Shapes.Count() - 1; i >= 0; --i) {
            const TShape* shape = ShapeAt(Shapes, i);
            if (shape && shape->Layer == kHeaderFooterLayer) break;
            if (IsStacked(shape, except)) return shape->Props->ZOrder + 1;
        }
        return 0;
    }
    int32_t next = 0;
    for (int i = 0; i < Shapes.Count(); ++i) {
        const TShape* shape = ShapeAt(Shapes, i);
        if (!shape || shape->Layer != kHeaderFooterLayer) break;
        if (IsStacked(shape, except)) next = shape->Props->ZOrder + 1;
    }
    return next;
}

void TDoc::AssignZOrder(TShape* shape) {
    if (!shape || shape->Props->LayoutKind == lkInline) return;
    if (EditedHeaderFooter) shape->Layer = kHeaderFooterLayer;
    shape->Props->ZOrder = GetNextZOrder(shape->Layer, shape);
}

// The dispatcher drops this picture first while the budget is exceeded: the one painted least is the one least
// likely to be painted again soon. Among equals the last in the list goes: the one added latest.
TShape* TDoc::FindLeastUsedLoadedShape(const TShape* except) const {
    TShape* least = nullptr;
    for (int i = Shapes.Count() - 1; i >= 0; --i) {
        TShape* shape = ShapeAt(Shapes, i);
        if (!shape || shape == except || shape->Picture->IsUnloaded()) continue;
        if (!least || shape->Picture->PaintCount < least->Picture->PaintCount) least = shape;
    }
    return least;
}
