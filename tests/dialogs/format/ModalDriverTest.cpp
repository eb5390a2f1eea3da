// The driver of the modal dialogs the tests open: an action left for later runs before the next step, however late
// the step that left it ran.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/format/ModalDriver.h"

namespace modaldrivertest {
namespace {

// The step's own tick came this late: the next tick is due before the action's timer.
constexpr DWORD kLateStepMs = 120;

}  // namespace

TEST(ModalDriverTest, AnActionLeftForLaterRunsBeforeTheNextStepEvenWhenItsStepRanLate) {
    std::string order;
    const TModalDriver::TStep later = TModalDriver::Later([&](HWND) { order += "later "; });
    {
        TModalDriver driver("Driver order", {[&](HWND d) {
                                                 Sleep(kLateStepMs);
                                                 later(d);
                                             },
                                             [&](HWND) { order += "next "; }, TModalDriver::ClickOn("OK")});
        MessageBoxA(nullptr, "The steps run in their order.", "Driver order", MB_OK);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(order, "later next ");
}

}  // namespace modaldrivertest
