// Pictures for the picture and shape tests: bitmaps with ink rectangles, their PNG, JPEG and metafile bytes,
// shapes holding them, a 32-bit drawing surface to read painted pixels from, and a scope that weighs on the
// picture budget.
#pragma once
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "graphics/Png.h"

namespace picturetest {

using TBytes = std::vector<uint8_t>;

// Bytes as the lower-case hex digits an RTF picture group holds.
inline std::string Hex(const TBytes& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// A 24-bit bitmap of the background colour (COLORREF) with the rectangles filled in the ink colour.
inline std::unique_ptr<TBitmap> MakeBitmap(int w, int h, uint32_t background = 0xFFFFFF,
                                           std::initializer_list<TRect> ink = {}, uint32_t inkColor = 0) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(w, h);
    TCanvas* canvas = bitmap->GetCanvas();
    canvas->Brush().SetColor(static_cast<TColorValue>(background));
    canvas->FillRect(TRect{0, 0, w, h});
    canvas->Brush().SetColor(static_cast<TColorValue>(inkColor));
    for (const TRect& r : ink) canvas->FillRect(r);
    return bitmap;
}

inline TBytes PngBytesOf(TBitmap& bitmap) {
    TPNGImage png;
    png.Assign(&bitmap);
    TMemoryStream stream;
    png.SaveToStream(stream);
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    return TBytes(p, p + stream.Size());
}

inline TBytes JpegBytesOf(TBitmap& bitmap) {
    return EncodeJpeg(bitmap, 90);
}

// An enhanced metafile of a frame in 0.01 mm with a black rectangle drawn in it.
inline TBytes EmfBytes(int widthHundredthsMm = 2540, int heightHundredthsMm = 1270) {
    const RECT frame{0, 0, widthHundredthsMm, heightHundredthsMm};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 10, 10, 40, 30);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    TBytes bytes(size);
    GetEnhMetaFileBits(metafile, size, bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

// A shape whose picture is backed by the bytes as the kind (not added to any document).
inline std::unique_ptr<TShape> ShapeWithPicture(TDoc* doc, TPictureKind kind, const TBytes& bytes) {
    auto shape = std::make_unique<TShape>(doc);
    shape->Picture->SetKind(kind);
    shape->Picture->AttachFile(std::string(), bytes.data(), static_cast<int32_t>(bytes.size()));
    return shape;
}

inline bool FileThere(const std::string& name) {
    return !name.empty() && GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A white 32-bit top-down DIB selected into a memory context; pixels read back as COLORREF.
class TDib {
public:
    TDib(int w, int h) : w_(w), h_(h), dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < w * h; ++i) bits_[i] = 0xFFFFFF;
    }
    ~TDib() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;
    HDC Dc() const { return dc_; }
    uint32_t Pixel(int x, int y) const {
        GdiFlush();
        const uint32_t v = bits_[y * w_ + x];
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    }
    // Pixels in the rectangle that are not white.
    int InkIn(const TRect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) != 0xFFFFFF;
        return n;
    }

private:
    int w_, h_;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Adds bytes to the picture budget for a scope, as if other documents held decoded pictures.
class TPictureMemoryScope {
public:
    explicit TPictureMemoryScope(int64_t bytes) : bytes_(bytes) { ChangePictureMemory(bytes); }
    ~TPictureMemoryScope() { ChangePictureMemory(-bytes_); }
    TPictureMemoryScope(const TPictureMemoryScope&) = delete;
    TPictureMemoryScope& operator=(const TPictureMemoryScope&) = delete;

private:
    int64_t bytes_;
};

// Enough to put the budget over its limit whatever it holds now.
inline int64_t OverBudget() {
    return kPictureMemoryLimit + 1;
}

}  // namespace picturetest
