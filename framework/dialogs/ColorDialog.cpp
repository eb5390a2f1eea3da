// TColorDialog over ChooseColorA: the custom colours live in the framework's settings, so they survive
// between runs.
#include <windows.h>
#include <commdlg.h>

#include "foundation/runtime/PendingException.h"
#include "framework/FrameworkMessages.h"
#include "framework/FrameworkSettings.h"
#include "framework/base/UtilityWindow.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

// The hook finds its object through CurrentDialog(), so it works only inside TaskModalDialog,
// which sets that pointer. The window is subclassed during WM_INITDIALOG, too late for the new
// procedure to receive that message; it is therefore handed to WindowProcedure directly, which
// leads to DoShow.
UINT_PTR CALLBACK ColorHook(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return GuardCallback<UINT_PTR>(0, [&]() -> UINT_PTR {
        if (msg != WM_INITDIALOG) return 0;
        CenterWindowOnScreen(window);
        if (auto* dialog = dynamic_cast<TColorDialog*>(CurrentDialog())) {
            dialog->SubclassWindow(window);
            TMessage m{msg, wParam, lParam, 0};
            dialog->WindowProcedure(m);
        }
        return 0;
    });
}

// A system colour (top bit set) as the RGB value it stands for now.
COLORREF RgbOf(uint32_t color) {
    // 0x80000005 asks GetSysColor for index 5; 0x02FF8000 has no top bit and just loses its high
    // byte, giving 0x00FF8000.
    return (color & 0x80000000u) ? GetSysColor(static_cast<int>(color & 0xFF)) : (color & 0xFFFFFF);
}

}  // namespace

const TClassInfo& TColorDialog::StaticClass() {
    static const TClassInfo info("TColorDialog", &TCommonDialog::StaticClass(), ClassCreator<TColorDialog>());
    return info;
}

bool TColorDialog::Execute() {
    // The cast of the settings' colour array below relies on both types having the same size.
    static_assert(sizeof(COLORREF) == sizeof(uint32_t));
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = ApplicationWindow();
    cc.rgbResult = RgbOf(Color);
    cc.lpCustColors = reinterpret_cast<COLORREF*>(FrameworkSettings().colDlgCustCols);
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    cc.lpfnHook = &ColorHook;
    // A false result leaves Color untouched. After a choice, a system colour has become a fixed
    // RGB value.
    if (!TaskModalDialog([&] { return ChooseColorA(&cc) != FALSE; })) return false;
    Color = cc.rgbResult;
    return true;
}
