// TLabel: size adjustment, the accelerator handed to the focus control, and the text drawn on the parent.
#include "framework/controls/Label.h"

#include <windows.h>

#include <string>

#include "framework/FrameworkMessages.h"
#include "framework/components/PublishedTypes.h"
#include "framework/interaction/ShiftState.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/LabelNameWindow.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsTypes.h"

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

std::wstring FromAnsi(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

}  // namespace

template <typename Char>
static std::basic_string<Char> StripMarks(const std::basic_string<Char>& caption) {
    std::basic_string<Char> out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        // An "&" makes the next character literal ("&&" is one "&"); a lone one at the end goes.
        if (caption[i] == Char('&')) {
            if (++i < caption.size()) out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Each "&" doubled, so that a window drawing marks shows (and a reader reads) the text as it stands.
template <typename Char>
static std::basic_string<Char> DoubleMarks(const std::basic_string<Char>& text) {
    std::basic_string<Char> out;
    out.reserve(text.size());
    for (Char c : text) {
        out += c;
        if (c == Char('&')) out += c;
    }
    return out;
}

std::string StripAccelerators(const std::string& caption) {
    return StripMarks(caption);
}

std::wstring StripAccelerators(const std::wstring& caption) {
    return StripMarks(caption);
}

const TClassInfo& TLabel::StaticClass() {
    static const TClassInfo info(
        "TLabel", &TGraphicControl::StaticClass(), ClassCreator<TLabel>(),
        {Published<&TLabel::alignment_, &TLabel::SetAlignment>("Alignment", AlignmentType()),
         Published<&TLabel::autoSize_, &TLabel::SetAutoSize>("AutoSize", BooleanType()),
         Published<&TLabel::focusControl_, &TLabel::SetFocusControl>("FocusControl", WinControlType())});
    return info;
}

// A window per label cost a dialog as much to make, show and paint as its edits did; the parent draws
// the text instead, over its own background.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    Invalidate();
}

void TLabel::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    if (value) AdjustSize();
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control) NotifyOnFree(control);
    UpdateNameWindow();
}

void TLabel::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TGraphicControl::ComponentNotify(component, operation);
    if (operation != opRemove) return;
    if (component == nameWindow_) nameWindow_ = nullptr;
    // Left where it was, the name would fall to whatever window comes to stand under it.
    if (component == focusControl_) {
        focusControl_ = nullptr;
        TWinControl* parent = nameWindow_ ? nameWindow_->Parent() : nullptr;
        if (parent && !parent->IsDestroying() && !nameWindow_->IsDestroying()) nameWindow_->SetVisible(false);
    }
}

void TLabel::AfterFormLoad() {
    TGraphicControl::AfterFormLoad();
    AdjustSize();
    UpdateNameWindow();
}

namespace {
bool gNameAsked = false;  // a reader asked for the names: a label without a name window makes one
}  // namespace

// Made once a reader asked and a control to name stands on a parent, not while the form is still read; kept up to
// date afterwards; a label that names nothing any more hides its window. Buttons, check boxes, radio buttons and
// group boxes are read by their own captions: a label before one makes no window.
void TLabel::UpdateNameWindow() {
    if (IsLoading() || IsDestroying() || (!nameWindow_ && !gNameAsked)) return;
    TWinControl* named = focusControl_ && !focusControl_->IsDestroying() &&
                                 !dynamic_cast<TButtonControl*>(focusControl_) && !dynamic_cast<TGroupBox*>(focusControl_)
                             ? focusControl_
                             : nullptr;
    TWinControl* parent = named ? named->Parent() : nullptr;
    if (!parent) {
        if (nameWindow_) nameWindow_->SetVisible(false);
        return;
    }
    if (!nameWindow_) {
        nameWindow_ = new TLabelNameWindow(this, WideText());
        NotifyOnFree(nameWindow_);
    }
    // A reader drops the name window's "&" marks as the window would; where the label shows them as text, so must
    // the name.
    if (KeepsAmpersands())
        nameWindow_->Name(named, DoubleMarks(GetCaption()), DoubleMarks(ShownText()), Visible());
    else
        nameWindow_->Name(named, GetCaption(), ShownText(), Visible());
}

std::wstring TLabel::ShownText() {
    return FromAnsi(GetCaption());
}

// As the system's static text draws it: words wrapped, tabs expanded.
uint32_t TLabel::TextFormat() const {
    static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    uint32_t flags = DT_WORDBREAK | DT_EXPANDTABS | kAlign[alignment_ <= taCenter ? alignment_ : 0];
    if (KeepsAmpersands()) flags |= DT_NOPREFIX;
    return flags;
}

// Nothing while its own properties are being read: the size comes once the resource is read.
void TLabel::AdjustSize() {
    if ((ComponentState() & csReading) || !autoSize_) return;
    const std::wstring shown = ShownText();
    const std::wstring text = KeepsAmpersands() ? shown : StripAccelerators(shown);
    if (text.empty()) return;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetBounds(Left(), Top(), size.cx + 4 * GetSystemMetrics(SM_CXBORDER), size.cy + 4 * GetSystemMetrics(SM_CYBORDER));
}

// Grey when disabled; its own colour behind it unless it takes its parent's; the accelerator's underline
// hidden while the parent's window hides keyboard cues.
void TLabel::PaintText(HDC dc) {
    const std::wstring text = ShownText();
    RECT r{0, 0, Width(), Height()};
    TSavedDC saved(dc);
    if (!ParentColor()) {
        HBRUSH brush = CreateSolidBrush(ResolveColor(Color()));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    if (text.empty()) return;
    uint32_t flags = TextFormat();
    TWinControl* parent = Parent();
    if (!(flags & DT_NOPREFIX) && parent && parent->HandleAllocated() &&
        (SendMessageW(parent->Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL))
        flags |= DT_HIDEPREFIX;
    SelectObject(dc, Font().RequireHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled() ? ResolveColor(Font().GetColor()) : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
}

void TLabel::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_PAINT:
            if (m.wParam) PaintText(reinterpret_cast<HDC>(m.wParam));
            return;
        case FM_FONTCHANGED:
        case FM_TEXTCHANGED:
            TGraphicControl::Dispatch(m);
            AdjustSize();
            Invalidate();
            if (m.msg == FM_TEXTCHANGED && nameWindow_) UpdateNameWindow();
            return;
        case FM_VISIBLECHANGED:
            TGraphicControl::Dispatch(m);
            if (nameWindow_) UpdateNameWindow();
            return;
        case FM_MAKELABELNAME:
            gNameAsked = true;
            UpdateNameWindow();
            gNameAsked = false;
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
    }
    TGraphicControl::Dispatch(m);
}

const TClassInfo& TNonDlgLabel::StaticClass() {
    static const TClassInfo info("TNonDlgLabel", &TLabel::StaticClass(), ClassCreator<TNonDlgLabel>());
    return info;
}
