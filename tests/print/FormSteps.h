// Plays the user of a form the code under test shows modally: each tick of a thread timer (which fires inside the
// form's own message loop) finds the visible form of the class on this thread and runs the next step on it.
#pragma once
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"

namespace printtest {

template <class F>
class TFormSteps {
public:
    using TStep = std::function<void(F& form)>;

    explicit TFormSteps(std::vector<TStep> steps) : steps_(std::move(steps)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 30, &TFormSteps::Tick);
    }
    ~TFormSteps() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    TFormSteps(const TFormSteps&) = delete;
    TFormSteps& operator=(const TFormSteps&) = delete;

    bool Finished() const { return next_ >= steps_.size(); }
    int Shown() const { return shown_; }  // how many forms of the class the steps met

private:
    static F* VisibleForm() {
        F* found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM p) -> BOOL {
                if (!IsWindowVisible(window)) return TRUE;
                auto* form = dynamic_cast<F*>(FindControl(window));
                if (!form) return TRUE;
                *reinterpret_cast<F**>(p) = form;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TFormSteps* self = current_;
        if (!self || self->running_ || self->Finished()) return;
        F* form = VisibleForm();
        if (!form) return;
        if (form != self->last_) ++self->shown_;
        self->last_ = form;
        self->running_ = true;
        self->steps_[self->next_++](*form);
        self->running_ = false;
    }

    static inline TFormSteps* current_ = nullptr;
    std::vector<TStep> steps_;
    size_t next_ = 0;
    UINT_PTR timer_ = 0;
    bool running_ = false;
    F* last_ = nullptr;
    int shown_ = 0;
};

// A real click on a button or radio button.
inline void Click(TWinControl* control) {
    SendMessageA(control->Handle(), BM_CLICK, 0, 0);
}

}  // namespace printtest
