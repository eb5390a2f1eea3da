/*
 * Runs the modal dialog that asks which separator joins the cells of a table.
 * AskTableToTextSeparator makes the form, has it show the caller's code as a radio button and,
 * only after OK, reads a code back from the buttons. The buttons and the character box hold the
 * whole choice and no field mirrors it, so Separator has to run while the form still exists.
 */
#include "dialogs/insert/TableToTextForm.h"

#include <memory>
#include <string>

#include "dialogs/insert/TableShapes.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "graphics/GraphicsTypes.h"

namespace {

constexpr int32_t kParagraphs = 2, kTabs = 9, kCommas = 44;

}  // namespace

const TClassInfo& TTableToTextForm::StaticClass() {
    using F = TTableToTextForm;
    static const TClassInfo info("TTableToTextForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ParRadBtn>("ParRadBtn"), PublishField<&F::TabRadBtn>("TabRadBtn"),
                                  PublishField<&F::CommaRadBtn>("CommaRadBtn"),
                                  PublishField<&F::OtherRadBtn>("OtherRadBtn"), PublishField<&F::Edt>("Edt")});
    return info;
}

void TTableToTextForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    for (TRadioButton* button : {ParRadBtn, TabRadBtn, CommaRadBtn, OtherRadBtn})
        button->OnClick = [this](TObject* sender) { RadBtnClick(sender); };
}

void TTableToTextForm::ShowSeparator(int32_t separator) {
    // 59 checks "Other:" and puts ";" in the box, while 9 or 0 counts as tabs. A code from 256 up
    // also checks "Other:" but leaves the box as it was, since one byte cannot hold it.
    const bool other = separator != kParagraphs && separator != kCommas && separator >= 32;
    ParRadBtn->SetChecked(separator == kParagraphs);
    CommaRadBtn->SetChecked(separator == kCommas);
    TabRadBtn->SetChecked(separator != kParagraphs && separator < 32);
    OtherRadBtn->SetChecked(other);
    if (other && separator < 256) Edt->SetText(std::string(1, static_cast<char>(separator)));
    // With no sender the box is enabled or disabled to match, but does not take the focus.
    RadBtnClick(nullptr);
}

void TTableToTextForm::RadBtnClick(TObject* sender) {
    const bool other = OtherRadBtn->Checked();
    Edt->SetEnabled(other);
    Edt->SetColor(other ? kColorWindow : kColorBtnFace);
    if (other && sender == OtherRadBtn && Edt->CanFocus()) Edt->SetFocus();
}

bool TTableToTextForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    return OtherSeparatorTyped(OtherRadBtn->Checked(), *Edt);
}

int32_t TTableToTextForm::Separator() const {
    if (ParRadBtn->Checked()) return kParagraphs;
    if (CommaRadBtn->Checked()) return kCommas;
    if (OtherRadBtn->Checked()) {
        const std::string typed = Edt->GetCaption();
        // The cast keeps bytes from 128 up positive: 0xA7 gives 167, where a signed char would
        // give -89 and end as tabs.
        const int32_t c = typed.empty() ? kTabs : static_cast<uint8_t>(typed[0]);
        return c < 32 ? kTabs : c;
    }
    return kTabs;
}

bool AskTableToTextSeparator(int32_t& separator) {
    RegisterClassList({&TTableToTextForm::StaticClass(), &TGroupBox::StaticClass(), &TRadioButton::StaticClass(),
                       &TEdit::StaticClass()});
    std::unique_ptr<TTableToTextForm> form(NewForm<TTableToTextForm>(nullptr));
    form->ShowSeparator(separator);
    if (form->ShowModal() != mrOK) return false;
    separator = form->Separator();
    return true;
}
