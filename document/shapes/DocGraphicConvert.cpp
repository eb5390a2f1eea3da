// The picture holder's conversions: the metafile as PNG bytes, any picture as a bitmap, the count of colours.
#include <windows.h>

#include <algorithm>

#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "graphics/ColorReduction.h"
#include "graphics/Jpeg.h"
#include "graphics/PictureConversions.h"
#include "graphics/Png.h"

namespace {

// A metafile is drawn at its shape's size on screen; without a shape (or size) at its own frame.
TSize32 MetafileTargetSize(const TShape* shape) {
    TSize32 size;
    if (shape) shape->GetPixelSize(size.cx, size.cy);
    if (size.cx <= 0 || size.cy <= 0) size = TSize32{};
    return size;
}

}  // namespace

// Writers call this for metafiles; the bytes live until the picture is unloaded, so the picture stays loaded.
bool TDocGraphic::EnsurePngData() {
    if (!PngData.empty()) return true;
    if (kind_ != pkMetafile) return false;
    SetUnloaded(false);
    if (!metafile_) return false;
    try {
        TPNGImage png;
        MetafileToBitmap(metafile_, png, MetafileTargetSize(Shape));
        TMemoryStream stream;
        png.SaveToStream(stream);
        const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
        PngData.assign(bytes, bytes + stream.Size());
    } catch (...) {
        PngData.clear();
    }
    return !PngData.empty();
}

std::unique_ptr<TBitmap> TDocGraphic::GetBitmap() {
    if (IsUnloaded()) return nullptr;
    try {
        auto bitmap = std::make_unique<TBitmap>();
        if (metafile_)
            MetafileToBitmap(metafile_, *bitmap, MetafileTargetSize(Shape));
        else if (png_)
            bitmap->Assign(png_.get());
        else if (jpeg_)
            bitmap->Assign(&jpeg_->Bitmap());
        else
            return nullptr;
        if (bitmap->GetEmpty()) return nullptr;
        bitmap->SetPixelFormat(pf32bit);
        return bitmap;
    } catch (...) {
        return nullptr;
    }
}

// The count is kept, and so is a picture that cannot be counted (ColorCount -1), so the interface refresh that
// asks for it decodes a picture once; a picture that cannot be loaded now (memory) is tried again later.
int32_t TDocGraphic::GetColorCount() {
    if (ColorCount != 0) return std::max(ColorCount, 0);
    TPictureUse use(*this);
    if (!use.Loaded()) return 0;
    std::unique_ptr<TBitmap> bitmap = GetBitmap();
    if (!bitmap) {
        ColorCount = -1;
        return 0;
    }
    try {
        TList colors;
        CollectBitmapColors(*bitmap, colors);
        ColorCount = colors.Count();
    } catch (...) {
        ColorCount = -1;
    }
    return std::max(ColorCount, 0);
}
