// TSharedImage.
#include "graphics/SharedImage.h"

// DropHandles runs before the delete, so a derived class's override still applies.
void TSharedImage::ReleaseImage(TSharedImage* image) {
    if (!image) return;
    if (--image->refCount_ > 0) return;
    image->DropHandles();
    delete image;
}

void TSharedImage::DropHandles() {}
