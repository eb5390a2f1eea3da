// TSharedImage: the reference-counted image record that copies of a picture share until one of
// them changes.
#pragma once
#include <cstdint>

#include "foundation/Object.h"

class TSharedImage : public TObject {
public:
    int32_t RefCount() const { return refCount_; }
    // One more reference.
    void AddRef() { ++refCount_; }
    // One reference less; at zero the image's handles are dropped and it is destroyed. Nil is ignored.
    static void ReleaseImage(TSharedImage* image);
    // Deletes the image's GDI handles; nothing in the base.
    virtual void DropHandles();

private:
    int32_t refCount_ = 0;  // a new image has none: its first holder adds one
};
