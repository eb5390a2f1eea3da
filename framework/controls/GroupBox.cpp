// TGroupBox: a frame with a caption in its top edge, themed or etched, around its child controls.
#include <windows.h>

#include <string>

#include "foundation/strings/CodePages.h"
#include "framework/themes/Themes.h"
#include "framework/controls/Buttons.h"
#include "graphics/Font.h"
#include "graphics/ServiceBitmap.h"

namespace {

// Draws a frame whose top edge runs through the middle of its caption, and keeps child controls
// clear of both. AlignControls narrows the area by the height of a "0" in the control's font and a
// small margin before the base class places the children. Paint has a themed and a classic path,
// each starting the frame at half the text height. FillWindowParams takes the redraw-on-resize
// styles away, so Dispatch invalidates the control itself on a new size or caption.
int FontTextHeight(TFont& font) {
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, font.RequireHandle());
    SIZE size{};
    GetTextExtentPoint32A(dc, "0", 1, &size);
    SelectObject(dc, old);
    return size.cy;
}

}  // namespace

const TClassInfo& TGroupBox::StaticClass() {
    static const TClassInfo info("TGroupBox", &TCustomControl::StaticClass(), ClassCreator<TGroupBox>());
    return info;
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csParentBackground);
    SetBounds(Left(), Top(), 185, 105);
}

void TGroupBox::FillWindowParams(TWindowParams& params) {
    TCustomControl::FillWindowParams(params);
    params.windowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TGroupBox::AlignControls(TControl* control, TRect rect) {
    rect.top += FontTextHeight(Font());
    // With a text height of 13, an area of 0, 0, 185, 105 becomes 2, 15, 183, 103.
    rect = {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    TCustomControl::AlignControls(control, rect);
}

void TGroupBox::Dispatch(TMessage& m) {
    switch (m.msg) {
        case FM_TEXTCHANGED: Invalidate(); return;
        case WM_SIZE:
            TCustomControl::Dispatch(m);
            Invalidate();
            return;
    }
    TCustomControl::Dispatch(m);
}

void TGroupBox::Paint() {
    TCanvas& canvas = Canvas();
    canvas.AssignFont(&Font());
    const std::string caption = GetCaption();
    TThemeServices& themes = ThemeServices();
    if (themes.IsEnabled()) {
        HDC dc = canvas.RequireHandle();
        TRect text;
        if (!caption.empty()) {
            const TSize32 size = canvas.MeasureText(caption);
            text = {8, 0, 8 + size.cx, size.cy};
        }
        TRect frame = GetClientRect();
        frame.top = text.Height() / 2;
        const TThemedElementDetails details = ButtonPart(Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled);
        // Keeps the frame's line from running through the caption.
        if (!caption.empty()) ExcludeClipRect(dc, text.left, text.top, text.right, text.bottom);
        themes.PaintElement(dc, details, frame);
        // The caption's own rectangle is still clipped out, so its text would not show unless the
        // clipping ended first.
        SelectClipRgn(dc, nullptr);
        if (!caption.empty()) themes.PaintElementText(dc, details, CodePageToWide(caption, DefaultCodePage()), text, DT_SINGLELINE, 0);
        return;
    }
    const int h = canvas.TextHeight("0");
    TRect r{1, h / 2, Width(), Height()};
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(kColorBtnHighlight);
    canvas.FrameRect(r);
    canvas.Brush().SetColor(kColorBtnShadow);
    // Drawn second and one pixel up and left of the light frame, which gives the etched line.
    canvas.FrameRect({r.left - 1, r.top - 1, r.right - 1, r.bottom - 1});
    if (caption.empty()) return;
    canvas.Brush().SetColor(Color());
    canvas.TextOut(8, 0, caption);
}
