#include "dialogs/autocorrect/AutocorrectRulesForm.h"

#include <memory>

#include "dialogs/LocaleCharset.h"

#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "foundation/strings/CharTables.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"

namespace {

constexpr int32_t kHelpSmartSpaces = 20175;

std::string Row(const uint8_t* set) {
    std::string row;
    for (int i = 0; i < 256; ++i) {
        const uint8_t shown = EncodeDashChar(i);
        if (!shown || !WordDelimiterTable[i] || set[i]) continue;
        if (!row.empty()) row += ' ';
        row += static_cast<char>(shown);
    }
    return row;
}

}  // namespace

std::string SpaceBeforeRow(const TAutocorrectLangOptions& options) {
    return Row(options.SepR);
}

std::string SpaceAfterRow(const TAutocorrectLangOptions& options) {
    return Row(options.SepL);
}

void TakeSpacingRows(TAutocorrectLangOptions& options, const std::string& before, const std::string& after) {
    for (int b = 33; b <= 255; ++b) {
        const uint8_t code = DecodeDashChar(static_cast<uint8_t>(b));
        const char c = static_cast<char>(b);
        if (WordDelimiterTable[code]) {
            options.SepR[code] = before.find(c) == std::string::npos;
            options.SepL[code] = after.find(c) == std::string::npos;
        } else {
            options.SepR[code] = 0;
            options.SepL[code] = 0;
        }
    }
}

const TClassInfo& TAutocorrectRulesForm::StaticClass() {
    using F = TAutocorrectRulesForm;
    static const TClassInfo info(
        "TAutocorrectRulesForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::RightAdjLbl>("RightAdjLbl"), PublishField<&F::RightAdjEdt>("RightAdjEdt"),
         PublishField<&F::LeftAdjLbl>("LeftAdjLbl"), PublishField<&F::LeftAdjEdt>("LeftAdjEdt"),
         PublishField<&F::TwoSpacesChkBx>("TwoSpacesChkBx"), PublishField<&F::NonbrSpcsChkBx>("NonbrSpcsChkBx")});
    return info;
}

TAutocorrectRulesForm::TAutocorrectRulesForm(TComponent* owner) : TFormatDlgForm(owner) {}

bool ShowSmartSpaceDialog(TAutocorrectLangOptions& options) {
    RegisterClassList({&TAutocorrectRulesForm::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(),
                       &TCheckBox::StaticClass()});
    std::unique_ptr<TAutocorrectRulesForm> form(NewForm<TAutocorrectRulesForm>(nullptr));
    form->SetHelpContext(kHelpSmartSpaces);
    SetControlCharsetForLocale(*form->RightAdjEdt, static_cast<int32_t>(options.ListLocale()));
    SetControlCharsetForLocale(*form->LeftAdjEdt, static_cast<int32_t>(options.ListLocale()));
    form->RightAdjLbl->SetFocusControl(form->RightAdjEdt);
    form->LeftAdjLbl->SetFocusControl(form->LeftAdjEdt);
    form->RightAdjEdt->SetText(SpaceBeforeRow(options));
    form->LeftAdjEdt->SetText(SpaceAfterRow(options));
    form->TwoSpacesChkBx->SetChecked(options.TwoSentSpcs);
    form->NonbrSpcsChkBx->SetChecked(options.NonbrSpcs);
    if (form->ShowModal() != mrOK) return false;
    TakeSpacingRows(options, form->RightAdjEdt->GetCaption(), form->LeftAdjEdt->GetCaption());
    options.TwoSentSpcs = form->TwoSpacesChkBx->Checked();
    options.NonbrSpcs = form->NonbrSpcsChkBx->Checked();
    return true;
}
