/*
 * Shows one language's extra options as a check list and packs the check marks back into a bit
 * mask. The row picks the table entry that supplies the captions, their count and the language for
 * the list's character set, and flags changes only after OK.
 */
#include "dialogs/autocorrect/LangSpecificFlagsForm.h"

#include <memory>

#include "dialogs/LocaleCharset.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ListBox.h"

const TClassInfo& TLangSpecificFlagsForm::StaticClass() {
    static const TClassInfo info("TLangSpecificFlagsForm", &TFormatDlgForm::StaticClass(),
                                 FormCreator<TLangSpecificFlagsForm>(), {},
                                 {PublishField<&TLangSpecificFlagsForm::ChkLstBx>("ChkLstBx")});
    return info;
}

TLangSpecificFlagsForm::TLangSpecificFlagsForm(TComponent* owner) : TFormatDlgForm(owner) {}

bool ShowLangSpecificFlagsDialog(const std::string& caption, int32_t row, uint32_t& flags) {
    // A row outside the table gives the same false as Cancel, before a form is made.
    if (row < 0 || row >= kLangSpecificOptionsCount) return false;
    RegisterClassList({&TLangSpecificFlagsForm::StaticClass(), &TCheckListBox::StaticClass()});
    std::unique_ptr<TLangSpecificFlagsForm> form(NewForm<TLangSpecificFlagsForm>(nullptr));
    form->SetText(caption);
    const TLangSpecificOptions& options = LangSpecificOptionsTable[row];
    SetControlCharsetForLocale(*form->ChkLstBx, options.language);
    for (int32_t i = 0; i < options.count; ++i) {
        form->ChkLstBx->Items().Add(options.captions[i]);
        form->ChkLstBx->SetChecked(i, (flags >> i & 1) ? cbsChecked : cbsUnchecked);
    }
    if (form->ShowModal() != mrOK) return false;
    // Only bits below options.count are rewritten. With three items and flags 0x15, items 0 and 2
    // start checked; clearing item 2 gives 0x11, bit 4 being kept.
    for (int32_t i = 0; i < options.count; ++i) {
        if (form->ChkLstBx->GetChecked(i) == cbsChecked) flags |= 1u << i;
        else flags &= ~(1u << i);
    }
    return true;
}
