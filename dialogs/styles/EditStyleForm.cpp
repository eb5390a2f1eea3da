// The style editor. The style's name checks and its hot key's owners are asked on OK only, so that a user who
// types a name or presses keys is never interrupted; a refused base is put back at once, since a loop of
// bases would make every later description wrong.
#include "dialogs/styles/EditStyleForm.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/format/BorderForm.h"
#include "dialogs/format/EditTabsForm.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FontFormatState.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/format/ParFormatState.h"
#include "dialogs/format/UndefinedValues.h"
#include "dialogs/lists/ListForm.h"
#include "dialogs/styles/StyleEditorChecks.h"
#include "dialogs/styles/StyleFormClasses.h"
#include "dialogs/styles/StyleHotKeys.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/HelpTopics.h"
#include "foundation/ParPropIndex.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

// Runs the modal editor for one style. Open points the form at the caller's style and fills the
// controls, and ControlChange then writes each change straight into that style and has
// UpdateControls show the result again. Filling controls can raise the same events as the user
// does, so updating_ mutes ControlChange meanwhile. The format buttons go through EditFormats to
// further dialogs. On OK ButtonsClick checks the name and the hot key, and ShowEditStyleDialog
// then calls TakeChosenList before the form, which owns a newly made list, is destroyed.
void* AsItem(int32_t index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); }
// The index itself is the pointer value, so nothing may follow or free it. Sign extension on the
// way in and narrowing on the way out bring -1 and -2 back unchanged; index 0 is the null pointer.
int32_t OfItem(void* item) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(item)); }

}  // namespace

const TClassInfo& TEditStyleForm::StaticClass() {
    static const TClassInfo info(
        "TEditStyleForm", &TStdDlgForm::StaticClass(), FormCreator<TEditStyleForm>(), {},
        {PublishField<&TEditStyleForm::NameLbl>("NameLbl"), PublishField<&TEditStyleForm::NameEdt>("NameEdt"),
         PublishField<&TEditStyleForm::BasedOnLbl>("BasedOnLbl"),
         PublishField<&TEditStyleForm::BasedOnCmbBx>("BasedOnCmbBx"),
         PublishField<&TEditStyleForm::NextLbl>("NextLbl"), PublishField<&TEditStyleForm::NextCmbBx>("NextCmbBx"),
         PublishField<&TEditStyleForm::HotKeyLbl>("HotKeyLbl"), PublishField<&TEditStyleForm::HotKey>("HotKey"),
         PublishField<&TEditStyleForm::FormatGrp>("FormatGrp"), PublishField<&TEditStyleForm::FntBtn>("FntBtn"),
         PublishField<&TEditStyleForm::ParBtn>("ParBtn"), PublishField<&TEditStyleForm::TabBtn>("TabBtn"),
         PublishField<&TEditStyleForm::ListBtn>("ListBtn"), PublishField<&TEditStyleForm::BorderBtn>("BorderBtn"),
         PublishField<&TEditStyleForm::DescGrp>("DescGrp"), PublishField<&TEditStyleForm::Desc2Lbl>("Desc2Lbl")});
    return info;
}

TEditStyleForm::TEditStyleForm(TComponent* owner) : TStdDlgForm(owner) {}

TEditStyleForm::~TEditStyleForm() = default;

void TEditStyleForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SetHelpContext(kHelpEditStyle);
    NameEdt->OnChange = [this](TObject* s) { ControlChange(s); };
    BasedOnCmbBx->OnChange = [this](TObject* s) { ControlChange(s); };
    NextCmbBx->OnChange = [this](TObject* s) { ControlChange(s); };
    // The key reaches the style only when the control loses the focus, not at each key press.
    // ButtonsClick covers the case where it still has the focus on OK.
    HotKey->OnExit = [this](TObject* s) { ControlChange(s); };
    for (TButton* button : {FntBtn, ParBtn, TabBtn, ListBtn, BorderBtn})
        button->OnClick = [this](TObject* s) { ControlChange(s); };
    // A list the dialog makes needs a working copy to go to; SetWorkingCopy switches the button on.
    ListBtn->SetEnabled(false);
}

// The working copy is not owned and must outlive the form. Without one the button stays off and
// TakeChosenList does nothing.
void TEditStyleForm::SetWorkingCopy(TStyleListEdit* edit) {
    edit_ = edit;
    ListBtn->SetEnabled(edit != nullptr);
}

// Call it after OK and while the form lives. A list that is not handed over here is freed with the
// form.
void TEditStyleForm::TakeChosenList() {
    if (!chosenList_ || !edit_ || !style_) return;
    // The style may have been given another list since, or none. Its handle then differs from that
    // of the waiting list, which must not be adopted.
    if (style_->ParFormat.AutoList != static_cast<int32_t>(chosenList_->Handle())) return;
    // What AdoptList returns replaces the temporary handle in the style, because the form gives up
    // the list object at this point.
    style_->ParFormat.AutoList = edit_->AdoptList(std::move(chosenList_));
}

// Both the list and the edited style are kept by pointer, so they must outlive the form.
void TEditStyleForm::Open(const TStyleList& styles, int32_t index, TStyle& edited, uint8_t flags) {
    styles_ = &styles;
    index_ = index;
    style_ = &edited;
    // Kept so that ButtonsClick can put this key back when a new one is refused.
    openingKey_ = edited.HotKey;
    SetCaption((flags & kEditStyleNew) ? "New Style" : "Edit Style");
    // The guard gives updating_ its earlier value back at the end of the scope, on every way out.
    TReadyGuard muted(updating_);
    updating_ = true;
    // A built-in style's name is locked unless the caller passes kEditStyleNameOpen, as the style
    // list does to settle a clash of names.
    NameEdt->SetEnabled(edited.BuiltInId == bsNoBuiltIn || (flags & kEditStyleNameOpen) != 0);
    // The style at index 0 gets no choice of base. A style not yet in the list has index -1 and
    // does get one.
    BasedOnCmbBx->SetEnabled(index != 0);
    BasedOnLbl->SetEnabled(index != 0);
    // A style cannot be its own base but may be its own next style, so only the second combo lists
    // it, and only the first offers "(None)".
    FillStyleCombo(BasedOnCmbBx, true, false);
    FillStyleCombo(NextCmbBx, false, true);
    updating_ = false;
    UpdateControls();
}

// Sorted by display name as the user reads them; each item carries its style's index.
void TEditStyleForm::FillStyleCombo(TComboBox* combo, bool withNone, bool withSelf) {
    std::vector<std::pair<std::string, int32_t>> rows;
    for (int32_t i = 0; i < styles_->Count(); ++i) {
        if (i == index_ && !withSelf) continue;
        // The edited style's name comes from the copy, as the list still holds the name from
        // before the edit.
        rows.emplace_back(i == index_ ? style_->DisplayName : styles_->GetStyle(i)->DisplayName, i);
    }
    // A style that is not in the list has no index to store. It gets -2, since -1 already marks
    // "(None)" in the base combo.
    if (index_ < 0 && withSelf) rows.emplace_back(style_->DisplayName, -2);
    // Equal names keep their order in the list, so the rows come out the same at each filling.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return CompareTextLoc(a.first, b.first) < 0; });
    combo->Items().Clear();
    // Added outside the sort, so it stays on top whatever the styles are called.
    if (withNone) combo->Items().AddObject("(None)", AsItem(-1));
    for (const auto& [name, index] : rows) combo->Items().AddObject(name, AsItem(index));
}

// The row is found by the stored index and not by its text, so two styles with the same display
// name are not mixed up.
void TEditStyleForm::SelectInCombo(TComboBox* combo, int32_t index) {
    combo->SetItemIndex(combo->Items().IndexOfObject(AsItem(index)));
}

// Shows the style as it now is, whichever control was changed. This is also what undoes a refused
// choice on screen, since the style still has its old value.
void TEditStyleForm::UpdateControls() {
    TReadyGuard muted(updating_);
    updating_ = true;
    // Written only when it differs: this runs after every typed character, and setting the text
    // again would move the caret.
    if (NameEdt->GetCaption() != style_->DisplayName) NameEdt->SetText(style_->DisplayName);
    // A Base of -1 finds the "(None)" row, which carries the same number.
    SelectInCombo(BasedOnCmbBx, style_->Base);
    SelectInCombo(NextCmbBx, index_ >= 0 && style_->Next == index_ ? index_ : style_->Next);
    HotKey->SetHotKey(style_->HotKey);
    Desc2Lbl->SetCaption(style_->Describe(true));
}

void TEditStyleForm::ControlChange(TObject* sender) {
    if (updating_ || !style_) return;
    if (sender == NameEdt) {
        // The internal and the display name are both set to the typed text, so they cannot drift
        // apart here.
        style_->Name = style_->DisplayName = NameEdt->GetCaption();
        // The style's own row in the next-style combo follows the typing. It is replaced at its
        // old position and not sorted again, so rows do not jump with each character.
        const int item = NextCmbBx->Items().IndexOfObject(AsItem(index_ >= 0 ? index_ : -2));
        if (item >= 0) {
            TReadyGuard muted(updating_);
            updating_ = true;
            // Deleting a row can lose the selection, so the row number is remembered and set again
            // after the insertion. The number stays right because the new row takes the old one's
            // place.
            const int chosen = NextCmbBx->GetItemIndex();
            NextCmbBx->Items().Delete(item);
            NextCmbBx->Items().InsertObject(item, style_->DisplayName, AsItem(index_ >= 0 ? index_ : -2));
            NextCmbBx->SetItemIndex(chosen);
        }
    } else if (sender == BasedOnCmbBx) {
        const int32_t base = OfItem(BasedOnCmbBx->GetSelectedObject());
        // The check runs before the style is touched. On a refusal Base keeps its value and
        // UpdateControls below selects the old row again.
        const std::string refusal = CheckBaseStyle(*styles_, index_, *style_, base);
        if (!refusal.empty()) {
            MsgBoxInfo(refusal);
        } else {
            style_->Base = base;
        }
    } else if (sender == NextCmbBx) {
        const int32_t next = OfItem(NextCmbBx->GetSelectedObject());
        // -2 is a mark of this combo only and must not get into the style, so -1 is stored for it.
        style_->Next = next == -2 ? -1 : next;
    } else if (sender == HotKey) {
        style_->HotKey = HotKey->HotKey();
    } else {
        EditFormats(sender);
    }
    // Runs after every change, since the description covers the formats, too.
    UpdateControls();
}

// The font and paragraph dialogs work on a copy of the record, so Cancel there leaves the style as
// it was.
void TEditStyleForm::EditFormats(TObject* sender) {
    if (sender == FntBtn) {
        TCharFormatRec format = style_->CharFormat;
        if (ShowFontFormatDialog(format, kFontDlgThreeState, kHelpStyleFont)) style_->CharFormat = format;
    } else if (sender == ParBtn) {
        // The paragraph dialog reads the style's role from the style property while it runs.
        TParFormatRec format = style_->ParFormat;
        // The style's real index is saved while the built-in id takes its place for the dialog,
        // and put back before the record is stored. Without that the style would end up with a
        // built-in id as its index.
        const int16_t styleIndex = format.StyleIndex;
        format.StyleIndex = static_cast<int16_t>(style_->BuiltInId);
        const uint8_t mode = style_->IsHeading() ? kParDlgThreeState | kParDlgNoOutline : kParDlgThreeState;
        const bool ok = ShowParFormatDialog(format, mode, kHelpStylePar);
        format.StyleIndex = styleIndex;
        if (ok) style_->ParFormat = format;
    } else if (sender == ListBtn) {
        EditList();
    } else if (sender == BorderBtn) {
        EditBorders();
    } else if (sender == TabBtn) {
        const TDoc* doc = styles_->Doc;
        const int32_t table = GetParProp(style_->ParFormat, ppTabTable);
        // A style without a tab table starts with table 0, and the default tab falls back to 720
        // when the list has no document.
        TTabsRec rec{.defaultTab = doc ? doc->DefaultTab : 720, .tableIndex = table == kUndefined ? 0 : table};
        if (ShowTabsDialog(rec, kUndefined, true)) {
            // Table 0 coming back stands for no table of the style's own, so the property is made
            // undefined instead of being set to 0.
            if (rec.tableIndex == 0)
                SetParPropUndefined(style_->ParFormat, ppTabTable);
            else
                SetParProp(style_->ParFormat, ppTabTable, rec.tableIndex);
        }
    }
}

// The dialog starts at the style's list level, else a heading's own level, else its outline level. It leaves the
// document's definitions alone and makes a new one, which waits here until OK.
void TEditStyleForm::EditList() {
    if (!edit_) return;
    const TParFormatRec& pars = style_->ParFormat;
    const int32_t level = GetParProp(pars, ppListLevel);
    const int32_t outline = GetParProp(pars, ppOutlineLevel);
    TListDialogCall call;
    call.doc = styles_->Doc;
    call.caption = "List";
    // The first value found wins. A heading with no list level whose id is bsHeading1 + 2 starts
    // at level 2, counted from 0. The clamp below keeps a built-in id or stored level outside the
    // range from reaching the dialog.
    if (level != kUndefined)
        call.level = level;
    else if (style_->IsHeading())
        call.level = style_->BuiltInId - bsHeading1;
    else if (outline != kUndefined && outline >= 0 && outline < kListLevelCount)
        call.level = outline;
    call.level = std::clamp<int32_t>(call.level, 0, kListLevelCount - 1);
    const int32_t handle = GetParProp(pars, ppAutoList);
    // With no handle, or handle 0, the dialog is not given a current list.
    if (handle != kUndefined && handle != 0) call.list = ObjectOf<TAutoList>(static_cast<THandle>(handle));
    call.flags = ldfGallery | ldfNoListItem;
    if (!ShowListDialog(call)) return;
    // Frees the list from an earlier visit, if there was one. That may be the very list the dialog
    // was started with, so call.list must not be used after this.
    chosenList_ = std::move(call.result);
    if (chosenList_) {
        // The style carries the temporary handle from now on, and chosenList_ keeps the object
        // behind it alive. TakeChosenList later compares the two.
        SetParProp(style_->ParFormat, ppAutoList, static_cast<int32_t>(chosenList_->Handle()));
        SetParProp(style_->ParFormat, ppListLevel, std::clamp<int32_t>(call.level, 0, kListLevelCount - 1));
    } else {
        // OK without a list takes the list away. The level goes with it, as it means nothing
        // alone.
        SetParPropUndefined(style_->ParFormat, ppAutoList);
        SetParPropUndefined(style_->ParFormat, ppListLevel);
    }
}

// Three-state: what the style leaves undefined stays so unless the user sets it.
void TEditStyleForm::EditBorders() {
    int32_t set = GetParProp(style_->ParFormat, ppBorderSet);
    int32_t shading = GetParProp(style_->ParFormat, ppBackColor);
    if (!ShowBordersDialog(set, shading, true)) return;
    // Both values are written back after OK, changed or not; one that came in undefined and was
    // left alone is made undefined again.
    for (const auto& [prop, value] : {std::pair{ppBorderSet, set}, std::pair{ppBackColor, shading}}) {
        if (value == kUndefined)
            SetParPropUndefined(style_->ParFormat, prop);
        else
            SetParProp(style_->ParFormat, prop, value);
    }
}

// OK's checks in order: the names, then the hot key; a refused key goes back to the one the style opened with.
void TEditStyleForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    // Cancel and other buttons go to the base unchecked, so a bad name cannot keep the user from
    // leaving.
    if (!button || button->Kind() != dbOK) {
        TStdDlgForm::ButtonsClick(sender);
        return;
    }
    // Enter can press OK without moving the focus, and then OnExit has not run. The key is fetched
    // here so that the check below sees it.
    if (HotKey->Focused()) ControlChange(HotKey);
    const std::string refusal = CheckStyleName(*styles_, index_, *style_);
    if (!refusal.empty()) {
        MsgBoxInfo(refusal);
        // mrNone keeps the dialog open, and the focus goes to the field to be corrected.
        SetModalResult(mrNone);
        NameEdt->SetFocus();
        return;
    }
    if (!AcceptStyleHotKey(*styles_, index_, *style_)) {
        // The refused key is already in the style, so it is replaced there first and
        // UpdateControls then shows the old one.
        style_->HotKey = openingKey_;
        UpdateControls();
        SetModalResult(mrNone);
        HotKey->SetFocus();
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}

// The style is changed while the dialog runs and is not restored on Cancel. After false the caller
// must drop its copy.
bool ShowEditStyleDialog(const TStyleList& styles, int32_t index, TStyle& style, uint8_t flags,
                         TStyleListEdit* edit) {
    RegisterStyleFormClasses();
    std::unique_ptr<TEditStyleForm> form(NewForm<TEditStyleForm>(nullptr));
    form->Open(styles, index, style, flags);
    form->SetWorkingCopy(edit);
    if (form->ShowModal() != mrOK) return false;
    form->TakeChosenList();
    return true;
}
