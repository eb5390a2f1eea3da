// OK of every formatting dialog: refused inputs keep the dialog open with their message.
#include "dialogs/format/FormatDlgForm.h"

#include "framework/components/ClassRegistry.h"
#include "framework/dialogs/DlgButtons.h"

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
