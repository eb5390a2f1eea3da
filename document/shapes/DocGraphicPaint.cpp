// Painting a picture (reusing a scaled copy when it pays), its placeholder while pictures are hidden, or a
// horizontal line, and the selection frame or handles that the window repaints around it.
#include <windows.h>

#include <climits>

#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/services/ModelLayoutServices.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/ColorReduction.h"
#include "graphics/DrawUtils.h"
#include "graphics/GdiScope.h"
#include "graphics/Jpeg.h"
#include "graphics/Png.h"

namespace {

constexpr int32_t kScaledCopyPaints = 3;     // paints at one size before a scaled copy is made
constexpr int32_t kScaledCopyMinExtent = 256;  // target width + height from which a copy pays
constexpr int32_t kLineInsetTwips = 50;      // a horizontal line's bar below the top of its target
constexpr int32_t kLabelPoints = 8;
constexpr char kPlaceholderText[] = "Picture";

// A picture that stays on screen is painted without end; its count stops short of overflowing.
int32_t CountedOnce(int32_t count) {
    return count < INT32_MAX ? count + 1 : count;
}

TDoc* DocOf(const TShape* shape) {
    return shape ? shape->Doc : nullptr;
}

int32_t TwipsToDeviceY(const TDoc* doc, int32_t twips) {
    return doc ? doc->TwipsToPixelsY(twips) : TwipsToPixels(twips);
}

void AddSelectionRect(TDoc& doc, const TRect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    if (const auto add = Answers<TModelLayoutServices>().addSelectionRect) {
        add(doc, rect);
        return;
    }
    if (doc.SelRegion) AddRectToRgn(rect, static_cast<HRGN>(doc.SelRegion));
}

// The palette is made before the handle is taken: making it lets go of contexts holding the bitmap.
void DrawBitmap(HDC dc, TBitmap& bitmap, const TRect& target) {
    HPALETTE palette = bitmap.GetPalette();
    HBITMAP handle = bitmap.RequireHandle();
    TMemoryDC source(dc);
    if (!source || !handle) return;
    TSelection selected(source, handle);
    TPaletteSelection realised(dc, palette);
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    if (w == target.Width() && h == target.Height()) {
        BitBlt(dc, target.left, target.top, w, h, source, 0, 0, SRCCOPY);
        return;
    }
    const int oldMode = GetStretchBltMode(dc);
    SetHalftoneStretchMode(dc);
    StretchBlt(dc, target.left, target.top, target.Width(), target.Height(), source, 0, 0, w, h, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

}  // namespace

void TDocGraphic::Paint(const TPicturePaint& paint) {
    if (!paint.Dc) return;
    const TDoc* doc = DocOf(Shape);
    if (Shape && Shape->IsHorizontalLine()) {
        PaintHorizontalLine(paint);
    } else if (!Options().hidePictures || (doc && (doc->Printing || doc->PrintPreview))) {
        PaintDecoded(paint);
    } else {
        PaintPlaceholder(paint);
    }
    if (paint.Flags & ppSelected) AddSelectionFrame(paint);
}

void TDocGraphic::PaintHorizontalLine(const TPicturePaint& paint) {
    const TDoc* doc = DocOf(Shape);
    int32_t color = Shape->Props->GetProp(spFillColor);
    if (color == kUndefinedValue) color = 0;
    uint32_t shown = static_cast<uint32_t>(color) & 0xFFFFFF;
    if (paint.PageColor == 0xFF000000) shown = ColorManager().AdjustToBackground(shown);
    if (paint.Flags & ppLightened) shown = static_cast<uint32_t>(LightenColor(static_cast<TColorValue>(shown)));
    const int32_t top = paint.Target.top + TwipsToDeviceY(doc, kLineInsetTwips);
    const int32_t height = std::max(1, TwipsToDeviceY(doc, Shape->Props->NaturalHeight - 2 * kLineInsetTwips));
    FillRectColor(paint.Dc, TRect{paint.Target.left, top, paint.Target.right, top + height},
                  static_cast<TColorValue>(shown));
}

// A picture that cannot be decoded paints nothing. After the paint the picture is dropped again unless memory
// allows it to stay (another copy of it may be dropped instead).
void TDocGraphic::PaintDecoded(const TPicturePaint& paint) {
    SetUnloaded(false);
    if (IsUnloaded()) return;
    const TDoc* doc = DocOf(Shape);
    const TRect& target = paint.Target;
    const int32_t tw = target.Width(), th = target.Height();
    if (tw != LastWidth || th != LastHeight) {
        PaintCount = 0;
        LastWidth = tw;
        LastHeight = th;
    } else {
        PaintCount = CountedOnce(PaintCount);
    }
    if (tw > 0 && th > 0) {
        TBitmap* bitmap = png_ ? static_cast<TBitmap*>(png_.get()) : jpeg_ ? &jpeg_->Bitmap() : nullptr;
        const bool lighten = (paint.Flags & ppLightened) != 0;
        int32_t sx = 100, sy = 100;
        if (Shape) Shape->GetScale(sx, sy);
        const bool onScreen = !(doc && doc->Printing);
        const bool scaled = sx != 100 || sy != 100, zoomed = doc && doc->zoom != 100;
        const bool sizeDiffers = !bitmap || bitmap->GetWidth() != tw || bitmap->GetHeight() != th;
        const bool useCopy = onScreen && PaintCount >= kScaledCopyPaints && tw + th >= kScaledCopyMinExtent &&
                             (scaled || zoomed || sizeDiffers || lighten);
        if (useCopy && (!scaledCopy_ || scaledCopy_->GetWidth() != tw || scaledCopy_->GetHeight() != th ||
                        (ScaledLightened != 0) != lighten)) {
            try {
                auto copy = std::make_unique<TBitmap>();
                copy->SetPixelFormat(pf24bit);
                copy->SetSize(tw, th);
                if (metafile_) {
                    TCanvas* canvas = copy->GetCanvas();
                    canvas->Brush().SetColor(kColorWhite);
                    canvas->FillRect(TRect{0, 0, tw, th});
                    const RECT all{0, 0, tw, th};
                    PlayEnhMetaFile(canvas->RequireHandle(), metafile_, &all);
                    canvas->Changed();
                } else if (bitmap) {
                    bitmap->StretchTo(*copy);
                }
                if (lighten) LightenBitmap(*copy, gLightenFactor);
                scaledCopy_ = std::move(copy);
                ScaledLightened = lighten ? 1 : 0;
            } catch (...) {
                scaledCopy_.reset();
            }
        }
        if (useCopy && scaledCopy_) {
            DrawBitmap(paint.Dc, *scaledCopy_, target);
        } else if (bitmap) {
            DrawBitmap(paint.Dc, *bitmap, target);
        } else if (metafile_) {
            const RECT r{target.left, target.top, target.right, target.bottom};
            PlayEnhMetaFile(paint.Dc, metafile_, &r);
        }
    }
    PaintCount = CountedOnce(PaintCount);
    if (Shape) {
        if (!UnloadTwinPicture(*Shape)) SetUnloaded(true);
        SetLastPaintedShape(Shape);
    } else if (PictureMemoryExceeded()) {
        SetUnloaded(true);
    }
}

// The word is drawn in the shared bold label font, at 8 points at the document's resolution (which carries the
// zoom); the plain label font is selected again afterwards, as the painters expect of the font manager.
void TDocGraphic::PaintPlaceholder(const TPicturePaint& paint) {
    HDC dc = paint.Dc;
    const TRect& t = paint.Target;
    TColorPalette& palette = ColorManager().CurrentPalette();
    const RECT r{t.left, t.top, t.right, t.bottom};
    if (!(paint.Flags & ppSelected)) FrameRect(dc, &r, palette.Brush(sePageBorder));
    const TDoc* doc = DocOf(Shape);
    const int32_t height = doc ? doc->FontHeightForSize(2 * kLabelPoints) : HalfPointsToFontHeight(2 * kLabelPoints);
    const bool output = doc && doc->Printing;
    TFontManager& fonts = FontManager();
    fonts.SelectSharedFont(BoldLabelCharFormat, height, dc, true, output);
    {
        TColorsScope colors(dc);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, palette.Color(seAutoText));
        SIZE size{};
        const int length = static_cast<int>(sizeof kPlaceholderText - 1);
        GetTextExtentPoint32A(dc, kPlaceholderText, length, &size);
        ExtTextOutA(dc, t.left + (t.Width() - size.cx) / 2, t.top + (t.Height() - size.cy) / 2, ETO_CLIPPED, &r,
                    kPlaceholderText, static_cast<UINT>(length), nullptr);
        SetBkMode(dc, oldMode);
    }
    fonts.SelectSharedFont(LabelCharFormat, height, dc, true, output);
}

// A frame along the edges for horizontal lines and uniformly scaled shapes; the eight handles and a frame
// around the target for the others.
void TDocGraphic::AddSelectionFrame(const TPicturePaint& paint) {
    TDoc* doc = DocOf(Shape);
    if (!doc) return;
    const TRect& t = paint.Target;
    const bool uniform = Shape->Props->UniformScale != 0;
    if (uniform || Shape->IsHorizontalLine()) {
        const int32_t k = uniform ? 2 : 1;
        AddSelectionRect(*doc, TRect{t.left, t.top, t.right, t.top + k});
        AddSelectionRect(*doc, TRect{t.left, t.bottom - k, t.right, t.bottom});
        AddSelectionRect(*doc, TRect{t.left, t.top, t.left + k, t.bottom});
        AddSelectionRect(*doc, TRect{t.right - k, t.top, t.right, t.bottom});
        return;
    }
    const int32_t xs[3] = {t.left, t.left + t.Width() / 2, t.right};
    const int32_t ys[3] = {t.top, t.top + t.Height() / 2, t.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1) continue;
            const int32_t x = xs[col], y = ys[row];
            AddSelectionRect(*doc, TRect{x - kHandleSize / 2, y - kHandleSize / 2, x + kHandleSize / 2,
                                         y + kHandleSize / 2});
        }
    }
    AddSelectionRect(*doc, TRect{t.left - 1, t.top - 1, t.right + 1, t.top});
    AddSelectionRect(*doc, TRect{t.left - 1, t.bottom, t.right + 1, t.bottom + 1});
    AddSelectionRect(*doc, TRect{t.left - 1, t.top, t.left, t.bottom});
    AddSelectionRect(*doc, TRect{t.right, t.top, t.right + 1, t.bottom});
}
