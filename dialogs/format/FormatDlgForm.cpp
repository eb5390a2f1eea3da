// OK of every formatting dialog: refused inputs keep the dialog open with their message; the "&Clear" menu.
#include "dialogs/format/FormatDlgForm.h"

#include "framework/base/Control.h"
#include "framework/components/ClassRegistry.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/menus/Menu.h"

// Puts an input check in front of the inherited button handling and lends one shared pop-up menu
// to a dialog's value controls. The check runs only for an OK button; other senders go straight to
// the base class. The menu reads the control's tag at the click, so that tag must go on holding
// the property index.
const TClassInfo& TFormatDlgForm::StaticClass() {
    static const TClassInfo info("TFormatDlgForm", &TStdDlgForm::StaticClass(), FormCreator<TFormatDlgForm>());
    return info;
}

void TFormatDlgForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (button && button->Kind() == dbOK && !ValidateInputs()) {
        SetModalResult(mrNone);
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}

void TFormatDlgForm::AttachUndefMenu(std::initializer_list<std::pair<TControl*, int>> controls,
                                     std::function<void(int tag)> onClear) {
    // Menu and handler are made on the first call only: later calls add controls to the same menu,
    // and the first onClear serves those too.
    if (!UndefMenu) {
        UndefMenu = new TPopupMenu(this);
        UndefMenu->SetName("UndefMenu");
        auto* item = new TMenuItem(nullptr);
        item->SetCaption("&Clear");
        item->OnClick = [this, onClear](TObject*) {
            if (TControl* control = UndefMenu->PopupComponent()) onClear(control->Tag());
        };
        UndefMenu->Items()->Add(item);
    }
    for (const auto& [control, tag] : controls) {
        control->SetTag(tag);
        control->SetPopupMenu(UndefMenu);
    }
}
