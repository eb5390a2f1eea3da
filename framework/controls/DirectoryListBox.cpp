// TDirectoryListBox: the current folder's path and sub-folders on an owner-drawn "LISTBOX".
#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "foundation/CompareLocale.h"
#include "foundation/ProductName.h"
#include "foundation/ProgramFolders.h"
#include "foundation/StringList.h"
#include "foundation/Units.h"
#include "framework/controls/DriveLists.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"
#include "graphics/ServiceBitmap.h"

namespace {

constexpr intptr_t kGlyphClosedFolder = 0;
constexpr intptr_t kGlyphOpenFolder = 1;

char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool HasDrivePart(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && UpperLetter(path[0]) >= 'A' && UpperLetter(path[0]) <= 'Z';
}

bool IsDriveRoot(const std::string& path) {
    return HasDrivePart(path) && (path.size() == 2 || (path.size() == 3 && path[2] == '\\'));
}

std::string ProgramFilesFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, path))) return std::string();
    return path;
}

}  // namespace

const TClassInfo& TDirectoryListBox::StaticClass() {
    static const TClassInfo info("TDirectoryListBox", &TWinControl::StaticClass(),
                                 ClassCreator<TDirectoryListBox>());
    return info;
}

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(Left(), Top(), 145, 97);
    SetTabStop(true);
}

TDirectoryListBox::~TDirectoryListBox() {
    if (driveBox_) driveBox_->dirList_ = nullptr;
}

void TDirectoryListBox::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "LISTBOX");
    params.style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER;
}

void TDirectoryListBox::CreateWnd() {
    TWinControl::CreateWnd();
    Rebuild();
    SendMessageA(Handle(), LB_SETCURSEL, Depth(), 0);
}

void TDirectoryListBox::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TWinControl::ComponentNotify(component, operation);
    if (operation == opRemove && component == driveBox_) driveBox_ = nullptr;
}

int TDirectoryListBox::ItemCount() const {
    return static_cast<int>(items_.size());
}

std::string TDirectoryListBox::ItemText(int index) const {
    return index >= 0 && index < ItemCount() ? items_[index] : std::string();
}

intptr_t TDirectoryListBox::ItemObject(int index) const {
    return index >= 0 && index < ItemCount() ? objects_[index] : 0;
}

int TDirectoryListBox::ItemIndex() const {
    return HandleAllocated() ? static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0)) : -1;
}

int TDirectoryListBox::Depth() const {
    std::string dir = directory_;
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    return static_cast<int>(std::count(dir.begin(), dir.end(), '\\'));
}

int TDirectoryListBox::Compare(const std::string& a, const std::string& b) const {
    const std::string x = caseSensitive_ ? a : LowerAsciiKeepDbcs(a);
    const std::string y = caseSensitive_ ? b : LowerAsciiKeepDbcs(b);
    const int result = CompareStringA(CompareLocale(), 0, x.c_str(), static_cast<int>(x.size()), y.c_str(),
                                      static_cast<int>(y.size()));
    return result == CSTR_EQUAL ? 0 : result == CSTR_LESS_THAN ? -1 : 1;
}

void TDirectoryListBox::SetDrive(char letter) {
    if (static_cast<unsigned char>(letter) <= 32) return;
    const char upper = UpperLetter(letter);
    if (HasDrivePart(directory_) && UpperLetter(directory_[0]) == upper) return;
    const std::string programFiles = ProgramFilesFolder();
    if (HasDrivePart(programFiles) && UpperLetter(programFiles[0]) == upper) {
        const std::string own = programFiles + "\\" + kProductName;
        directory_ = FolderExists(own) ? own : programFiles;
    } else {
        std::string moved;
        if (HasDrivePart(directory_)) {
            moved = directory_;
            moved[0] = letter;
        }
        directory_ = !moved.empty() && FolderExists(moved) ? moved : std::string(1, letter) + ":\\";
    }
    if (!changingDrive_) {
        Rebuild();
        DoChange();
    }
}

void TDirectoryListBox::SetDirectory(const std::string& path) {
    if (path.empty() || Compare(path, directory_) == 0) return;
    std::string dir = path;
    while (!FolderExists(dir)) {
        if (IsDriveRoot(dir)) break;
        if (dir.back() == '\\') dir.pop_back();
        const size_t cut = dir.rfind('\\');
        if (cut == std::string::npos) {
            dir.clear();
            break;
        }
        dir.resize(cut == 2 && HasDrivePart(dir) ? 3 : cut);
        if (dir.empty()) break;
    }
    // Nothing left that exists: the current folder stays.
    if (dir.empty() || !FolderExists(dir)) return;
    const bool driveChanged = !HasDrivePart(directory_) || !HasDrivePart(dir) ||
                              UpperLetter(directory_[0]) != UpperLetter(dir[0]);
    directory_ = dir;
    if (driveChanged && HasDrivePart(dir)) {
        changingDrive_ = true;
        if (driveBox_) {
            driveBox_->SetDrive(dir[0]);
        } else {
            SetDrive(dir[0]);
        }
        changingDrive_ = false;
    }
    Rebuild();
    DoChange();
}

void TDirectoryListBox::Rebuild() {
    items_.clear();
    objects_.clear();
    pathItems_ = 0;
    if (HasDrivePart(directory_)) {
        const std::string root = directory_.substr(0, 2) + "\\";
        DWORD flags = 0;
        const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
        if (GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
            keepsCase_ = (flags & (FS_CASE_IS_PRESERVED | FS_CASE_SENSITIVE)) != 0;
            caseSensitive_ = (flags & FS_CASE_SENSITIVE) != 0;
        }
        SetErrorMode(oldMode);
        // The path from the root down, cut at each backslash from the end.
        std::vector<std::string> path;
        std::string level = directory_;
        if (level.size() > 3 && level.back() == '\\') level.pop_back();
        for (;;) {
            if (IsDriveRoot(level)) {
                path.push_back(level.substr(0, 2) + "\\");
                break;
            }
            path.push_back(level);
            const size_t cut = level.rfind('\\');
            if (cut == std::string::npos) break;
            level.resize(cut == 2 ? 3 : cut);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            items_.push_back(*it);
            objects_.push_back(kGlyphOpenFolder);
        }
        pathItems_ = static_cast<int>(items_.size());
        TStringList folders;
        folders.SetSorted(true);
        std::string base = directory_;
        if (base.back() != '\\') base += '\\';
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((base + "*.*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
                const std::string name = found.cFileName;
                if (name == "." || name == "..") continue;
                folders.Add(base + name);
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        for (int i = 0; i < folders.Count(); ++i) {
            items_.push_back(folders.Get(i));
            objects_.push_back(kGlyphClosedFolder);
        }
    }
    if (!HandleAllocated()) return;
    HWND h = Handle();
    SendMessageA(h, WM_SETREDRAW, FALSE, 0);
    SendMessageA(h, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto index = SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items_[i].c_str()));
        if (index >= 0) SendMessageA(h, LB_SETITEMDATA, index, objects_[i]);
    }
    SendMessageA(h, WM_SETREDRAW, TRUE, 0);
    SendMessageA(h, LB_SETCURSEL, pathItems_ - 1, 0);
    InvalidateRect(h, nullptr, TRUE);
}

std::string TDirectoryListBox::DisplayText(int index) const {
    const std::string text = ItemText(index);
    if (index == 0 && IsDriveRoot(text)) return text.substr(0, 2);
    const size_t cut = text.rfind('\\');
    std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    if (!keepsCase_ && !name.empty()) {
        std::string lower(name.size() * 2 + 1, '\0');
        const int n = LCMapStringA(CompareLocale(), LCMAP_LOWERCASE, name.c_str(), static_cast<int>(name.size()),
                                   lower.data(), static_cast<int>(lower.size()));
        if (n > 0) name.assign(lower.c_str(), static_cast<size_t>(n));
    }
    return name;
}

void TDirectoryListBox::DoChange() {
    if (OnChange) OnChange(this);
}

void TDirectoryListBox::DrawItem(const void* drawItem) {
    const auto& item = *static_cast<const DRAWITEMSTRUCT*>(drawItem);
    const int index = static_cast<int>(item.itemID);
    if (index < 0) return;
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int step = ScaleForLargeFont(12);
    const int indent = (index < pathItems_ ? step * index : (Depth() + 1) * step) + 3;
    const int left = item.rcItem.left + indent;
    const int width = DrawDriveListGlyph(dc, static_cast<int>(ItemObject(index)), left, item.rcItem.top,
                                         item.rcItem.bottom, 0);
    RECT text = item.rcItem;
    text.left = left + width + 4;
    HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string caption = DisplayText(index);
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

void TDirectoryListBox::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_DRAWITEM:
            DrawItem(reinterpret_cast<const void*>(m.lParam));
            m.result = 1;
            return;
        case RM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(m.lParam);
            HDC dc = MeasuringDC();
            HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
            TEXTMETRICA tm{};
            GetTextMetricsA(dc, &tm);
            SelectObject(dc, old);
            measure->itemHeight = static_cast<UINT>(std::max<int>(tm.tmHeight, ScaleToScreenDpi(16)) + 2);
            m.result = 1;
            return;
        }
        case RM_COMMAND:
            if (HIWORD(m.wParam) == LBN_SELCHANGE) {
                const int index = ItemIndex();
                if (index >= 0) SetDirectory(ItemText(index));
                return;
            }
            break;
    }
    TWinControl::Dispatch(m);
}
