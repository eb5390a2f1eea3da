// Tools > Customize > Status Bar through the program's own start-up wiring: the boxes show the option's bits
// (default 0x7C075), a check shows at once in the options the status bar reads, Cancel takes it back and OK
// keeps it.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/OptionsHolder.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/options/StatusBarItemsForm.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/ListBox.h"

namespace {

using D = TModalDriver;

constexpr uint32_t kDefaultItems = 0x7C075;

D::TStep ToggleItem(int item) {
    return [item](HWND d) {
        HWND list = D::Control(d, "ChkLstBx");
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(list, WM_CHAR, ' ', 0);
    };
}

D::TStep ReadBoxes(uint32_t& checked) {
    return [&checked](HWND d) {
        auto* form = dynamic_cast<TCustomizeStatusBar*>(FindControl(d));
        checked = form ? form->Items() : 0;
    };
}

class StatusBarItemsWiringTest : public testing::Test {
protected:
    void SetUp() override { InstallSeams(); }
    void TearDown() override {
        Options() = kept_;
        OptionsHolder().SaveOptions();
        RemoveSeams();
    }
    void Run(std::vector<D::TStep> steps) {
        const TCommandHook hook = CommandHook(kCmdCustomizeStatusBar);
        ASSERT_NE(nullptr, hook);
        D driver("Status Bar", std::move(steps));
        hook(kCmdCustomizeStatusBar);
        EXPECT_TRUE(driver.Finished());
    }
    TOptions kept_ = Options();
    TOptionsScope options_;
};

}  // namespace

TEST_F(StatusBarItemsWiringTest, ChecksShowAtOnceCancelTakesThemBack) {
    TOptions fresh;
    EXPECT_EQ(kDefaultItems, static_cast<uint32_t>(fresh.view.sbarPanels));
    Options().view.sbarPanels = static_cast<int32_t>(kDefaultItems);
    uint32_t boxes = 0, live = 0;
    Run({ReadBoxes(boxes), ToggleItem(1),
         [&live](HWND) { live = static_cast<uint32_t>(Options().view.sbarPanels); }, D::ClickOn("Cancel")});
    EXPECT_EQ(kDefaultItems, boxes);
    EXPECT_EQ(kDefaultItems | 0x2u, live);
    EXPECT_EQ(kDefaultItems, static_cast<uint32_t>(Options().view.sbarPanels));

    Run({ToggleItem(0), ToggleItem(18), D::ClickOn("OK")});
    EXPECT_EQ(kDefaultItems & ~0x1u & ~(1u << 18), static_cast<uint32_t>(Options().view.sbarPanels));
    EXPECT_STREQ("Zoom", StatusBarItemName(18));
}
