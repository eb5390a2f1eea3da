// TComboBoxHint: placing the preview beside the open list, borrowing the idle handler while it is
// open, and painting through its owner.
#include <windows.h>

#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/panels/AdvComboBox.h"
#include "framework/panels/PanelServices.h"

namespace {

// The idle handler a hint puts in place; recognisable, so that a hint gives back only its own.
struct TIdleThunk {
    TComboBoxHint* hint;
    void operator()(TObject*) const { hint->IdleCheck(); }
};

}  // namespace

const TClassInfo& TComboBoxHint::StaticClass() {
    static const TClassInfo info("TComboBoxHint", &THintWindow::StaticClass(), nullptr);
    return info;
}

TComboBoxHint::TComboBoxHint(TAdvComboBox* combo, TNotifyEvent paintHint, int32_t height, int32_t width)
    : THintWindow(combo), OnPaintHint(std::move(paintHint)), HintWidth(width), HintHeight(height), Combo(combo) {
    combo->OnDropDown = [this](TObject*) { ShowPreview(); };
    combo->OnCloseUp = [this](TObject*) { HidePreview(); };
}

// A hint freed with the list open (alone or with its combo box) must not leave the application
// calling into it; a combo box that outlives its hint must not call it either.
TComboBoxHint::~TComboBoxHint() {
    RestoreIdle();
    if (Combo && !(Combo->ComponentState() & csDestroying)) {
        Combo->OnDropDown = nullptr;
        Combo->OnCloseUp = nullptr;
    }
}

void TComboBoxHint::RestoreIdle() {
    if (!borrowed_) return;
    borrowed_ = false;
    TApp* app = Application();
    if (!app) return;
    const TIdleThunk* current = app->OnIdle.target<TIdleThunk>();
    // Someone who took the handler after us keeps it; what we saved is then theirs to give back.
    if (current && current->hint == this) app->OnIdle = SavedIdle;
    SavedIdle = nullptr;
}

void TComboBoxHint::ShowPreview() {
    SetColor(PaletteBackgroundColor());
    SetBounds(Left(), Top(), HintWidth, HintHeight);
    const TPoint32 origin = Combo->ClientToScreen(TPoint32{0, 0});
    const TRect comboRect{origin.x, origin.y, origin.x + Combo->Width(), origin.y + Combo->Height()};
    int32_t left = origin.x + Combo->DroppedWidth();
    const int32_t centre = (comboRect.left + comboRect.right) / 2;
    if (left + HintWidth > ScreenOrigin().x + ScreenWidth() && centre > ScreenWidth() / 2) {
        left = comboRect.left - HintWidth;
    }
    const int32_t top = comboRect.top + Combo->Height();
    SetWindowPos(GetHandle(), HWND_TOPMOST, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A second open without a close keeps the handler saved the first time.
    TApp* app = Application();
    if (!app || borrowed_) return;
    SavedIdle = app->OnIdle;
    app->OnIdle = TIdleThunk{this};
    borrowed_ = true;
}

void TComboBoxHint::HidePreview() {
    RestoreIdle();
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

void TComboBoxHint::IdleCheck() {
    const auto index = static_cast<int32_t>(SendMessageA(Combo->GetHandle(), CB_GETCURSEL, 0, 0));
    if (index != ShownIndex) {
        ShownIndex = index;
        if (HandleAllocated()) {
            InvalidateRect(Handle(), nullptr, TRUE);
            UpdateWindow(Handle());
        }
    }
    if (SavedIdle) SavedIdle(Application());
}

void TComboBoxHint::Paint() {
    if (OnPaintHint) {
        OnPaintHint(this);
        return;
    }
    THintWindow::Paint();
}
