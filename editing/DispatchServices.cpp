// The dispatcher's seams and their fallbacks.
#include "editing/DispatchServices.h"

#include "document/shapes/Shape.h"
#include "foundation/AskUser.h"

namespace {
TDispatchServices gServices;
}

TDispatchServices SetDispatchServices(const TDispatchServices& services) {
    const TDispatchServices previous = gServices;
    gServices = services;
    return previous;
}

const TDispatchServices& DispatchServices() {
    return gServices;
}

bool MsgBoxOptional(const std::string& text, int32_t identifier) {
    if (gServices.msgBoxOptional) return gServices.msgBoxOptional(text, identifier);
    return MsgBox(text, mkConfirmation, mbYes | mbNo) == mrYes;
}

bool IsShapePlaced(TDoc& doc, TShape* shape) {
    if (gServices.shapePlaced) return gServices.shapePlaced(doc, shape);
    return shape->IsPlaced();
}
