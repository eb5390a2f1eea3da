// Drives a modal dialog the code under test opens itself: a thread timer fires inside the dialog's own
// message loop, finds the dialog by its caption and runs one step per tick with real window messages
// (typed characters, button clicks, Esc), so the dialog sees what a user's input would give it.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"

class TModalDriver {
public:
    using TStep = std::function<void(HWND dialog)>;

    // The steps run in order once the window with the caption exists; a step that finds no window waits.
    TModalDriver(std::string caption, std::vector<TStep> steps)
        : caption_(std::move(caption)), steps_(std::move(steps)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 40, &TModalDriver::Tick);
    }
    ~TModalDriver() {
        KillTimer(nullptr, timer_);
        // An action left for later that never ran would act on the next test's dialog.
        if (laterTimer_) KillTimer(nullptr, laterTimer_);
        laterTimer_ = 0;
        later_ = nullptr;
        current_ = nullptr;
    }
    TModalDriver(const TModalDriver&) = delete;
    TModalDriver& operator=(const TModalDriver&) = delete;

    bool Finished() const { return next_ >= steps_.size(); }
    // Whether the dialog's window was there at the last tick after the steps ran out.
    bool SawDialog() const { return sawDialog_; }

    // The first child, at any depth, whose class name contains the text (any case).
    static HWND ChildOfClass(HWND parent, const char* classPart, int skip = 0) {
        struct Search {
            std::string part;
            int skip;
            HWND found = nullptr;
        } search{Lower(classPart), skip};
        EnumChildWindows(
            parent,
            [](HWND child, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                char name[128] = {};
                GetClassNameA(child, name, sizeof(name));
                if (Lower(name).find(s->part) == std::string::npos) return TRUE;
                if (s->skip-- > 0) return TRUE;
                s->found = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // The window of the dialog's control of that name (the form's own component names).
    static HWND Control(HWND dialog, std::string_view name) {
        TWinControl* form = FindControl(dialog);
        auto* control = form ? dynamic_cast<TWinControl*>(form->FindOwnedByName(name)) : nullptr;
        return control ? control->Handle() : nullptr;
    }
    // The caption of the dialog's control of that name, windowed or drawn by its parent (labels).
    static std::string Caption(HWND dialog, std::string_view name) {
        TWinControl* form = FindControl(dialog);
        TComponent* control = form ? form->FindOwnedByName(name) : nullptr;
        auto* shown = dynamic_cast<TControl*>(control);
        return shown ? shown->GetCaption() : std::string();
    }
    // The child whose window text is exactly the text ("OK", "Cancel").
    static HWND ChildWithText(HWND parent, const char* text) {
        struct Search {
            std::string text;
            HWND found = nullptr;
        } search{text};
        EnumChildWindows(
            parent,
            [](HWND child, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                char caption[256] = {};
                GetWindowTextA(child, caption, sizeof(caption));
                if (s->text != caption) return TRUE;
                s->found = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // Replaces the edit's text as typing would: select all, then one character message per character.
    static void Type(HWND edit, const std::string& text) {
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, WM_CHAR, VK_BACK, 0);
        for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    // A button not there yet makes the step run again at the next tick.
    static void Click(HWND button) {
        if (!button) {
            retry_ = true;
            return;
        }
        SendMessageA(button, BM_CLICK, 0, 0);
    }
    // Chooses a list item the way the list's own notifications report a choice to its dialog.
    static void Choose(HWND combo, int item) {
        SendMessageA(combo, CB_SETCURSEL, item, 0);
        for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
            SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), code),
                         reinterpret_cast<LPARAM>(combo));
    }

    // Steps: a click on the child with that caption, text typed into the named control, an item chosen in it.
    static TStep ClickOn(std::string caption) {
        return [caption](HWND d) { Click(ChildWithText(d, caption.c_str())); };
    }
    static TStep TypeInto(std::string control, std::string text) {
        return [control, text](HWND d) { Type(Control(d, control), text); };
    }
    static TStep ChooseIn(std::string control, int item) {
        return [control, item](HWND d) { Choose(Control(d, control), item); };
    }
    // A click on a sheet's tab of the named tab control: the control selects it and tells its parent, as a mouse
    // click would. A dialog that opens on the sheet last left shows the sheet a step needs first.
    static TStep OnSheet(std::string tabs, int index) {
        return [tabs, index](HWND d) {
            HWND control = Control(d, tabs);
            SendMessageA(control, TCM_SETCURSEL, index, 0);
            NMHDR header{control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageA(GetParent(control), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        };
    }
    // A click that opens a nested dialog is posted: a sent one would run that dialog inside this step. The
    // nested dialog shows before the next tick, which its own loop then runs.
    static TStep PostClickOn(std::string caption) {
        return [caption](HWND d) { PostMessageA(ChildWithText(d, caption.c_str()), BM_CLICK, 0, 0); };
    }
    // A step on another of the process's windows, found by its caption (a dialog the driven one opened).
    static TStep Within(std::string caption, TStep step) {
        return [caption, step](HWND) {
            if (HWND other = FindWindowA(nullptr, caption.c_str())) step(other);
        };
    }
    // Within, but waits for the window to show: a dialog opened from a menu item run later may take longer than a
    // tick to appear, and a step run on nothing would be lost.
    static TStep WhenShown(std::string caption, TStep step) {
        return [caption, step](HWND) {
            HWND other = FindWindowA(nullptr, caption.c_str());
            if (other && IsWindowVisible(other))
                step(other);
            else
                retry_ = true;
        };
    }
    // Runs the action from the dialog's own loop once this step has returned: an action that opens a nested
    // dialog (a menu item's click) must not run inside the step, and a menu item has no window to post to. The
    // next step waits until the action has begun: on a busy machine the next tick may be due before the action's
    // own timer, and a click on OK would then come before the choice it should confirm.
    static TStep Later(std::function<void(HWND dialog)> action) {
        return [action](HWND d) {
            later_ = [action, d] { action(d); };
            laterTimer_ = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
                KillTimer(nullptr, id);
                laterTimer_ = 0;
                std::function<void()> run = std::move(later_);
                later_ = nullptr;
                if (run) run();
            });
        };
    }
    static void PressEscape(HWND window) {
        PostMessageA(GetFocus() ? GetFocus() : window, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageA(GetFocus() ? GetFocus() : window, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    }

private:
    // The process's other visible top-level windows: a box opened over the dialog runs its own loop, and the
    // dialog, although its steps closed it, waits under it.
    static std::string OtherWindowsShown(HWND dialog) {
        struct Search {
            HWND dialog;
            std::string names;
        } search{dialog, {}};
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (w == s->dialog || pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
                char caption[256] = {};
                GetWindowTextA(w, caption, sizeof(caption));
                s->names += std::string(s->names.empty() ? "; also shown: \"" : ", \"") + caption + "\"";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.names;
    }
    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // Closes the process's other visible top-level windows: a message box takes Cancel (its Esc), a form its
    // close box.
    static void CloseOtherWindows(HWND dialog) {
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (w == reinterpret_cast<HWND>(p) || pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
                char name[64] = {};
                GetClassNameA(w, name, sizeof(name));
                if (std::string_view(name) == "#32770")
                    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
                else
                    PostMessageA(w, WM_CLOSE, 0, 0);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(dialog));
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TModalDriver* self = current_;
        if (!self) return;
        HWND dialog = FindWindowA(nullptr, self->caption_.c_str());
        DWORD pid = 0;
        if (dialog && GetWindowThreadProcessId(dialog, &pid) && pid != GetCurrentProcessId()) dialog = nullptr;
        // A step that has not returned runs another window's loop (a message box its click raised): that window
        // would wait for ever. After half a minute it is closed and the test fails, naming it.
        if (self->running_) {
            if (++self->blockedTicks_ > kStuckTicks) {
                self->blockedTicks_ = 0;
                ADD_FAILURE() << "step " << self->next_ << " of " << self->steps_.size() << " on \"" << self->caption_
                              << "\" did not return" << OtherWindowsShown(dialog);
                CloseOtherWindows(dialog);
            }
            return;
        }
        self->blockedTicks_ = 0;
        if (laterTimer_) return;
        if (!dialog || !IsWindowVisible(dialog)) {
            self->stuckTicks_ = 0;
            return;
        }
        self->sawDialog_ = true;
        // A dialog its steps could not close would hold the test run until its time limit: after half a minute
        // it is closed and the test fails, naming it.
        if (self->Finished() || self->next_ == self->lastNext_) {
            if (++self->stuckTicks_ > kStuckTicks) {
                self->stuckTicks_ = 0;
                ADD_FAILURE() << "the dialog \"" << self->caption_ << "\" was still open " << kStuckTicks * 40 / 1000
                              << " s after step " << self->next_ << " of " << self->steps_.size()
                              << OtherWindowsShown(dialog);
                PostMessageA(dialog, WM_CLOSE, 0, 0);
                return;
            }
        } else {
            self->stuckTicks_ = 0;
        }
        self->lastNext_ = self->next_;
        if (self->Finished()) return;
        self->running_ = true;
        retry_ = false;
        self->steps_[self->next_](dialog);
        if (!retry_) ++self->next_;
        self->running_ = false;
    }

    static inline TModalDriver* current_ = nullptr;
    static inline std::function<void()> later_;
    static inline UINT_PTR laterTimer_ = 0;  // an action left for later has not begun
    static inline bool retry_ = false;  // the step found nothing to act on yet
    static constexpr int kStuckTicks = 750;
    int stuckTicks_ = 0;
    int blockedTicks_ = 0;  // ticks while a step has not returned
    size_t lastNext_ = static_cast<size_t>(-1);
    std::string caption_;
    std::vector<TStep> steps_;
    size_t next_ = 0;
    UINT_PTR timer_ = 0;
    bool running_ = false;
    bool sawDialog_ = false;
};
