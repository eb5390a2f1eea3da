// Pictures among the program's resources, by name.
#include "graphics/PictureResources.h"

#include "foundation/streams/Stream.h"
#include "graphics/Jpeg.h"
#include "graphics/Png.h"

// Opens a program resource by name under a fixed type and lets the image read itself from that
// stream, which lasts only for the call.
void LoadPNGResource(const char* name, TPNGImage& image) {
    TResourceStream stream(name, "PNG");
    image.LoadFromStream(stream);
}

void LoadJPEGResource(const char* name, TJPEGImage& image) {
    TResourceStream stream(name, "JPEG");
    image.LoadFromStream(stream);
}
