// The hint window measures and draws with its own Arial fonts (normal for the text, bold for the count) in the
// charset of the document's language, so that it matches the list item it covers.
#include "dialogs/words/OverusedWordsLstBxHintWindow.h"

#include <windows.h>

#include "foundation/numbers/NumberFormat.h"
#include "framework/components/ClassRegistry.h"
#include "tools/words/FrequencyList.h"

namespace {

// COLORREF stores its bytes as 0x00BBGGRR, so this value is pure red, not blue.
constexpr COLORREF kHintUnwantedColour = 0x0000FF;

HFONT HintEntryFont(int32_t height, bool bold, uint8_t charset) {
    // A negative height asks for the height of the characters without internal leading, so 16
    // becomes -16; a height of 0 falls back to 12 pixels. The caller owns the font and must delete
    // it.
    return CreateFontA(height ? -height : -12, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0,
                       "Arial");
}

int32_t HintWidthIn(HDC dc, HFONT font, const std::string& text) {
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The caller deletes the font after measuring, and GDI cannot delete a font still selected
    // into a device context.
    SelectObject(dc, old);
    return size.cx;
}

}  // namespace

TOverusedHintPlace& OverusedHintPlace() {
    static TOverusedHintPlace place;
    return place;
}

// Measures with whatever font is selected in dc, so the caller must select the list's font first.
int32_t EntryTextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int32_t EntryCountWidth(HDC dc, int32_t count) {
    LOGFONTA lf{};
    GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
    // Only the weight changes, so the bold face keeps the size and charset of the font selected in
    // dc.
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&lf);
    const int32_t width = HintWidthIn(dc, bold, FormatNumberSpaced(count));
    DeleteObject(bold);
    return width;
}

const TClassInfo& TOverusedWordsLstBxHintWindow::StaticClass() {
    static const TClassInfo info("TOverusedWordsLstBxHintWindow", &THintWindow::StaticClass(),
                                 ClassCreator<TOverusedWordsLstBxHintWindow>());
    return info;
}

TOverusedWordsLstBxHintWindow::TOverusedWordsLstBxHintWindow(TComponent* owner) : THintWindow(owner) {
    SetColor(kColorInfoBk);
}

// OverusedHintPlace must be filled in before this call. The entry pointer is kept, not copied, and
// Paint reads it later, so the entry must outlive the hint.
TRect TOverusedWordsLstBxHintWindow::CalcHintRect(int32_t, std::wstring&, void* data) {
    entry_ = static_cast<const TFrequencyEntry*>(data);
    const TOverusedHintPlace& place = OverusedHintPlace();
    TRect r{place.item.left - 2, place.item.top - 1, place.item.left - 2, place.item.bottom + 1};
    if (!entry_) return r;
    HDC dc = GetDC(nullptr);
    HFONT normal = HintEntryFont(place.fontHeight, false, place.charset);
    HFONT bold = HintEntryFont(place.fontHeight, true, place.charset);
    // Paint insets the text by 5 and the count by 4, so the 25 extra pixels leave a gap of 16.
    // With text 120 and count 30 wide, the width is 175: text spans 5 to 125, count 141 to 171.
    const int32_t width =
        HintWidthIn(dc, normal, entry_->text) + 10 + HintWidthIn(dc, bold, FormatNumberSpaced(entry_->Count())) + 15;
    DeleteObject(normal);
    DeleteObject(bold);
    ReleaseDC(nullptr, dc);
    r.right = r.left + width;
    return r;
}

// Placed exactly where it was measured (the base would grow it by its border and push it on screen).
void TOverusedWordsLstBxHintWindow::ActivateHint(TRect rect, const std::wstring&) {
    ShowExactlyAt(rect);
}

void TOverusedWordsLstBxHintWindow::Paint() {
    if (!entry_) return;
    HDC dc = Canvas().RequireHandle();
    const TOverusedHintPlace& place = OverusedHintPlace();
    const TRect client = GetClientRect();
    RECT all{client.left, client.top, client.right, client.bottom};
    HBRUSH back = GetSysColorBrush(COLOR_INFOBK);
    FillRect(dc, &all, back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, entry_->unwanted ? kHintUnwantedColour : GetSysColor(COLOR_INFOTEXT));
    HFONT normal = HintEntryFont(place.fontHeight, false, place.charset);
    HFONT bold = HintEntryFont(place.fontHeight, true, place.charset);
    HGDIOBJ old = SelectObject(dc, normal);
    // The 1 pixel offset cancels the extra pixel CalcHintRect adds above the item, so the text
    // starts level with the item's top.
    RECT text{client.left + 5, client.top + 1, client.right, client.bottom};
    // DT_NOPREFIX keeps an ampersand in the text from being drawn as an underline.
    DrawTextA(dc, entry_->text.c_str(), static_cast<int>(entry_->text.size()), &text,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, bold);
    const std::string count = FormatNumberSpaced(entry_->Count());
    RECT right{client.left, client.top + 1, client.right - 4, client.bottom};
    DrawTextA(dc, count.c_str(), static_cast<int>(count.size()), &right, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(normal);
    DeleteObject(bold);
}
