// TScrollBarEx: painting the parts in the toolbar look's colours, glyphs from the "Marlett" font.
#include <windows.h>

#include <algorithm>

#include "framework/themes/ToolbarLook.h"
#include "framework/panels/ScrollBarEx.h"
#include "graphics/DrawUtils.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

namespace {

// Made at the first paint of any bar and kept for the process.
HFONT GlyphFont() {
    static HFONT font = CreateFontA(-MulDiv(10, ScreenPixelsPerInchY(), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                    DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, 0, 0, 0, "Marlett");
    return font;
}

// A system without the "Marlett" font gets another face for it; the glyphs are then drawn as shapes.
bool GlyphFontIsMarlett(HDC dc) {
    static const int known = [dc] {
        HGDIOBJ old = SelectObject(dc, GlyphFont());
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, sizeof face, face);
        SelectObject(dc, old);
        return lstrcmpiA(face, "Marlett") == 0 ? 1 : 0;
    }();
    return known != 0;
}

// The glyph's shape: an arrow pointing as "3" (left), "4" (right), "5" (up), "6" (down), or for "i"
// a dot, centred in r.
void DrawGlyphShape(HDC dc, const RECT& r, char glyph, COLORREF color) {
    const int32_t cx = (r.left + r.right) / 2;
    const int32_t cy = (r.top + r.bottom) / 2;
    const int32_t half = std::max<int32_t>(2, std::min(r.right - r.left, r.bottom - r.top) / 5);
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    POINT p[3];
    switch (glyph) {
        case '3': p[0] = {cx - half / 2 - 1, cy}; p[1] = {cx + half / 2, cy - half}; p[2] = {cx + half / 2, cy + half}; break;
        case '4': p[0] = {cx + half / 2 + 1, cy}; p[1] = {cx - half / 2, cy - half}; p[2] = {cx - half / 2, cy + half}; break;
        case '5': p[0] = {cx, cy - half / 2 - 1}; p[1] = {cx - half, cy + half / 2}; p[2] = {cx + half, cy + half / 2}; break;
        case '6': p[0] = {cx, cy + half / 2 + 1}; p[1] = {cx - half, cy - half / 2}; p[2] = {cx + half, cy - half / 2}; break;
        default: Ellipse(dc, cx - half / 2 - 1, cy - half / 2 - 1, cx + half / 2 + 2, cy + half / 2 + 2); break;
    }
    if (glyph >= '3' && glyph <= '6') Polygon(dc, p, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Half way to white.
COLORREF HalfLightened(TColorValue color) {
    const uint32_t rgb = ResolveColor(color);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (rgb >> shift) & 0xFF;
        out |= ((c + 5 * (255 - c) / 10) & 0xFF) << shift;
    }
    return out;
}

const char* Glyph(int part, bool vertical) {
    switch (part) {
        case 0: return vertical ? "5" : "3";
        case 3: return vertical ? "6" : "4";
        case 4: return "5";
        case 5: return "i";
        case 6: return "6";
    }
    return nullptr;
}

}  // namespace

void TScrollBarEx::PaintWindow(HDC dc) {
    RECT client{};
    ::GetClientRect(Handle(), &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    // Drawn off screen and copied in one blit, so a repeating step never flickers; the buffer stays with the bar,
    // which repaints at every scroll of its window.
    if (!buffer_) buffer_ = std::make_unique<TPaintBuffer>();
    HDC memory = buffer_->Get(client.right, client.bottom);
    if (!memory) return;
    FillRectColor(memory, client, ResolveColor(CurrentToolbarLook().menuBackground));
    PaintTo(memory, 0, 0);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

void TScrollBarEx::PaintTo(HDC dc, int32_t dx, int32_t dy) {
    if (Width() <= 0) return;
    const TToolbarLook look = CurrentToolbarLook();
    const COLORREF face = ResolveColor(look.barColor);
    const COLORREF pressedFace = ResolveColor(look.secondText);
    const COLORREF trackShade = ResolveColor(look.menuBackground);
    const COLORREF hotFrame = ResolveColor(look.selectionBackground);
    const COLORREF text = ResolveColor(look.text);
    const COLORREF pressedText = ResolveColor(look.selectionText);
    const COLORREF frame = HalfLightened(look.secondText);
    const bool marlett = GlyphFontIsMarlett(dc);

    HGDIOBJ oldFont = SelectObject(dc, GlyphFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    auto moved = [&](int part) {
        const TRect& r = PartRect(part);
        return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    };
    for (int part = 0; part < 8; ++part) {
        if (!PartShown(part)) continue;
        const RECT r = moved(part);
        const bool pressed = part == PressedPart || part == LatchedPart;
        if (part == 1) {
            // Before and after the thumb; the thumb paints itself as part 2.
            RECT before = r;
            RECT after = r;
            if (PartShown(2)) {
                const RECT thumb = moved(2);
                if (Vertical) {
                    before.bottom = thumb.top;
                    after.top = thumb.bottom;
                } else {
                    before.right = thumb.left;
                    after.left = thumb.right;
                }
            } else {
                after = RECT{};
            }
            FillRectColor(dc, before, trackShade);
            FillRectColor(dc, after, trackShade);
            continue;
        }
        if (part == 7) {
            FillRectColor(dc, r, trackShade);
            continue;
        }
        FrameRectColor(dc, r, pressed || part == HotPart ? hotFrame : frame);
        FillRectColor(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, pressed ? pressedFace : face);
        const char* glyph = Glyph(part, Vertical);
        if (!glyph) continue;
        const COLORREF glyphColor = pressed ? pressedText : text;
        SetTextColor(dc, glyphColor);
        const UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
        auto draw = [&](RECT box) {
            if (marlett) {
                DrawTextA(dc, glyph, 1, &box, format);
            } else {
                DrawGlyphShape(dc, box, glyph[0], glyphColor);
            }
        };
        if (part == 4 || part == 6) {
            // Twice, a sixth of the height apart each way: a double arrow.
            const int32_t shift = (r.bottom - r.top) / 6;
            RECT up = r;
            OffsetRect(&up, 0, -shift);
            draw(up);
            RECT down = r;
            OffsetRect(&down, 0, shift);
            draw(down);
        } else {
            draw(r);
        }
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}
