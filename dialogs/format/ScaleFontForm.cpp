// The scale-font dialog. The percentage is remembered in the options even when it is 100, so the next
// opening shows what the user typed last.
#include "dialogs/format/ScaleFontForm.h"

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "foundation/settings/Options.h"
#include "foundation/HelpTopics.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"

// Asks for a font scaling percentage in a small modal form. AfterFormLoad fills the edit from the
// options, and ShowScaleFontDialog writes the accepted number both to the caller and back to the
// options.
const TClassInfo& TScaleFontForm::StaticClass() {
    static const TClassInfo info("TScaleFontForm", &TFormatDlgForm::StaticClass(), FormCreator<TScaleFontForm>(), {},
                                 {PublishField<&TScaleFontForm::ScaleLbl>("ScaleLbl"),
                                  PublishField<&TScaleFontForm::PercentageUpDnEdt>("PercentageUpDnEdt")});
    return info;
}

TScaleFontForm::TScaleFontForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TScaleFontForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpScaleFont);
    // Set after the base class has loaded the form, as the edit pointer must exist by then.
    PercentageUpDnEdt->SetValue(Options().internal.lastFntScaleFactor);
}

bool ShowScaleFontDialog(int32_t& percent) {
    RegisterFormatFormClasses();
    std::unique_ptr<TScaleFontForm> form(NewForm<TScaleFontForm>(nullptr));
    // Cancel leaves both the caller's percentage and the remembered one as they were.
    if (form->ShowModal() != mrOK) return false;
    percent = form->PercentageUpDnEdt->Value();
    Options().internal.lastFntScaleFactor = percent;
    // 100 would change nothing, so the answer is false even after OK, although percent has been
    // written.
    return percent != 100;
}
