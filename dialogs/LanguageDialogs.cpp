/*
 * Two modal dialogs for picking a language: a plain chooser that returns an id, and one that sets
 * or clears a document's default language. Both fill their list through FillLanguages, which puts
 * the recent languages first, and keep the number of those in historyCount_ so that the drawing
 * handler can mark where they end. The list items hold the language ids themselves, and IdOf turns
 * a selected row back into an id. An accepted language is added to the language manager's history,
 * which feeds the next list.
 */
#include "dialogs/LanguageDialogs.h"

#include <windows.h>

#include <memory>

#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "tools/LanguageManager.h"

namespace {

// The id is stored in the item's object slot as a number, not as a pointer to anything, so nothing
// is owned or freed. An index outside the list, such as -1 for no selection, gives
// kNoLanguageChosen.
int32_t IdOf(TStrings& items, int index) {
    return index >= 0 && index < items.GetCount()
               ? static_cast<int32_t>(reinterpret_cast<intptr_t>(items.GetObject(index)))
               : kNoLanguageChosen;
}

void AddLanguage(TStrings& items, int32_t id) {
    items.AddObject(LangManager().GetLanguageName(id), reinterpret_cast<void*>(static_cast<intptr_t>(id)));
}

// Answers the first match: a language that is both recent and in the full list is found at its
// recent entry, near the top.
int IndexOfLanguage(TStrings& items, int32_t id) {
    for (int i = 0; i < items.GetCount(); ++i)
        if (IdOf(items, i) == id) return i;
    return -1;
}

// The recent languages (newest first), then "<none>" when offered, then every language; a language given that no
// entry carries is appended. Answers how many entries the history gave.
int FillLanguages(TStrings& items, int32_t language, bool offerNone) {
    items.Clear();
    const TList& recent = LangManager().RecentLanguages();
    for (int i = 0; i < recent.Count(); ++i)
        AddLanguage(items, static_cast<int32_t>(reinterpret_cast<intptr_t>(recent[i])));
    if (offerNone) AddLanguage(items, kNoLanguage);
    const TStringList& all = LangManager().Languages();
    for (int i = 0; i < all.Count(); ++i)
        items.AddObject(all[i], all.GetObject(i));
    if (language != kNoLanguageChosen && language != 0 && IndexOfLanguage(items, language) < 0)
        AddLanguage(items, language);
    return recent.Count();
}

}  // namespace

// ---------------------------------------------------------------- the chooser

const TClassInfo& TChooseLangForm::StaticClass() {
    static const TClassInfo info("TChooseLangForm", &TStdDlgForm::StaticClass(), FormCreator<TChooseLangForm>(), {},
                                 {PublishField<&TChooseLangForm::LangLstBx>("LangLstBx")});
    return info;
}

TChooseLangForm::TChooseLangForm(TComponent* owner) : TStdDlgForm(owner) {}

void TChooseLangForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    LangLstBx->OnDblClick = [this](TObject* sender) { ButtonsClick(sender); };
    LangLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        // True only for the last recent row: with a count of 2 that is index 1. With no history
        // the count is 0 and no row matches.
        LangManager().DrawLanguageItem(IdOf(LangLstBx->Items(), index), LangLstBx->Canvas(), rect,
                                       index + 1 == historyCount_);
    };
}

void TChooseLangForm::Open(int32_t language, uint8_t flags) {
    historyCount_ = FillLanguages(LangLstBx->Items(), language, (flags & kLangChoiceOfferNone) != 0);
    LangLstBx->SetItemIndex(IndexOfLanguage(LangLstBx->Items(), language));
}

int32_t TChooseLangForm::SelectedLanguage() { return IdOf(LangLstBx->Items(), LangLstBx->GetItemIndex()); }

bool ChooseLanguage(int32_t& language, uint8_t flags, const std::string& caption, int32_t helpContext) {
    RegisterClassList({&TChooseLangForm::StaticClass(), &TListBox::StaticClass()});
    std::unique_ptr<TChooseLangForm> form(NewForm<TChooseLangForm>(nullptr));
    form->SetText(caption);
    form->SetHelpContext(helpContext);
    form->Open(language, flags);
    if (form->ShowModal() != mrOK) return false;
    const int32_t chosen = form->SelectedLanguage();
    if (chosen == kNoLanguageChosen) return false;
    // The pick enters the history even when it equals the current language. In that case the
    // answer is still false, as for Cancel, unless kLangChoiceAlwaysConfirm is set, so callers see
    // true only when there is something to apply.
    LangManager().AddToHistory(chosen);
    if (chosen == language && !(flags & kLangChoiceAlwaysConfirm)) return false;
    language = chosen;
    return true;
}

// ---------------------------------------------------------------- Default Language

const TClassInfo& TDefLangForm::StaticClass() {
    using F = TDefLangForm;
    static const TClassInfo info("TDefLangForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::DefLangChkBx>("DefLangChkBx"),
                                  PublishField<&F::LangCmbBx>("LangCmbBx"), PublishField<&F::DefBtn>("DefBtn")});
    return info;
}

TDefLangForm::TDefLangForm(TComponent* owner) : TStdDlgForm(owner) {}

void TDefLangForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    DefLangChkBx->OnClick = [this](TObject*) { LangCmbBx->SetEnabled(DefLangChkBx->Checked()); };
    LangCmbBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        // The history's line only in the dropped-down list, not in the box itself.
        const bool inList = !(state & ODS_COMBOBOXEDIT);
        LangManager().DrawLanguageItem(IdOf(LangCmbBx->Items(), index), LangCmbBx->Canvas(), rect,
                                       inList && index + 1 == historyCount_);
    };
    // Making the default template's language the same needs the template's document, which the dialog cannot
    // reach yet.
    DefBtn->SetEnabled(false);
}

void TDefLangForm::Open(int32_t language) {
    const bool defined = language != 0 && language != kNoLanguageChosen;
    DefLangChkBx->SetChecked(defined);
    // Set here too, so that the box's state does not depend on SetChecked raising the click
    // handler.
    LangCmbBx->SetEnabled(defined);
    // "<none>" right after the history, as the chooser offers it.
    historyCount_ = FillLanguages(LangCmbBx->Items(), defined ? language : kNoLanguageChosen, true);
    // Without a default of its own the document gets the user's Windows locale preselected, ready
    // for when the check box is ticked. It is not appended to the list, so if no row carries it
    // nothing is selected.
    const int32_t shown = defined ? language : static_cast<int32_t>(GetUserDefaultLCID());
    LangCmbBx->SetItemIndex(IndexOfLanguage(LangCmbBx->Items(), shown));
}

// 0 stands for no default language: the answer when the box is unchecked, whatever the list shows,
// and when no row is selected.
int32_t TDefLangForm::ChosenLanguage() {
    if (!DefLangChkBx->Checked()) return 0;
    const int32_t id = IdOf(LangCmbBx->Items(), LangCmbBx->GetItemIndex());
    return id == kNoLanguageChosen ? 0 : id;
}

bool ShowDefaultLanguageDialog(TDoc& doc) {
    RegisterClassList({&TDefLangForm::StaticClass(), &TCheckBox::StaticClass(), &TComboBox::StaticClass(),
                       &TButton::StaticClass()});
    std::unique_ptr<TDefLangForm> form(NewForm<TDefLangForm>(nullptr));
    const int32_t current = doc.DocDefaultCharFormat[cpLanguage];
    // An undefined property is passed on as 0, which Open shows as an unchecked box.
    form->Open(current == kUndefined ? 0 : current);
    if (form->ShowModal() != mrOK) return false;
    const int32_t chosen = form->ChosenLanguage();
    // OK runs the operation even if the language is unchanged, and 0 is passed on to it as well;
    // only a real choice goes into the history.
    RunOperation(doc, TChangeDefaultLanguageArgs{.language = chosen});
    if (chosen != 0) LangManager().AddToHistory(chosen);
    return true;
}
