/*
 * Edits a sorted list of 8-bit strings in a modal dialog, on a copy that replaces the caller's
 * list only after OK. The entries_ vector is the master: handlers change it, refill the list box
 * from it and then refresh the buttons, so a row number is also an index into entries_. New
 * entries come from a free edit box or, when the request brings choices, from a combo box, and
 * many methods branch on that. Sorting, searching and removing repeats share one case-blind
 * comparison in the request's language. Open must run before the form is shown, because the
 * handlers read the request it stores.
 */
#include "dialogs/StrLstEditForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/ListFiles.h"
#include "dialogs/LocaleCharset.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/msgbox/MessageBox.h"

namespace {

constexpr uint8_t kCloseWithoutAddingMessage = 42;

// Keeps the primary language (the low 10 bits) and drops the regional variant: 0x0C07 becomes 7
// and then 0x0407. The request's default 0x400 masks to 0 and comes back as 0x400, the user's
// default locale.
uint32_t ListLocale(int32_t language) {
    return static_cast<uint32_t>(MAKELANGID(language & 0x3FF, SUBLANG_DEFAULT));
}

// CompareStringA answers 1, 2 or 3 for less, equal and greater, so subtracting 2 gives the usual
// -1, 0 or 1. Case is ignored, so "Word" and "word" count as the same entry throughout the editor.
// The string sort treats hyphens and apostrophes as ordinary symbols instead of nearly skipping
// them.
int CompareEntries(uint32_t lcid, const std::string& a, const std::string& b) {
    return CompareStringA(lcid, NORM_IGNORECASE | SORT_STRINGSORT, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) -
           2;
}

// The sort is stable, so entries that differ only in case keep the order they came in.
void SortEntries(std::vector<std::string>& list, int32_t language) {
    const uint32_t lcid = ListLocale(language);
    std::stable_sort(list.begin(), list.end(),
                     [lcid](const std::string& a, const std::string& b) { return CompareEntries(lcid, a, b) < 0; });
}

}  // namespace

// Sorting comes before the filtering because repeats are found by comparing neighbours. For
// example, "b", "A", an empty line and "a" sort to "", "A", "a", "b"; the pass below drops "a" as
// a repeat of "A", then the empty line, leaving "A", "b".
std::vector<std::string> StringListFromFile(const std::string& bytes, int32_t language, TListEntryCheck check) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A line break at the very end adds no extra line, since start then equals the size; a last
    // line without a break is still taken.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    SortEntries(lines, language);
    const uint32_t lcid = ListLocale(language);
    // Runs from the end so that an erase shifts only entries already examined, and the predecessor
    // used in the comparison is still in place.
    for (int32_t i = static_cast<int32_t>(lines.size()) - 1; i >= 0; --i) {
        if (lines[i].empty() || (check && !check(lines[i])) || (i > 0 && CompareEntries(lcid, lines[i], lines[i - 1]) == 0))
            lines.erase(lines.begin() + i);
    }
    return lines;
}

const TClassInfo& TStrLstEditForm::StaticClass() {
    static const TClassInfo info(
        "TStrLstEditForm", &TFormatDlgForm::StaticClass(), FormCreator<TStrLstEditForm>(), {},
        {PublishField<&TStrLstEditForm::MainLbl>("MainLbl"), PublishField<&TStrLstEditForm::StrEdt>("StrEdt"),
         PublishField<&TStrLstEditForm::PredefCmbBx>("PredefCmbBx"),
         PublishField<&TStrLstEditForm::StrLstBx>("StrLstBx"), PublishField<&TStrLstEditForm::AddBtn>("AddBtn"),
         PublishField<&TStrLstEditForm::DelBtn>("DelBtn"), PublishField<&TStrLstEditForm::DelAllBtn>("DelAllBtn"),
         PublishField<&TStrLstEditForm::LoadBtn>("LoadBtn"), PublishField<&TStrLstEditForm::SaveBtn>("SaveBtn")});
    return info;
}

TStrLstEditForm::TStrLstEditForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Both change handlers stay quiet while updating_ is set, so text written by the form itself
// doesn't start another round of UpdateButtons.
void TStrLstEditForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    StrEdt->OnChange = [this](TObject*) {
        if (!updating_) UpdateButtons();
    };
    PredefCmbBx->OnChange = [this](TObject*) {
        if (!updating_) UpdateButtons();
    };
    StrLstBx->OnClick = [this](TObject*) { ListClick(); };
    AddBtn->OnClick = [this](TObject*) { AddClick(); };
    DelBtn->OnClick = [this](TObject*) { DelClick(); };
    DelAllBtn->OnClick = [this](TObject*) { DelAllClick(); };
    LoadBtn->OnClick = [this](TObject*) { LoadClick(); };
    SaveBtn->OnClick = [this](TObject*) { SaveClick(); };
}

// The request is stored first because HasChoices, IndexOf and UpdateButtons all read it. It is
// copied, but choices is only a pointer, so the vector behind it must outlive the form's use.
void TStrLstEditForm::Open(const std::vector<std::string>& entries, const TStringListEditRequest& request) {
    request_ = request;
    codePage_ = GetLocaleAnsiCodePage(ListLocale(request.language));
    entries_ = entries;
    SortEntries(entries_, request.language);
    SetHelpContext(request.helpContext);
    SetText(request.caption);
    MainLbl->SetCaption(request.label);
    if (HasChoices()) {
        TStrings& items = PredefCmbBx->Items();
        items.Clear();
        for (const auto& choice : *request.choices) items.Add(choice);
        StrEdt->SetVisible(false);
        PredefCmbBx->SetVisible(true);
        MainLbl->SetFocusControl(PredefCmbBx);
        SetActiveControl(PredefCmbBx);
    } else {
        PredefCmbBx->SetVisible(false);
        StrEdt->SetVisible(true);
        StrEdt->SetCompanionList(StrLstBx);
        MainLbl->SetFocusControl(StrEdt);
    }
    for (TControl* control : {static_cast<TControl*>(StrEdt), static_cast<TControl*>(PredefCmbBx),
                              static_cast<TControl*>(StrLstBx)})
        SetControlCharsetForLocale(*control, request.language);
    LoadBtn->SetVisible(request.showLoadSave);
    SaveBtn->SetVisible(request.showLoadSave);
    FillList();
    UpdateButtons();
    // Row -1 makes ListClick start with an empty edit box and nothing selected, rather than with
    // the first entry. With choices it only refreshes the buttons.
    if (!entries_.empty()) {
        StrLstBx->SetItemIndex(-1);
        ListClick();
    }
    // Must follow the ListClick above, which would blank the box again. The offered word is
    // ignored when entries come from choices.
    if (!HasChoices() && !request.initialText.empty()) StrEdt->SetTextW(CodePageToWide(request.initialText, codePage_));
    // Runs last so that the callback finds the controls filled and its changes aren't overwritten
    // by the set-up.
    if (request.customise) request.customise(*this);
}

// A choice is read from the request by index, not from the combo box's own text, so the combo rows
// must stay in the order of choices. No selection gives an empty string, which the callers treat
// as nothing to add.
std::string TStrLstEditForm::TypedText() {
    if (HasChoices()) {
        const int32_t index = PredefCmbBx->GetItemIndex();
        return index >= 0 && index < static_cast<int32_t>(request_.choices->size()) ? (*request_.choices)[index] : "";
    }
    return WideToCodePage(StrEdt->GetTextW(), codePage_);
}

// Uses the same comparison as the sort, so a text differing only in case is found. The first match
// wins; -1 means not listed.
int32_t TStrLstEditForm::IndexOf(const std::string& text) const {
    const uint32_t lcid = ListLocale(request_.language);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (CompareEntries(lcid, entries_[i], text) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

// Adds the rows in entries_ order, which is what lets a row number serve as an index. Callers that
// need a selection set it again afterwards, since the rows are rebuilt.
void TStrLstEditForm::FillList() {
    TStrings& items = StrLstBx->Items();
    items.SetUpdateState(true);
    items.Clear();
    for (const auto& entry : entries_) items.Add(entry);
    items.SetUpdateState(false);
}

// Recomputes the buttons from the current text and, while the user types, scrolls the list to the
// nearest entry. The flag is cleared unconditionally at the end, so a caller can't rely on its own
// updating_ surviving this call.
void TStrLstEditForm::UpdateButtons() {
    updating_ = true;
    const std::string text = TypedText();
    // Skipped during ListClick, so picking a row doesn't scroll the list under the mouse.
    if (!selecting_ && !text.empty()) {
        // The first entry the typed text (or its longest prefix) begins shows at the top.
        const uint32_t lcid = ListLocale(request_.language);
        // Shortens the typed text until some entry begins with it. With "apple", "card", "dog" and
        // "cart" typed, four characters match nothing, then "car" matches "card" and row 1 goes to
        // the top. If even one character matches nothing, the list stays where it is.
        for (size_t len = text.size(); len > 0; --len) {
            const std::string prefix = text.substr(0, len);
            auto at = std::find_if(entries_.begin(), entries_.end(), [&](const std::string& e) {
                return e.size() >= len && CompareEntries(lcid, e.substr(0, len), prefix) == 0;
            });
            if (at != entries_.end()) {
                StrLstBx->SetTopIndex(static_cast<int32_t>(at - entries_.begin()));
                break;
            }
        }
    }
    const bool listed = IndexOf(text) >= 0;
    // With choices, Delete acts on the selected row; with the edit box it acts on the typed text,
    // so that text must be listed. DelClick picks its index by the same split. The request's check
    // applies to typed text only.
    if (HasChoices()) {
        AddBtn->SetEnabled(!text.empty() && !listed);
        DelBtn->SetEnabled(StrLstBx->GetItemIndex() >= 0);
    } else {
        AddBtn->SetEnabled(!text.empty() && !listed && (!request_.check || request_.check(text)));
        DelBtn->SetEnabled(listed);
    }
    DelAllBtn->SetEnabled(!entries_.empty());
    updating_ = false;
}

// Copies the selected entry into the edit box, or blanks the box when no row is selected. The
// handlers for adding and deleting also call it to bring box and buttons in line with the list.
void TStrLstEditForm::ListClick() {
    if (updating_) return;
    if (HasChoices()) {
        UpdateButtons();
        return;
    }
    selecting_ = true;
    const int32_t index = StrLstBx->GetItemIndex();
    const std::string entry = index >= 0 && index < static_cast<int32_t>(entries_.size()) ? entries_[index] : "";
    // Raised only around the text change, so the box's OnChange doesn't run; UpdateButtons is then
    // called once by hand.
    updating_ = true;
    StrEdt->SetTextW(CodePageToWide(entry, codePage_));
    updating_ = false;
    UpdateButtons();
    if (Showing() && StrEdt->CanFocus()) StrEdt->SetFocus();
    StrEdt->SelectAll();
    selecting_ = false;
}

// The new entry's row is known only after sorting, hence the search for it once the list is
// refilled.
void TStrLstEditForm::AddClick() {
    const std::string text = TypedText();
    if (text.empty() || IndexOf(text) >= 0) return;
    entries_.push_back(text);
    SortEntries(entries_, request_.language);
    FillList();
    StrLstBx->SetItemIndex(IndexOf(text));
    ListClick();
}

void TStrLstEditForm::DelClick() {
    const int32_t index = HasChoices() ? StrLstBx->GetItemIndex() : IndexOf(TypedText());
    if (index < 0 || index >= static_cast<int32_t>(entries_.size())) return;
    entries_.erase(entries_.begin() + index);
    FillList();
    // Selects the entry that moved into the freed row, or the new last one: deleting row 2 of
    // three gives min(2, 1) = 1.
    if (!entries_.empty()) StrLstBx->SetItemIndex(std::min<int32_t>(index, static_cast<int32_t>(entries_.size()) - 1));
    ListClick();
}

void TStrLstEditForm::DelAllClick() {
    if (MsgBox("Are you sure that you want to delete all items in this list?", mkConfirmation, mbYes | mbNo) != mrYes)
        return;
    entries_.clear();
    FillList();
    ListClick();
}

// A loaded file replaces the entries instead of being merged with them. A cancelled choice or a
// failed read leaves them as they were.
void TStrLstEditForm::LoadClick() {
    const std::string name = ChooseListFileToLoad(this);
    std::string bytes;
    if (name.empty() || !ReadListFile(name, bytes)) return;
    entries_ = StringListFromFile(bytes, request_.language, request_.check);
    FillList();
    UpdateButtons();
}

// Each entry ends in CR LF, which StringListFromFile splits again on loading.
void TStrLstEditForm::SaveClick() {
    const std::string name = ChooseListFileToSave(this, GetCaption());
    if (name.empty()) return;
    std::string text;
    for (const auto& entry : entries_) text += entry + "\r\n";
    WriteListFile(name, text);
}

// An enabled Add button means that a valid, unlisted text was entered but not added, so the user
// is asked before it is lost. Answering No returns to the box and keeps the dialog open; any other
// answer goes on to the caller's own check, which therefore comes last.
bool TStrLstEditForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    if (AddBtn->Enabled()) {
        std::string text = OptionalMessage(kCloseWithoutAddingMessage).text;
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, TypedText());
        if (MsgBoxOptional(text, mkConfirmation, kCloseWithoutAddingMessage) == mrNo) {
            TWinControl* box = HasChoices() ? static_cast<TWinControl*>(PredefCmbBx) : StrEdt;
            if (box->CanFocus()) box->SetFocus();
            return false;
        }
    }
    return !request_.validateForm || request_.validateForm();
}

// The caller's list is assigned only after mrOK. It then comes back in sorted order even if
// nothing was edited.
bool EditStringList(std::vector<std::string>& list, const TStringListEditRequest& request) {
    RegisterClassList({&TStrLstEditForm::StaticClass(), &TEditW::StaticClass(), &TLabel::StaticClass(),
                       &TListBox::StaticClass(), &TButton::StaticClass(), &TComboBox::StaticClass()});
    std::unique_ptr<TStrLstEditForm> form(NewForm<TStrLstEditForm>(nullptr));
    form->Open(list, request);
    if (form->ShowModal() != mrOK) return false;
    list = form->Entries();
    return true;
}
