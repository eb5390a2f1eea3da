// The UTF-16 edit, memo and label: their windows are made by CreateWindowHandleW; the label draws its
// UTF-16 text itself under visual styles.
#include "framework/controls/Utf16Controls.h"

#include <windows.h>

#include <string>

#include "framework/base/Control.h"
#include "framework/themes/Themes.h"
#include "graphics/Font.h"

const TClassInfo& TEditW::StaticClass() {
    static const TClassInfo info("TEditW", &TEdit::StaticClass(), ClassCreator<TEditW>());
    return info;
}

void TEditW::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "EDIT");
}

void TEditW::SetSelTextW(const std::wstring& text) {
    if (HandleAllocated()) SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

const TClassInfo& TMemoW::StaticClass() {
    static const TClassInfo info("TMemoW", &TMemo::StaticClass(), ClassCreator<TMemoW>());
    return info;
}

void TMemoW::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "EDIT");
}

const TClassInfo& TLabelW::StaticClass() {
    static const TClassInfo info("TLabelW", &TLabel::StaticClass(), ClassCreator<TLabelW>());
    return info;
}

void TLabelW::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "STATIC");
}

// Under visual styles the parent's background shows through and the label writes its own text, in
// UTF-16; the "&" marks go when the form hides its keyboard cues.
void TLabelW::Dispatch(TMessage& m) {
    if (m.msg == RM_CTLCOLORSTATIC && ThemeServices().IsEnabled() && HandleAllocated()) {
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        SetBkMode(dc, TRANSPARENT);
        ThemeServices().PaintParentBackground(Handle(), dc, nullptr, false, nullptr);
        m.result = reinterpret_cast<intptr_t>(GetStockObject(HOLLOW_BRUSH));
        std::wstring text = GetTextW();
        static const UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
        UINT flags = DT_WORDBREAK | kAlign[Alignment() <= taCenter ? Alignment() : 0];
        TWinControl* form = GetParentForm(this);
        if (form && form->HandleAllocated() && SendMessageW(form->Handle(), WM_QUERYUISTATE, 0, 0) != 0) {
            std::wstring plain;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == L'&' && ++i >= text.size()) break;
                plain += text[i];
            }
            text = std::move(plain);
            flags |= DT_NOPREFIX;
        }
        HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
        SetTextColor(dc, ResolveColor(Font().GetColor()));
        RECT r;
        ::GetClientRect(Handle(), &r);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
        SelectObject(dc, old);
        return;
    }
    TLabel::Dispatch(m);
}
