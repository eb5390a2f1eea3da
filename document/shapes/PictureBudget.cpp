// The count of decoded picture bytes, the dispatcher's picture services and its picture state.
#include "document/shapes/PictureBudget.h"

#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"

namespace {

int64_t gPictureBytes = 0;

TShape* gLastPainted = nullptr;
bool gAttachingOwnFile = false;

}  // namespace

int64_t PictureMemoryUsed() {
    return gPictureBytes;
}

bool PictureMemoryExceeded() {
    return gPictureBytes > kPictureMemoryLimit;
}

// A holder gives back exactly what it counted, so the total can only go below 0 through a caller's mistake;
// it is held at 0 then rather than letting every later answer drift.
void ChangePictureMemory(int64_t delta) {
    gPictureBytes += delta;
    if (gPictureBytes < 0) gPictureBytes = 0;
}

bool UnloadTwinPicture(TShape& shape) {
    if (Answers<TPictureDispatcherServices>().unloadTwinPicture)
        return Answers<TPictureDispatcherServices>().unloadTwinPicture(shape);
    return shape.Picture->IsUnloaded() || !PictureMemoryExceeded();
}

TShape* LastPaintedShape() {
    return gLastPainted;
}

void SetLastPaintedShape(TShape* shape) {
    gLastPainted = shape;
}

void ForgetPaintedShape(const TShape* shape) {
    if (gLastPainted == shape) gLastPainted = nullptr;
}

bool AttachingOwnFile() {
    return gAttachingOwnFile;
}

TAttachOwnFileScope::TAttachOwnFileScope(bool own) : old_(gAttachingOwnFile) {
    gAttachingOwnFile = own;
}

TAttachOwnFileScope::~TAttachOwnFileScope() {
    gAttachingOwnFile = old_;
}
