// TStaticText: a "STATIC" window made by CreateWindowHandleW, over its parent's themed background.
#include "framework/controls/StaticText.h"

#include <windows.h>

#include "framework/controls/Utf16Controls.h"
#include "framework/themes/Themes.h"
#include "graphics/Font.h"
#include "graphics/GraphicsTypes.h"

// Shows text in a "STATIC" window whose creation, reading and writing all go through the UTF-16
// helpers. With themes on, Dispatch answers the window's colour request itself, so the parent's
// background shows behind the text; otherwise the base class answers.
const TClassInfo& TStaticText::StaticClass() {
    static const TClassInfo info("TStaticText", &TWinControl::StaticClass(), ClassCreator<TStaticText>());
    return info;
}

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks);
}

void TStaticText::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "STATIC");
    params.style |= SS_LEFT;
}

void TStaticText::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "STATIC");
}

std::wstring TStaticText::GetTextW() {
    return GetControlTextW(this);
}

void TStaticText::SetTextW(const std::wstring& text) {
    SetControlTextW(this, text);
}

void TStaticText::Dispatch(TMessage& m) {
    if (m.msg == RM_CTLCOLORSTATIC && ThemeServices().IsEnabled()) {
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        // Transparent mode keeps the letters from filling their own boxes over the background
        // painted next. The null brush then stops the window from covering it with a fill, and
        // being a stock object it needs no deleting.
        SetBkMode(dc, TRANSPARENT);
        ThemeServices().PaintParentBackground(Handle(), dc, nullptr, false, nullptr);
        SetTextColor(dc, ResolveColor(Font().GetColor()));
        m.result = reinterpret_cast<intptr_t>(GetStockObject(NULL_BRUSH));
        return;
    }
    TWinControl::Dispatch(m);
}
