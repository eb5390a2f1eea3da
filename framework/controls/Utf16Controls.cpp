// The UTF-16 edit and memo, whose windows are made by CreateWindowHandleW, and the UTF-16 label's text.
#include "framework/controls/Utf16Controls.h"

#include <windows.h>

#include <string>

#include "framework/base/Control.h"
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

std::wstring TLabelW::GetTextW() {
    const std::string caption = GetCaption();
    if (!wide_.empty() && caption == narrowOfWide_) return wide_;
    const int n = MultiByteToWideChar(CP_ACP, 0, caption.data(), static_cast<int>(caption.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, caption.data(), static_cast<int>(caption.size()), wide.data(), n);
    return wide;
}

// The caption becomes the text in the ANSI code page, as far as it goes, so the 8-bit readers see it too.
void TLabelW::SetTextW(const std::wstring& text) {
    if (text == GetTextW()) return;
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n, nullptr, nullptr);
    wide_ = text;
    narrowOfWide_ = narrow;
    SetCaption(narrow);
    AdjustSize();
    Invalidate();
    if (NameWindow()) UpdateNameWindow();  // the 8-bit caption may not have changed
}
