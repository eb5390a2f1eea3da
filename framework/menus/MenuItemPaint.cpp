// Measuring and painting owner-drawn menu items with the system's menu font and the menu colours of
// the toolbar look.
#include <windows.h>

#include <algorithm>

#include "foundation/numbers/Units.h"
#include "framework/themes/Themes.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuInternal.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"

namespace {

// Works out the size of an owner-drawn menu item and paints it. MeasureItem and DrawItem share the
// font from CreateMenuFont, the text from MenuItemText and the height from MenuHeight, so the
// space asked for fits what is painted. Both select their font into the caller's device context
// and put the former one back before deleting their own. Check marks go through DrawMarlett, which
// turns to DrawMarkShape when the symbol font is absent, while sub-menu arrows use DrawMarkShape
// directly. An item's handlers can follow the measuring or replace the painting.
int MenuHeight() {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return GetSystemMetrics(SM_CYMENU);
    return metrics.iMenuHeight;
}

int TextWidth(HDC dc, const std::wstring& text) {
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT makes the call size the empty rectangle to the text instead of painting, with
    // whatever font is selected in dc. An "&" prefix takes no width, because DT_NOPREFIX is not
    // given.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
    return r.right - r.left;
}

// "Marlett" at 12 points: the check mark "a" and the sub-menu arrow "8".
HFONT MarlettFont(HDC dc) {
    // A negative height asks for the character height without internal leading: at 96 dpi
    // MulDiv(12, 96, 72) gives 16, so -16 is passed.
    return CreateFontA(-MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0,
                       0, 0, 0, "Marlett");
}

// Where the system has no "Marlett" (some Wine installations) its letters would show as text: the arrow and
// the check mark are drawn as shapes instead.
void DrawMarkShape(HDC dc, char glyph, const RECT& r, uint32_t color) {
    // Half-extent of the shape: 4 pixels at 96 dpi, 6 at 144 dpi, and at least 3 on coarser
    // devices.
    const int size = std::max(3, MulDiv(4, GetDeviceCaps(dc, LOGPIXELSY), 96));
    const int midY = (r.top + r.bottom) / 2;
    const HPEN pen = CreatePen(PS_SOLID, 1, color);
    const HBRUSH brush = CreateSolidBrush(color);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    if (glyph == '8') {
        const int right = r.right - size - 2;
        // The tip points right. With r.right 100 and size 4, right is 94 and the arrow spans x 90
        // to 94.
        const POINT arrow[3] = {{right - size, midY - size}, {right, midY}, {right - size, midY + size}};
        Polygon(dc, arrow, 3);
    } else {
        const int midX = (r.left + r.right) / 2;
        // The one-pixel stroke is drawn twice, the second time a pixel lower, which makes the mark
        // two pixels thick.
        for (int dy = 0; dy < 2; ++dy) {
            const POINT check[3] = {{midX - size, midY + dy}, {midX - size / 2, midY + size / 2 + dy},
                                    {midX + size, midY - size + dy}};
            Polyline(dc, check, 3);
        }
    }
    // GDI does not delete a pen or brush that is still selected, so the old ones go back first.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void DrawMarlett(HDC dc, const char* glyph, RECT r, uint32_t color) {
    const HFONT font = MarlettFont(dc);
    const HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    // CreateFontA succeeds even for a face that is not installed and the mapper substitutes
    // another, so the face really selected has to be asked for.
    GetTextFaceA(dc, LF_FACESIZE, face);
    if (lstrcmpiA(face, "Marlett") != 0) {
        SelectObject(dc, old);
        DeleteObject(font);
        DrawMarkShape(dc, glyph[0], r, color);
        return;
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, color);
    DrawTextA(dc, glyph, 1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

HFONT CreateMenuFont(bool bold) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    // The fallback is a stock object; callers may pass it to DeleteObject like the other result,
    // which leaves stock objects alone.
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (bold) metrics.lfMenuFont.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&metrics.lfMenuFont);
}

std::wstring MenuItemText(const TMenuItem& item) {
    if (!item.WideCaption.empty()) return item.WideCaption;
    const std::string& caption = item.Caption();
    // One wide character per byte is room enough; the text is then cut to the count the conversion
    // returns. An empty caption converts to 0 characters and gives an empty string.
    std::wstring text(caption.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, caption.data(), static_cast<int>(caption.size()), text.data(),
                                      static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// Returns the size through width and height, using the font selected into dc for the text. The
// width is built from an icon part, the text and a margin.
void TMenuItem::MeasureItem(HDC dc, bool isTopLevel, int& width, int& height) {
    const std::wstring text = MenuItemText(*this);
    if (IsSeparator()) {
        height = ScaleForLargeFont(8);
        width = -2;
    } else {
        const HFONT font = CreateMenuFont(default_);
        const HGDIOBJ old = SelectObject(dc, font);
        height = MenuHeight();
        const bool hasIcon = ImageIndex >= 0 || GlyphIndex >= 0;
        if (!hasIcon && isTopLevel) {
            // Starts below zero to offset the margin added further down: where
            // ScaleForLargeFont(7) is 7, a menu-bar item without an icon is exactly as wide as its
            // text.
            width = -7;
        } else {
            // A drop-down item without an icon still gets the 16-unit column, because DrawItem
            // starts its text behind that column too.
            width = ScaleToScreenDpi(ImageIndex >= 0 ? 24 : 16) + 2;
            if (!isTopLevel) width += ScaleForLargeFont(15);
        }
        if (isTopLevel) {
            width += TextWidth(dc, text) + ScaleForLargeFont(7);
        } else {
            height += 1;
            // A tab separates the caption from the hot-key text. The two parts are measured apart
            // with a gap of 15 pixels, so the tab itself adds no width.
            const size_t tab = text.find(L'\t');
            if (tab == std::wstring::npos)
                width += TextWidth(dc, text);
            else
                width += TextWidth(dc, text.substr(0, tab)) + 15 + TextWidth(dc, text.substr(tab + 1));
            width += ScaleForLargeFont(7);
        }
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // Runs last, so the handler starts from the computed size. It takes height before width, the
    // reverse of this method's parameters. The canvas only borrows dc and is detached again.
    if (OnMeasureItem) {
        TCanvas canvas;
        canvas.AttachContext(dc);
        OnMeasureItem(this, canvas, height, width);
        canvas.AttachContext(nullptr);
    }
}

void TMenuItem::DrawItem(TCanvas& canvas, const TRect& rect, bool isTopLevel, uint32_t state) {
    const HDC dc = canvas.Handle();
    const TToolbarLook look = CurrentToolbarLook();
    const COLORREF selectionBack = ResolveColor(look.selectionBackground);
    // ODS_HOTLIGHT marks a menu-bar item under the mouse, which is painted like a selected one.
    const bool selected = (state & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    const bool disabled = !enabled_;
    COLORREF back = ResolveColor(look.menuBackground);
    COLORREF fore = ResolveColor(disabled ? look.menuDisabledText : look.menuText);
    // Selection wins over the checked look, and a disabled item keeps the plain menu background
    // even while selected. A checked item gets the darkened background only with an image or its
    // own draw handler; a component of 200 becomes 160.
    if (selected && !disabled) {
        back = selectionBack;
        fore = ResolveColor(look.selectionText);
    } else if (checked_ && (ImageIndex >= 0 || OnDrawItem)) {
        back = RGB(GetRValue(selectionBack) * 8 / 10, GetGValue(selectionBack) * 8 / 10,
                   GetBValue(selectionBack) * 8 / 10);
        fore = ResolveColor(look.selectionText);
    }
    // The handler replaces all painting below, including the background fill. Its selected
    // argument is also true for a disabled item under the selection.
    if (OnDrawItem) {
        OnDrawItem(this, canvas, rect, selected);
        return;
    }
    RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    const HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &r, brush);
    DeleteObject(brush);

    if (IsSeparator()) {
        RECT line = r;
        line.top += ScaleForLargeFont(4);
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const std::wstring text = MenuItemText(*this);
    const int menuHeight = MenuHeight();
    int columnRight = r.left;
    if (ImageIndex >= 0 || GlyphIndex >= 0 || checked_) {
        const int left = r.left + ScaleForLargeFont(2);
        // An item without text gets a column based on its own height instead of the menu height,
        // so a taller item has a wider one.
        const int width = text.empty() ? (r.bottom - r.top) - 3 : menuHeight - 2;
        columnRight = left + width;
        // A checked item's icon is drawn one pixel right and down, as if pressed; the check mark
        // itself appears only when there is no icon.
        const int shift = checked_ ? 1 : 0;
        if (ImageIndex >= 0) {
            if (const int32_t size = ToolbarImageSize(); size > 0) {
                // Centres the image in the column: a 16-pixel image in a 20-pixel column starts 2
                // pixels in.
                DrawToolbarImage(dc, ImageIndex, left + (width - size) / 2 + shift,
                                 r.top + (r.bottom - r.top - size) / 2 + shift);
            }
        } else if (GlyphIndex >= 0) {
            // Only the low byte selects the glyph. A number past the shared glyphs paints nothing,
            // but columnRight has already reserved the space.
            if ((GlyphIndex & 0xFF) < kSharedGlyphCount) {
                TBitmap glyph;
                DrawSharedGlyph(GlyphIndex & 0xFF, glyph, static_cast<TColorValue>(back));
                canvas.Draw(left + (width - glyph.GetWidth()) / 2 + shift,
                            r.top + (r.bottom - r.top - glyph.GetHeight()) / 2 + shift, &glyph);
            }
        } else {
            DrawMarlett(dc, "a", RECT{left, r.top, columnRight, r.bottom}, fore);
        }
    }
    // Without themes a selected menu-bar item gets a sunken edge, and the others have their
    // rectangle, and so their text, moved up by one pixel.
    if (isTopLevel && !ThemeServices().IsEnabled()) {
        if (selected)
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        else
            OffsetRect(&r, 0, -1);
    }
    const HFONT font = CreateMenuFont(default_);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, fore);
    // Every item of a drop-down keeps the icon column, so that texts line up whether or not an item has
    // an icon; a menu-bar item without one starts its text near its left edge.
    RECT textRect = r;
    // With a menu height of 20 and a scaled margin of 2, column is 20 pixels from the left edge
    // and drop-down texts start at 24, unless a wider icon column pushes them on.
    const int column = r.left + ScaleForLargeFont(2) + menuHeight - 2;
    if (!isTopLevel)
        textRect.left = std::max(columnRight, column) + 4;
    else
        textRect.left = columnRight > r.left ? columnRight + 2 : r.left + ScaleForLargeFont(7) / 2;
    if (isTopLevel && selected) OffsetRect(&textRect, 1, 0);
    UINT format = DT_SINGLELINE | DT_VCENTER;
    // Starts as TRUE so that a failed query keeps the access-key underlines. They are hidden only
    // on the menu bar, when the system has cues off and the message carries ODS_NOACCEL.
    BOOL cues = TRUE;
    SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    if ((state & ODS_NOACCEL) && !cues && isTopLevel) format |= DT_HIDEPREFIX;
    const size_t tab = text.find(L'\t');
    if (tab == std::wstring::npos) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format | DT_LEFT);
    } else {
        // The explicit lengths split one string without copying: the caption ends before the tab,
        // and the hot-key text is right-aligned 20 pixels short of the edge, clear of the arrow.
        DrawTextW(dc, text.c_str(), static_cast<int>(tab), &textRect, format | DT_LEFT);
        RECT keys = textRect;
        keys.right -= 20;
        DrawTextW(dc, text.c_str() + tab + 1, static_cast<int>(text.size() - tab - 1), &keys, format | DT_RIGHT);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    // Drawn as a shape: Wine's "Marlett" has a cross where Windows' has the arrow.
    if (!items_.empty() && !isTopLevel) DrawMarkShape(dc, '8', r, fore);
}
