// A document and a shown window the panes are made in, with the reveal options given back after each test.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "dialogs/panes/PaneMemory.h"
#include "document/formatting/RevealedFormatting.h"
#include "editing/FormatTestSupport.h"

namespace panetest {

class PaneHostFixture : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        savedReveal_ = RevealOptions();
        host = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 360, 520, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, host);
    }
    void TearDown() override {
        DestroyWindow(host);
        ForgetPaneMemory(*doc);
        RevealOptions() = savedReveal_;
        FormatFixture::TearDown();
    }

    HWND host = nullptr;

private:
    uint32_t savedReveal_ = 0;
};

}  // namespace panetest
