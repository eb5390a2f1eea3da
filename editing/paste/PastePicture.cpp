// Pictures from the clipboard and from files. A CF_DIB block comes from another program: every field that places
// a part of it is checked against the block's size first. Bitmaps are stored as PNG; metafiles as they are, with
// the bitmap made from a frame bounded in size.
#include "editing/paste/PastePicture.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "editing/commands/PictureShapes.h"
#include "editing/paste/PasteInternal.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/ColorReduction.h"
#include "graphics/Png.h"

using namespace paste_internal;

namespace {

// Twips per pixel of a picture's natural size.
constexpr int32_t kTwipsPerPixel = 15;

// The bitmap stored as PNG bytes, its colours reduced first.
bool BitmapToPng(TBitmap& bitmap, std::vector<uint8_t>& png) {
    if (bitmap.GetEmpty()) return false;
    ReduceBitmapColors(bitmap);
    TPNGImage image;
    image.Assign(&bitmap);
    TMemoryStream stream;
    image.SaveToStream(stream);
    if (stream.Size() <= 0) return false;
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    png.assign(p, p + stream.Size());
    return true;
}

bool LoadStream(TGraphic& graphic, const uint8_t* bytes, size_t length) {
    TMemoryStream stream;
    stream.Write(bytes, static_cast<int32_t>(length));
    stream.Seek(0, 0);
    graphic.LoadFromStream(stream);
    return !graphic.GetEmpty();
}

// A checked CF_DIB block as a bitmap: it is read as the BMP file it would be with a file header in front.
bool DibToBitmap(const uint8_t* block, size_t size, TBitmap& bitmap) {
    TDibLayout layout;
    if (!CheckDibBlock(block, size, layout)) return false;
    const size_t used = layout.BitsOffset + static_cast<size_t>(layout.Stride) * layout.Height;
    std::vector<uint8_t> file(14 + used);
    file[0] = 'B';
    file[1] = 'M';
    const uint32_t fileSize = static_cast<uint32_t>(file.size());
    const uint32_t bitsAt = 14 + layout.BitsOffset;
    std::memcpy(&file[2], &fileSize, 4);
    std::memcpy(&file[10], &bitsAt, 4);
    std::memcpy(&file[14], block, used);
    return LoadStream(bitmap, file.data(), file.size());
}

// The metafile's bytes as the picture, its natural size from the frame (hundredths of a millimetre) through the
// screen's size in millimetres and pixels.
TShape* AppendMetafileShape(TDoc& source, HENHMETAFILE metafile) {
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size == 0) return nullptr;
    std::vector<uint8_t> bytes(size);
    GetEnhMetaFileBits(metafile, size, bytes.data());
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    HDC screen = GetDC(nullptr);
    const int mmX = std::max(GetDeviceCaps(screen, HORZSIZE), 1), mmY = std::max(GetDeviceCaps(screen, VERTSIZE), 1);
    const int pxX = GetDeviceCaps(screen, HORZRES), pxY = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    const int64_t frameW = static_cast<int64_t>(header.rclFrame.right) - header.rclFrame.left;
    const int64_t frameH = static_cast<int64_t>(header.rclFrame.bottom) - header.rclFrame.top;
    int32_t w = static_cast<int32_t>(std::clamp<int64_t>(frameW * pxX / (mmX * 100), 1, 0x7FFFFFF));
    int32_t h = static_cast<int32_t>(std::clamp<int64_t>(frameH * pxY / (mmY * 100), 1, 0x7FFFFFF));
    BoundPixelSize(w, h, kMaxFramedBitmapSide);
    return AppendPictureShape(source, bytes.data(), static_cast<int32_t>(bytes.size()), pkMetafile,
                              w * kTwipsPerPixel, h * kTwipsPerPixel);
}

TShape* AppendBitmapShape(TDoc& source, TBitmap& bitmap) {
    std::vector<uint8_t> png;
    if (!BitmapToPng(bitmap, png)) return nullptr;
    int32_t w = bitmap.GetWidth(), h = bitmap.GetHeight();
    return AppendPictureShape(source, png.data(), static_cast<int32_t>(png.size()), pkPng, w * kTwipsPerPixel,
                              h * kTwipsPerPixel);
}

}  // namespace

bool CheckDibBlock(const uint8_t* block, size_t size, TDibLayout& layout) {
    if (!block || size < 12) return false;
    layout = TDibLayout{};
    TByteReader r(block, size);
    layout.HeaderSize = r.U32At(0);
    if (layout.HeaderSize < 12 || layout.HeaderSize > size) return false;
    uint32_t compression = BI_RGB, used = 0;
    int64_t height;
    if (layout.HeaderSize == 12) {  // the old core header: 16-bit sizes, 3-byte colours
        layout.Width = r.U16At(4);
        height = r.U16At(6);
        layout.BitCount = r.U16At(10);
    } else {
        if (layout.HeaderSize < 40) return false;
        const int32_t h = static_cast<int32_t>(r.U32At(8));
        layout.Width = static_cast<int32_t>(r.U32At(4));
        height = h < 0 ? -static_cast<int64_t>(h) : h;
        layout.BitCount = r.U16At(14);
        compression = r.U32At(16);
        used = r.U32At(32);
    }
    static const int kBits[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(kBits), std::end(kBits), layout.BitCount) == std::end(kBits)) return false;
    if (compression != BI_RGB && compression != BI_BITFIELDS) return false;  // compressed bits have no stride
    if (compression == BI_BITFIELDS && layout.BitCount != 16 && layout.BitCount != 32) return false;
    if (layout.Width <= 0 || height <= 0 || layout.Width > 0x8000 || height > 0x8000) return false;
    layout.Height = static_cast<int32_t>(height);
    const uint32_t maxColors = layout.BitCount <= 8 ? 1u << layout.BitCount : 0;
    layout.Colors = used != 0 ? used : maxColors;
    if (layout.Colors > 256 || (maxColors && layout.Colors > maxColors)) return false;
    const uint64_t entry = layout.HeaderSize == 12 ? 3 : 4;
    uint64_t offset = layout.HeaderSize + layout.Colors * entry;
    // The three masks follow a 40-byte header; the larger headers hold them inside.
    if (compression == BI_BITFIELDS && layout.HeaderSize == 40) offset += 12;
    layout.Stride = ((static_cast<uint32_t>(layout.Width) * layout.BitCount + 31) / 32) * 4;
    const uint64_t needed = offset + static_cast<uint64_t>(layout.Stride) * layout.Height;
    if (offset > size || needed > size) return false;
    layout.BitsOffset = static_cast<uint32_t>(offset);
    return true;
}

void BoundPixelSize(int32_t& width, int32_t& height, int32_t limit) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int32_t side = std::max(width, height);
    if (side <= limit) return;
    width = std::max<int32_t>(static_cast<int32_t>(static_cast<int64_t>(width) * limit / side), 1);
    height = std::max<int32_t>(static_cast<int32_t>(static_cast<int64_t>(height) * limit / side), 1);
}

TShape* AppendPictureShape(TDoc& source, const uint8_t* bytes, int32_t length, uint8_t kind, int32_t widthTwips,
                           int32_t heightTwips) {
    auto shape = std::make_unique<TShape>(&source);
    TDocGraphic& g = *shape->Picture;
    if (!g.AttachFile(std::string(), bytes, length)) return nullptr;
    g.SetKind(static_cast<TPictureKind>(kind));
    shape->Props->LayoutKind = lkInline;
    shape->Props->ScaleX = shape->Props->ScaleY = 100;
    shape->Props->NaturalWidth = std::max(widthTwips, 1);
    shape->Props->NaturalHeight = std::max(heightTwips, 1);
    TShape* added = shape.release();
    source.AddShape(added);
    source.GetPar(0)->AppendObjectChar(ckAnchoredObject, added->Handle());
    return added;
}

namespace paste_internal {

// Any failure while the picture is converted leaves the source failed and the shape gone.
void TPasteRun::FitToAvailableSize(TShape& shape) {
    int32_t width = 0, height = 0;
    GetAvailableSize(Doc, width, height);
    if (width > 0 && height > 0) ScaleShapeToFit(Doc, shape, width, height);
}

void TPasteRun::LoadClipboardPicture() {
    const uint32_t format = Info.Format;
    const auto get = Answers<TPasteServices>().clipData;
    void* handle = get ? get(format) : nullptr;
    TShape* shape = nullptr;
    try {
        if (handle && format == CF_DIB) {
            auto* block = static_cast<HGLOBAL>(handle);
            const SIZE_T size = GlobalSize(block);
            const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
            TBitmap bitmap;
            const bool ok = p && DibToBitmap(p, size, bitmap);
            if (p) GlobalUnlock(block);
            if (ok) shape = AppendBitmapShape(*Source, bitmap);
        } else if (handle && format == CF_BITMAP) {
            // The clipboard keeps its bitmap; ours is a copy.
            auto* copy = static_cast<HBITMAP>(CopyImage(handle, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            if (copy) {
                TBitmap bitmap;
                bitmap.SetHandle(copy);
                shape = AppendBitmapShape(*Source, bitmap);
            }
        } else if (handle && format == CF_ENHMETAFILE) {
            shape = AppendMetafileShape(*Source, static_cast<HENHMETAFILE>(handle));
        }
    } catch (...) {
        shape = nullptr;
    }
    if (!shape) {
        Info.Failed = true;
        return;
    }
    shape->Props->SetProp(spLockAspectRatio, 1);
    FitToAvailableSize(*shape);
    Info.Picture = true;
    Info.ParCount = 0;
}

}  // namespace paste_internal
