// TLabel: size adjustment, the accelerator handed to the focus control, and the themed background.
#include "framework/controls/Label.h"

#include <windows.h>

#include <string>

#include "framework/components/PublishedTypes.h"
#include "framework/interaction/ShiftState.h"
#include "framework/themes/Themes.h"
#include "framework/controls/Buttons.h"
#include "graphics/Font.h"

namespace {

const TTypeInfo* AlignmentType() {
    static const TTypeInfo* t = MakeEnumType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return t;
}

const TTypeInfo* WinControlType() {
    static const TTypeInfo* t = MakeClassType("TWinControl", &TWinControl::StaticClass);
    return t;
}

bool InheritsFromNamed(TControl* control, const char* name) {
    for (const TClassInfo* c = &control->ClassInfo(); c; c = c->Parent()) {
        if (SameIdentifier(c->Name(), name)) return true;
    }
    return false;
}

}  // namespace

std::string StripAccelerators(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        // An "&" makes the next character literal ("&&" is one "&"); a lone one at the end goes.
        if (caption[i] == '&') {
            if (++i < caption.size()) out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

const TClassInfo& TLabel::StaticClass() {
    static const TClassInfo info(
        "TLabel", &TWinControl::StaticClass(), ClassCreator<TLabel>(),
        {Published<&TLabel::alignment_, &TLabel::SetAlignment>("Alignment", AlignmentType()),
         Published<&TLabel::autoSize_, &TLabel::SetAutoSize>("AutoSize", BooleanType()),
         Published<&TLabel::focusControl_, &TLabel::SetFocusControl>("FocusControl", WinControlType())});
    return info;
}

TLabel::TLabel(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks);
    AdjustSize();
}

void TLabel::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "STATIC");
    static const uint32_t kStyles[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
    params.style |= SS_NOTIFY | kStyles[alignment_ <= taCenter ? alignment_ : 0];
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TLabel::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    if (value) AdjustSize();
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control) NotifyOnFree(control);
}

void TLabel::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TWinControl::ComponentNotify(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TLabel::AfterFormLoad() {
    TWinControl::AfterFormLoad();
    AdjustSize();
}

// Nothing while its own properties are being read: the size comes once the resource is read.
void TLabel::AdjustSize() {
    if ((ComponentState() & csReading) || !autoSize_) return;
    const std::string text = StripAccelerators(GetCaption());
    if (text.empty()) return;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetBounds(Left(), Top(), size.cx + 4 * GetSystemMetrics(SM_CXBORDER), size.cy + 4 * GetSystemMetrics(SM_CYBORDER));
}

void TLabel::Dispatch(TMessage& m) {
    switch (m.msg) {
        case FM_FONTCHANGED:
        case FM_TEXTCHANGED:
            TWinControl::Dispatch(m);
            AdjustSize();
            return;
        case FM_DIALOGCHAR:
            if (focusControl_ && Enabled() && IsAccelerator(static_cast<uint32_t>(m.wParam), GetCaption()) &&
                !ActiveControlIsHotKey(this)) {
                if (focusControl_->CanFocus()) {
                    focusControl_->SetFocus();
                    if (InheritsFromNamed(focusControl_, "TComboBox")) focusControl_->Perform(CB_SHOWDROPDOWN, 1, 0);
                    m.result = 1;
                    return;
                }
            }
            break;
        case RM_CTLCOLORSTATIC:
            if (ThemeServices().IsEnabled()) {
                HDC dc = reinterpret_cast<HDC>(m.wParam);
                SetBkMode(dc, TRANSPARENT);
                ThemeServices().PaintParentBackground(Handle(), dc, nullptr, false, nullptr);
                SetTextColor(dc, ResolveColor(Font().GetColor()));
                m.result = reinterpret_cast<intptr_t>(GetStockObject(NULL_BRUSH));
                return;
            }
            break;
    }
    TWinControl::Dispatch(m);
}

const TClassInfo& TNonDlgLabel::StaticClass() {
    static const TClassInfo info("TNonDlgLabel", &TLabel::StaticClass(), ClassCreator<TNonDlgLabel>());
    return info;
}

void TNonDlgLabel::FillWindowParams(TWindowParams& params) {
    TLabel::FillWindowParams(params);
    params.style |= SS_NOPREFIX;
}
