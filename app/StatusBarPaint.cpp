// Painting the status bar: the message mode with its progress cells, or the sections with their texts, the
// zoom slider and the hot or pressed tint. Colours are the system's until the toolbar look is built.
#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/StatusBar.h"
#include "document/Doc.h"
#include "document/statistics/WritingTarget.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Bitmap.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/Pen.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"

namespace {

constexpr TColorValue kProgressFrame = 0x696969;
constexpr TColorValue kProgressFill = 0xEE687B;
constexpr TColorValue kPressedFrame = 0xFF0000;
constexpr TColorValue kHotFrame = 0xC08080;
constexpr TColorValue kHotFill = 0xFFE0C8;
constexpr TColorValue kPressedFill = 0xFFC8A0;
constexpr TColorValue kMarkRed = 0x0000C0;
constexpr TColorValue kTargetReached = 0xD000;  // and 0xF000 in the other blink phase
constexpr TColorValue kTargetFill = 0xE000;
constexpr TColorValue kTargetFrame = 0xA000;

// The writing target's section: its progress as a fill from the left (the whole section, blinking, once
// reached), framed green, or twice in the toolbar look's red while more text was removed than added.
void PaintWritingTarget(TCanvas& c, const TRect& r, const TDoc& doc, uint8_t blinkPhase) {
    c.Brush().SetStyle(bsSolid);
    if (WritingTargetReached(doc)) {
        c.Brush().SetColor(kTargetReached + 8192 * blinkPhase);
        c.FillRect(r);
    } else if (const int32_t fill = WritingTargetFillWidth(doc, r.Width()); fill > 0) {
        c.Brush().SetColor(kTargetFill);
        c.FillRect({r.left, r.top, r.left + fill, r.bottom});
    }
    if (WritingTargetBelowBase(doc)) {
        c.Brush().SetColor(ToolbarLookDark() ? 0x8080FF : 0x0000FF);
        c.FrameRect(r);
        c.FrameRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    } else {
        c.Brush().SetColor(kTargetFrame);
        c.FrameRect(r);
    }
    c.Brush().SetStyle(bsClear);
}

// Section 6: the spelling state's glyph, 13 pixels high, at the section's right.
void PaintSpellcheckIcon(TCanvas& c, const TRect& r, int32_t margin, int glyph, TColorValue background) {
    TBitmap bitmap;
    DrawSharedGlyph(glyph, bitmap, background);
    const int bw = bitmap.GetWidth(), bh = bitmap.GetHeight();
    if (bw <= 0 || bh <= 0) return;
    const int h = ScaleToScreenDpi(13), w = MulDiv(bw, h, bh);
    const HDC dc = c.RequireHandle();
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, r.right - margin - w, (r.top + r.bottom - h) / 2, w, h, bitmap.GetCanvas()->RequireHandle(), 0, 0,
               bw, bh, SRCCOPY);
}

}  // namespace

void TStatusBar::Paint() {
    TCanvas& c = Canvas();
    Relayout();
    const TRect all{0, 0, Width(), Height()};
    c.Brush().SetColor(kColorBtnFace);
    c.FillRect(all);
    c.Pen().SetColor(kColorBtnShadow);
    c.MoveTo(0, 0);
    c.LineTo(Width(), 0);
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(kColorWindowText);
    if (MessageMode != smSections) {
        int32_t x = Margin;
        if (MessageMode == smProgress) {
            int32_t h = (Height() * 3 - 3) / 10;
            if (Height() % 2 == 0) ++h;
            const int32_t top = (Height() - h) / 2;
            const int32_t filled = ProgressCells(ProgressPos, ProgressMin, ProgressMax);
            c.Brush().SetStyle(bsSolid);
            for (int i = 0; i < 20; ++i) {
                c.Brush().SetColor(i < filled ? kProgressFill : kColorBtnFace);
                c.FillRect({x + 1 + i * (h + 1), top + 1, x + 1 + i * (h + 1) + h, top + 1 + h});
            }
            c.Brush().SetColor(kProgressFrame);
            c.FrameRect({x, top, x + 2 + 20 * (h + 1), top + h + 2});
            x += 20 * (h + 1) + 2 + Margin;
            c.Brush().SetStyle(bsClear);
        }
        c.TextOut(x, TextTop + 1, MessageText);
        return;
    }
    if (!ActiveDoc()) return;
    const uint32_t shown = Panels() & ~AutoHidden;
    for (int s = 0; s < kStatusSectionCount; ++s) {
        if (!((shown >> s) & 1u)) continue;
        const TRect& r = SectionRect(s);
        if (s == PressedSection || (s == HotSection && ((kClickableSections >> s) & 1u))) {
            c.Brush().SetStyle(bsSolid);
            c.Brush().SetColor(s == PressedSection ? kPressedFill : kHotFill);
            c.FillRect(r);
            c.Brush().SetColor(kPressedFrame);
            c.FrameRect(r);
        } else if (s == HotSection) {
            c.Brush().SetColor(kHotFrame);
            c.FrameRect(r);
        }
        c.Brush().SetStyle(bsClear);
        if (s == ssZoomSlider) {
            const TZoomSlider z = Slider();
            c.Brush().SetStyle(bsSolid);
            c.Brush().SetColor(kColorWindowText);
            c.FrameRect(z.minus);
            c.FrameRect(z.plus);
            c.FillRect({z.track.left, (z.track.top + z.track.bottom) / 2, z.track.right,
                        (z.track.top + z.track.bottom) / 2 + z.unit});
            c.FillRect(z.thumb);
            const int32_t my = (z.minus.top + z.minus.bottom) / 2;
            c.FillRect({z.minus.left + 3 * z.unit, my, z.minus.right - 3 * z.unit, my + z.unit});
            c.FillRect({z.plus.left + 3 * z.unit, my, z.plus.right - 3 * z.unit, my + z.unit});
            const int32_t mx = (z.plus.left + z.plus.right) / 2;
            c.FillRect({mx, z.plus.top + 3 * z.unit, mx + z.unit, z.plus.bottom - 3 * z.unit});
            c.Brush().SetStyle(bsClear);
            continue;
        }
        if (s == ssSpellcheck) {
            if (ActiveDoc()->PrintPreview) continue;
            const bool tinted = s == PressedSection || s == HotSection;
            PaintSpellcheckIcon(c, r, Margin, SpellcheckStatusGlyph(ActiveDoc()),
                                !tinted ? kColorBtnFace : s == PressedSection ? kPressedFill : kHotFill);
            continue;
        }
        const TSection& section = Sections[s];
        if (section.Text.empty()) continue;
        if (s == ssWritingTarget) PaintWritingTarget(c, r, *ActiveDoc(), BlinkPhase);
        c.Font().SetColor(s == ssModified ? kMarkRed : kColorWindowText);
        const int32_t x = s == ssWritingTarget ? r.left + (r.Width() - section.TextWidth) / 2 : r.left + Margin;
        c.TextRect(r, x, TextTop + 1, section.Text);
    }
    c.Pen().SetColor(kColorBtnShadow);
    for (int s = 0; s < kFirstRightSection; ++s) {
        if (!((shown >> s) & 1u)) continue;
        const TRect& r = SectionRect(s);
        c.MoveTo(r.right, 3);
        c.LineTo(r.right, Height() - 2);
    }
}
