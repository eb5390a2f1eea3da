/*
 * Edits a folder history in a list box and writes it back only when the dialog closes with OK.
 * EditFolderHistoryList creates the form filled from the history, runs it, and lets Store replace
 * the folders and the lock flag. Until then the list box itself holds the working list; adding a
 * folder checks a vector copy of its items for duplicates.
 */
#include "dialogs/files/FolderHistoryForm.h"

#include <memory>

#include "foundation/HelpTopics.h"
#include "foundation/files/FileList.h"
#include "foundation/files/Files.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/BrowseForFolder.h"

namespace {

std::vector<std::string> ListItems(const TListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Items().Count(); ++i) items.push_back(list.Items()[i]);
    return items;
}

}  // namespace

// Returns -1 for an empty folder and adds nothing. With "c:\docs\" in the list, "C:\Docs" becomes
// "C:\Docs\", matches, and the existing index comes back. Entries already in the list are compared
// as they stand.
int32_t AddFolderToList(std::vector<std::string>& folders, std::string folder) {
    if (folder.empty()) return -1;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    for (size_t i = 0; i < folders.size(); ++i)
        if (SameTextLoc(folders[i], folder)) return static_cast<int32_t>(i);
    folders.push_back(folder);
    return static_cast<int32_t>(folders.size() - 1);
}

const TClassInfo& TEdtFldrHistoryLstFrm::StaticClass() {
    static const TClassInfo info(
        "TEdtFldrHistoryLstFrm", &TFormatDlgForm::StaticClass(), FormCreator<TEdtFldrHistoryLstFrm>(), {},
        {PublishField<&TEdtFldrHistoryLstFrm::FoldersLst>("FoldersLst"),
         PublishField<&TEdtFldrHistoryLstFrm::AddBtn>("AddBtn"),
         PublishField<&TEdtFldrHistoryLstFrm::RemoveBtn>("RemoveBtn"),
         PublishField<&TEdtFldrHistoryLstFrm::LockedChk>("LockedChk")});
    return info;
}

TEdtFldrHistoryLstFrm::TEdtFldrHistoryLstFrm(TComponent* owner) : TFormatDlgForm(owner) {}

void TEdtFldrHistoryLstFrm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpEditFolderHistory);
    AddBtn->OnClick = [this](TObject*) {
        // The same string carries the current folder into the browse dialog and the chosen one
        // out.
        std::string folder = GetCurrentFolder();
        if (BrowseForFolder("Choose a folder to add to the history list:", folder)) AddFolder(folder);
    };
    RemoveBtn->OnClick = [this](TObject*) { RemoveSelected(); };
}

void TEdtFldrHistoryLstFrm::Open(const TFileList& history) {
    FoldersLst->Items().Clear();
    for (int i = 0; i < history.Count(); ++i) FoldersLst->Items().Add(history.Get(i));
    if (FoldersLst->Items().Count() > 0) FoldersLst->SetItemIndex(0);
    LockedChk->SetChecked(history.locked);
    UpdateButtons();
}

void TEdtFldrHistoryLstFrm::Store(TFileList& history) const {
    // Cleared first, so folders removed in the dialog don't survive in the history.
    history.Clear();
    for (const std::string& folder : ListItems(*FoldersLst)) history.Add(folder);
    history.locked = LockedChk->Checked();
}

void TEdtFldrHistoryLstFrm::AddFolder(const std::string& folder) {
    std::vector<std::string> items = ListItems(*FoldersLst);
    const size_t before = items.size();
    const int32_t index = AddFolderToList(items, folder);
    if (index < 0) return;
    // A longer copy means the folder was new; its last item is taken because it has the trailing
    // backslash. A folder already listed is only selected.
    if (items.size() > before) FoldersLst->Items().Add(items.back());
    FoldersLst->SetItemIndex(index);
    UpdateButtons();
}

void TEdtFldrHistoryLstFrm::RemoveSelected() {
    const int32_t index = FoldersLst->GetItemIndex();
    if (index < 0 || index >= FoldersLst->Items().Count()) return;
    FoldersLst->Items().Delete(index);
    const int32_t count = FoldersLst->Items().Count();
    // The folder that moves up into the gap is selected. Removing index 2 of three leaves a count
    // of 2, so the selection falls back to 1.
    if (count > 0) FoldersLst->SetItemIndex(index < count ? index : count - 1);
    UpdateButtons();
}

void TEdtFldrHistoryLstFrm::UpdateButtons() {
    RemoveBtn->SetEnabled(FoldersLst->Items().Count() > 0);
}

TEdtFldrHistoryLstFrm* NewFolderHistoryForm(const TFileList& history) {
    // The classes are registered before NewForm, which reads the form and its controls from the
    // resource.
    RegisterClassList({&TEdtFldrHistoryLstFrm::StaticClass(), &TListBox::StaticClass(), &TButton::StaticClass(),
                       &TCheckBox::StaticClass()});
    TEdtFldrHistoryLstFrm* form = NewForm<TEdtFldrHistoryLstFrm>(nullptr);
    form->Open(history);
    return form;
}

bool EditFolderHistoryList(TFileList& history) {
    std::unique_ptr<TEdtFldrHistoryLstFrm> form(NewFolderHistoryForm(history));
    if (form->ShowModal() != mrOK) return false;
    form->Store(history);
    return true;
}
