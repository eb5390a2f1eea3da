// The dispatcher's share of the picture-memory budget: while the decoded pictures of all documents exceed it,
// each paint drops the least painted other picture of the open documents, or the painted one itself.
#include "app/DocDispatcher.h"

#include "document/Doc.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"

namespace {

bool UnloadLeastUsedPictureAnswer(TShape& shape) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher) return shape.Picture->IsUnloaded() || !PictureMemoryExceeded();
    return dispatcher->UnloadLeastUsedPicture(shape);
}

}  // namespace

// The picture least likely to be painted again goes first; the painted one keeps its picture only when it is the
// one painted over and over (the last painted) or when what went was painted less often than it.
bool TDocDispatcher::UnloadLeastUsedPicture(TShape& shape) {
    if (shape.Picture->IsUnloaded() || !PictureMemoryExceeded()) return true;
    TShape* candidate = nullptr;
    for (TDoc* doc : docs_) {
        TShape* least = doc->FindLeastUsedLoadedShape(&shape);
        // An earlier document wins a tie.
        if (least && (!candidate || least->Picture->PaintCount < candidate->Picture->PaintCount)) candidate = least;
    }
    if (!candidate) return false;
    candidate->Picture->SetUnloaded(true);
    return &shape == LastPaintedShape() || candidate->Picture->PaintCount < shape.Picture->PaintCount;
}

void InstallDispatcherPictureServices() {
    Install<TPictureDispatcherServices>({UnloadLeastUsedPictureAnswer});
}

void RemoveDispatcherPictureServices() {
    Install<TPictureDispatcherServices>({});
}
