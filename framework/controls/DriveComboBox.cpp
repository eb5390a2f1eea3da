// TDriveComboBox: the drives of one kind in an owner-drawn combo box.
#include <windows.h>

#include "foundation/numbers/Units.h"
#include "framework/base/ControlCanvas.h"
#include "framework/controls/DriveLists.h"
#include "graphics/Brush.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"

namespace {

// Fills a combo box with the drives from C: to Z: that fit kind_ and keeps a linked folder list on
// the chosen one. BuildList writes each item with its drive letter first, and both SetDrive and
// Dispatch rely on that to match item and drive. A choice by the user goes from Dispatch to
// SetDrive, which stores the letter, selects the item and passes the drive to the folder list.
constexpr intptr_t kGlyphRemovable = 3;
constexpr intptr_t kGlyphFixed = 2;

}  // namespace

const TClassInfo& TDriveComboBox::StaticClass() {
    static const TClassInfo info("TDriveComboBox", &TComboBox::StaticClass(), ClassCreator<TDriveComboBox>());
    return info;
}

TDriveComboBox::TDriveComboBox(TComponent* owner) : TComboBox(owner) {
    SetStyle(csOwnerDrawFixed);
}

TDriveComboBox::~TDriveComboBox() {
    // Clears the folder list's plain pointer to this box before the box is gone.
    if (dirList_) dirList_->driveBox_ = nullptr;
}

void TDriveComboBox::CreateWnd() {
    TComboBox::CreateWnd();
    if (!HandleAllocated()) return;
    BuildList();
    const char drive = drive_;
    // With drive_ at 0, SetDrive cannot take its early return, so the drive is selected again in
    // the new window's list.
    drive_ = 0;
    if (drive) SetDrive(drive);
}

void TDriveComboBox::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TComboBox::ComponentNotify(component, operation);
    if (operation == opRemove && component == dirList_) dirList_ = nullptr;
}

void TDriveComboBox::BuildList() {
    TUpdateScope update(Items());
    Items().Clear();
    driveSet_ = QueryLogicalDrives();
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        // Bit 0 stands for A:, so C: is tested with bit 2.
        if (!(driveSet_ & (1u << (letter - 'A')))) continue;
        const uint32_t type = QueryDriveType(letter);
        if (type == DRIVE_CDROM) continue;
        const bool removable = QueryIsRemovable(letter);
        // dkFixed leaves out removable drives, dkRemovable leaves out the others, and dkAll keeps
        // both.
        if (removable ? kind_ == dkFixed : kind_ == dkRemovable) continue;
        std::string description;
        std::string name;
        if (type == DRIVE_REMOTE && QueryRemoteName(letter, name)) {
            description = name;
        } else if (QueryVolumeLabel(letter, name) && !name.empty()) {
            description = "[" + name + "]";
        }
        // Only the description is lower-cased: D: with the label DATA gives "D: [data]". Without a
        // readable name or label the text is just "D: ".
        const std::string text = std::string(1, letter) + ": " + LowerAsciiKeepDbcs(description);
        Items().AddObject(text, reinterpret_cast<void*>(removable ? kGlyphRemovable : kGlyphFixed));
    }
}

void TDriveComboBox::SetDrive(char letter) {
    const char upper = UpperAsciiLetter(letter);
    const bool hasWindow = HandleAllocated();
    // Without a window or a selected item the call goes on even for the same drive.
    if (hasWindow && GetItemIndex() >= 0 && drive_ && UpperAsciiLetter(drive_) == upper) return;
    drive_ = (upper >= 'A' && upper <= 'Z') ? static_cast<char>(upper + 32) : letter;
    if (hasWindow) {
        // If the drive is not listed, the selection stays, but drive_ and the folder list still
        // change.
        for (int i = 0; i < Items().Count(); ++i) {
            const std::string text = Items().Get(i);
            if (text.size() >= 2 && UpperAsciiLetter(text[0]) == upper && text[1] == ':') {
                SetItemIndex(i);
                break;
            }
        }
    }
    if (dirList_) dirList_->SetDrive(letter);
    if (hasWindow) InvalidateRect(Handle(), nullptr, TRUE);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    // The old list is unlinked first, so it no longer calls this box.
    if (dirList_) dirList_->driveBox_ = nullptr;
    dirList_ = list;
    if (list) {
        list->driveBox_ = this;
        NotifyOnFree(list);
    }
}

// The selected item is drawn on the window colour like the others.
void TDriveComboBox::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState) {
    Canvas().Brush().SetColor(kColorWindow);
    Canvas().Font().SetColor(kColorWindowText);
    const auto glyph = static_cast<int>(reinterpret_cast<intptr_t>(Items().GetObject(index)));
    DrawDriveListItem(Canvas(), rect, glyph, rect.left + ScaleForLargeFont(2), ScaleToScreenDpi(11),
                      ScaleForLargeFont(6), Items().Get(index));
}

void TDriveComboBox::MeasureItem(int32_t, int32_t& height) {
    height = DriveListItemHeight(Font());
}

void TDriveComboBox::Dispatch(TMessage& m) {
    const bool selected = m.msg == RM_COMMAND && HIWORD(m.wParam) == CBN_SELCHANGE;
    TComboBox::Dispatch(m);
    if (!selected) return;
    const std::string text = GetSelectedText();
    // The first character of an item is its drive letter, as BuildList wrote it.
    if (!text.empty()) SetDrive(text[0]);
}
