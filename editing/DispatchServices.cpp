// The dispatcher's seams and their fallbacks.
#include "editing/DispatchServices.h"

#include "document/shapes/Shape.h"
#include "foundation/interaction/AskUser.h"

namespace {}

bool MsgBoxOptional(const std::string& text, int32_t identifier) {
    // The identifier matters only to an installed handler.
    if (Answers<TDispatchServices>().msgBoxOptional)
        return Answers<TDispatchServices>().msgBoxOptional(text, identifier);
    // Without a handler the question comes up on every call, and any answer but Yes gives false.
    return MsgBox(text, mkConfirmation, mbYes | mbNo) == mrYes;
}

void ActivateDoc(TDoc* doc) {
    if (doc && Answers<TDispatchServices>().activateDoc) Answers<TDispatchServices>().activateDoc(*doc);
}

bool IsShapePlaced(TDoc& doc, TShape* shape) {
    // An installed answer replaces the shape's own test entirely; the fallback dereferences shape,
    // so it must not be null.
    if (Answers<TDispatchServices>().shapePlaced) return Answers<TDispatchServices>().shapePlaced(doc, shape);
    return shape->IsPlaced();
}
