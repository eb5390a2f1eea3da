// TApp: hints. A control under the resting mouse is asked for its hint after a pause (FM_HINTSHOW);
// the hint window shows it near the cursor, above or beside the control, until the hide time ends,
// the mouse moves to another control or a key or button is pressed. A control may ask to be asked
// again after a time, to refresh a hint whose content changes.
#include "framework/application/Hints.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

#include "foundation/runtime/PendingException.h"
#include "framework/application/App.h"
#include "framework/application/AppInternal.h"
#include "framework/base/Control.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/application/HintWindow.h"
#include "framework/base/UtilityWindow.h"
#include "framework/base/WinControl.h"

namespace {

constexpr int32_t kHintBorder = 2;     // THintWindow::ActivateHint adds it to the right and bottom
constexpr int32_t kHintCursorGap = 2;  // pixels between a hint placed above the cursor and the cursor's point
constexpr int32_t kHintAboveControlReach = 40;  // a control whose top is this near above the cursor is a bar's row

// A WM_TIMER already queued when its timer was stopped still arrives; only the running timer counts.
void CALLBACK HintTimerProcedure(HWND, UINT, UINT_PTR id, DWORD) {
    GuardCallback([id] {
        TApp* app = Application();
        if (app && app->HintTimerId() == id) {
            app->HintTimerExpired();
        } else {
            KillTimer(nullptr, id);
        }
    });
}

bool PointInScreenClient(TWinControl* control, POINT p) {
    if (!control->HandleAllocated()) return false;
    RECT r;
    GetClientRect(control->Handle(), &r);
    MapWindowPoints(control->Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return PtInRect(&r, p) != 0;
}

// The whole text in the ANSI code page, double-byte code pages included.
std::wstring AnsiToWide(const std::string& text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring out(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), wide);
    return out;
}

void OffsetRectBy(TRect& r, int32_t dx, int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

}  // namespace

// Moving from one control to the next while a hint is up shows the next hint after the short pause.
void TApp::HintMouseMessage(TControl* control, const TMessage& message) {
    if (!control) return;
    const TPoint32 screen = control->ClientToScreen({PointX(message.lParam), PointY(message.lParam)});
    TControl* under = FindControlAtPos(screen, true);
    if (!under || (under->Hint().empty() && hintControl_ && hintControl_ != under)) {
        CancelHint();
        return;
    }
    if (under == hintControl_) return;
    const int32_t pause = hintShowing_ ? hintShortPause_ : hintPause_;
    const bool wasShowing = hintShowing_;
    CancelHint();
    hintShowing_ = wasShowing;
    hintControl_ = under;
    StartHintTimer(pause, htmShow);
}

// A negative time from a control's hint query counts as 0; a timer the system refuses ends the hint.
void TApp::StartHintTimer(int32_t pause, THintTimerMode mode) {
    StopHintTimer();
    hintTimerMode_ = mode;
    hintTimerId_ = SetTimer(nullptr, 0, static_cast<UINT>(std::max(pause, 0)), &HintTimerProcedure);
    if (!hintTimerId_) CancelHint();
}

void TApp::StopHintTimer() {
    if (!hintTimerId_) return;
    KillTimer(nullptr, hintTimerId_);
    hintTimerId_ = 0;
}

// The main form's client area (the documents) shows no hint of the main form itself.
void TApp::HintTimerExpired() {
    StopHintTimer();
    if (hintTimerMode_ == htmHide) {
        HideHint();
        return;
    }
    POINT p = {0, 0};
    GetCursorPos(&p);
    TWinControl* main = FormControl(mainForm_);
    if (main && hintControl_ == main && PointInScreenClient(main, p)) {
        CancelHint();
        return;
    }
    ActivateHint({p.x, p.y});
}

// The control's query may free the control or cancel the hint; the hint then ends here. A hint with
// the same non-nil data as the one showing is left as it is, so a re-shown hint does not flicker.
void TApp::ActivateHint(TPoint32 cursor) {
    hintShowing_ = false;
    THintInfo info;
    TControl* control = hintControl_;
    TWinControl* main = FormControl(mainForm_);
    if (control && ActiveWindowIsOurs() && (control == main || FindControlAtPos(cursor, true) == control) &&
        !GetCapture()) {
        info.HintControl = control;
        info.HintWindowClass = &THintWindow::StaticClass();
        info.HintPos = {cursor.x, cursor.y + GetSystemMetrics(SM_CYCURSOR) * 3 / 5};
        info.HintMaxWidth = ScreenWidth() * 4 / 10;
        info.CursorPos = control->ScreenToClient(cursor);
        info.HideTimeout = hintHidePause_;
        info.HintStr = AnsiToWide(control->Hint());
        TControlLifeGuard guard(control);
        const intptr_t answer = control->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info));
        if (!guard.Alive() || hintControl_ != control) return;
        hintShowing_ = answer == 0;
    }
    if (!hintShowing_ || info.HintStr.empty()) {
        if (info.ReshowTimeout > 0) {
            StartHintTimer(info.ReshowTimeout, htmShow);
        } else {
            CancelHint();
        }
        return;
    }
    const TClassInfo* windowClass = info.HintWindowClass;
    if (!windowClass || !windowClass->InheritsFrom(THintWindow::StaticClass()))
        windowClass = &THintWindow::StaticClass();
    if (!hintWindow_ || &hintWindow_->ClassInfo() != windowClass) {
        TComponent* component = windowClass->Create(nullptr);
        auto* made = dynamic_cast<THintWindow*>(component);
        if (!made) {
            delete component;
            made = new THintWindow(nullptr);
        }
        delete hintWindow_;
        hintWindow_ = made;
    }
    TRect rect = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    if (!info.KeepRect) {
        const TPoint32 origin = control->GetClientOrigin();
        if (info.PlaceBeside) {
            const int32_t dy = info.BesideAtCursor ? cursor.y : origin.y;
            OffsetRectBy(rect, origin.x + control->Width() + 5, dy);
            if (rect.right > ScreenOrigin().x + ScreenWidth() - 2) {
                const int32_t width = rect.Width();
                rect.right = origin.x - 5;
                rect.left = rect.right - width;
            }
        } else if (info.PlaceAbove) {
            OffsetRectBy(rect, info.HintPos.x, origin.y - rect.Height() - 5);
        } else {
            OffsetRectBy(rect, info.HintPos.x, info.HintPos.y);
            // Pushed up onto the screen, a hint below the cursor would end under the pointer and take the click
            // meant for the control (a bar's bottom row at the screen's bottom): it goes above the cursor then.
            const int32_t bottomLimit = ScreenOrigin().y + ScreenHeight();
            // Over a bar's row it clears the whole row: above the cursor alone it would still hide the parts the
            // pointer goes to next (a document bar button's Close mark, just up and right of its middle).
            if (rect.bottom + kHintBorder > bottomLimit) {
                const int32_t bottom = cursor.y - origin.y <= kHintAboveControlReach ? origin.y - kHintCursorGap
                                                                                     : cursor.y - kHintCursorGap;
                OffsetRectBy(rect, 0, bottom - kHintBorder - rect.bottom);
            }
        }
    }
    if (!hintWindow_->HintData() || hintWindow_->HintData() != info.HintData) {
        hintWindow_->SetColor(kColorInfoBk);
        hintWindow_->SetHintData(info.HintData);
        hintWindow_->ActivateHint(rect, info.HintStr);
    }
    if (info.ReshowTimeout > 0) {
        StartHintTimer(info.ReshowTimeout, htmShow);
    } else {
        StartHintTimer(info.HideTimeout, htmHide);
    }
}

void TApp::HideHint() {
    if (!hintWindow_) return;
    if (hintWindow_->HandleAllocated() && IsWindowVisible(hintWindow_->Handle()))
        ShowWindow(hintWindow_->Handle(), SW_HIDE);
    hintWindow_->SetHintData(nullptr);
}

void TApp::CancelHint() {
    if (!hintControl_) return;
    HideHint();
    hintControl_ = nullptr;
    hintShowing_ = false;
    StopHintTimer();
}

bool TApp::IsHintMsg(const tagMSG& message) {
    if (hintWindow_ && hintWindow_->IsHintMsg(message)) CancelHint();
    return false;
}

void ReplaceHintAtCursor(TControl& control, const std::string& hint) {
    if (hint == control.Hint()) return;
    control.SetHint(hint);
    TApp* app = Application();
    if (!app) return;
    app->CancelHint();
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!hint.empty()) app->ActivateHint(TPoint32{cursor.x, cursor.y});
}
