// TGlyphButton: an owner-drawn push button, drawn the way the theme (or the classic look) draws push buttons.
#include "framework/controls/GlyphButton.h"

#include <windows.h>

#include "framework/FrameworkMessages.h"
#include "framework/themes/ThemeParts.h"
#include "framework/themes/Themes.h"

namespace {

// Indexes of the theme's push button.
constexpr int32_t kPushNormal = 1;
constexpr int32_t kPushHot = 2;
constexpr int32_t kPushPressed = 3;
constexpr int32_t kPushDisabled = 4;
constexpr int32_t kPushDefault = 5;
// Between the caption and the glyph.
constexpr int32_t kGlyphGap = 4;

// Where the caption and the glyph start, centred together on the content (no gap without a glyph).
struct TGlyphButtonLayout {
    int32_t captionLeft = 0;
    int32_t glyphLeft = 0;
};

// Content from 4, 100 wide, with a caption of 40, a glyph of 8 and a gap of 4: the total is 52,
// the caption starts at 4 + 24 = 28 and the glyph at 28 + 40 + 4 = 72. When the total is wider
// than the content, the halved difference is negative and the pair sticks out on both sides.
TGlyphButtonLayout LayOutGlyphButton(int32_t contentLeft, int32_t contentWidth, int32_t captionWidth,
                                     int32_t glyphWidth, int32_t gap) {
    const int32_t gapUsed = glyphWidth > 0 && captionWidth > 0 ? gap : 0;
    const int32_t total = captionWidth + gapUsed + glyphWidth;
    TGlyphButtonLayout layout;
    layout.captionLeft = contentLeft + (contentWidth - total) / 2;
    layout.glyphLeft = layout.captionLeft + captionWidth + gapUsed;
    return layout;
}

}  // namespace

const TClassInfo& TGlyphButton::StaticClass() {
    static const TClassInfo info("TGlyphButton", &TButton::StaticClass(), ClassCreator<TGlyphButton>());
    return info;
}

void TGlyphButton::FillWindowParams(TWindowParams& params) {
    TButton::FillWindowParams(params);
    // The button type is a number in the low bits, not a set of flags, so the old type has to be
    // cleared before the new one is put in.
    params.style = (params.style & ~static_cast<uint32_t>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TGlyphButton::SetButtonStyle(bool) {
    // A style message would turn the button back into a system-drawn one.
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TGlyphButton::SetHot(bool hot) {
    // Mouse moves come in a stream; only a real change of state repaints.
    if (hot == hot_) return;
    hot_ = hot;
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TGlyphButton::Dispatch(TMessage& m) {
    // An owner-drawn button gets no hot state from the system: the pointer's coming and going are followed here.
    if (m.msg == WM_MOUSEMOVE && !hot_ && HandleAllocated()) {
        // Windows sends one WM_MOUSELEAVE per request. The request is made when the pointer
        // enters, and hot_ then holds off further ones until the leave message clears it.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
        SetHot(true);
    } else if (m.msg == WM_MOUSELEAVE) {
        SetHot(false);
    }
    // Everything but the draw request goes on to TButton, the mouse messages handled above
    // included.
    if (m.msg != Reflected(WM_DRAWITEM)) {
        TButton::Dispatch(m);
        return;
    }
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam);
    HDC dc = item.hDC;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0 || !Enabled();
    // The first state that applies wins, from disabled down to normal: a default button under the
    // pointer is drawn hot, and a disabled one stays disabled even when pressed.
    const int32_t part = disabled ? kPushDisabled
                         : pressed ? kPushPressed
                         : hot_    ? kPushHot
                         : Active() ? kPushDefault
                                    : kPushNormal;
    TThemeServices& themes = ThemeServices();
    TRect face{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    if (themes.IsEnabled()) {
        themes.PaintParentBackground(Handle(), dc, nullptr, false, nullptr);
    } else {
        FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        if (Active() && !disabled) {
            // The classic default button: a dark line round the face.
            FrameRect(dc, &item.rcItem, GetSysColorBrush(COLOR_WINDOWFRAME));
            // The face shrinks by a pixel on each side so that painting it does not cover the
            // line: 0, 0, 75, 25 becomes 1, 1, 74, 24.
            face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        }
    }
    themes.PaintElement(dc, ButtonPart(part), face);
    TRect content = themes.ElementContentRect(dc, ButtonPart(part), face);
    // The classic look moves caption and glyph one pixel right and down while pressed; with themes
    // they stay put.
    const int32_t offset = pressed && !themes.IsEnabled() ? 1 : 0;
    const std::string caption = GetCaption();
    HGDIOBJ oldFont = SelectObject(dc, Font().RequireHandle());
    // DT_CALCRECT draws nothing and only fills in the size; for an empty caption the width stays
    // 0, which also drops the gap.
    RECT measure{0, 0, 0, 0};
    if (!caption.empty())
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measure, DT_CALCRECT | DT_SINGLELINE);
    // Without a handler the glyph counts as 0 wide, whatever GlyphWidth says. That centres the
    // caption alone and keeps the empty function below from being called, which would throw.
    const int32_t glyph = OnDrawGlyph ? GlyphWidth : 0;
    const TGlyphButtonLayout layout =
        LayOutGlyphButton(content.left, content.Width(), measure.right - measure.left, glyph, kGlyphGap);
    const COLORREF color = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    if (!caption.empty()) {
        RECT text{layout.captionLeft + offset, content.top + offset, content.right + offset, content.bottom + offset};
        // Hides the underline of the access key while the system asks for that; the "&" is still
        // not printed.
        const UINT hidePrefix = (item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | hidePrefix);
    }
    if (glyph > 0)
        OnDrawGlyph(dc,
                    TRect{layout.glyphLeft + offset, content.top + offset, layout.glyphLeft + glyph + offset,
                          content.bottom + offset},
                    color);
    // Comes after the glyph handler, which therefore draws with the button's font selected; the
    // system gets its context back with the old font.
    SelectObject(dc, oldFont);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        const RECT focus{content.left, content.top, content.right, content.bottom};
        DrawFocusRect(dc, &focus);
    }
    // Tells the sender that the item has been drawn.
    m.result = 1;
}
