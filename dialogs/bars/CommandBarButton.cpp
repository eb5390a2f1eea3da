// TCommandBarButton: the face (picture or name, state tint, frames) and the mouse. The click itself goes to
// the bar, which runs the command once the mouse handling is over.
#include "dialogs/bars/CommandBar.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ShadeFace.h"
#include "dialogs/bars/ToolbarImages.h"
#include "foundation/CommandIds.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/DibRoutines.h"
#include "graphics/DrawUtils.h"
#include "graphics/GdiScope.h"

namespace {

constexpr COLORREF kPressedFrame = 0x8B0000;
constexpr COLORREF kGreyFrame = 0xB0B0B0;
constexpr COLORREF kLightHotFrame = 0xFF8080;
constexpr COLORREF kDarkHotFrame = 0xFFD0D0;
constexpr COLORREF kBrushFrame = 0x0000FF;  // red
constexpr COLORREF kColorMarkFrame = 0xE2E2E2;
constexpr COLORREF kNoColorTint = RGB(200, 223, 247);

// The small face font, made once for the process.
HFONT FaceFont() {
    static HFONT font = CreateFontA(-ScaleToScreenDpi(9), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                    "Arial");
    return font;
}

}  // namespace

const TClassInfo& TCommandBarButton::StaticClass() {
    static const TClassInfo info("TCommandBarButton", &TGraphicControl::StaticClass(),
                                 ClassCreator<TCommandBarButton>());
    return info;
}

// Captures the mouse while pressed, raises clicks and paints its whole rectangle: no double clicks, so two
// quick clicks are two commands.
TCommandBarButton::TCommandBarButton(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csOpaque);
}

TCommandBar* TCommandBarButton::Bar() const {
    return dynamic_cast<TCommandBar*>(Parent());
}

void TCommandBarButton::SetDownState(uint8_t state) {
    if (state == DownState) return;
    DownState = state;
    Invalidate();
}

void TCommandBarButton::Dispatch(TMessage& m) {
    if (m.msg == FM_MOUSEENTER || m.msg == FM_MOUSELEAVE) {
        TGraphicControl::Dispatch(m);
        if (IsMenuModeActive()) return;
        const bool hot = m.msg == FM_MOUSEENTER;
        if (hot && !IsDropPart) StartBarHover(Bar(), this);
        if (!hot) ClearBarHotState(Bar());
        if (hot != Hot) {
            Hot = hot;
            if (!hot) Pressed = false;
            Invalidate();
        }
        return;
    }
    if (m.msg == FM_HINTSHOW && IsBarShowingTooltip(Bar())) {
        m.result = 1;  // the rich tooltip says more
        return;
    }
    // In the band and on a pop-up the hint goes beside the button, clear of the bars below it.
    if (m.msg == FM_HINTSHOW && Bar() && (Bar()->IsOverflowBar || dynamic_cast<TCommandBarBand*>(Bar()->Parent())))
        reinterpret_cast<THintInfo*>(m.lParam)->PlaceBeside = true;
    TGraphicControl::Dispatch(m);
}

void TCommandBarButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    Pressed = true;
    Invalidate();
    ClearBarHotState(Bar());
}

void TCommandBarButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    // Still over the button: its tooltip may come again after the full pause.
    if (Pressed && Hot && !IsDropPart) StartBarHover(Bar(), this);
    Pressed = false;
    Invalidate();
}

// The first two words that carry meaning, one per line: "Create a new document" shows "Create" over "new", so
// that the many Create and Insert buttons still differ.
std::string TCommandBarButton::FaceCaption() const {
    static const char* const kFillers[] = {"a", "an", "the", "to", "of", "for", "in", "into", "on", "with", "and",
                                           "or", "as", "by", "at"};
    std::vector<std::string> words;
    std::string word;
    auto take = [&] {
        if (word.empty()) return;
        const bool filler = std::any_of(std::begin(kFillers), std::end(kFillers),
                                        [&](const char* f) { return _stricmp(f, word.c_str()) == 0; });
        if (!filler && words.size() < 2) words.push_back(word);
        word.clear();
    };
    for (char c : Caption) {
        if (c == '&') continue;
        if (c == ' ' || c == '\t' || c == '.' || c == ',')
            take();
        else
            word += c;
    }
    take();
    if (words.empty()) return {};
    return words.size() == 1 ? words[0] : words[0] + "\n" + words[1];
}

// Highlight and Font color show the colour they would give in a bar under the picture, in a light grey frame; no
// colour is a pattern of white and light blue.
void TCommandBarButton::PaintColorMark(HDC dc, int w, int h) {
    const auto mark = Answers<TCommandBarServices>().colorMark;
    if (!mark || (Command() != kCmdHighlight && Command() != kCmdFontColor) || ToolbarsCustomizing()) return;
    const int size = BarMetrics().imageSize;
    const int dx = (w - size) / 2, dy = (h - size) / 2;
    const RECT bar{dx + 2 * size / 24, dy + 18 * size / 24, dx + 22 * size / 24, dy + 22 * size / 24};
    const uint32_t color = mark(Command());
    if (color == kBarMarkNone) {
        FillRectColor(dc, bar, RGB(255, 255, 255));
        for (int y = bar.top; y < bar.bottom; ++y)
            for (int x = bar.left; x < bar.right; ++x)
                if ((x + y) % 4 <= 1) SetPixelV(dc, x, y, kNoColorTint);
    } else {
        FillRectColor(dc, bar, color);
    }
    FrameRectColor(dc, RECT{bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1}, kColorMarkFrame);
}

// Hot is what the mouse messages said; the frame also wants the pointer still there and the program in front, so
// that a button left hot by a window that came over it, or by switching away, shows no frame.
bool TCommandBarButton::HotDrawn() const {
    if (!Hot || !Application() || !Application()->Active()) return false;
    const TWinControl* parent = Parent();
    if (!parent || !parent->HandleAllocated()) return false;
    POINT p{};
    if (!GetCursorPos(&p) || !::ScreenToClient(parent->Handle(), &p)) return false;
    return p.x >= Left() && p.x < Left() + Width() && p.y >= Top() && p.y < Top() + Height();
}

// The face is drawn on white into a pixel copy, shaded there as a whole, marked and framed, and put on the
// screen in one transfer.
void TCommandBarButton::Paint() {
    PaintAt(Canvas().RequireHandle(), 0, 0);
}

void TCommandBarButton::PaintAt(HDC dc, int x, int y) {
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    uint32_t* bits = nullptr;
    HDC work = ToolbarFaceSurface(w, h, &bits);
    if (!work || !bits) return;
    PaintFace(work, bits, w, h);
    BitBlt(dc, x, y, w, h, work, 0, 0, SRCCOPY);
}

void TCommandBarButton::PaintFace(HDC dc, uint32_t* bits, int w, int h) {
    const TToolbarLook look = CurrentToolbarLook();
    const COLORREF barColor = CommandBarColor();
    const RECT all{0, 0, w, h};
    const bool enabled = Enabled() || BarsStartingUp();
    const bool hotDrawn = HotDrawn();
    FillRectColor(dc, all, RGB(255, 255, 255));

    // Drawn dark on white: the shading below greys, lifts and turns it light under a dark look.
    const COLORREF ink = RGB(0, 0, 0);
    if (IsSeparator) {
        const RECT line{w / 2, 3, w / 2 + 1, h - 3};
        FillRectColor(dc, line, RGB(190, 190, 190));
    } else if (IsDropPart && ImageIndex > 0 && ToolbarImageSize() > 0) {
        // The arrow picture: the middle of its tile, as wide as the arrow part allows.
        const int size = ToolbarImageSize(), width = BarMetrics().dropArrowWidth;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, (w - width) / 2, 0, (w - width) / 2 + width, h);
        DrawToolbarImageOnWhite(dc, ImageIndex, (w - size) / 2, (h - size) / 2);
        RestoreDC(dc, saved);
    } else if (IsDropPart) {
        // Without pictures: a small arrow pointing down, centred.
        const int half = std::max(2, BarMetrics().dropArrowWidth / 3);
        const int cx = w / 2, top = h / 2 - half / 2;
        for (int i = 0; i < half; ++i) FillRectColor(dc, RECT{cx - half + 1 + i, top + i, cx + half - i, top + i + 1}, ink);
    } else if (ImageIndex > 0 && ToolbarImageSize() > 0) {
        const int size = ToolbarImageSize();
        DrawToolbarImageOnWhite(dc, ImageIndex, (w - size) / 2, (h - size) / 2);
    } else {
        // No picture: the command's words, a line each, cut to what fits.
        const std::string caption = FaceCaption();
        std::vector<std::string> lines;
        for (size_t start = 0; start <= caption.size();) {
            const size_t end = std::min(caption.find('\n', start), caption.size());
            lines.push_back(caption.substr(start, end - start));
            start = end + 1;
        }
        // The face context is shared by every button: what the words change goes back after them.
        TSavedDC saved(dc);
        SelectObject(dc, FaceFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        const int lineHeight = metrics.tmHeight - 1;
        int y = (h - lineHeight * static_cast<int>(lines.size())) / 2;
        for (std::string& text : lines) {
            SIZE size{};
            while (!text.empty()) {
                GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
                if (size.cx <= w - 3) break;
                text.pop_back();
            }
            if (!text.empty()) TextOutA(dc, (w - size.cx) / 2, y, text.c_str(), static_cast<int>(text.size()));
            y += lineHeight;
        }
    }

    GdiFlush();
    TFaceShade shade;
    shade.width = w;
    shade.height = h;
    shade.downState = IsDropPart ? 0 : DownState;
    shade.iconBrightness = BarIconBrightness();
    shade.enabled = enabled;
    shade.plainHot = !HotFrame && hotDrawn;
    shade.pressed = Pressed;
    shade.background = ResolveColor(look.background);
    shade.dark = look.dark;
    ShadeFace(bits, shade);

    if (!IsDropPart && enabled) PaintColorMark(dc, w, h);

    // While the Format Brush is on, the commands that load it are ringed twice in red.
    const bool brushFramed = !IsDropPart && BarCommandBrushFramed(Command());
    if (brushFramed) {
        FrameRectColor(dc, all, kBrushFrame);
        FrameRectColor(dc, RECT{1, 1, w - 1, h - 1}, kBrushFrame);
    }

    if (!HotFrame) return;
    // The frame: pressed, else hot, else the permanent grey one or the bar's colour (not over the brush's).
    const bool partnerPressed = Partner && Partner->Pressed;
    if (DropDownOpen || Pressed || partnerPressed) {
        FrameRectColor(dc, all, kPressedFrame);
        if (hotDrawn && (Pressed || partnerPressed))
            FrameRectColor(dc, RECT{1, 1, w - 1, h - 1}, look.dark ? RGB(192, 192, 192) : RGB(128, 128, 128));
    } else if (enabled && hotDrawn && GetCapture() == nullptr) {
        // Not while a drag that holds the mouse passes over the button: it cannot be clicked meanwhile.
        FrameRectColor(dc, all, look.dark ? kDarkHotFrame : kLightHotFrame);
    } else if (!brushFramed) {
        FrameRectColor(dc, all, Framed ? kGreyFrame : barColor);
    }
}
