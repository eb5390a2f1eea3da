// TEdit: the single-line edit on the system's "EDIT" class: its properties on the live window, the
// selection, the height that follows the font, and the change events.
#include "framework/controls/Edit.h"

#include <windows.h>

#include "framework/components/PublishedTypes.h"
#include "graphics/Font.h"

// Wraps a system EDIT window whose settings live in fields, so they can be changed before the
// window exists and are applied again each time it is created. Setters store the value and message
// the window if there is one; FillWindowParams and CreateWnd carry the stored values into a new
// window. The selection is held by the window alone and reads as 0 without one. Change notices
// come by two routes in Dispatch, the window's EN_CHANGE and the framework's FM_TEXTCHANGED, and
// both end in Change.
const TClassInfo& TEdit::StaticClass() {
    static const TClassInfo info("TEdit", &TWinControl::StaticClass(), ClassCreator<TEdit>(),
                                 {Published<&TEdit::maxLength_, &TEdit::SetMaxLength>("MaxLength", IntegerType()),
                                  Published<&TEdit::passwordChar_, &TEdit::SetPasswordChar>("PasswordChar", CharType()),
                                  Published<&TEdit::readOnly_, &TEdit::SetReadOnly>("ReadOnly", BooleanType()),
                                  Published<&TEdit::OnChange>("OnChange", NotifyEventType())});
    return info;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(csClickEvents | csDoubleClicks | csFixedHeight);
    SetBounds(Left(), Top(), 121, 25);
    SetTabStop(true);
    SetParentColor(false);
    AdjustHeight();
}

bool TEdit::IsMultiLine() const {
    // Decided by the object's type, so while a memo's TEdit part is still being constructed the
    // answer is false.
    return dynamic_cast<const TMemo*>(this) != nullptr;
}

void TEdit::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "EDIT");
    params.style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (passwordChar_) params.style |= ES_PASSWORD;
    if (readOnly_) params.style |= ES_READONLY;
    params.exStyle |= WS_EX_CLIENTEDGE;
}

// No change event while the window is being made; the limit 0 is the system's largest, so long texts
// are not cut at the edit's default of 30,000 characters.
void TEdit::CreateWnd() {
    creating_ = true;
    try {
        TWinControl::CreateWnd();
    } catch (...) {
        // Left set, the flag would make Dispatch drop every later EN_CHANGE.
        creating_ = false;
        throw;
    }
    creating_ = false;
    if (!HandleAllocated()) return;
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    // The cast goes through uint8_t because a signed char above 127 would be sign-extended: byte
    // B7 must arrive as 183, not as -73.
    if (passwordChar_) SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<uint8_t>(passwordChar_), 0);
    // autoSize_ may have changed since the constructor set csFixedHeight, so the style is brought
    // into line here.
    if (autoSize_) {
        SetControlStyle(ControlStyle() | csFixedHeight);
        AdjustHeight();
    } else {
        SetControlStyle(ControlStyle() & ~csFixedHeight);
    }
}

// Measures on the screen's device context, so it works before the window exists. With a text
// height of 13 and a border of 1 the result is 13 + 8 * 1 = 21. While loading it does nothing.
void TEdit::AdjustHeight() {
    if (!autoSize_ || (ComponentState() & csLoading)) return;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetHeight(metrics.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER));
}

void TEdit::SetMaxLength(int32_t value) {
    maxLength_ = value;
    if (HandleAllocated()) LimitText(value);
}

// Changes the live window only: maxLength_ keeps its value, and CreateWnd applies that one to the
// next window.
void TEdit::LimitText(int32_t n) {
    if (HandleAllocated()) SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

// The text is set again so that the window draws it with the new character.
void TEdit::SetPasswordChar(char value) {
    if (value == passwordChar_) return;
    passwordChar_ = value;
    if (!HandleAllocated()) return;
    SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<uint8_t>(value), 0);
    const std::string text = GetCaption();
    SetText(text);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, value ? 1 : 0, 0);
}

void TEdit::SetCompanionList(TWinControl* list) {
    companionList_ = list;
    if (list) NotifyOnFree(list);
}

void TEdit::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TWinControl::ComponentNotify(component, operation);
    // A list replaced earlier can still send its notice; the comparison keeps that from clearing
    // the current one.
    if (operation == opRemove && component == companionList_) companionList_ = nullptr;
}

void TEdit::SelectAll() {
    if (HandleAllocated()) SendMessageA(Handle(), EM_SETSEL, 0, -1);
}

int32_t TEdit::GetSelStart() {
    DWORD start = 0;
    if (HandleAllocated()) SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int32_t>(start);
}

int32_t TEdit::GetSelLength() {
    DWORD start = 0;
    DWORD end = 0;
    if (!HandleAllocated()) return 0;
    SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int32_t>(end - start);
}

void TEdit::SetSelStart(int32_t n) {
    // Start and end are equal, so this drops the selection and places the caret; set the start
    // first, then the length.
    if (HandleAllocated()) SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(n), n);
}

void TEdit::SetSelLength(int32_t n) {
    if (!HandleAllocated()) return;
    const int32_t start = GetSelStart();
    // With the start at 2 and n = 3 the range is 2 to 5, the end not included.
    SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + n);
    SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

std::string TEdit::GetSelText() {
    const int32_t length = GetSelLength();
    if (length <= 0) return {};
    const std::string text = GetCaption();
    const size_t start = static_cast<size_t>(GetSelStart());
    // substr throws when the start is past the end, hence the check; "abcdef" with start 2 and
    // length 3 gives "cde".
    return start < text.size() ? text.substr(start, static_cast<size_t>(length)) : std::string();
}

void TEdit::Clear() {
    SetText("");
}

void TEdit::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

void TEdit::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_COMMAND:
            if (HIWORD(m.wParam) == EN_CHANGE && !creating_) Change();
            break;
        case FM_TEXTCHANGED:
            TWinControl::Dispatch(m);
            // A single-line window reports newly set text itself through EN_CHANGE, and calling
            // Change here too would report it twice. A multi-line edit sends no EN_CHANGE for
            // WM_SETTEXT, and without a window nobody else reports it.
            if (!HandleAllocated() || IsMultiLine()) Change();
            return;
        case FM_FONTCHANGED:
            TWinControl::Dispatch(m);
            AdjustHeight();
            return;
        case WM_SETFONT:
            TWinControl::Dispatch(m);
            if (!IsMultiLine() && HandleAllocated())
                SendMessageA(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
            return;
        case FM_ENTER:
            if (autoSelect_) {
                POINT p;
                GetCursorPos(&p);
                // A negative key state means the button is down. When a click in this edit brings
                // the focus, the text is not selected, so the click can place the caret.
                const bool pressedHere = GetKeyState(VK_LBUTTON) < 0 && WindowFromPoint(p) == Handle();
                if (!pressedHere) SelectAll();
            }
            break;
    }
    TWinControl::Dispatch(m);
}
