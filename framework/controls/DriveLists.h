// Two owner-drawn controls for choosing a folder: the drive box lists the drives of one kind (never
// A:, B: or CD-ROM drives), the folder list shows the path of the current folder from its drive's root
// and the folder's sub-folders. A drive box linked to a folder list moves it to the chosen drive.
//
// Files: DriveComboBox.cpp, DirectoryListBox.cpp, DriveListItems.cpp (drawing and item height),
// DriveQuery.cpp (what the system says of its drives).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"

class TCanvas;
class TDirectoryListBox;
class TFont;

// What the lists ask of the system about drives; tests answer with drives of their own. A null entry
// asks the system.
struct TDriveQueryTestHooks {
    uint32_t (*logicalDrives)() = nullptr;                               // bit 0 A:, bit 25 Z:
    uint32_t (*driveType)(char letter) = nullptr;                        // DRIVE_FIXED, DRIVE_CDROM, ...
    bool (*isRemovable)(char letter) = nullptr;                          // removable media or a USB disk
    bool (*volumeLabel)(char letter, std::string& label) = nullptr;     // false when it cannot be read
    bool (*remoteName)(char letter, std::string& name) = nullptr;       // a network drive's share
};
// The entries with the system's answers where the services have none.
uint32_t QueryLogicalDrives();
uint32_t QueryDriveType(char letter);
bool QueryIsRemovable(char letter);
bool QueryVolumeLabel(char letter, std::string& label);
bool QueryRemoteName(char letter, std::string& name);

// Letters A to Z only made lower case; a double-byte character is kept whole.
std::string LowerAsciiKeepDbcs(const std::string& text);
// A letter from a to z made upper case; any other character as it is.
char UpperAsciiLetter(char c);

enum TDriveKind : uint8_t { dkAll = 0, dkFixed = 1, dkRemovable = 2 };

// An owner-drawn combo box whose items are the drives; each item's object is its glyph number.
class TDriveComboBox : public TComboBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDriveComboBox(TComponent* owner);
    ~TDriveComboBox() override;

    void CreateWnd() override;
    void Dispatch(TMessage& message) override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(int32_t index, int32_t& height) override;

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

private:
    friend class TDirectoryListBox;

    char drive_ = 0;        // lower case; 0 for none
    uint32_t driveSet_ = 0;  // the logical drives when the list was built
    TDriveKind kind_ = dkAll;
    TDirectoryListBox* dirList_ = nullptr;  // not owned; watched
};

// An owner-drawn list box whose items are the path from the root down and the sub-folders; it keeps
// them itself too, so that they can be read before it has a window.
class TDirectoryListBox : public TListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDirectoryListBox(TComponent* owner);
    ~TDirectoryListBox() override;

    void CreateWnd() override;
    void Dispatch(TMessage& message) override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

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
    TNotifyEvent OnChange;

private:
    friend class TDriveComboBox;
    void DoChange();
    // The number of backslashes in the directory, a trailing one not counted.
    int Depth() const;

    TDriveComboBox* driveBox_ = nullptr;  // not owned; watched
    bool changingDrive_ = false;
    bool keepsCase_ = true;
    bool caseSensitive_ = false;
    std::string directory_ = std::string(1, '\0');  // matches no drive until set
    std::vector<std::string> items_;                 // what the window shows, also without one
    std::vector<intptr_t> objects_;
    int pathItems_ = 0;
};

// Draws a glyph of the shared strip on the window colour, height pixels high (0: as it is), at left,
// centred between top and bottom; answers the drawn width.
int DrawDriveListGlyph(HDC dc, int glyph, int left, int top, int bottom, int height);
// Fills the item with the canvas's brush, draws the glyph at left and the text gap pixels right of it in
// the canvas's font, both centred vertically.
void DrawDriveListItem(TCanvas& canvas, const TRect& rect, int glyph, int left, int glyphHeight, int gap,
                       const std::string& text);
// The height of an item in the font: its line, at least 16 pixels at 96 dots per inch, and 2 more.
int DriveListItemHeight(TFont& font);
