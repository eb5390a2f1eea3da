// Two owner-drawn controls for choosing a folder: the drive box lists the drives of one kind (never
// A:, B: or CD-ROM drives), the folder list shows the path of the current folder from its drive's root
// and the folder's sub-folders. A drive box linked to a folder list moves it to the chosen drive.
//
// Files: DriveComboBox.cpp, DirectoryListBox.cpp, DriveQuery.cpp (what the system says of its drives).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/WinControl.h"

class TDirectoryListBox;

// What the lists ask of the system about drives; tests answer with drives of their own. A null entry
// asks the system.
struct TDriveQueryServices {
    uint32_t (*logicalDrives)() = nullptr;                               // bit 0 A:, bit 25 Z:
    uint32_t (*driveType)(char letter) = nullptr;                        // DRIVE_FIXED, DRIVE_CDROM, ...
    bool (*isRemovable)(char letter) = nullptr;                          // removable media or a USB disk
    bool (*volumeLabel)(char letter, std::string& label) = nullptr;     // false when it cannot be read
    bool (*remoteName)(char letter, std::string& name) = nullptr;       // a network drive's share
};
TDriveQueryServices SetDriveQueryServices(const TDriveQueryServices& services);  // returns the previous ones
const TDriveQueryServices& DriveQueryServices();
// The entries with the system's answers where the services have none.
uint32_t QueryLogicalDrives();
uint32_t QueryDriveType(char letter);
bool QueryIsRemovable(char letter);
bool QueryVolumeLabel(char letter, std::string& label);
bool QueryRemoteName(char letter, std::string& name);

// Letters A to Z only made lower case; a double-byte character is kept whole.
std::string LowerAsciiKeepDbcs(const std::string& text);

enum TDriveKind : uint8_t { dkAll = 0, dkFixed = 1, dkRemovable = 2 };

class TDriveComboBox : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDriveComboBox(TComponent* owner);
    ~TDriveComboBox() override;

    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    // The drives from C: to Z: of the kind: "x: " and the description (a network drive's remote name,
    // else the volume label in square brackets), lower case; the glyph number as the item's object.
    void BuildList();
    // The drive's item is selected and a linked folder list follows.
    void SetDrive(char letter);
    char Drive() const { return drive_; }
    void SetDirList(TDirectoryListBox* list);
    TDirectoryListBox* DirList() const { return dirList_; }
    TDriveKind Kind() const { return kind_; }
    void SetKind(TDriveKind kind) { kind_ = kind; }

    int ItemCount() const;
    std::string ItemText(int index) const;
    intptr_t ItemObject(int index) const;
    int ItemIndex() const;

private:
    friend class TDirectoryListBox;
    void DrawItem(const void* drawItem);

    char drive_ = 0;        // lower case; 0 for none
    uint32_t driveSet_ = 0;  // the logical drives when the list was built
    TDriveKind kind_ = dkAll;
    TDirectoryListBox* dirList_ = nullptr;  // not owned; watched
};

class TDirectoryListBox : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDirectoryListBox(TComponent* owner);
    ~TDirectoryListBox() override;

    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    // The Program Files drive goes to the program's folder there; another drive keeps the path when it
    // exists on it, else its root.
    void SetDrive(char letter);
    // A folder that does not exist is cut back to its deepest existing ancestor; a path with nothing
    // left to cut keeps the current folder.
    void SetDirectory(const std::string& path);
    const std::string& Directory() const { return directory_; }
    // The items again: the path from the root down, then the sub-folders, sorted.
    void Rebuild();
    // 0 when equal, in the comparison locale; without case unless the volume is case-sensitive.
    int Compare(const std::string& a, const std::string& b) const;
    // The text an item shows: "x:" for the root, else the last name in the display case.
    std::string DisplayText(int index) const;

    int ItemCount() const;
    std::string ItemText(int index) const;
    intptr_t ItemObject(int index) const;
    int ItemIndex() const;
    TNotifyEvent OnChange;

private:
    friend class TDriveComboBox;
    void DoChange();
    void DrawItem(const void* drawItem);
    // The number of backslashes in the directory, a trailing one not counted.
    int Depth() const;

    TDriveComboBox* driveBox_ = nullptr;  // not owned; watched
    bool changingDrive_ = false;
    bool keepsCase_ = true;
    bool caseSensitive_ = false;
    std::string directory_ = std::string(1, '\0');  // matches no drive until set
    std::vector<std::string> items_;                 // the texts while there is no window
    std::vector<intptr_t> objects_;
    int pathItems_ = 0;
};

// Draws a glyph of the shared strip on the window colour, height pixels high (0: as it is), at left,
// centred between top and bottom; answers the drawn width.
int DrawDriveListGlyph(HDC dc, int glyph, int left, int top, int bottom, int height);
