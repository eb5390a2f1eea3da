// TExOpenDialog and TExSaveDialog: the system dialog run with one of the program's templates, the folders list and
// the read-only box placed below the standard controls, the preview at the right.
#include "app/ExOpenDialog.h"

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>

#include "app/FilePreviewPanel.h"
#include "dialogs/files/FolderHistoryForm.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "framework/components/ClassRegistry.h"
#include "framework/components/PropInfo.h"
#include "framework/forms/CurrentScreen.h"
#include "graphics/DrawUtils.h"

namespace {

constexpr int kFoldersListId = 0x5001;
constexpr int kFoldersLabelId = 0x5002;
constexpr int kReadOnlyBoxId = 0x5003;
constexpr int kFoldersListRows = 16;
// Posted to our part of the dialog when a row of the folders list was chosen.
constexpr UINT kFolderRowMessage = WM_APP + 0x120;
// Posted when the file under the cursor changed and is to be previewed.
constexpr UINT kPreviewMessage = WM_APP + 0x121;
// Posted after a folder jump: the typed name goes back into the name box.
constexpr UINT kRestoreNameMessage = WM_APP + 0x122;
constexpr char kSeparatorRow[] = "-";

bool ResourceExists(const char* name) {
    return FindResourceA(GetModuleHandleW(nullptr), name, MAKEINTRESOURCEA(5)) != nullptr;
}

// A control of the system dialog in the client coordinates of our part of it.
bool ControlRect(HWND frame, HWND ours, int id, RECT& r) {
    HWND control = GetDlgItem(frame, id);
    if (!control || !IsWindowVisible(control)) return false;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, ours, reinterpret_cast<POINT*>(&r), 2);
    return true;
}

// The right edge of the system's own controls: they may reach past the placeholder once the system sized the
// dialog (a larger remembered size), and the preview must not lie under them. Controls not shown yet count.
LONG StandardAreaRight(HWND frame, HWND ours, LONG placeholderRight) {
    LONG right = placeholderRight;
    for (int id : {lst2, IDOK, IDCANCEL, edt1, cmb13, cmb1, cmb2, pshHelp}) {
        HWND control = GetDlgItem(frame, id);
        if (!control || !(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, ours, reinterpret_cast<POINT*>(&r), 2);
        right = std::max(right, r.right);
    }
    return right;
}

std::string FolderOf(const std::string& file) {
    const auto slash = file.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

const char* OpenDialogTemplate(bool previewWanted, int32_t screenWidth) {
    if (!previewWanted) return kOpenDocNoPreviewTemplate;
    return screenWidth < kHiResScreenWidth ? kOpenDocTemplate : kOpenDocHiResTemplate;
}

std::vector<std::string> FolderHistoryRows(const TFileList* history) {
    std::vector<std::string> rows;
    if (history && history->Count() > 0) {
        for (int i = 0; i < history->Count(); ++i) rows.push_back(history->Get(i));
        rows.push_back(kSeparatorRow);
        rows.push_back(kRemoveObsoleteItem);
        rows.push_back(kRemoveAllItem);
    }
    rows.push_back(kEditHistoryItem);
    return rows;
}

TFolderRowAction FolderRowAction(int32_t index, int32_t rowCount) {
    if (index == rowCount - 1) return fraEdit;
    if (index == rowCount - 2) return fraRemoveAll;
    if (index == rowCount - 3) return fraRemoveObsolete;
    if (index == rowCount - 4) return fraSeparator;
    return fraJump;
}

const TClassInfo& TExOpenDialog::StaticClass() {
    static const TClassInfo info("TExOpenDialog", &TOpenDialog::StaticClass(), ClassCreator<TExOpenDialog>(),
                                 {Published<&TExOpenDialog::PreviewWanted>("PreviewWanted", BooleanType()),
                                  Published<&TExOpenDialog::PictureMode>("PictureMode", BooleanType())});
    return info;
}

const TClassInfo& TExSaveDialog::StaticClass() {
    static const TClassInfo info("TExSaveDialog", &TExOpenDialog::StaticClass(), ClassCreator<TExSaveDialog>());
    return info;
}

TExOpenDialog::TExOpenDialog(TComponent* owner) : TOpenDialog(owner) {}

TExOpenDialog::~TExOpenDialog() = default;

bool TExOpenDialog::Execute() {
    return RunDialog(false);
}

bool TExSaveDialog::Execute() {
    return RunDialog(true);
}

bool TExOpenDialog::RunDialog(bool save) {
    if (InitialDir().empty()) {
        const std::string folder = ExtractFilePath(GetFileName());
        SetInitialDir(folder.empty() ? GetCurrentFolder() : folder);
    }
    usedTemplate_ = OpenDialogTemplate(PreviewWanted, ScreenWidth());
    // Without the template (a test program that does not carry it) the plain dialog runs.
    SetTemplate(ResourceExists(usedTemplate_.c_str()) ? usedTemplate_ : std::string());
    laidOut_ = false;
    rowPending_ = false;
    previewPending_ = false;
    fileNameSaved_ = false;
    readOnlyChecked_ = false;
    label_ = list_ = readOnlyBox_ = nullptr;
    preview_ = std::make_unique<TFilePreviewPanel>(PictureMode, save);
    const bool offered = ReadOnly != 0;
    const bool chosen = DoExecute(save);
    if (!save) ReadOnly = offered && readOnlyChecked_ ? 1 : 0;
    if (chosen) AddChosenFoldersToHistory();
    SetInitialDir({});
    lastSelection_.clear();
    preview_.reset();
    label_ = list_ = readOnlyBox_ = nullptr;
    return chosen;
}

void TExOpenDialog::AddChosenFoldersToHistory() {
    if (!FolderHistory) return;
    // The first file's folder ends on top.
    for (int i = Files().Count() - 1; i >= 0; --i) {
        const std::string folder = FolderOf(Files().Get(i));
        if (!folder.empty()) FolderHistory->AddRecent(folder);
    }
}

void TExOpenDialog::ShowFolderHistoryMenu() {
    if (!list_) return;
    // A chosen row stays chosen when the list is only laid out again.
    const auto selected = SendMessageW(list_, CB_GETCURSEL, 0, 0);
    const auto before = SendMessageW(list_, CB_GETCOUNT, 0, 0);
    SendMessageW(list_, CB_RESETCONTENT, 0, 0);
    RECT r{};
    GetClientRect(list_, &r);
    const int width = std::max<int>(20, r.right - GetSystemMetrics(SM_CXVSCROLL) - 13);
    HDC dc = GetDC(list_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    const std::vector<std::string> rows = FolderHistoryRows(FolderHistory);
    for (const std::string& row : rows) {
        std::string shown = row;
        if (row == kSeparatorRow) {
            // Dashes across the whole list.
            SIZE dash{};
            GetTextExtentPoint32A(dc, "-", 1, &dash);
            shown.assign(std::max<LONG>(1, r.right / std::max<LONG>(1, dash.cx)), '-');
        } else if (&row - rows.data() < (FolderHistory ? FolderHistory->Count() : 0)) {
            shown = ShortenPathToWidth(row, dc, width);
        }
        SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromProcessCodePage(shown).c_str()));
    }
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
    if (selected >= 0 && before == static_cast<LRESULT>(rows.size()))
        SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void TExOpenDialog::LayOut() {
    HWND ours = Handle();
    if (!ours || Template().empty()) return;
    HWND frame = GetParent(ours);
    RECT client{};
    GetClientRect(ours, &client);
    const TRect area = GetStaticRect();
    RECT nameBox{}, nameLabel{}, ok{};
    const bool haveName = ControlRect(frame, ours, edt1, nameBox) || ControlRect(frame, ours, cmb13, nameBox);
    if (!ControlRect(frame, ours, stc3, nameLabel)) nameLabel = {area.left + 4, nameBox.top, nameBox.left, nameBox.bottom};
    if (!ControlRect(frame, ours, IDOK, ok)) ok = {client.right - 80, area.bottom - 30, client.right - 8, area.bottom};
    if (!haveName) nameBox = {nameLabel.right + 4, area.bottom - 50, ok.left - 8, area.bottom - 28};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(frame, WM_GETFONT, 0, 0));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const bool first = !laidOut_;
    if (first) {
        laidOut_ = true;
        label_ = CreateWindowExW(0, L"STATIC", L"&Folders:", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 10, 10, ours,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kFoldersLabelId)), instance, nullptr);
        list_ = CreateWindowExW(0, L"COMBOBOX", L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 10, 10, ours,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(kFoldersListId)), instance, nullptr);
        readOnlyBox_ = CreateWindowExW(0, L"BUTTON", L"Open as\rread-only",
                                       WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE | BS_TOP, 0, 0, 10,
                                       10, ours, reinterpret_cast<HMENU>(static_cast<intptr_t>(kReadOnlyBoxId)),
                                       instance, nullptr);
        for (HWND control : {label_, list_, readOnlyBox_})
            if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (readOnlyBox_ && ReadOnly) ShowWindow(readOnlyBox_, SW_SHOWNA);
    }
    if (preview_ && PreviewWanted) {
        const LONG left = StandardAreaRight(frame, ours, area.right) + 4;
        const TRect at{left, client.top + 4, std::max<LONG>(left + 1, client.right - 4),
                       std::max<LONG>(nameBox.bottom, area.top + 40)};
        if (first)
            preview_->Build(ours, at);
        else
            preview_->SetBounds(at);
    }
    // The folders row below the standard area: the list under the name box, the label at the name label's left.
    RECT item{};
    const int listHeight = list_ && SendMessageW(list_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) > 0
                               ? static_cast<int>(SendMessageW(list_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6
                               : 21;
    // Below every control of the standard area (the type list and Cancel sit lowest).
    int lowest = std::max<int>(area.bottom, ok.bottom);
    for (int id : {cmb1, IDCANCEL, chx1, edt1, cmb13}) {
        RECT r{};
        if (ControlRect(frame, ours, id, r)) lowest = std::max<int>(lowest, r.bottom);
    }
    const int top = lowest + 4;
    if (list_) {
        SetWindowPos(list_, nullptr, nameBox.left, top, nameBox.right - nameBox.left, listHeight * (kFoldersListRows + 2),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(list_, &item);
        MapWindowPoints(nullptr, ours, reinterpret_cast<POINT*>(&item), 2);
    }
    if (label_)
        SetWindowPos(label_, nullptr, nameLabel.left, item.top + (item.bottom - item.top - 13) / 2,
                     std::max<LONG>(40, nameBox.left - nameLabel.left - 4), 16, SWP_NOZORDER | SWP_NOACTIVATE);
    if (readOnlyBox_) {
        const int height = std::min<int>(ScaleToScreenDpi(28), std::max<int>(16, client.bottom - top));
        SetWindowPos(readOnlyBox_, nullptr, ok.left, top, ok.right - ok.left + 10, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowFolderHistoryMenu();
    PreviewCurrentFile();
}

void TExOpenDialog::DoShow() {
    if (Handle() && !ClosingFlag && !laidOut_) LayOut();
    TOpenDialog::DoShow();
}

std::string TExOpenDialog::CurrentFolder() const {
    if (!Handle()) return {};
    wchar_t buffer[MAX_PATH + 1] = {};
    if (SendMessageW(GetParent(Handle()), CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(buffer)) <= 0) return {};
    std::string folder = NarrowFileName(buffer);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// The file is read once the dialog has finished handling its own notice, not inside it.
void TExOpenDialog::PreviewCurrentFile() {
    if (!preview_ || !PreviewWanted || !Handle()) return;
    if (!previewPending_) PostMessageW(Handle(), kPreviewMessage, 0, 0);
    previewPending_ = true;
}

void TExOpenDialog::DoSelectionChange() {
    const std::string name = GetFileName();
    if (_stricmp(name.c_str(), lastSelection_.c_str()) != 0) PreviewCurrentFile();
    lastSelection_.clear();
    TOpenDialog::DoSelectionChange();
}

void TExOpenDialog::DoFolderChange() {
    if (fileNameSaved_) {
        fileNameSaved_ = false;
        SetNameBoxText(savedFileName_);
    }
    if (list_ && FolderHistory) {
        const int index = FolderHistory->IndexOf(CurrentFolder());
        SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    PreviewCurrentFile();
    TOpenDialog::DoFolderChange();
}

void TExOpenDialog::DoTypeChange() {
    if (preview_) preview_->Forget();
    TOpenDialog::DoTypeChange();
    PreviewCurrentFile();
}

void TExOpenDialog::FolderRowChosen() {
    const int rows = static_cast<int>(SendMessageW(list_, CB_GETCOUNT, 0, 0));
    const int index = static_cast<int>(SendMessageW(list_, CB_GETCURSEL, 0, 0));
    if (index < 0) return;
    switch (FolderRowAction(index, rows)) {
        case fraEdit:
            if (FolderHistory) EditFolderHistoryList(*FolderHistory);
            break;
        case fraRemoveAll:
            if (FolderHistory) FolderHistory->Clear();
            break;
        case fraRemoveObsolete:
            if (FolderHistory) FolderHistory->RemoveMissing();
            break;
        case fraSeparator: SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0); return;
        case fraJump: {
            if (!FolderHistory || index >= FolderHistory->Count()) return;
            // The dialog is there already: the name stays as typed.
            if (_stricmp(FolderHistory->Get(index).c_str(), CurrentFolder().c_str()) == 0) return;
            if (!fileNameSaved_) {
                savedFileName_ = GetNameBoxText();
                fileNameSaved_ = true;
            }
            // The dialog moves to a folder named in its name box when OK is pressed.
            SetNameBoxText(FolderHistory->Get(index));
            PostMessageW(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(GetParent(Handle()), IDOK)));
            // A jump to the folder the dialog is in already brings no folder change: the name comes back after it.
            PostMessageW(Handle(), kRestoreNameMessage, 0, 0);
            return;
        }
    }
    ShowFolderHistoryMenu();
}

void TExOpenDialog::WindowProcedure(TMessage& m) {
    if (m.msg == WM_COMMAND && LOWORD(m.wParam) == kFoldersListId && list_) {
        // A click in the dropped list ends with SELENDOK, a key on the closed list changes the selection at once;
        // both may come for one choice, which is acted on once, after the list has settled.
        const auto code = HIWORD(m.wParam);
        const bool dropped = SendMessageW(list_, CB_GETDROPPEDSTATE, 0, 0) != 0;
        if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
            if (!rowPending_) {
                rowPending_ = true;
                PostMessageW(Handle(), kFolderRowMessage, 0, 0);
            }
            m.result = 0;
            return;
        }
    }
    if (m.msg == kPreviewMessage) {
        previewPending_ = false;
        if (preview_ && PreviewWanted && Handle()) preview_->ShowFile(GetFileName(), GetFilterIndex());
        m.result = 0;
        return;
    }
    if (m.msg == kRestoreNameMessage) {
        if (fileNameSaved_) {
            fileNameSaved_ = false;
            SetNameBoxText(savedFileName_);
        }
        m.result = 0;
        return;
    }
    if (m.msg == kFolderRowMessage) {
        rowPending_ = false;
        if (list_) FolderRowChosen();
        m.result = 0;
        return;
    }
    if (m.msg == WM_NOTIFY && readOnlyBox_) {
        const auto* notice = reinterpret_cast<const NMHDR*>(m.lParam);
        if (notice->code == static_cast<UINT>(CDN_FILEOK))
            readOnlyChecked_ = SendMessageW(readOnlyBox_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    if (m.msg == WM_NOTIFY && laidOut_ &&
        reinterpret_cast<const NMHDR*>(m.lParam)->code == static_cast<UINT>(CDN_INITDONE)) {
        // The system has placed its controls now: ours follow them.
        TOpenDialog::WindowProcedure(m);
        LayOut();
        return;
    }
    if (m.msg == WM_SIZE && laidOut_) {
        TOpenDialog::WindowProcedure(m);
        LayOut();
        return;
    }
    TOpenDialog::WindowProcedure(m);
}
