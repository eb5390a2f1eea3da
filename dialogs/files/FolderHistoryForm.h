// "Edit Folder History List": the folders of a file dialog's history, with Add, Remove and the lock that keeps the
// dialogs from changing the list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TCheckBox;
class TFileList;
class TListBox;

class TEdtFldrHistoryLstFrm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEdtFldrHistoryLstFrm(TComponent* owner);
    void AfterFormLoad() override;

    // The list box and the lock take the history's folders and flag.
    void Open(const TFileList& history);
    // The history takes the list box's folders and the lock.
    void Store(TFileList& history) const;
    // "&Add..." with the folder already chosen; "&Remove" of the selected folder.
    void AddFolder(const std::string& folder);
    void RemoveSelected();

    TListBox* FoldersLst = nullptr;
    TButton* AddBtn = nullptr;
    TButton* RemoveBtn = nullptr;
    TCheckBox* LockedChk = nullptr;

private:
    void UpdateButtons();
};

// The editor form read from its resource; the caller owns it.
TEdtFldrHistoryLstFrm* NewFolderHistoryForm(const TFileList& history);
// Shows the editor: true on OK, with the history replaced by the list the user kept.
bool EditFolderHistoryList(TFileList& history);
// A folder given a trailing backslash and added when absent (compared ignoring case); the index it stands at.
int32_t AddFolderToList(std::vector<std::string>& folders, std::string folder);
