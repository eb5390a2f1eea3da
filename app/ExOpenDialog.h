// The program's own open and save dialogs: the system dialog with a folder history below it ("&Folders:"), an
// optional read-only box and, at the right, a preview of the file under the cursor. The main window owns one of each
// kind; the dispatcher lends each its folder history.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/CommonDialogs.h"

class TFileList;
class TFilePreviewPanel;

// The templates of the dialogs: the standard area (204 x 76 units) with a preview area at the right and the folders
// row below.
constexpr char kOpenDocTemplate[] = "OPENDOC";
constexpr char kOpenDocHiResTemplate[] = "OPENDOC_HIRES";
constexpr char kOpenDocNoPreviewTemplate[] = "OPENDOC_NOPREVIEW";
// The wide preview from this screen width on.
constexpr int32_t kHiResScreenWidth = 1024;
const char* OpenDialogTemplate(bool previewWanted, int32_t screenWidth);

// The rows of the folders list: the folders (most recent first, shortened to fit), a separator, "Remove Obsolete",
// "Remove All", and always last "Edit History List...".
constexpr char kEditHistoryItem[] = "Edit History List...";
constexpr char kRemoveAllItem[] = "Remove All";
constexpr char kRemoveObsoleteItem[] = "Remove Obsolete";
std::vector<std::string> FolderHistoryRows(const TFileList* history);
// What choosing row index of a list of rowCount rows does.
enum TFolderRowAction : uint8_t { fraJump, fraSeparator, fraRemoveObsolete, fraRemoveAll, fraEdit };
TFolderRowAction FolderRowAction(int32_t index, int32_t rowCount);

class TExOpenDialog : public TOpenDialog {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TExOpenDialog(TComponent* owner);
    ~TExOpenDialog() override;

    bool Execute() override;
    // Each chosen file's folder goes to the top of the history, once.
    void AddChosenFoldersToHistory();
    // Rebuilds the folders list from the history.
    void ShowFolderHistoryMenu();

    // Not owned; nil: the list offers only the editor row.
    TFileList* FolderHistory = nullptr;
    // Before Execute: non-zero offers the read-only box; after it: whether the box was ticked.
    uint8_t ReadOnly = 0;
    bool PreviewWanted = true;
    // Picture dialogs preview the picture and have no mode list.
    bool PictureMode = false;

    // While shown: the added controls (nil before the dialog has laid them out).
    HWND FoldersList() const { return list_; }
    HWND ReadOnlyBox() const { return readOnlyBox_; }
    TFilePreviewPanel* Preview() const { return preview_.get(); }
    // The template the last run used.
    const std::string& UsedTemplate() const { return usedTemplate_; }

protected:
    bool RunDialog(bool save);
    void DoShow() override;
    void DoSelectionChange() override;
    void DoFolderChange() override;
    void DoTypeChange() override;
    void WindowProcedure(TMessage& message) override;
    virtual bool IsSaveDialog() const { return false; }

private:
    void LayOut();
    void FolderRowChosen();
    std::string CurrentFolder() const;
    void PreviewCurrentFile();

    bool laidOut_ = false;
    bool fileNameSaved_ = false;
    bool rowPending_ = false;
    bool previewPending_ = false;
    std::unique_ptr<TFilePreviewPanel> preview_;
    HWND label_ = nullptr, list_ = nullptr, readOnlyBox_ = nullptr;
    std::string savedFileName_;
    std::string lastSelection_;
    std::string usedTemplate_;
    bool readOnlyChecked_ = false;
};

class TExSaveDialog : public TExOpenDialog {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TExSaveDialog(TComponent* owner) : TExOpenDialog(owner) {}
    bool Execute() override;

protected:
    bool IsSaveDialog() const override { return true; }
};
