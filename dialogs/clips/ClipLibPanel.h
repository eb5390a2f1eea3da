// The clip library pane of the Control Board: the library's folder tree above the selected folder's clips (rows
// with icons, or thumbnails), and below them a preview of the highlighted clip. The highlighted clip is the
// option "RecentClip", which the clip commands act on; the pane runs those commands through its owner.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/clips/ClipPaneLayout.h"
#include "framework/base/CustomControl.h"
#include "framework/panels/ListBoxEx.h"

class TBitmap;
class TButton;
class TCheckBox;
class TClipIconCache;
class TClipLibFolder;
class TClipLibPanel;
class TLabel;
class TPaintBox;
class TPanel;
class TTreeViewEx;

// The list of the selected folder's clips; "(None)" alone when it has none. Enter acts as a double click, Delete
// deletes the clip, a press and a move with the left button drags it.
class TClipListBox : public TListBoxEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TClipListBox(TComponent* owner);

    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DblClick() override;

    TClipLibPanel* Pane = nullptr;
    TPoint32 PressPoint{-1, -1};
    bool Pressed = false;
};

class TClipLibPanel : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TClipLibPanel(TComponent* owner);
    ~TClipLibPanel() override;

    // Reads the library when it was not read yet, and rebuilds the tree or the list where the disk changed.
    void Refresh();
    void Layout(int32_t width, int32_t height);
    // The folder tree from the library; the root becomes the selected folder.
    void RefreshTree();
    // The list from the selected folder (in place when the count is the same).
    void UpdateClipList();
    // "RecentClip" from the list's selection; the preview is marked for redrawing when it names another clip.
    void SelectionChanged();
    void UpdatePreview();
    TClipLibFolder* GetSelectedFolder() const;
    // Selects the folder (a path with or without the trailing backslash); false when the tree has none.
    bool SelectFolder(const std::string& path);
    // Selects the clip of the shown folder by file name; false when it is not listed.
    bool SelectClip(const std::string& fileName);

    // The highlighted clip's path; empty when the folder has none.
    std::string HighlightedClip() const;
    bool FolderHasClips() const;
    const TClipPaneLayout& CurrentLayout() const { return layout_; }
    const std::vector<TClipLibFolder*>& Folders() const { return folders_; }
    // The list's item text as drawn in rows: the name without extension, shortened to the width.
    std::string RowText(int32_t index, int32_t width, const std::function<int32_t(const std::string&)>& measure) const;
    // The drag of the highlighted clip: the system loop offering the clip library's own format.
    void StartClipDrag();
    // The list's hint for the item under the point.
    std::string HintAt(TPoint32 point);

    TLabel* TitleLbl = nullptr;
    TTreeViewEx* Tree = nullptr;
    TLabel* ClipsLbl = nullptr;
    TCheckBox* ThumbChkBx = nullptr;
    TClipListBox* ClipLstBx = nullptr;
    TPanel* PreviewPnl = nullptr;
    TCheckBox* PreviewChkBx = nullptr;
    TButton* PreviewBtn = nullptr;
    TPaintBox* PreviewBox = nullptr;

    // The pane's owner runs commands and refreshes the interface; nil: nothing happens.
    std::function<void(int32_t id)> OnCommand;
    std::function<void()> OnUpdateUI;
    // The clip library's folder; nil or empty: none.
    std::function<std::string()> LibraryFolder;
    // A drag starts its system loop here; tests put their own in.
    std::function<void()> RunDrag;

    bool PreviewPending = false;
    bool PreviewShown = false;  // a clip, not "(None)"
    std::string PreviewPath;

private:
    void DrawItem(int32_t index, const TRect& rect, uint32_t state);
    void PaintPreview();
    void FolderSelected();
    void ThumbnailsClick();
    void ShowPreviewClick();
    void RunCommand(int32_t id);
    void UpdateUI();
    TClipPaneState PaneState() const;
    void RenderPreview();

    std::unique_ptr<TClipIconCache> icons_;
    std::unique_ptr<TBitmap> preview_;
    std::vector<TClipLibFolder*> folders_;          // tree keys are indexes
    std::vector<std::string> shownFolders_;         // the paths the tree was built from
    std::vector<std::pair<std::string, int32_t>> shownClips_;
    std::string currentFolder_;
    TClipPaneLayout layout_;
    int32_t treeTop_ = 0, treeLeft_ = 0;
    int32_t width_ = 0, height_ = 0;
    bool notifications_ = false;
    bool thumbnailMode_ = false;
    std::string hint_;

    friend class TClipListBox;
};

// The pane while it exists (one at a time); nil otherwise.
TClipLibPanel* ClipLibPanel();
// The pane as a child of owner.
TClipLibPanel* CreateClipLibPanel(TComponent* owner);
