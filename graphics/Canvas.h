// TCanvas: a device context with one font, pen and brush, selected only when an operation needs
// them and only when they changed; the transparent copy of bitmaps.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/runtime/Persistent.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"
#include "graphics/Pen.h"

class TBitmap;
class TGraphic;

// <windows.h> defines TextOut as TextOutA. The macro is dropped here, and TextOutA is a member too,
// so calls compile whether <windows.h> comes before or after this header.
#ifdef TextOut
#undef TextOut
#endif

// Validity bits of TCanvas::State.
enum TCanvasState : uint8_t {
    csHandleValid = 1,
    csFontValid = 2,
    csPenValid = 4,
    csBrushValid = 8,
    csAllValid = 15
};

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // Calls OnChange when set.
    virtual void Changed();
    // Calls OnChanging when set.
    virtual void Changing();
    // Obtains a device context (AttachContext); nothing in the base.
    virtual void CreateHandle();

    // The device context as it is, or nil; RequireHandle makes everything valid first.
    HDC Handle() const { return handle_; }
    uint8_t State() const { return state_; }
    // Takes a context (nil gives it up): the old one first deselects the objects.
    void AttachContext(HDC dc);
    // Makes the missing bits valid: the context, then font, pen and brush selected.
    // Raises EInvalidGraphicOperation when no context can be had.
    void MakeValid(uint8_t bits);
    // Selects the stock objects in place of the canvas's own.
    void Deselect();

    TFont& Font() { return font_; }
    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    void AssignFont(TFont* font) { font_.Assign(font); }
    void AssignBrush(TBrush* brush) { brush_.Assign(brush); }

    // Drawing. Each runs Changing, makes its bits valid, draws, then runs Changed unless noted.
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void DrawFocusRect(const TRect& rect);
    void MoveTo(int x, int y);  // no notifications
    void LineTo(int x, int y);
    // lastIndex + 1 points.
    void Polyline(const TPoint32* points, int lastIndex);
    void TextOut(int x, int y, std::string_view text);
    void TextOutA(int x, int y, std::string_view text) { TextOut(x, y, text); }
    void TextOutW(int x, int y, std::wstring_view text);
    // Clipped to rect; the rectangle is filled unless the brush is clear.
    void TextRect(const TRect& rect, int x, int y, std::string_view text);
    void TextRectW(const TRect& rect, int x, int y, std::wstring_view text);
    // Measuring: no notifications.
    TSize32 MeasureText(std::string_view text);
    int TextWidth(std::string_view text) { return MeasureText(text).cx; }
    int TextHeight(std::string_view text) { return MeasureText(text).cy; }
    // The height of "A": the line height of the own-drawn controls.
    int GetCharHeight() { return MeasureText("A").cy; }
    // Through RequireHandle: Changing runs, Changed does not.
    int TextWidthW(std::wstring_view text);
    uint32_t PickPixel(int x, int y);  // COLORREF; no notifications
    void PutPixel(int x, int y, TColorValue color);
    TRect GetClipBounds();  // no notifications
    // The graphic at its own size; nothing for nil or an empty graphic (no notifications either).
    void Draw(int x, int y, TGraphic* graphic);
    // The graphic stretched into rect; nothing for nil.
    void DrawStretched(const TRect& rect, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    // Copies part of a bitmap with one colour transparent: with a clear brush the destination
    // shows through, otherwise the brush paints there. Nothing for nil or an empty bitmap.
    void CopyWithTransparentColor(const TRect& dest, TBitmap* bitmap, const TRect& sourceRect, TColorValue color);

    // Changing, then every bit made valid; the context. Changed does not run.
    HDC RequireHandle();

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

private:
    void FontAltered();
    void PenAltered();
    void BrushAltered();

    HDC handle_ = nullptr;
    uint8_t state_ = 0;
    TFont font_;
    TPen pen_;
    TBrush brush_;
};

// Copies source to destination through a monochrome mask whose 1 pixels are transparent, stretching
// when the sizes differ. The destination's text and background colours are left as they were.
void TransparentStretchCopy(HDC dest, int destX, int destY, int destW, int destH, HDC source, int sourceX,
                            int sourceY, int sourceW, int sourceH, HDC mask, int maskX, int maskY);
