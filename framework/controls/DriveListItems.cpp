// What the drive box and the folder list draw alike: an item's glyph of the shared strip and its text
// beside it, and the height of their items.
#include <windows.h>

#include <algorithm>

#include "foundation/numbers/Units.h"
#include "framework/controls/DriveLists.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"
#include "graphics/ServiceBitmap.h"
#include "graphics/SharedGlyphs.h"

// Draws one item for both drive controls and measures its height. DrawDriveListItem fills the
// background, has DrawDriveListGlyph stretch the glyph into place, and uses the returned width to
// find where the text starts.
int DrawDriveListGlyph(HDC dc, int glyph, int left, int top, int bottom, int height) {
    TBitmap bitmap;
    DrawSharedGlyph(glyph, bitmap, static_cast<TColorValue>(0x80000000u | COLOR_WINDOW));
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    // An empty glyph takes no width, so the text then starts just the gap away from left.
    if (w <= 0 || h <= 0) return 0;
    const int drawnH = height > 0 ? height : h;
    // Keeps the proportions: a glyph 20 wide and 10 high drawn 15 high becomes 30 wide.
    const int drawnW = MulDiv(w, drawnH, h);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap.RequireHandle());
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, left, top + (bottom - top - drawnH) / 2, drawnW, drawnH, source, 0, 0, w, h, SRCCOPY);
    // The bitmap must be out of the context before either is destroyed.
    SelectObject(source, old);
    DeleteDC(source);
    return drawnW;
}

void DrawDriveListItem(TCanvas& canvas, const TRect& rect, int glyph, int left, int glyphHeight, int gap,
                       const std::string& text) {
    canvas.FillRect(rect);
    HDC dc = canvas.RequireHandle();
    const int width = DrawDriveListGlyph(dc, glyph, left, rect.top, rect.bottom, glyphHeight);
    RECT area{left + width + gap, rect.top, rect.right, rect.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ResolveColor(canvas.Font().GetColor()));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

int DriveListItemHeight(TFont& font) {
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, font.RequireHandle());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    // At 96 dots per inch a text height of 13 gives 18, and one of 20 gives 22.
    return std::max<int>(tm.tmHeight, ScaleToScreenDpi(16)) + 2;
}
