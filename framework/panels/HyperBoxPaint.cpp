// THyperBox: painting into an off-screen bitmap, copied to the window in one blit.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "foundation/numbers/Units.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/HyperBoxNumbers.h"
#include "framework/panels/ScrollBarEx.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/ColorReduction.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"

using namespace HyperCode;

namespace {

size_t FindCodeBefore(const std::wstring& text, wchar_t ch, size_t from, size_t limit) {
    const size_t at = text.find(ch, from);
    return at == std::wstring::npos || at > limit ? limit : at;
}

void FillSolid(HDC dc, const TRect& r, TColorValue color) {
    HBRUSH brush = CreateSolidBrush(ResolveColor(color));
    RECT rect = {r.left, r.top, r.right, r.bottom};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const TRect& r, TColorValue color) {
    HBRUSH brush = CreateSolidBrush(ResolveColor(color));
    RECT rect = {r.left, r.top, r.right, r.bottom};
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

class THyperPainter {
public:
    THyperPainter(THyperBox& box, TCanvas& canvas) : box_(box), canvas_(canvas), dc_(canvas.RequireHandle()) {}

    void PaintLine(const THyperBoxLine& line, int32_t x, int32_t y);

private:
    // The link's look at a text position: font and colour.
    void LinkStyleAt(int32_t position) {
        THyperBoxHLink* link = box_.LinkAtPosition(position);
        if (link && link->Disabled) link = nullptr;
        active_ = box_.LinkActive(link) ? link : nullptr;
        const bool underline = box_.HighlightLinks && active_;
        SelectObject(dc_, box_.BoxFont(state_.bold, underline));
        TColorValue color = state_.textColor;
        if (active_) {
            if (box_.HighlightLinks || state_.textColor == box_.LinkColor) color = box_.HotColor;
        } else if (link && box_.HighlightLinks) {
            color = box_.LinkColor;
            if (box_.OnGetLinkColor) box_.OnGetLinkColor(link, color);
        }
        SetTextColor(dc_, ResolveColor(color));
        color_ = color;
    }

    THyperBox& box_;
    TCanvas& canvas_;
    HDC dc_;
    THyperState state_;
    THyperBoxHLink* active_ = nullptr;
    bool darkLook_ = ToolbarLookDark();  // asked once per paint
    TColorValue color_ = 0;
    std::vector<INT> advances_;  // the current run's cells
};

void THyperPainter::PaintLine(const THyperBoxLine& line, int32_t x, int32_t y) {
    const std::wstring& text = box_.Text;
    state_ = {line.Bold, line.Indent1, line.Indent2, line.Centred, line.StartTextColor, line.StartBackColor};
    LinkStyleAt(line.Start);
    SetBkMode(dc_, TRANSPARENT);
    const int32_t lineHeight = box_.GetLineHeight();
    const size_t begin = static_cast<size_t>(line.Start - 1);
    const size_t end = std::min(text.size(), begin + static_cast<size_t>(line.Length));
    auto widthAt = [&](size_t i) { return line.Widths[i - begin]; };
    size_t i = begin;
    while (i < end) {
        const wchar_t c = text[i];
        if (c >= 32 || c == kNoBreakSpace) {
            size_t runEnd = i;
            int32_t runWidth = 0;
            while (runEnd < end && text[runEnd] >= 32) runWidth += widthAt(runEnd++);
            std::wstring run = text.substr(i, runEnd - i);
            std::replace(run.begin(), run.end(), kNoBreakSpace, L' ');
            if (runEnd == end) {
                while (!run.empty() && run.back() == L' ') run.pop_back();
            }
            // Each character in the cell the layout measured (where hit tests find it too): the rasteriser
            // may advance a glyph further than its measured width, and a run drawn freely would then cover
            // the space before the next run (a link after text).
            advances_.resize(run.size());
            for (size_t k = 0; k < run.size(); ++k) advances_[k] = widthAt(i + k);
            ExtTextOutW(dc_, x, y + (lineHeight - box_.TextHeight) / 2, 0, nullptr, run.data(),
                        static_cast<UINT>(run.size()), advances_.data());
            x += runWidth;
            i = runEnd;
            continue;
        }
        switch (c) {
            case kExpanded:
            case kCollapsed: {
                const int32_t b = THyperBox::ExpandBoxSize();
                const int32_t top = y + (lineHeight - b) / 2;
                FrameSolid(dc_, {x, top, x + b, top + b}, state_.textColor);
                if (active_) FrameSolid(dc_, {x - 1, top - 1, x + b + 1, top + b + 1}, state_.textColor);
                FillSolid(dc_, {x + 2, top + b / 2, x + 2 + b - 4, top + b / 2 + 1}, state_.textColor);
                if (c == kCollapsed) FillSolid(dc_, {x + b / 2, top + 2, x + b / 2 + 1, top + 2 + b - 4}, state_.textColor);
                x += widthAt(i);
                ++i;
                continue;
            }
            case kIndentCell:
                x += widthAt(i);
                ++i;
                continue;
            case kCheck:
            case kChecked: {
                const int32_t s = THyperBox::CheckBoxSize();
                RECT r = {x, y + (lineHeight - s) / 2, x + s, y + (lineHeight - s) / 2 + s};
                THyperBoxHLink* link = box_.LinkAtPosition(static_cast<int32_t>(i + 1));
                UINT state = DFCS_BUTTONCHECK | (c == kChecked ? DFCS_CHECKED : 0);
                if (link && (link == box_.HotLink || link == box_.PressedLink)) state |= DFCS_FLAT;
                DrawFrameControl(dc_, &r, DFC_BUTTON, state);
                x += widthAt(i);
                ++i;
                continue;
            }
            case kSeparator: {
                FillSolid(dc_, {x, y + lineHeight / 2, x + box_.LayoutWidth, y + lineHeight / 2 + 2}, 0x00FFC0C0);
                FillSolid(dc_, {x + 1, y + lineHeight / 2 + 2, x + 1 + box_.LayoutWidth, y + lineHeight / 2 + 3},
                          0x00E0E0E0);
                return;
            }
            case kIcon:
            case kSwatch: {
                const size_t close = FindCodeBefore(text, c, i + 1, end);
                const int32_t n = ParseHyperNumber(text, i + 1, close);
                if (c == kIcon) {
                    // A glyph outside the strip draws nothing.
                    if (n >= 0 && n < kSharedGlyphCount) {
                        TBitmap glyph;
                        DrawSharedGlyph(n, glyph, state_.backColor);
                        if (active_) LightenBitmap(glyph, 4);
                        const int32_t gh = glyph.GetHeight();
                        const int32_t gw = glyph.GetWidth();
                        if (gw > 0 && gh > 0) {
                            const int32_t top = y + (lineHeight - gh) / 2;
                            canvas_.Brush().SetStyle(bsClear);
                            const HDC pixels = glyph.GetCanvas()->RequireHandle();
                            // Dark icons stay visible on a dark look.
                            if (box_.InvertIconsWhenDark && darkLook_) PatBlt(pixels, 0, 0, gw, gh, DSTINVERT);
                            canvas_.CopyWithTransparentColor({x, top, x + gw, top + gh}, &glyph, {0, 0, gw, gh},
                                                             static_cast<TColorValue>(GetPixel(pixels, 0, 0)));
                            canvas_.Brush().SetStyle(bsSolid);
                            dc_ = canvas_.RequireHandle();
                        }
                    }
                } else {
                    const int32_t s = ScaleToScreenDpi(12);
                    const int32_t top = y + (lineHeight - s) / 2;
                    FillSolid(dc_, {x, top, x + s, top + s}, static_cast<TColorValue>(n) & 0x00FFFFFF);
                    FrameSolid(dc_, {x, top, x + s, top + s}, box_.TextColor);
                }
                for (size_t k = i; k <= close && k < end; ++k) x += widthAt(k);
                i = close + 1;
                continue;
            }
            case kLink:
                LinkStyleAt(static_cast<int32_t>(i + 1));
                ++i;
                continue;
            case kBold:
                state_.bold ^= 1;
                LinkStyleAt(static_cast<int32_t>(i + 1));
                ++i;
                continue;
            case kGrey:
                state_.textColor = state_.textColor == box_.GreyColor ? box_.TextColor : box_.GreyColor;
                LinkStyleAt(static_cast<int32_t>(i + 1));
                ++i;
                continue;
            case kTextColor:
            case kBackground: {
                const size_t close = FindCodeBefore(text, c, i + 1, end);
                const bool empty = close == i + 1;
                const auto value = static_cast<TColorValue>(ParseHyperNumber(text, i + 1, close));
                if (c == kTextColor) {
                    state_.textColor = empty ? box_.TextColor : value;
                    LinkStyleAt(static_cast<int32_t>(i + 1));
                } else {
                    state_.backColor = empty ? box_.Color() : value;
                }
                i = close + 1;
                continue;
            }
            case kHeadStart:
                i = FindCodeBefore(text, kHeadEnd, i + 1, end) + 1;
                continue;
            case kHint:
                i = FindCodeBefore(text, kHint, i + 1, end) + 1;
                continue;
            case kLineBreak: return;
            default:  // 5, 20, 21, 22 and codes without a meaning
                ++i;
                continue;
        }
    }
}

void THyperBox::Paint() {
    if (Updating || !topLineRef_) return;
    const int32_t width = Width();
    const int32_t height = Height();
    if (width <= 0 || height <= 0) return;
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    TCanvas& canvas = *bitmap.GetCanvas();
    FillSolid(canvas.RequireHandle(), {0, 0, width, height}, Color());
    const int32_t lineHeight = GetLineHeight();
    const auto count = static_cast<int32_t>(lines_.size());
    const int32_t first = std::max(0, *topLineRef_);
    const int32_t shown = std::min<int64_t>(VisibleLines, count - first) > 0
                              ? static_cast<int32_t>(std::min<int64_t>(VisibleLines, count - first))
                              : 0;
    for (int32_t k = 0; k < shown; ++k) {
        const int32_t top = TopMargin + k * lineHeight;
        FillSolid(canvas.RequireHandle(), {0, top, width, top + lineHeight}, lines_[static_cast<size_t>(first + k)]->StartBackColor);
    }
    if (!Text.empty()) {
        THyperPainter painter(*this, canvas);
        for (int32_t k = 0; k < shown; ++k) {
            const THyperBoxLine& line = *lines_[static_cast<size_t>(first + k)];
            int32_t x = LeftMargin() + LeftOffset;
            if (line.Indent1) x += Indent1Size();
            if (line.Indent2) x += Indent2Size();
            if (line.Centred) x += (LayoutWidth - line.Width) / 2;
            painter.PaintLine(line, x, TopMargin + k * lineHeight);
        }
    }
    TCanvas& window = Canvas();
    if (Framed) {
        DrawBevelRect(window, {0, 0, width, height}, 0x00808080, Color());
        DrawBevelRect(window, {1, 1, width - 1, height - 1}, 0x00404040, 0x00C0C0C0);
    }
    TRect dest = Framed ? TRect{2, 2, width - 2, height - 2} : TRect{0, 0, width, height};
    if (ScrollBar && ScrollBar->Visible()) dest.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (dest.right > dest.left && dest.bottom > dest.top) window.CopyRect(dest, canvas, dest);
}
