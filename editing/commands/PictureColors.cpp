// Reducing the colours of the selected pictures (code 56): each picture of more colours than asked for becomes
// a palette PNG of that many, recorded so that undo gives the old picture back.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/commands/PictureShapes.h"
#include "editing/undo/DocRecords.h"
#include "editing/undo/ShapeRecords.h"
#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/ColorReduction.h"
#include "graphics/PictureConversions.h"
#include "graphics/Png.h"

namespace {

constexpr uint8_t kKeepSelectedShapes = 18;

// A metafile is drawn at the shape's pixel size, each side held to the bound with the aspect kept.
TSize32 FramedBitmapSize(const TShape& shape) {
    int32_t w = 0, h = 0;
    shape.GetPixelSize(w, h);
    w = std::max(1, w);
    h = std::max(1, h);
    const int32_t side = std::max(w, h);
    if (side > kMaxFramedBitmapSide) {
        w = std::max(1, MulDiv(w, kMaxFramedBitmapSide, side));
        h = std::max(1, MulDiv(h, kMaxFramedBitmapSide, side));
    }
    return TSize32{w, h};
}

std::unique_ptr<TBitmap> PictureBitmap(TShape& shape) {
    TDocGraphic& picture = *shape.Picture;
    if (picture.GetKind() == pkMetafile) {
        auto bitmap = std::make_unique<TBitmap>();
        MetafileToBitmap(picture.GetMetafile(), *bitmap, FramedBitmapSize(shape));
        return bitmap;
    }
    return picture.GetBitmap();
}

// The reduced picture as a new holder for the shape; nil when it cannot be made.
std::unique_ptr<TDocGraphic> ReducedPicture(TShape& shape, int n) {
    TPictureUse use(*shape.Picture);
    if (!use.Loaded()) return nullptr;
    std::unique_ptr<TBitmap> bitmap = PictureBitmap(shape);
    if (!bitmap || bitmap->GetWidth() <= 0) return nullptr;
    std::unique_ptr<TBitmap> reduced = CreatePaletteBitmap(*bitmap, n);
    if (!reduced) return nullptr;
    auto png = std::make_unique<TPNGImage>();
    png->Assign(reduced.get());
    ReduceBitmapColors(*png);
    TMemoryStream bytes;
    png->SaveToStream(bytes);
    if (bytes.Size() <= 0 || bytes.Size() > kMaxPictureFileBytes) return nullptr;
    auto result = std::make_unique<TDocGraphic>(&shape);
    if (!result->AttachFile(std::string(), bytes.Memory(), static_cast<int32_t>(bytes.Size()))) return nullptr;
    result->SetKind(pkPng);
    result->AdoptPng(std::move(png));
    result->ColorCount = 1 << (n + 1);
    return result;
}

intptr_t ReducePictureColorsRoutine(TDoc& doc, const TFormatPictureArgs& args) {
    const int n = std::clamp<int>(args.depth, 0, 7);
    const int32_t colors = 1 << (n + 1);
    doc.RecordSelectedShapes();
    TList shapes;
    doc.CollectSelectedShapes(&shapes, nullptr, 1);
    for (int i = 0; i < shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(shapes[i]);
        if (!shape || shape->Picture->GetKind() == pkNone || shape->IsHorizontalLine()) continue;
        if (shape->Picture->GetColorCount() <= colors) continue;
        std::unique_ptr<TDocGraphic> reduced;
        try {
            reduced = ReducedPicture(*shape, n);
        } catch (...) {
            reduced.reset();
        }
        if (!reduced) continue;
        auto* record = new TChangeShapeGraphicOperation(&doc);
        record->Shape = shape;
        record->Picture = std::move(reduced);
        record->ParIndex = std::max(0, ShapeAnchorParIndex(shape));
        record->Execute();
        if (PictureMemoryExceeded()) shape->Picture->SetUnloaded(true);
    }
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.Selection->Assign(*doc.Selection);
    doc.RecordSelectedShapes();
    doc.SetStateFlag(kKeepSelectedShapes, true);
    return 0;
}

}  // namespace

void InstallPictureCommands() {
    RegisterEditRoutine<TFormatPictureArgs, ReducePictureColorsRoutine>();
}
