// TMetafileCanvas.
#include "graphics/MetafileCanvas.h"

#include <windows.h>

#include "graphics/GraphicsUnit.h"
#include "graphics/Metafile.h"

// Records drawing into a new enhanced metafile and hands the result to a TMetafile. The
// constructor settles the frame and opens the recording; the destructor closes it and passes it to
// AdoptHandle. The TMetafile must therefore outlive the canvas, and it receives the drawing only
// when the canvas is destroyed.
TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, HDC reference) : metafile_(metafile) {
    if (!reference) reference = ScreenDC();
    int width = metafile.GetFrameWidth();
    int height = metafile.GetFrameHeight();
    if (width == 0) {
        const int pixels = metafile.GetWidth();
        // On a reference 1600 pixels and 400 mm wide, 800 pixels give 800 × 40000 / 1600 = 20000,
        // that is 200 mm.
        width = pixels ? MulDiv(pixels, GetDeviceCaps(reference, HORZSIZE) * 100, GetDeviceCaps(reference, HORZRES))
                       : GetDeviceCaps(reference, HORZSIZE) * 100;
    }
    if (height == 0) {
        const int pixels = metafile.GetHeight();
        height = pixels ? MulDiv(pixels, GetDeviceCaps(reference, VERTSIZE) * 100, GetDeviceCaps(reference, VERTRES))
                        : GetDeviceCaps(reference, VERTSIZE) * 100;
    }
    const RECT frame = {0, 0, width, height};
    AttachContext(CreateEnhMetaFileA(reference, nullptr, &frame, nullptr));
}

// A destructor does not throw: a recording the metafile cannot take is deleted.
TMetafileCanvas::~TMetafileCanvas() {
    HDC dc = Handle();
    AttachContext(nullptr);
    if (!dc) return;
    HENHMETAFILE recording = CloseEnhMetaFile(dc);
    if (!recording) return;
    try {
        metafile_.AdoptHandle(recording);
    } catch (...) {
        DeleteEnhMetaFile(recording);
    }
}
