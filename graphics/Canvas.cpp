// TCanvas and the transparent copy of bitmaps.
#include "graphics/Canvas.h"

#include <windows.h>
#undef TextOut

#include <exception>
#include <memory>

#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/GdiScope.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/GraphicsUnit.h"

// Draws on a device context while keeping track, in state_, of which of the canvas's own objects
// are selected there. A typical drawing method opens a TChangeScope, calls MakeValid with the bits
// it needs and then calls GDI. MakeValid obtains a context through CreateHandle if there is none
// and selects only what is missing. When the font, pen or brush changes, its handler clears the
// bit and selects a stock object, and the next operation that needs it selects it again. The
// layout checks allow the library's rectangles, points and sizes to be passed to GDI by cast.
static_assert(sizeof(TRect) == sizeof(RECT) && alignof(TRect) == alignof(RECT), "TRect is a RECT");
static_assert(sizeof(TSize32) == sizeof(SIZE), "TSize32 is a SIZE");
static_assert(sizeof(TPoint32) == sizeof(POINT), "TPoint32 is a POINT");

namespace {

const RECT* AsRect(const TRect& r) {
    return reinterpret_cast<const RECT*>(&r);
}

// Changing now, Changed at the end of the scope unless an exception leaves it.
class TChangeScope {
public:
    // The count is remembered, not just tested for zero, so the scope also works in a destructor
    // during unwinding: with 1 exception already in flight, 1 at the end still runs Changed and 2
    // does not.
    explicit TChangeScope(TCanvas& canvas) : canvas_(canvas), exceptions_(std::uncaught_exceptions()) {
        canvas_.Changing();
    }
    // Changed may run a handler that throws; without noexcept(false) that would end the program.
    ~TChangeScope() noexcept(false) {
        if (std::uncaught_exceptions() == exceptions_) canvas_.Changed();
    }
    TChangeScope(const TChangeScope&) = delete;
    TChangeScope& operator=(const TChangeScope&) = delete;

private:
    TCanvas& canvas_;
    int exceptions_;
};

}  // namespace

TCanvas::TCanvas() {
    font_.OnChange = [this](TObject*) { FontAltered(); };
    pen_.OnChange = [this](TObject*) { PenAltered(); };
    brush_.OnChange = [this](TObject*) { BrushAltered(); };
    LiveCanvases().Add(this);
}

TCanvas::~TCanvas() {
    LiveCanvases().Remove(this);
    // Runs in the destructor body, while the font, pen and brush members still exist. The context
    // is given up here, not released.
    AttachContext(nullptr);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

// With no override and no context attached, MakeValid finds handle_ still null and raises.
void TCanvas::CreateHandle() {}

void TCanvas::AttachContext(HDC dc) {
    if (dc == handle_) return;
    if (handle_) {
        // Must come before handle_ is cleared, since Deselect does nothing without a context. It
        // also clears the object bits, so they are selected afresh into the next context.
        Deselect();
        handle_ = nullptr;
        state_ &= ~csHandleValid;
    }
    if (dc) {
        handle_ = dc;
        state_ |= csHandleValid;
    }
}

void TCanvas::MakeValid(uint8_t bits) {
    // Only the bits not yet valid cost anything: asking for 9 (handle and brush) with state 3
    // (handle and font) leaves 8, the brush. Pass csHandleValid along with any object bit, because
    // the selections below use handle_ unchecked.
    const uint8_t missing = bits & ~state_;
    if (!missing) return;
    if (missing & csHandleValid) {
        CreateHandle();
        // CreateHandle reports success only by having attached a context, so handle_ is what is
        // tested.
        if (!handle_) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    }
    if (missing & csFontValid) {
        SelectObject(handle_, font_.RequireHandle());
        SetTextColor(handle_, ResolveColor(font_.GetColor()));
    }
    if (missing & csPenValid) {
        SelectObject(handle_, pen_.RequireHandle());
        // Selecting the pen again also resets the drawing mode, so a mode set directly on the
        // context lasts only until then.
        SetROP2(handle_, R2_COPYPEN);
    }
    if (missing & csBrushValid) {
        HBRUSH brush = brush_.RequireHandle();
        UnrealizeObject(brush);
        SelectObject(handle_, brush);
        const COLORREF color = ResolveColor(brush_.GetColor());
        if (brush_.GetStyle() == bsSolid) {
            SetBkColor(handle_, color);
            SetBkMode(handle_, OPAQUE);
        } else {
            // The complement is cut to 24 bits to stay a plain colour: the white of a clear brush,
            // 0xFFFFFF, gives 0.
            SetBkColor(handle_, ~color & 0xFFFFFF);
            SetBkMode(handle_, TRANSPARENT);
        }
    }
    state_ |= missing;
}

void TCanvas::Deselect() {
    if (!handle_ || !(state_ & (csFontValid | csPenValid | csBrushValid))) return;
    // GDI does not delete a pen, brush or font while it is selected, so stock objects take their
    // places. The context itself stays valid.
    SelectObject(handle_, StockBlackPen());
    SelectObject(handle_, StockNullBrush());
    SelectObject(handle_, StockSystemFont());
    state_ &= ~(csFontValid | csPenValid | csBrushValid);
}

// A changed object is selected again by the next operation that needs it; meanwhile the stock
// object holds its place, so that the old handle is free to go.
void TCanvas::FontAltered() {
    // A set bit implies a context, because AttachContext clears the object bits before dropping
    // one; handle_ needs no test here.
    if (!(state_ & csFontValid)) return;
    state_ &= ~csFontValid;
    SelectObject(handle_, StockSystemFont());
}

void TCanvas::PenAltered() {
    if (!(state_ & csPenValid)) return;
    state_ &= ~csPenValid;
    SelectObject(handle_, StockBlackPen());
}

void TCanvas::BrushAltered() {
    if (!(state_ & csBrushValid)) return;
    state_ &= ~csBrushValid;
    SelectObject(handle_, StockNullBrush());
}

void TCanvas::FillRect(const TRect& rect) {
    // Changing runs before MakeValid, so objects altered by an OnChanging handler are selected
    // again before drawing. If MakeValid raises, Changed is skipped.
    TChangeScope change(*this);
    MakeValid(csHandleValid | csBrushValid);
    ::FillRect(handle_, AsRect(rect), brush_.RequireHandle());
}

void TCanvas::FrameRect(const TRect& rect) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csBrushValid);
    ::FrameRect(handle_, AsRect(rect), brush_.RequireHandle());
}

// GDI draws this rectangle by XOR, so a second call with the same rectangle removes it.
void TCanvas::DrawFocusRect(const TRect& rect) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csBrushValid);
    ::DrawFocusRect(handle_, AsRect(rect));
}

// The current position lives in the device context, so it does not carry over to another one.
void TCanvas::MoveTo(int x, int y) {
    MakeValid(csHandleValid);
    MoveToEx(handle_, x, y, nullptr);
}

// GDI leaves out the end point: from (0, 0) to (3, 0) it paints x = 0, 1 and 2.
void TCanvas::LineTo(int x, int y) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csPenValid);
    ::LineTo(handle_, x, y);
}

void TCanvas::Polyline(const TPoint32* points, int lastIndex) {
    TChangeScope change(*this);
    // The brush bit sets the background colour and mode, which GDI uses for the gaps of a styled
    // pen.
    MakeValid(csHandleValid | csPenValid | csBrushValid);
    // A lastIndex of 3 draws 4 points; -1 means no points, though the notifications still run.
    if (lastIndex >= 0) ::Polyline(handle_, reinterpret_cast<const POINT*>(points), lastIndex + 1);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    TChangeScope change(*this);
    // The background behind the characters follows the brush: filled when it is solid, left alone
    // when it is clear.
    MakeValid(csHandleValid | csFontValid | csBrushValid);
    ::TextOutA(handle_, x, y, text.data(), static_cast<int>(text.size()));
}

void TCanvas::TextOutW(int x, int y, std::wstring_view text) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csFontValid | csBrushValid);
    ::TextOutW(handle_, x, y, text.data(), static_cast<int>(text.size()));
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csFontValid | csBrushValid);
    const UINT options = ETO_CLIPPED | (brush_.GetStyle() == bsClear ? 0 : ETO_OPAQUE);
    ExtTextOutA(handle_, x, y, options, AsRect(rect), text.data(), static_cast<UINT>(text.size()), nullptr);
}

void TCanvas::TextRectW(const TRect& rect, int x, int y, std::wstring_view text) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csFontValid | csBrushValid);
    const UINT options = ETO_CLIPPED | (brush_.GetStyle() == bsClear ? 0 : ETO_OPAQUE);
    ExtTextOutW(handle_, x, y, options, AsRect(rect), text.data(), static_cast<UINT>(text.size()), nullptr);
}

TSize32 TCanvas::MeasureText(std::string_view text) {
    MakeValid(csHandleValid | csFontValid);
    // Stays zero if GDI fails, so a failed measurement reads as an empty size.
    SIZE size = {0, 0};
    GetTextExtentPointA(handle_, text.data(), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
}

int TCanvas::TextWidthW(std::wstring_view text) {
    SIZE size = {0, 0};
    GetTextExtentPoint32W(RequireHandle(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

uint32_t TCanvas::PickPixel(int x, int y) {
    MakeValid(csHandleValid);
    // GDI returns CLR_INVALID (0xFFFFFFFF) for a point outside the clipping region.
    return GetPixel(handle_, x, y);
}

void TCanvas::PutPixel(int x, int y, TColorValue color) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csPenValid);
    SetPixelV(handle_, x, y, ResolveColor(color));
}

TRect TCanvas::GetClipBounds() {
    MakeValid(csHandleValid);
    TRect r;
    GetClipBox(handle_, reinterpret_cast<RECT*>(&r));
    return r;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->GetEmpty()) return;
    TChangeScope change(*this);
    MakeValid(csHandleValid);
    // GDI uses these two colours when it expands a monochrome bitmap: 0 pixels take the text
    // colour, 1 pixels the background colour. They are set directly, without selecting the font or
    // brush.
    SetBkColor(handle_, ResolveColor(brush_.GetColor()));
    SetTextColor(handle_, ResolveColor(font_.GetColor()));
    graphic->Draw(*this, TRect{x, y, x + graphic->GetWidth(), y + graphic->GetHeight()});
}

void TCanvas::DrawStretched(const TRect& rect, TGraphic* graphic) {
    if (!graphic) return;
    TChangeScope change(*this);
    MakeValid(csAllValid);
    graphic->Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    TChangeScope change(*this);
    MakeValid(csHandleValid | csFontValid | csBrushValid);
    // The source's brush bit sets its background colour, which decides the pixels that become 1
    // when a colour source is copied to a monochrome destination. The source gets no
    // notifications.
    source.MakeValid(csHandleValid | csBrushValid);
    StretchBlt(handle_, dest.left, dest.top, dest.Width(), dest.Height(), source.handle_, sourceRect.left,
               sourceRect.top, sourceRect.Width(), sourceRect.Height(), SRCCOPY);
}

// The mask is the bitmap's own when the colour is its transparent colour; otherwise a temporary
// copy of the bitmap becomes the mask of that colour.
void TCanvas::CopyWithTransparentColor(const TRect& dest, TBitmap* bitmap, const TRect& sourceRect,
                                       TColorValue color) {
    if (!bitmap || bitmap->GetEmpty()) return;
    TChangeScope change(*this);
    MakeValid(csHandleValid | csBrushValid);
    // The comparison below includes the high byte: red, 0x0000FF, is compared as 0x020000FF.
    const uint32_t wanted = ResolveColor(color) | 0x02000000;
    // The declaration order matters: locals are destroyed in reverse, so the selection goes before
    // the context it was made on.
    std::unique_ptr<TBitmap> maskCopy;
    std::unique_ptr<TMemoryDC> maskDC;
    std::unique_ptr<TSelection> maskSelection;
    HDC maskHandle;
    if (wanted == bitmap->EffectiveTransparentColor()) {
        HBITMAP mask = bitmap->GetMaskHandle();
        maskDC = std::make_unique<TMemoryDC>(nullptr);
        maskSelection = std::make_unique<TSelection>(*maskDC, mask);
        maskHandle = *maskDC;
    } else {
        maskCopy = std::make_unique<TBitmap>();
        // MakeMask works on the copy, so the caller's bitmap keeps its picture.
        maskCopy->Assign(bitmap);
        maskCopy->MakeMask(static_cast<TColorValue>(wanted));
        maskCopy->GetCanvas()->MakeValid(csHandleValid);
        maskHandle = maskCopy->GetCanvas()->Handle();
    }
    TCanvas* bitmapCanvas = bitmap->GetCanvas();
    bitmapCanvas->MakeValid(csHandleValid);
    HDC source = bitmapCanvas->Handle();
    if (brush_.GetStyle() == bsClear) {
        TransparentStretchCopy(handle_, dest.left, dest.top, dest.Width(), dest.Height(), source, sourceRect.left,
                               sourceRect.top, sourceRect.Width(), sourceRect.Height(), maskHandle, sourceRect.left,
                               sourceRect.top);
    } else {
        StretchBlt(handle_, dest.left, dest.top, dest.Width(), dest.Height(), source, sourceRect.left, sourceRect.top,
                   sourceRect.Width(), sourceRect.Height(), SRCCOPY);
        // The raster operation needs the mask as pure black and white. It computes D ^ (S & (P ^
        // D)): a white S gives P, the brush, and a black S gives D, the picture just copied.
        TColorsScope colors(handle_);
        SetTextColor(handle_, RGB(0, 0, 0));
        SetBkColor(handle_, RGB(255, 255, 255));
        // DSPDxax: the brush where the mask is white, the destination elsewhere.
        StretchBlt(handle_, dest.left, dest.top, dest.Width(), dest.Height(), maskHandle, sourceRect.left,
                   sourceRect.top, sourceRect.Width(), sourceRect.Height(), 0x00E20746);
    }
}

// For direct GDI calls. state_ does not notice objects selected through the returned handle, so
// callers must put back what they replace.
HDC TCanvas::RequireHandle() {
    Changing();
    MakeValid(csAllValid);
    return handle_;
}

// Equal sizes: one MaskBlt, for which the mask bitmap is taken out of its context (a bitmap can be
// selected into one context only). Otherwise the opaque part of the source is cut out in memory
// and combined with the destination by AND and XOR.
void TransparentStretchCopy(HDC dest, int destX, int destY, int destW, int destH, HDC source, int sourceX,
                            int sourceY, int sourceW, int sourceH, HDC mask, int maskX, int maskY) {
    if (destW == sourceW && destH == sourceH) {
        TGdiObject<HBITMAP> placeholder(CreateCompatibleBitmap(source, 1, 1));
        // The 1 by 1 placeholder only holds the mask's place in its context while MaskBlt uses the
        // mask bitmap.
        HBITMAP maskBitmap = static_cast<HBITMAP>(SelectObject(mask, placeholder));
        MaskBlt(dest, destX, destY, destW, destH, source, sourceX, sourceY, maskBitmap, maskX, maskY, 0xCCAA0029);
        // Gives the caller's context its bitmap back and frees the placeholder, which is deleted
        // on leaving the block.
        SelectObject(mask, maskBitmap);
        return;
    }
    TMemoryDC memory(nullptr);
    TGdiObject<HBITMAP> memoryBitmap(CreateCompatibleBitmap(source, sourceW, sourceH));
    TSelection bitmapSelection(memory, memoryBitmap);
    HPALETTE palette = static_cast<HPALETTE>(GetCurrentObject(source, OBJ_PAL));
    TPaletteSelection paletteSelection(memory, palette ? palette : DefaultPalette16());
    StretchBlt(memory, 0, 0, sourceW, sourceH, mask, maskX, maskY, sourceW, sourceH, SRCCOPY);
    // SRCERASE computes source AND NOT memory, which now holds the mask: white pixels become 0,
    // black ones receive the source colour.
    StretchBlt(memory, 0, 0, sourceW, sourceH, source, sourceX, sourceY, sourceW, sourceH, SRCERASE);
    TColorsScope colors(dest);
    SetTextColor(dest, RGB(0, 0, 0));
    SetBkColor(dest, RGB(255, 255, 255));
    // Both steps stretch from the same source size to the same rectangle, so hole and picture line
    // up. Where the mask is 1, D AND white keeps D, and XOR with 0 leaves it. Where it is 0, D
    // becomes 0, and XOR puts in the source colour.
    StretchBlt(dest, destX, destY, destW, destH, mask, maskX, maskY, sourceW, sourceH, SRCAND);
    StretchBlt(dest, destX, destY, destW, destH, memory, 0, 0, sourceW, sourceH, SRCINVERT);
}
