// A form on the screen for the panel controls' tests, with a way to pump messages for a while and to
// press and release the mouse on a control the way the system does: the cursor moved there first.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "framework/FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"

class PanelTest : public AppSuiteTest {
protected:
    void SetUp() override {
        GetCursorPos(&savedCursor_);
        form.reset(NewQuietForm());
        form->SetBounds(40, 40, 520, 420);
    }
    // The pointer goes back: left over a later test's form, a dropped list would follow it.
    void TearDown() override {
        form.reset();
        SetCursorPos(savedCursor_.x, savedCursor_.y);
        app->ProcessMessages();
    }
    template <class T>
    T* Add(int left, int top, int width, int height) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(left, top, width, height);
        return c;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    // Messages (timers included) for about ms milliseconds.
    void PumpFor(DWORD ms) {
        const DWORD end = GetTickCount() + ms;
        while (static_cast<int32_t>(end - GetTickCount()) > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            app->ProcessMessages();
        }
    }
    static void MouseTo(HWND window, int x, int y) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        SetCursorPos(p.x, p.y);
    }
    void Mouse(HWND window, UINT message, int x, int y) {
        MouseTo(window, x, y);
        PostMessageA(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
        app->ProcessMessages();
    }
    std::unique_ptr<TForm> form;

private:
    POINT savedCursor_{};
};
