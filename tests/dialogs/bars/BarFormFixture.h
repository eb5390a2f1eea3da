// A command bar on a form of its own for the bar suites: the screen, themes and control classes the bars need,
// made once per suite, and the bar metrics a test sets put back after it.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/forms/Form.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"

namespace bartest {

inline void InitBarSuite() {
    InitGraphics();
    InitThemes();
    RegisterStartupClasses();
    InitApplication();
}

class BarFormFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { InitBarSuite(); }

    // The metrics given, and a bar with no overflow on a form of that place and size.
    void MakeBar(const TBarMetrics& metrics, int32_t left, int32_t top, int32_t width, int32_t height) {
        savedMetrics_ = BarMetrics();
        SetBarMetrics(metrics);
        form_ = new TForm(nullptr);
        form_->SetBounds(left, top, width, height);
        bar_ = new TCommandBar(form_);
        bar_->SetParent(form_);
        bar_->OverflowAllowed = false;
    }

    void TearDown() override {
        delete form_;
        form_ = nullptr;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        SetBarMetrics(savedMetrics_);
    }

    TBarMetrics savedMetrics_;
    TForm* form_ = nullptr;
    TCommandBar* bar_ = nullptr;
};

}  // namespace bartest
