// TTreeLinesBox: reading the markup into lines of pieces, painting them, and the link clicks.
//
// Markup read: 1 opens and closes a link, 2 id 3 its identifier (4 hint 4 passed over), 6 and 7 the
// expanded and collapsed boxes, 11 an indent cell, 12 toggles bold, 13 ends the line, 14 n 14 the text
// colour, 16 n 16 the background (for the current line when before anything visible), anything else
// below 32 is skipped. Numbers that are not decimal read as 0.
#include "framework/panels/TreeLinesBox.h"

#include <windows.h>

#include <algorithm>

#include "foundation/Units.h"
#include "graphics/DrawUtils.h"
#include "framework/panels/PanelServices.h"
#include "graphics/Font.h"

namespace {

// Kept odd so that the one-pixel strokes of the minus and plus have an exact middle: a size of 12
// becomes 13, leaving 6 pixels on each side.
int32_t ExpandBoxSize() {
    int32_t size = ScaleToScreenDpi(9);
    return size % 2 == 0 ? size + 1 : size;
}

// The box sits at the left of its cell and the rest is the gap before the text; an indent cell
// takes the same width, so nested lines align.
int32_t CellWidth() {
    return ScaleForLargeFont(4) + ExpandBoxSize();
}

// The decimal number from position i up to the closing code; i ends after the closing code.
int32_t ReadNumber(const std::wstring& text, size_t& i, wchar_t close, wchar_t alsoStop = 0) {
    // Wider than the result, so the digit that passes the 32-bit limit still fits. 4294967295 ends
    // up clamped to 2147483647, while one more digit after that makes the number invalid and gives
    // 0.
    int64_t value = 0;
    bool valid = true;
    bool any = false;
    bool negative = false;
    for (; i < text.size() && text[i] != close && (alsoStop == 0 || text[i] != alsoStop); ++i) {
        const wchar_t c = text[i];
        if (c == L'-' && !any && !negative) {
            negative = true;
        } else if (c >= L'0' && c <= L'9' && value < 0x7FFFFFFF) {
            value = value * 10 + (c - L'0');
            any = true;
        } else {
            valid = false;
        }
    }
    // Only the closing code is consumed. A stop at alsoStop leaves i on that character for the
    // caller to test, and a missing closing code leaves i at the end of the text.
    if (i < text.size() && text[i] == close) ++i;
    if (!valid || !any) return 0;
    value = std::min<int64_t>(value, 0x7FFFFFFF);
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

const TClassInfo& TTreeLinesBox::StaticClass() {
    static const TClassInfo info("TTreeLinesBox", &TCustomControl::StaticClass(), ClassCreator<TTreeLinesBox>());
    return info;
}

TTreeLinesBox::TTreeLinesBox(TComponent* owner) : TCustomControl(owner), TopMargin(ScaleForLargeFont(4)) {
    // Paint covers the whole client area itself, so erasing first would only flicker.
    SetNoErase(true);
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetSize(8);
    SetColor(CurrentToolbarLook().barColor);
}

TTreeLinesBox::~TTreeLinesBox() = default;

int32_t TTreeLinesBox::LeftMargin() {
    return ScaleToScreenDpi(8);
}

// Measured on the screen at the first call and then kept; 0 means not measured yet. The result is
// at least 1 because LinkAt divides by it.
int32_t TTreeLinesBox::GetLineHeight() {
    if (lineHeight_ == 0) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Canvas().Font().RequireHandle());
        SIZE size{};
        GetTextExtentPoint32W(dc, L"A", 1, &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        lineHeight_ = std::max<int32_t>(1, size.cy);
    }
    return lineHeight_;
}

// Rebuilds all lines from Text in one pass over the markup. The topLine pointer is kept after the
// return, so the caller's variable must stay valid while the box uses it; without one the box's
// own counter serves.
void TTreeLinesBox::Layout(int32_t /*width*/, int32_t* topLine) {
    topLineRef_ = topLine ? topLine : &ownTopLine_;
    lines_.clear();
    HDC dc = GetDC(nullptr);
    TFont& font = Canvas().Font();
    // Bold is decided for each piece, so it is taken out of the base style and put back only while
    // measuring or drawing.
    const uint8_t plainStyle = font.GetStyle() & ~fsBold;
    bool bold = false;
    uint32_t color = ResolveColor(font.GetColor());
    uint32_t background = ResolveColor(Color());
    bool inLink = false;
    int32_t linkId = 0;
    TLine line;
    line.background = background;
    bool visible = false;
    // Sets the style first, since bold text is wider, and deselects the font again so that its
    // style never changes while the context holds it.
    auto measure = [&](const std::wstring& s) {
        font.SetStyle(static_cast<uint8_t>(plainStyle | (bold ? fsBold : 0)));
        HGDIOBJ old = SelectObject(dc, font.RequireHandle());
        SIZE size{};
        GetTextExtentPoint32W(dc, s.data(), static_cast<int>(s.size()), &size);
        SelectObject(dc, old);
        return static_cast<int32_t>(size.cx);
    };
    // Bold, colour, background and an open link live outside the line, so they carry over to the
    // next one.
    auto endLine = [&] {
        lines_.push_back(std::move(line));
        line = TLine{};
        line.background = background;
        visible = false;
    };
    const std::wstring& text = Text;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (c >= 32) {
            size_t end = i;
            while (end < text.size() && text[end] >= 32) ++end;
            TPiece piece;
            piece.text = text.substr(i, end - i);
            // Done before measuring, so that the measured text is the one painted.
            std::replace(piece.text.begin(), piece.text.end(), L'\u00A0', L' ');
            // Counted from the start of the line; LinkAt and Paint add the margin and LeftOffset.
            piece.x = line.width;
            piece.width = measure(piece.text);
            piece.linkId = linkId;
            piece.inLink = inLink;
            piece.bold = bold;
            piece.color = color;
            line.width += piece.width;
            line.pieces.push_back(std::move(piece));
            visible = true;
            i = end;
            continue;
        }
        ++i;
        switch (c) {
            case 1:
            case 5:
                inLink = !inLink;
                // A link without an identifier reports 0; inLink is what tells it from plain text.
                linkId = 0;
                if (inLink && i < text.size() && text[i] == 2) {
                    ++i;
                    // For "12:7" before the closing code, linkId becomes 12 and the second number
                    // is read only to move past it. Without a colon this call has already consumed
                    // the closing code.
                    linkId = ReadNumber(text, i, 3, L':');
                    if (i < text.size() && text[i] == L':') {
                        ++i;
                        ReadNumber(text, i, 3);
                    }
                    if (i < text.size() && text[i] == 4) {
                        ++i;
                        while (i < text.size() && text[i] != 4) ++i;
                        if (i < text.size()) ++i;
                    }
                }
                break;
            case 6:
            case 7:
            case 11: {
                TPiece piece;
                piece.cell = c;
                piece.x = line.width;
                piece.width = CellWidth();
                piece.linkId = linkId;
                piece.inLink = inLink;
                piece.color = color;
                line.width += piece.width;
                line.pieces.push_back(std::move(piece));
                visible = true;
                break;
            }
            case 12: bold = !bold; break;
            case 13: endLine(); break;
            case 14: color = static_cast<uint32_t>(ReadNumber(text, i, 14)); break;
            case 16:
                background = static_cast<uint32_t>(ReadNumber(text, i, 16));
                // A change after visible text colours only the lines that follow; one at the start
                // of a line colours that line too.
                if (!visible) line.background = background;
                break;
            default: break;
        }
    }
    // The last line needs no closing code 13, so an empty text still gives one empty line.
    endLine();
    font.SetStyle(plainStyle);
    ReleaseDC(nullptr, dc);
    WidestLine = 0;
    for (const TLine& l : lines_) WidestLine = std::max(WidestLine, l.width);
    // When everything fits, the top line returns to 0, except that a VisibleLines of 0x7FFFFFFF
    // leaves it alone. Otherwise it is clamped: 10 lines with 4 visible allow 0 to 6.
    if (VisibleLines >= LineCount()) {
        if (VisibleLines != 0x7FFFFFFF) *topLineRef_ = 0;
    } else {
        *topLineRef_ = std::max(0, std::min(*topLineRef_, LineCount() - VisibleLines));
    }
    Invalidate();
}

bool TTreeLinesBox::LinkAt(int32_t x, int32_t y, int32_t& id) {
    const int32_t lineHeight = GetLineHeight();
    // Tested before the division, which rounds towards zero and would count points just above the
    // margin as the first line.
    if (y < TopMargin) return false;
    const int32_t index = (y - TopMargin) / lineHeight + FirstVisibleLine();
    if (index < 0 || index >= LineCount() || index - FirstVisibleLine() >= VisibleLines) return false;
    const int32_t at = x - LeftMargin() - LeftOffset;
    for (const TPiece& piece : lines_[static_cast<size_t>(index)].pieces) {
        if (piece.inLink && piece.width > 0 && at >= piece.x && at < piece.x + piece.width) {
            id = piece.linkId;
            return true;
        }
    }
    return false;
}

// Draws into a bitmap and copies it in one blit, using the positions Layout stored.
void TTreeLinesBox::Paint() {
    HDC target = Canvas().RequireHandle();
    const TRect client = GetClientRect();
    if (client.Width() <= 0 || client.Height() <= 0) return;
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.Width(), client.Height());
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH back = CreateSolidBrush(ResolveColor(Color()));
    RECT all{0, 0, client.Width(), client.Height()};
    FillRect(dc, &all, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    TFont& font = Canvas().Font();
    const uint8_t plainStyle = font.GetStyle() & ~fsBold;
    const int32_t lineHeight = GetLineHeight();
    const int32_t box = ExpandBoxSize();
    const int32_t first = FirstVisibleLine();
    // Compared as a difference, because first + VisibleLines could overflow when VisibleLines is
    // 0x7FFFFFFF.
    for (int32_t index = first; index < LineCount() && index - first < VisibleLines; ++index) {
        const TLine& line = lines_[static_cast<size_t>(index)];
        const int32_t y = TopMargin + (index - first) * lineHeight;
        if (y >= client.Height()) break;
        // Spans the full client width, so a line's background also shows beyond its text.
        RECT band{0, y, client.Width(), y + lineHeight};
        HBRUSH brush = CreateSolidBrush(line.background);
        FillRect(dc, &band, brush);
        DeleteObject(brush);
        const int32_t x0 = LeftMargin() + LeftOffset;
        for (const TPiece& piece : line.pieces) {
            const int32_t x = x0 + piece.x;
            if (piece.cell == 0) {
                font.SetStyle(static_cast<uint8_t>(plainStyle | (piece.bold ? fsBold : 0)));
                HGDIOBJ old = SelectObject(dc, font.RequireHandle());
                SetTextColor(dc, piece.color);
                TextOutW(dc, x, y, piece.text.data(), static_cast<int>(piece.text.size()));
                SelectObject(dc, old);
            } else if (piece.cell != 11) {
                HBRUSH pen = CreateSolidBrush(piece.color);
                const int32_t top = y + (lineHeight - box) / 2;
                RECT frame{x, top, x + box, top + box};
                FrameRect(dc, &frame, pen);
                // With a box of 9 this is a stroke 5 pixels long in row 4; code 7 adds the upright
                // one to make a plus.
                RECT minus{x + 2, top + box / 2, x + box - 2, top + box / 2 + 1};
                FillRect(dc, &minus, pen);
                if (piece.cell == 7) {
                    RECT plus{x + box / 2, top + 2, x + box / 2 + 1, top + box - 2};
                    FillRect(dc, &plus, pen);
                }
                DeleteObject(pen);
            }
        }
    }
    font.SetStyle(plainStyle);
    BitBlt(target, 0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
    // A bitmap must be out of the context before it can be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A click goes to the link pressed and released on; a double click reports at once.
void TTreeLinesBox::Dispatch(TMessage& m) {
    // Signed, since a captured mouse can report points left of or above the client area.
    const int32_t x = static_cast<int16_t>(LOWORD(m.lParam));
    const int32_t y = static_cast<int16_t>(HIWORD(m.lParam));
    int32_t id = 0;
    switch (m.msg) {
        case WM_LBUTTONDOWN:
            TCustomControl::Dispatch(m);
            // Kept apart from the id, because 0 is also a valid link id.
            pressed_ = LinkAt(x, y, id);
            pressedLink_ = id;
            return;
        case WM_LBUTTONUP: {
            TCustomControl::Dispatch(m);
            // The state is cleared before the handler runs. Links are compared by id, so press and
            // release may fall on different pieces of one link.
            const bool wasPressed = pressed_;
            pressed_ = false;
            if (wasPressed && LinkAt(x, y, id) && id == pressedLink_ && OnLinkClick) OnLinkClick(id, {x, y}, false);
            return;
        }
        case WM_LBUTTONDBLCLK:
            TCustomControl::Dispatch(m);
            // Keeps the release that follows from reporting a second plain click.
            pressed_ = false;
            if (LinkAt(x, y, id) && OnLinkClick) OnLinkClick(id, {x, y}, true);
            return;
        case WM_CANCELMODE: pressed_ = false; break;
    }
    TCustomControl::Dispatch(m);
}
