// The wrapping and position preview pictures with their caches.
//
// The previews are drawn large (400 × 400 and 600 × 800 pixels: a page of text bars with the
// silhouette "CAT" placed in it) and resampled with sharpening to the small sizes the interface
// shows, which keeps the thin bars crisp. The silhouette is painted through its 1-bit picture as a
// mask, so only its shape takes the ink colour.
#include <windows.h>

#include "framework/themes/PreviewPictures.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"

namespace {

// MaskBlt: the source where the mask is set, the destination elsewhere.
constexpr DWORD kSourceThroughMask = 0xAACC0020;

constexpr int kWrapDrawingSize = 400;
constexpr int kPositionDrawingWidth = 600;
constexpr int kPositionDrawingHeight = 800;

TBitmap* gWrapPictures[kWrapPictureCount] = {};
TBitmap* gPositionPictures[kPositionPictureCount] = {};
int gWrapPictureSize = 36;
TSize32 gPositionPictureSize{40, 56};

// The silhouette and its mask (1 where the shape is), loaded once per build.
class TSilhouette {
public:
    TSilhouette() {
        TPNGImage picture;
        LoadPNGResource("CAT", picture);
        mask_.Assign(&picture);
        mask_.MakeMask(kColorBlack);
    }
    int Width() const { return mask_.GetWidth(); }
    int Height() const { return mask_.GetHeight(); }

    void Paint(TCanvas& canvas, int x, int y, TColorValue color) {
        TBitmap ink;
        ink.SetPixelFormat(pf24bit);
        ink.SetSize(Width(), Height());
        ink.GetCanvas()->Brush().SetColor(color);
        ink.GetCanvas()->FillRect(TRect{0, 0, Width(), Height()});
        HBITMAP mask = mask_.RequireHandle();
        HDC dc = canvas.RequireHandle();
        ink.GetCanvas()->MakeValid(csHandleValid);
        MaskBlt(dc, x, y, Width(), Height(), ink.GetCanvas()->Handle(), 0, 0, mask, 0, 0, kSourceThroughMask);
        canvas.Changed();
    }

private:
    TBitmap mask_;
};

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range("Preview picture index out of range");
}

// A 24-bit bitmap of the size, filled with the colour.
void Prepare(TBitmap& target, int width, int height, TColorValue color) {
    target.SetPixelFormat(pf24bit);
    target.SetSize(width, height);
    target.GetCanvas()->Brush().SetColor(color);
    target.GetCanvas()->FillRect(TRect{0, 0, width, height});
}

void Bar(TCanvas& canvas, TColorValue color, int left, int top, int right, int bottom) {
    canvas.Brush().SetColor(color);
    canvas.FillRect(TRect{left, top, right, bottom});
}

// Lines 2 to 7 of the wrapping pictures that text runs beside the silhouette: where the left part
// ends, where the right part starts, and (tight wrapping) the part between the ears and the tail.
struct TWrapLine {
    int leftEnd;
    int rightStart;
    int middleFrom;
    int middleTo;  // middleFrom == middleTo: none
};
constexpr TWrapLine kWrapLines[6] = {
    {80, 310, 175, 260}, {80, 315, 170, 270}, {90, 310, 0, 0},
    {93, 302, 0, 0},     {130, 297, 193, 225}, {140, 285, 190, 235},
};

// Picture 0 has text to the right only, 1 square wrapping, 2 tight, 3 through, 4 top and bottom,
// 5 behind the text, 6 in front of it.
void DrawWrap(int index, TBitmap& target, const TPreviewColors& colors, TSilhouette& silhouette) {
    CheckIndex(index, kWrapPictureCount);
    Prepare(target, kWrapDrawingSize, kWrapDrawingSize, colors.background);
    TCanvas& canvas = *target.GetCanvas();
    const int x = index == 0 ? 25 : (kWrapDrawingSize - silhouette.Width()) / 2;
    const int y = (kWrapDrawingSize - silhouette.Height()) / 2;
    if (index == 5) silhouette.Paint(canvas, x, y, colors.silhouette);
    for (int i = 0; i < 10; ++i) {
        const int top = 25 + 37 * i;
        const int bottom = 40 + 37 * i;
        if (i < 2 || i > 7 || index > 4) {
            Bar(canvas, colors.lines, 20, top, 380, bottom);
            continue;
        }
        const TWrapLine& line = kWrapLines[i - 2];
        switch (index) {
            case 0:
                if (i == 7) Bar(canvas, colors.lines, 224, top, 380, bottom);
                break;
            case 1:
                Bar(canvas, colors.lines, 20, top, 76, bottom);
                Bar(canvas, colors.lines, 324, top, 380, bottom);
                break;
            case 2:
            case 3:
                Bar(canvas, colors.lines, 20, top, line.leftEnd, bottom);
                Bar(canvas, colors.lines, line.rightStart, top, 380, bottom);
                if (index == 3 && line.middleFrom != line.middleTo)
                    Bar(canvas, colors.lines, line.middleFrom, top, line.middleTo, bottom);
                break;
            default:
                break;
        }
    }
    if (index != 5) silhouette.Paint(canvas, x, y, colors.silhouette);
}

// Columns left, centre, right (index div 3) and rows top, middle, bottom (index mod 3).
void DrawPosition(int index, TBitmap& target, const TPreviewColors& colors, TSilhouette& silhouette) {
    CheckIndex(index, kPositionPictureCount);
    Prepare(target, kPositionDrawingWidth, kPositionDrawingHeight, colors.background);
    TCanvas& canvas = *target.GetCanvas();
    for (int i = 0; i < 12; ++i) Bar(canvas, colors.lines, 80, 75 + 57 * i, 520, 95 + 57 * i);
    const int w = silhouette.Width();
    const int h = silhouette.Height();
    const int column = index / 3;
    const int row = index % 3;
    const int x = column == 0 ? 80 : column == 1 ? 80 + (440 - w) / 2 : 520 - w;
    const int y = row == 0 ? 75 : row == 1 ? (kPositionDrawingHeight - h) / 2 : 725 - h;
    Bar(canvas, colors.background, x - w / 4, y - h / 4, x + w + w / 4, y + h + h / 4);
    silhouette.Paint(canvas, x, y, colors.silhouette);
}

void FreeCache(TBitmap** pictures, int count) {
    for (int i = 0; i < count; ++i) {
        delete pictures[i];
        pictures[i] = nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------- preview pictures

TPreviewColors CurrentPreviewColors() {
    return Answers<TPreviewPictureServices>().colors ? Answers<TPreviewPictureServices>().colors() : TPreviewColors{};
}

int WrapPictureSize() {
    return gWrapPictureSize;
}

void SetWrapPictureSize(int side) {
    side = std::max(side, 1);
    if (side == gWrapPictureSize) return;
    gWrapPictureSize = side;
    FreeCache(gWrapPictures, kWrapPictureCount);
}

TSize32 PositionPictureSize() {
    return gPositionPictureSize;
}

void SetPositionPictureSize(int width, int height) {
    const TSize32 size{std::max(width, 1), std::max(height, 1)};
    if (size == gPositionPictureSize) return;
    gPositionPictureSize = size;
    FreeCache(gPositionPictures, kPositionPictureCount);
}

void DrawWrapPicture(int index, TBitmap& target, const TPreviewColors& colors) {
    CheckIndex(index, kWrapPictureCount);
    TSilhouette silhouette;
    DrawWrap(index, target, colors, silhouette);
}

void DrawPositionPicture(int index, TBitmap& target, const TPreviewColors& colors) {
    CheckIndex(index, kPositionPictureCount);
    TSilhouette silhouette;
    DrawPosition(index, target, colors, silhouette);
}

void BuildPreviewPictures() {
    bool missing = false;
    for (TBitmap* p : gWrapPictures) missing = missing || !p;
    for (TBitmap* p : gPositionPictures) missing = missing || !p;
    if (!missing) return;
    const TPreviewColors colors = CurrentPreviewColors();
    TSilhouette silhouette;
    for (int i = 0; i < kWrapPictureCount; ++i) {
        if (gWrapPictures[i]) continue;
        TBitmap drawing;
        DrawWrap(i, drawing, colors, silhouette);
        gWrapPictures[i] = drawing.CreateScaledCopy(gWrapPictureSize, gWrapPictureSize, true).release();
    }
    for (int i = 0; i < kPositionPictureCount; ++i) {
        if (gPositionPictures[i]) continue;
        TBitmap drawing;
        DrawPosition(i, drawing, colors, silhouette);
        std::unique_ptr<TBitmap> picture =
            drawing.CreateScaledCopy(gPositionPictureSize.cx, gPositionPictureSize.cy, true);
        TCanvas* canvas = picture->GetCanvas();
        canvas->Brush().SetColor(colors.frame);
        canvas->FrameRect(TRect{0, 0, gPositionPictureSize.cx, gPositionPictureSize.cy});
        gPositionPictures[i] = picture.release();
    }
}

void FreePreviewPictures() {
    FreeCache(gWrapPictures, kWrapPictureCount);
    FreeCache(gPositionPictures, kPositionPictureCount);
}

TBitmap* WrapPicture(int index) {
    CheckIndex(index, kWrapPictureCount);
    return gWrapPictures[index];
}

TBitmap* PositionPicture(int index) {
    CheckIndex(index, kPositionPictureCount);
    return gPositionPictures[index];
}
