// TDirectoryListBox: the current folder's path and sub-folders in an owner-drawn list box.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "foundation/strings/CompareLocale.h"
#include "foundation/files/FileNames.h"
#include "foundation/FolderEntries.h"
#include "foundation/program/ProductName.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/StringList.h"
#include "foundation/numbers/Units.h"
#include "framework/base/ControlCanvas.h"
#include "framework/controls/DriveLists.h"
#include "graphics/Font.h"

namespace {

// Keeps a current folder and shows it as a list: the path from the drive root down, then the
// sub-folders. SetDirectory and SetDrive change directory_, Rebuild derives items_ and objects_
// from it and copies them to the window if there is one, and OnChange follows. Choosing an item
// comes in through Dispatch and goes back to SetDirectory with the item's full path. A linked
// drive box is told when the drive changes and calls SetDrive here in return, so the order of
// steps in SetDirectory matters.
constexpr intptr_t kGlyphClosedFolder = 0;
constexpr intptr_t kGlyphOpenFolder = 1;

bool HasDrivePart(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && UpperAsciiLetter(path[0]) >= 'A' && UpperAsciiLetter(path[0]) <= 'Z';
}

// True for "C:" and "C:\", false for "C:\a" and for a path without a drive letter.
bool IsDriveRoot(const std::string& path) {
    return HasDrivePart(path) && (path.size() == 2 || (path.size() == 3 && path[2] == '\\'));
}

std::string ProgramFilesFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, path))) return std::string();
    return NarrowFileName(path);
}

}  // namespace

const TClassInfo& TDirectoryListBox::StaticClass() {
    static const TClassInfo info("TDirectoryListBox", &TListBox::StaticClass(),
                                 ClassCreator<TDirectoryListBox>());
    return info;
}

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TListBox(owner) {
    SetBounds(Left(), Top(), 145, 97);
    SetStyle(lbOwnerDrawFixed);
}

TDirectoryListBox::~TDirectoryListBox() {
    // The drive box holds a plain pointer back to this list, which must not outlive it.
    if (driveBox_) driveBox_->dirList_ = nullptr;
}

// The items are as high as the font needs before the window asks.
void TDirectoryListBox::CreateWnd() {
    SetItemHeight(DriveListItemHeight(Font()));
    TListBox::CreateWnd();
    if (!HandleAllocated()) return;
    Rebuild();
    // The depth is also the index of the current folder: "C:\a\b" has two backslashes and is item
    // 2, after "C:\" and "C:\a".
    SetItemIndex(Depth());
}

void TDirectoryListBox::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TListBox::ComponentNotify(component, operation);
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
    // A failed call returns 0, which ends up as 1, so such strings count as different.
    return result == CSTR_EQUAL ? 0 : result == CSTR_LESS_THAN ? -1 : 1;
}

void TDirectoryListBox::SetDrive(char letter) {
    if (static_cast<unsigned char>(letter) <= 32) return;
    const char upper = UpperAsciiLetter(letter);
    // Being on the drive already changes nothing and raises no event. This also ends the round
    // trip when SetDirectory has set the folder and the drive box calls back.
    if (HasDrivePart(directory_) && UpperAsciiLetter(directory_[0]) == upper) return;
    const std::string programFiles = ProgramFilesFolder();
    if (HasDrivePart(programFiles) && UpperAsciiLetter(programFiles[0]) == upper) {
        const std::string own = programFiles + "\\" + kProductName;
        directory_ = FolderExists(own) ? own : programFiles;
    } else {
        std::string moved;
        if (HasDrivePart(directory_)) {
            moved = directory_;
            // From "C:\work", the letter d tries "d:\work" and falls back to "d:\" if that folder
            // does not exist.
            moved[0] = letter;
        }
        directory_ = !moved.empty() && FolderExists(moved) ? moved : std::string(1, letter) + ":\\";
    }
    // During a drive change made by SetDirectory, that method rebuilds and raises the event
    // itself.
    if (!changingDrive_) {
        Rebuild();
        DoChange();
    }
}

void TDirectoryListBox::SetDirectory(const std::string& path) {
    if (path.empty() || Compare(path, directory_) == 0) return;
    std::string dir = path;
    // Drops one name per round: if only "C:\a" exists, "C:\a\b\c" becomes "C:\a\b" and then
    // "C:\a". A drive root or a path without a backslash ends the loop.
    while (!FolderExists(dir)) {
        if (IsDriveRoot(dir)) break;
        if (dir.back() == '\\') dir.pop_back();
        const size_t cut = dir.rfind('\\');
        if (cut == std::string::npos) {
            dir.clear();
            break;
        }
        // A cut at index 2 keeps the backslash, so "C:\a" becomes "C:\"; a bare "C:" would mean
        // the drive's current directory.
        dir.resize(cut == 2 && HasDrivePart(dir) ? 3 : cut);
        if (dir.empty()) break;
    }
    // Nothing left that exists: the current folder stays.
    if (dir.empty() || !FolderExists(dir)) return;
    // Must be worked out before directory_ is overwritten. The initial value has no drive part, so
    // the first folder set counts as a change.
    const bool driveChanged = !HasDrivePart(directory_) || !HasDrivePart(dir) ||
                              UpperAsciiLetter(directory_[0]) != UpperAsciiLetter(dir[0]);
    // Set before the drive is announced, so that the SetDrive call coming back finds this drive
    // current and leaves the folder alone.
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
        // Keeps the system from showing an error box for a drive without a disk; the old mode is
        // restored below. If the query fails, both case flags keep their earlier values.
        const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
        if (GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
            keepsCase_ = (flags & (FS_CASE_IS_PRESERVED | FS_CASE_SENSITIVE)) != 0;
            caseSensitive_ = (flags & FS_CASE_SENSITIVE) != 0;
        }
        SetErrorMode(oldMode);
        // The path from the root down, cut at each backslash from the end.
        std::vector<std::string> path;
        std::string level = directory_;
        // Without this, "C:\a\" would list the folder twice, once with the backslash and once
        // without.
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
        // Items below this index are the path, the rest sub-folders; DrawItem indents by it and
        // the selection is its last path item.
        pathItems_ = static_cast<int>(items_.size());
        TStringList folders;
        folders.SetSorted(true);
        std::string base = directory_;
        if (base.back() != '\\') base += '\\';
        ForEachFolderEntry(base + "*.*", [&](const TFolderEntry& entry) {
            // Full paths are stored, so that a chosen item can go straight to SetDirectory;
            // DisplayText shortens them for drawing.
            if (entry.IsFolder()) folders.Add(base + entry.name);
            return true;
        });
        for (int i = 0; i < folders.Count(); ++i) {
            items_.push_back(folders.Get(i));
            objects_.push_back(kGlyphClosedFolder);
        }
    }
    if (!HandleAllocated()) return;
    {
        TUpdateScope update(Items());
        Items().Clear();
        for (size_t i = 0; i < items_.size(); ++i) Items().AddObject(items_[i], reinterpret_cast<void*>(objects_[i]));
    }
    SetItemIndex(pathItems_ - 1);
}

std::string TDirectoryListBox::DisplayText(int index) const {
    const std::string text = ItemText(index);
    // The text after the last backslash of "C:\" would be empty, so the root is shown as "C:".
    if (index == 0 && IsDriveRoot(text)) return text.substr(0, 2);
    const size_t cut = text.rfind('\\');
    std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    if (!keepsCase_ && !name.empty()) {
        std::string lower(name.size() * 2 + 1, '\0');
        // With an explicit length the count excludes a terminator. A failed mapping returns 0 and
        // leaves the name as it was.
        const int n = LCMapStringA(CompareLocale(), LCMAP_LOWERCASE, name.c_str(), static_cast<int>(name.size()),
                                   lower.data(), static_cast<int>(lower.size()));
        if (n > 0) name.assign(lower.c_str(), static_cast<size_t>(n));
    }
    return name;
}

void TDirectoryListBox::DoChange() {
    if (OnChange) OnChange(this);
}

void TDirectoryListBox::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState) {
    const int step = ScaleForLargeFont(12);
    // Path items step in by their index, and sub-folders all stand one step below the current
    // folder. For "C:\a\b" and a step of 12, the path is at 3, 15 and 27 and the sub-folders at
    // 39.
    const int indent = (index < pathItems_ ? step * index : (Depth() + 1) * step) + 3;
    DrawDriveListItem(Canvas(), rect, static_cast<int>(ItemObject(index)), rect.left + indent, 0, 4,
                      DisplayText(index));
}

void TDirectoryListBox::Dispatch(TMessage& m) {
    // Noted before the base class handles the message, which it may change; the new index is read
    // afterwards.
    const bool selected = m.msg == RM_COMMAND && HIWORD(m.wParam) == LBN_SELCHANGE;
    TListBox::Dispatch(m);
    if (!selected) return;
    const int32_t index = GetItemIndex();
    // ItemText returns a copy, so the path survives Rebuild clearing items_.
    if (index >= 0) SetDirectory(ItemText(index));
}
