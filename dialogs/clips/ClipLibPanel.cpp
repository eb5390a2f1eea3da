// The clip library pane. The pane keeps copies of what it last showed (the tree's folder paths, the folder's clip
// list) so that the board's frequent refreshes rebuild only after the library on disk changed.
#include "dialogs/clips/ClipLibPanel.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "dialogs/clips/ClipDragSource.h"
#include "dialogs/clips/ClipPreviewWindow.h"
#include "dialogs/format/UndefinedValues.h"
#include "editing/commands/PictureShapes.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "framework/panels/TreeViewEx.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/Picture.h"
#include "print/DocPreviewer.h"
#include "tools/clips/ClipIconCache.h"
#include "tools/clips/ClipLibrary.h"
#include "tools/clips/InlinePreviewCache.h"

namespace {

// Runs the pane made of a folder tree, the chosen folder's clip list and a preview. Refresh
// compares the library with the copies kept here and rebuilds the tree, refills the list or just
// swaps the folder pointers. A choice in the tree goes through FolderSelected and UpdateClipList
// to SelectionChanged, which stores the highlighted path in the recentClip option and marks the
// preview as pending; a later Refresh renders it. Tree keys are indexes into folders_, so the two
// must be rebuilt together. notifications_ keeps the pane's own changes from returning through the
// handlers.
TClipLibPanel* gPanel = nullptr;

constexpr const char* kNone = "(None)";

int32_t Scaled(int32_t n) {
    return ScaleForLargeFont(n);
}

uint8_t& ClipFlags() {
    return Options().misc.clipFlags;
}

// Lists a folder before its subfolders. RefreshTree depends on this order: when it reaches a
// folder, the parent's node already exists.
void CollectFolders(TClipLibFolder& folder, std::vector<TClipLibFolder*>& out) {
    out.push_back(&folder);
    for (const auto& sub : folder.folders) CollectFolders(*sub, out);
}

std::string WithoutBackslash(std::string path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

// Ignores case but not a trailing separator: "C:\Clips\" and "c:\clips\" match, "C:\Clips" and
// "C:\Clips\" do not. Callers that may get either form strip both sides first.
bool SamePath(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace

// --- the list ---------------------------------------------------------------------------------------------------

const TClassInfo& TClipListBox::StaticClass() {
    static const TClassInfo info("TClipListBox", &TListBoxEx::StaticClass(), ClassCreator<TClipListBox>());
    return info;
}

TClipListBox::TClipListBox(TComponent* owner) : TListBoxEx(owner) {
    SetStyle(lbOwnerDrawFixed);
    EnterAsDblClick = true;
    SetTag(5200);  // insert the clip
}

// Delete without modifiers becomes a pane command. The key is zeroed and the base class skipped,
// so the list does not handle the same press again; with Shift or Ctrl held the key takes the
// normal way.
void TClipListBox::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_DELETE && shift == 0 && Pane) {
        key = 0;
        Pane->RunCommand(5205);
        return;
    }
    TListBoxEx::KeyDown(key, shift);
}

// A left press is only remembered here, since MouseMove decides whether it becomes a drag. A right
// press moves the selection first, then SelectionChanged stores the clip, and UpdateUI comes last
// so that its handler finds the new clip in the options.
void TClipListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        PressPoint = MakePoint(x, y);
        Pressed = true;
    } else if (button == mbRight) {
        // The context menu and the tab toolbar act on the clip under the mouse.
        SetFocus();
        const int32_t index = ItemAtPos(MakePoint(x, y));
        if (index >= 0 && Pane && Pane->FolderHasClips()) {
            SetItemIndex(index);
            Pane->SelectionChanged();
            Pane->UpdateUI();
        }
    }
    TListBoxEx::MouseDown(button, shift, x, y);
}

void TClipListBox::MouseMove(TShiftState shift, int x, int y) {
    TListBoxEx::MouseMove(shift, x, y);
    if (!Pane) return;
    // The buttons' state is asked for on each move, so a press whose release never reached the
    // list is dropped at the next move instead of starting a drag later.
    const bool leftOnly = (GetKeyState(VK_LBUTTON) < 0) && GetKeyState(VK_RBUTTON) >= 0 && GetKeyState(VK_MBUTTON) >= 0;
    if (!leftOnly) Pressed = false;
    if (Pressed && (Options().optionFlags & kClipDragAndDropOption) && Pane->FolderHasClips() &&
        ClipDragStarts(PressPoint, MakePoint(x, y), GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG),
                       leftOnly)) {
        // Cleared before the drag, which runs its own message loop and takes the button's release;
        // the old press must not start a second drag.
        Pressed = false;
        Pane->StartClipDrag();
        return;
    }
    ReplaceHintAtCursor(*this, Pane->HintAt(MakePoint(x, y)));
}

// The command id is read from the tag, so a new tag changes what a double click does. In a folder
// without clips the list holds just the "(None)" row, and nothing runs.
void TClipListBox::DblClick() {
    TListBoxEx::DblClick();
    if (Pane && Pane->FolderHasClips()) Pane->RunCommand(static_cast<int32_t>(Tag()));
}

// --- the pane ---------------------------------------------------------------------------------------------------

const TClassInfo& TClipLibPanel::StaticClass() {
    static const TClassInfo info("TClipLibPanel", &TCustomControl::StaticClass(), ClassCreator<TClipLibPanel>());
    return info;
}

TClipLibPanel::TClipLibPanel(TComponent* owner) : TCustomControl(owner), icons_(std::make_unique<TClipIconCache>()) {
    gPanel = this;
    Font().SetName("Arial");
    TitleLbl = new TLabel(this);
    TitleLbl->SetCaption("Clip folders:");
    TitleLbl->Font().SetStyle(fsBold);
    TitleLbl->SetParent(this);
    Tree = new TTreeViewEx(this);
    Tree->TopLineRef = &treeTop_;
    Tree->HorzOffsetRef = &treeLeft_;
    Tree->SetParent(this);
    Tree->OnSelect = [this](TObject*, TPoint32) { FolderSelected(); };
    Tree->OnDblClick = [this](TObject*) {
        // A folder without subfolders has nothing to fold, so a double click on it changes
        // nothing.
        if (TTreeNodeEx* node = TTreeViewEx::FindNode(&Tree->Root, Tree->SelectedKey);
            node && node->Count() > 0) {
            node->Collapsed = node->Collapsed ? 0 : 1;
            Tree->UpdateView();
            Tree->Invalidate();
        }
    };
    ClipsLbl = new TLabel(this);
    ClipsLbl->SetCaption("Clips:");
    ClipsLbl->Font().SetStyle(fsBold);
    ClipsLbl->SetParent(this);
    ThumbChkBx = new TCheckBox(this);
    ThumbChkBx->SetCaption("Thumbnails");
    ThumbChkBx->SetParent(this);
    ThumbChkBx->OnClick = [this](TObject*) { ThumbnailsClick(); };
    ClipLstBx = new TClipListBox(this);
    ClipLstBx->Pane = this;
    ClipLstBx->SetParent(this);
    ClipLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawItem(index, rect, state);
    };
    ClipLstBx->OnClick = [this](TObject*) {
        if (!notifications_) return;
        SelectionChanged();
        UpdateUI();
    };
    PreviewPnl = new TPanel(this);
    PreviewPnl->SetBevelOuter(bvNone);
    PreviewPnl->SetParent(this);
    PreviewChkBx = new TCheckBox(this);
    PreviewChkBx->SetCaption("Show preview");
    PreviewChkBx->SetParent(PreviewPnl);
    PreviewChkBx->OnClick = [this](TObject*) { ShowPreviewClick(); };
    PreviewBtn = new TButton(this);
    PreviewBtn->SetCaption("Preview");
    PreviewBtn->SetParent(PreviewPnl);
    // The clip in its own window: a picture at its size, a document's first page at 100 per cent.
    PreviewBtn->OnClick = [this](TObject*) { ShowClipPreview(HighlightedClip()); };
    PreviewBox = new TPaintBox(this);
    PreviewBox->SetParent(PreviewPnl);
    PreviewBox->OnPaint = [this](TObject*) { PaintPreview(); };
    PreviewBox->OnDblClick = [this](TObject*) {
        if (PreviewShown) ShowClipPreview(HighlightedClip());
    };
    PreviewChkBx->SetChecked((ClipFlags() & clfShowPreview) != 0);
    ThumbChkBx->SetChecked((ClipFlags() & clfThumbnails) != 0);
    // Set after the check boxes have taken over the stored options: their click handlers test this
    // flag, and would otherwise write the flags back and lay out a pane still being built.
    notifications_ = true;
}

// The check matters when a second pane was created meanwhile: the constructor has then pointed
// gPanel at the newer one, which must stay reachable.
TClipLibPanel::~TClipLibPanel() {
    if (gPanel == this) gPanel = nullptr;
}

void TClipLibPanel::RunCommand(int32_t id) {
    if (OnCommand) OnCommand(id);
}

void TClipLibPanel::UpdateUI() {
    if (OnUpdateUI) OnUpdateUI();
}

// The selected key is used as an index into folders_; -1 (empty tree) or a key past the end gives
// nullptr. The result belongs to the clip library and may be replaced by a rescan, so ask again
// rather than keep it.
TClipLibFolder* TClipLibPanel::GetSelectedFolder() const {
    const int32_t key = Tree->SelectedKey;
    if (key < 0 || key >= static_cast<int32_t>(folders_.size())) return nullptr;
    return folders_[static_cast<size_t>(key)];
}

bool TClipLibPanel::FolderHasClips() const {
    const TClipLibFolder* folder = GetSelectedFolder();
    return folder && !folder->clips.empty();
}

TClipPaneState TClipLibPanel::PaneState() const {
    TClipPaneState state;
    const TClipLibFolder* folder = GetSelectedFolder();
    state.treeEmpty = folders_.empty();
    state.folderHasClips = folder && !folder->clips.empty();
    state.inImages = folder && folder->IsInImagesFolder();
    state.inSymbols = folder && folder->IsInSymbolsFolder();
    state.thumbnailOption = (ClipFlags() & clfThumbnails) != 0;
    return state;
}

// Joins folder path and file name without adding a separator, so the folder's path has to end with
// one. Before the list has a window its selection can't be asked for, and the first clip stands
// in. The result is empty when the folder has no clips or no row is selected.
std::string TClipLibPanel::HighlightedClip() const {
    const TClipLibFolder* folder = GetSelectedFolder();
    if (!folder || folder->clips.empty()) return {};
    const int32_t index = ClipLstBx->HandleAllocated() ? ClipLstBx->GetItemIndex() : 0;
    if (index < 0 || index >= static_cast<int32_t>(folder->clips.size())) return {};
    return folder->path + folder->clips[static_cast<size_t>(index)].first;
}

void TClipLibPanel::Refresh() {
    const std::string root = LibraryFolder ? LibraryFolder() : std::string();
    // Without a library folder the pane keeps showing what it had.
    if (root.empty()) return;
    TClipLibrary& library = ClipLibrary();
    // The tab's first showing reads the library afresh; later the library's own watchers keep it current.
    if (!library.root || shownFolders_.empty()) library.Rescan(root);
    if (!library.root) return;
    std::vector<TClipLibFolder*> folders;
    CollectFolders(*library.root, folders);
    std::vector<std::string> paths;
    paths.reserve(folders.size());
    for (const TClipLibFolder* f : folders) paths.push_back(f->path);
    // Compares the paths in tree order, so a folder added, removed, renamed or moved to another
    // place in the order counts as a new tree.
    const bool newTree = paths != shownFolders_;
    if (newTree) RefreshTree();
    else folders_ = std::move(folders);  // the same folders; the library may have made the objects anew
    const TClipLibFolder* folder = GetSelectedFolder();
    // Skipped after RefreshTree, which has already filled the list and chosen a row.
    if (!newTree && folder && folder->clips != shownClips_) {
        // The clip that was highlighted, or the one a command named since (renamed, the next after a deletion,
        // a clip just added), stays highlighted when this folder lists it; else the same row does.
        const int32_t row = ClipLstBx->GetItemIndex();
        // Copied before the list is touched, because SelectionChanged overwrites the option.
        const std::string recent = Options().misc.recentClip;
        UpdateClipList();
        const int32_t count = static_cast<int32_t>(folder->clips.size());
        // The row is clamped to the new list: row 4 with three clips left becomes row 2, and -1
        // (no selection) becomes row 0.
        if (count > 0 && (recent.empty() || !SamePath(ExtractFilePath(recent), folder->path) ||
                          !SelectClip(ExtractFileName(recent))))
            ClipLstBx->SetItemIndex(std::clamp(row, 0, count - 1));
        SelectionChanged();
    }
    // Selecting a clip merely marks the preview, so going quickly through the list does not load
    // each file; the drawing is done here.
    if (PreviewPending) UpdatePreview();
}

// Rebuilds nodes, folders_ and shownFolders_ in one pass, then restores the folder and the clip as
// far as the library still has them. The selection is settled before SelectionChanged runs at the
// end, since that call replaces the recent clip read just before.
void TClipLibPanel::RefreshTree() {
    TReadyGuard quiet(notifications_);
    // Saved now because currentFolder_ is set to the root further down, before the search for the
    // old folder.
    const std::string keep = currentFolder_;
    for (int i = 0; i < Tree->Root.Count(); ++i) delete Tree->Root.Child(i);
    Tree->Root.Clear();
    folders_.clear();
    shownFolders_.clear();
    TClipLibrary& library = ClipLibrary();
    if (library.root) CollectFolders(*library.root, folders_);
    std::vector<TTreeNodeEx*> nodes(folders_.size(), nullptr);
    for (size_t i = 0; i < folders_.size(); ++i) {
        TClipLibFolder* folder = folders_[i];
        shownFolders_.push_back(folder->path);
        auto* node = new TTreeNodeEx();
        // GetSelectedFolder turns this key back into a folder, so it must stay equal to the
        // position in folders_.
        node->NodeKey = static_cast<int32_t>(i);
        // A folder without a name is shown by its path, with the trailing separator removed.
        node->NodeText = folder->name.empty() ? WithoutBackslash(folder->path) : folder->name;
        // The first folder, the root, starts open and the others closed.
        node->Collapsed = i == 0 ? 0 : 1;
        TTreeNodeEx* parent = &Tree->Root;
        if (folder->parent) {
            // With the root at 0, A at 1 and A's subfolder B at 2, B finds its parent at 1, and
            // nodes[1] was filled one round earlier. A folder whose parent is not in the list goes
            // directly under the tree's root.
            const auto at = std::find(folders_.begin(), folders_.end(), folder->parent);
            if (at != folders_.end()) parent = nodes[static_cast<size_t>(at - folders_.begin())];
        }
        parent->AddChild(node);
        nodes[i] = node;
    }
    Tree->SelectedKey = folders_.empty() ? -1 : 0;
    currentFolder_ = folders_.empty() ? std::string() : folders_[0]->path;
    // A folder the user had chosen stays chosen when the new tree still has it.
    for (size_t i = 0; i < folders_.size() && !keep.empty(); ++i) {
        if (!SamePath(folders_[i]->path, keep)) continue;
        Tree->SelectedKey = static_cast<int32_t>(i);
        currentFolder_ = folders_[i]->path;
        // The chosen folder may lie inside closed ones; opening them makes the selection visible.
        TTreeViewEx::ExpandAncestors(nodes[i]);
    }
    // A tree that has no width yet is left to Layout, which updates the view once there is room.
    if (Tree->Width() > 0) Tree->UpdateView();
    Tree->Invalidate();
    UpdateClipList();
    if (FolderHasClips()) {
        const std::string recent = Options().misc.recentClip;
        // The recent clip is highlighted if it lies in the chosen folder and is still listed
        // there; otherwise the first clip is.
        if (recent.empty() || !SamePath(ExtractFilePath(recent), currentFolder_) || !SelectClip(ExtractFileName(recent)))
            ClipLstBx->SetItemIndex(0);
    }
    SelectionChanged();
}

// Choosing the folder already shown does nothing, which keeps the highlighted row. For another
// folder the list is refilled and its first clip selected with notifications off; UpdateUI follows
// outside that block, when list, option and layout agree.
void TClipLibPanel::FolderSelected() {
    if (!notifications_) return;
    const TClipLibFolder* folder = GetSelectedFolder();
    if (!folder || SamePath(folder->path, currentFolder_)) return;
    {
        TReadyGuard quiet(notifications_);
        currentFolder_ = folder->path;
        UpdateClipList();
        if (FolderHasClips()) ClipLstBx->SetItemIndex(0);
        SelectionChanged();
    }
    UpdateUI();
}

// Takes a path with or without a trailing separator and passes the choice on as a click in the
// tree would. It returns true once the folder is found, even if it was chosen already and the list
// stays as it is; an unknown path gives false and changes nothing.
bool TClipLibPanel::SelectFolder(const std::string& path) {
    const std::string wanted = WithoutBackslash(path);
    for (size_t i = 0; i < folders_.size(); ++i) {
        if (!SamePath(WithoutBackslash(folders_[i]->path), wanted)) continue;
        Tree->SelectedKey = static_cast<int32_t>(i);
        if (TTreeNodeEx* node = TTreeViewEx::FindNode(&Tree->Root, Tree->SelectedKey))
            TTreeViewEx::ExpandAncestors(node);
        if (Tree->Width() > 0) Tree->UpdateView();
        FolderSelected();
        return true;
    }
    return false;
}

// Expects the file name with its extension but without the folder, and searches the chosen folder
// alone. On false the selection is untouched, which lets callers fall back to a row of their own
// choice.
bool TClipLibPanel::SelectClip(const std::string& fileName) {
    const TClipLibFolder* folder = GetSelectedFolder();
    if (!folder) return false;
    for (size_t i = 0; i < folder->clips.size(); ++i) {
        if (!SamePath(folder->clips[i].first, fileName)) continue;
        ClipLstBx->SetItemIndex(static_cast<int32_t>(i));
        TReadyGuard quiet(notifications_);
        SelectionChanged();
        return true;
    }
    return false;
}

// Brings the list in line with the chosen folder: item height, rows, colours and the copy that
// Refresh compares with. It leaves choosing a row and calling SelectionChanged to the caller, and
// ends with Layout because the folder decides which controls are shown and whether thumbnails are
// used.
void TClipLibPanel::UpdateClipList() {
    const TClipLibFolder* folder = GetSelectedFolder();
    const TClipPaneState state = PaneState();
    thumbnailMode_ = ClipThumbnailMode(state);
    ClipLstBx->SetItemHeight(ClipItemHeight(state, Scaled));
    TStrings& items = ClipLstBx->Items();
    if (folder && !folder->clips.empty()) {
        const int32_t count = static_cast<int32_t>(folder->clips.size());
        // With the same number of rows the texts are replaced in place, without emptying the list.
        // The Enabled test is needed for a folder with one clip: the "(None)" row also makes a
        // count of one, but the list is disabled then and has to be refilled.
        if (items.Count() == count && ClipLstBx->Enabled()) {
            for (int32_t i = 0; i < count; ++i) {
                const auto& clip = folder->clips[static_cast<size_t>(i)];
                if (items[i] != clip.first) items.Put(i, clip.first);
                // The clip's number is stored in the pointer itself; it points to nothing and must
                // not be dereferenced or freed.
                items.PutObject(i, reinterpret_cast<void*>(static_cast<intptr_t>(clip.second)));
            }
        } else {
            items.BeginUpdate();
            items.Clear();
            for (const auto& clip : folder->clips)
                items.AddObject(clip.first, reinterpret_cast<void*>(static_cast<intptr_t>(clip.second)));
            items.EndUpdate();
        }
        ClipLstBx->Font().SetColor(static_cast<TColorValue>(GetSysColor(COLOR_WINDOWTEXT)));
        ClipLstBx->SetEnabled(true);
        shownClips_ = folder->clips;
    } else {
        items.BeginUpdate();
        items.Clear();
        items.Add(kNone);
        items.EndUpdate();
        // Disabled so that the "(None)" row can't be picked; the test above also relies on this to
        // tell the row from a real clip.
        ClipLstBx->SetEnabled(false);
        ClipLstBx->Font().SetColor(static_cast<TColorValue>(GetSysColor(COLOR_GRAYTEXT)));
        shownClips_.clear();
    }
    Layout(width_, height_);
    ClipLstBx->Invalidate();
}

// Has to run after each change of the highlighted row, because a drop target learns the dragged
// clip from the option written here. An unchanged path does not mark the preview again. With no
// clip the option becomes empty, and the next preview shows "(None)".
void TClipLibPanel::SelectionChanged() {
    TReadyGuard quiet(notifications_);
    const std::string clip = HighlightedClip();
    Options().misc.recentClip = clip;
    if (clip != PreviewPath) PreviewPending = true;
    // Follows the option, which may have been changed elsewhere; the guard keeps ShowPreviewClick
    // from taking this for a click.
    PreviewChkBx->SetChecked((ClipFlags() & clfShowPreview) != 0);
    PreviewBtn->SetVisible(FolderHasClips());
    Layout(width_, height_);
}

void TClipLibPanel::ThumbnailsClick() {
    if (!notifications_) return;
    if (ThumbChkBx->Checked()) ClipFlags() |= clfThumbnails;
    else ClipFlags() &= static_cast<uint8_t>(~clfThumbnails);
    // Read before the list is emptied, which loses the selection.
    const int32_t index = ClipLstBx->GetItemIndex();
    {
        TReadyGuard quiet(notifications_);
        ClipLstBx->Items().Clear();  // the item height changes: the list is filled anew
        UpdateClipList();
        if (index >= 0 && index < ClipLstBx->Items().Count()) ClipLstBx->SetItemIndex(index);
    }
    Layout(width_, height_);
}

// The order counts: Layout shows the box and gives it its size, and UpdatePreview draws only into
// a visible box with room. When the preview is switched off UpdatePreview returns at once and the
// pending mark remains.
void TClipLibPanel::ShowPreviewClick() {
    if (!notifications_) return;
    if (PreviewChkBx->Checked()) ClipFlags() |= clfShowPreview;
    else ClipFlags() &= static_cast<uint8_t>(~clfShowPreview);
    PreviewPending = true;
    Layout(width_, height_);
    UpdatePreview();
}

// Places the controls for the given size. The size is stored even when it is empty, because
// UpdateClipList and SelectionChanged repeat the layout with the stored values; an empty size
// stops before a control is moved.
void TClipLibPanel::Layout(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0) return;
    TClipPaneMetrics metrics;
    metrics.controlHeight = StdControlHeight();
    metrics.scale = Scaled;
    metrics.thumbnailsBoxWidth = ScaleForLargeFont(80);
    const bool previewOption = (ClipFlags() & clfShowPreview) != 0;
    layout_ = LayoutClipPane(width, height, PaneState(), previewOption, metrics);
    const auto place = [](TControl* c, const TRect& r) { c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); };
    place(TitleLbl, layout_.title);
    place(Tree, layout_.tree);
    Tree->MaxHeight = layout_.tree.bottom - layout_.tree.top;
    if (Tree->Width() > 0 && Tree->HandleAllocated()) Tree->UpdateView();
    place(ClipsLbl, layout_.listLabel);
    place(ThumbChkBx, layout_.thumbnailsBox);
    ThumbChkBx->SetVisible(layout_.thumbnailsBoxShown);
    place(ClipLstBx, layout_.list);
    const int32_t listWidth = layout_.list.right - layout_.list.left;
    if (layout_.thumbnailMode) {
        // A single column is passed as 0, the same value as for the plain rows.
        ClipLstBx->SetColumns(layout_.columns > 1 ? layout_.columns : 0);
        ClipLstBx->SetColor(PaneState().inSymbols ? static_cast<TColorValue>(GetSysColor(COLOR_WINDOW))
                                                  : static_cast<TColorValue>(0xFFFFFF));
    } else {
        ClipLstBx->SetColumns(0);
        ClipLstBx->SetColor(static_cast<TColorValue>(GetSysColor(COLOR_BTNFACE)));
    }
    (void)listWidth;
    PreviewPnl->SetVisible(layout_.previewShown);
    place(PreviewPnl, layout_.previewPanel);
    const int32_t h = StdControlHeight();
    const int32_t panelWidth = layout_.previewPanel.right - layout_.previewPanel.left;
    PreviewChkBx->SetBounds(0, 1, ScaleForLargeFont(90) + 2 * h, h);
    const int32_t side = ScaleToScreenDpi(22);
    PreviewBtn->SetBounds(std::max(0, panelWidth - ScaleForLargeFont(60)), 0, ScaleForLargeFont(60), side);
    const int32_t boxTop = side + 1;
    // What the panel's fixed height leaves below the button: unscaled, the button takes 22, the
    // box starts at 23 and gets 117 - 23 - 1 = 93 pixels.
    const int32_t boxHeight = std::max(0, ScaleForLargeFont(117) - boxTop - 1);
    // A box of another size draws its preview anew.
    if (PreviewBox->Width() != panelWidth || PreviewBox->Height() != boxHeight) PreviewPending = true;
    // Must follow the comparison above, which needs the box's old size.
    PreviewBox->SetBounds(0, boxTop, panelWidth, boxHeight);
    PreviewBox->SetVisible(previewOption);
}

std::string TClipLibPanel::RowText(int32_t index, int32_t width,
                                   const std::function<int32_t(const std::string&)>& measure) const {
    const TClipLibFolder* folder = GetSelectedFolder();
    if (!folder || index < 0 || index >= static_cast<int32_t>(folder->clips.size())) return kNone;
    return FitClipName(RemoveFileExt(folder->clips[static_cast<size_t>(index)].first), width, measure);
}

// Draws one row in either mode: a centred thumbnail with a frame when selected, or an icon with
// the name. An index outside the folder's clips is drawn as a grey "(None)" row.
void TClipLibPanel::DrawItem(int32_t index, const TRect& r, uint32_t state) {
    TControlCanvas& canvas = ClipLstBx->Canvas();
    HDC dc = canvas.RequireHandle();
    const TClipLibFolder* folder = GetSelectedFolder();
    const bool clip = folder && index >= 0 && index < static_cast<int32_t>(folder->clips.size());
    const RECT all{r.left, r.top, r.right, r.bottom};
    if (thumbnailMode_ && clip) {
        HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, &all, window);
        DeleteObject(window);
        const std::string path = folder->path + folder->clips[static_cast<size_t>(index)].first;
        if (TBitmap* thumb = InlinePreviewCache().GetThumbnail(path, folder)) {
            const int32_t w = thumb->GetWidth(), h = thumb->GetHeight();
            const int32_t x = r.left + (r.right - r.left - w) / 2, y = r.top + (r.bottom - r.top - h) / 2;
            // Two pixels stay free on each side, so that a thumbnail larger than the cell can't
            // cover the selection frame one pixel in. A thumbnail 80 wide in a cell 60 wide starts
            // at -10 and loses its edges evenly.
            HRGN clipRgn = CreateRectRgn(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
            SelectClipRgn(dc, clipRgn);
            BitBlt(dc, x, y, w, h, thumb->GetCanvas()->RequireHandle(), 0, 0, SRCCOPY);
            // The region must be lifted before the frame is drawn, as the frame lies outside it.
            // The device context keeps its own copy, so the region can then be deleted.
            SelectClipRgn(dc, nullptr);
            DeleteObject(clipRgn);
        }
        if (state & ODS_SELECTED) {
            const RECT frame{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        return;
    }
    // The "(None)" row is never shown as selected, even if the list reports it so.
    const bool selected = (state & ODS_SELECTED) && clip;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : (clip ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT)));
    const int32_t iconSide = ScaleToScreenDpi(16), gap = ScaleToScreenDpi(3);
    int32_t textLeft = r.left + gap;
    if (clip) {
        const std::string path = folder->path + folder->clips[static_cast<size_t>(index)].first;
        if (HICON icon = icons_->GetIcon(path))
            DrawIconEx(dc, r.left + gap, r.top + (r.bottom - r.top - iconSide) / 2, icon, iconSide, iconSide, 0,
                       nullptr, DI_NORMAL);
        // The icon's place is kept when there is no icon, so the names stay aligned.
        textLeft = r.left + iconSide + 2 * gap;
    }
    const auto measure = [dc](const std::string& s) {
        SIZE size{};
        GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int32_t>(size.cx);
    };
    // At normal DPI a row from 0 to 200 has its text at 16 + 2 * 3 = 22, and the name is fitted to
    // 200 - 22 - 3 = 175 pixels.
    const std::string text = clip ? RowText(index, r.right - textLeft - gap, measure) : std::string(kNone);
    SIZE extent{};
    // The height depends on the font, not on the letters, so names sit at the same height in each
    // row.
    GetTextExtentPoint32A(dc, "Ag", 2, &extent);
    ExtTextOutA(dc, textLeft, r.top + (r.bottom - r.top - extent.cy) / 2, ETO_CLIPPED, &all, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
}

// Gives the text for the clip under the mouse: for a thumbnail the picture's cached hint, or the
// name when there is none; for a row the full name if it doesn't fit. An empty result means no
// hint.
std::string TClipLibPanel::HintAt(TPoint32 point) {
    const TClipLibFolder* folder = GetSelectedFolder();
    const int32_t index = ClipLstBx->HandleAllocated() ? ClipLstBx->ItemAtPos(point) : -1;
    if (!folder || index < 0 || index >= static_cast<int32_t>(folder->clips.size())) return {};
    const std::string& file = folder->clips[static_cast<size_t>(index)].first;
    const std::string name = RemoveFileExt(file);
    if (thumbnailMode_) {
        if (GetPictureFileKind(file) != pfkNone) {
            const std::string size = InlinePreviewCache().GetHint(folder->path + file);
            if (!size.empty()) return size;
        }
        return name;
    }
    // Rows show the whole name when it fits: no hint then.
    HDC dc = GetDC(ClipLstBx->Handle());
    // A fresh device context carries the system font, so the list's font is selected for
    // measuring, and the old one put back before the context is released.
    HGDIOBJ old = SelectObject(dc, ClipLstBx->Font().RequireHandle());
    SIZE size{};
    GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(ClipLstBx->Handle(), dc);
    int32_t room = ClipLstBx->Width() - 4;
    if (ClipLstBx->NeedsScrollBar()) room -= GetSystemMetrics(SM_CXVSCROLL);
    // The 22 pixels are the icon and the gaps at its sides, as in DrawItem. With a room of 146, a
    // name of 123 pixels fits and gives no hint, while one of 124 does.
    if (size.cx + ScaleToScreenDpi(2 * 3 + 16) < room) return {};
    return name;
}

// UpdateUI comes first because the drag does not return until it has ended. A RunDrag handler,
// when set, replaces the system drag.
void TClipLibPanel::StartClipDrag() {
    UpdateUI();
    if (RunDrag) {
        RunDrag();
        return;
    }
    RunClipLibraryDrag();
}

// Draws the recent clip into the preview bitmap if the box can show it.
void TClipLibPanel::UpdatePreview() {
    // A box without room yet keeps the preview pending until the layout gives it some.
    if (!(ClipFlags() & clfShowPreview) || !PreviewBox->Visible() || PreviewBox->Height() <= 0 ||
        PreviewBox->Width() <= 0)
        return;
    // Cleared before drawing, so a clip that can't be loaded is not tried again at each refresh,
    // but only after something marks the preview anew.
    PreviewPending = false;
    PreviewPath = Options().misc.recentClip;
    RenderPreview();
    PreviewBox->Invalidate();
}

// Renders into a bitmap of the box's size, choosing the way by file kind and folder: thumbnail,
// document page or picture. PreviewShown records whether there is a clip to open with a double
// click; an empty path or a failed load ends in "(None)" and sets it to false.
void TClipLibPanel::RenderPreview() {
    const int32_t width = PreviewBox->Width(), height = PreviewBox->Height();
    preview_ = std::make_unique<TBitmap>();
    // A box without room still gets a bitmap of one pixel, never an empty one.
    preview_->SetSize(std::max(1, width), std::max(1, height));
    HDC dc = preview_->GetCanvas()->RequireHandle();
    const RECT all{0, 0, width, height};
    const auto none = [&] {
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT text = all;
        DrawTextA(dc, kNone, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        PreviewShown = false;
    };
    if (PreviewPath.empty()) return none();
    const TClipLibFolder* folder = GetSelectedFolder();
    const bool picture = GetPictureFileKind(PreviewPath) != pfkNone;
    if (!picture && folder && (folder->IsInImagesFolder() || folder->IsInSymbolsFolder())) {
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        if (TBitmap* thumb = InlinePreviewCache().GetThumbnail(PreviewPath, folder))
            BitBlt(dc, (width - thumb->GetWidth()) / 2, (height - thumb->GetHeight()) / 2, thumb->GetWidth(),
                   thumb->GetHeight(), thumb->GetCanvas()->RequireHandle(), 0, 0, SRCCOPY);
        PreviewShown = true;
        return;
    }
    if (!picture) {
        // A document clip: its first page, fitted to the box's width.
        TDocPreviewer previewer;
        // A file the previewer can't load ends as "(None)".
        if (!previewer.LoadDocument(PreviewPath, kDetectFormat)) return none();
        TBitmap page;
        // Leaves a margin of two pixels on each side, matching the offset at which the page is
        // copied below.
        page.SetSize(std::max(1, width - 4), std::max(1, height - 4));
        previewer.RenderFirstPage(page, true);
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        BitBlt(dc, 2, 2, page.GetWidth(), page.GetHeight(), page.GetCanvas()->RequireHandle(), 0, 0, SRCCOPY);
        PreviewShown = true;
        return;
    }
    TPicture pictureFile;
    // Loading throws for an unreadable or damaged picture; caught here, it costs the preview but
    // does not break off the refresh that asked for it.
    try {
        pictureFile.LoadFromFile(PreviewPath);
    } catch (...) {
        return none();
    }
    const int32_t pw = pictureFile.GetWidth(), ph = pictureFile.GetHeight();
    if (pw <= 0 || ph <= 0 || !pictureFile.GetGraphic()) return none();
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    // Pictures are never enlarged.
    const double ratio = std::max({1.0, static_cast<double>(pw) / std::max(1, width - 2),
                                   static_cast<double>(ph) / std::max(1, height - 2)});
    // A picture of 800 x 600 in a box of 200 x 93 has the ratio 600 / 91 = 6.59, the larger of the
    // two, and becomes 121 x 91 at (39, 1). The minimum of 2 keeps very thin pictures visible:
    // 1000 x 1 would otherwise round to no height.
    const int32_t w = std::max(2, static_cast<int32_t>(std::lround(pw / ratio)));
    const int32_t h = std::max(2, static_cast<int32_t>(std::lround(ph / ratio)));
    const int32_t x = (width - w) / 2, y = (height - h) / 2;
    preview_->GetCanvas()->DrawStretched(MakeRect(x, y, x + w, y + h), pictureFile.GetGraphic());
    PreviewShown = true;
}

// Copies the last rendered bitmap, so repainting never loads a file; before the first rendering
// there is nothing to copy.
void TClipLibPanel::PaintPreview() {
    if (!preview_) return;
    HDC dc = PreviewBox->Canvas().RequireHandle();
    BitBlt(dc, 0, 0, preview_->GetWidth(), preview_->GetHeight(), preview_->GetCanvas()->RequireHandle(), 0, 0,
           SRCCOPY);
}

// nullptr before a pane is created and after it is destroyed.
TClipLibPanel* ClipLibPanel() {
    return gPanel;
}

// The owner also becomes the parent when it is a window control; with another owner the caller has
// to set the parent before the pane can show.
TClipLibPanel* CreateClipLibPanel(TComponent* owner) {
    auto* panel = new TClipLibPanel(owner);
    if (auto* parent = dynamic_cast<TWinControl*>(owner)) panel->SetParent(parent);
    return panel;
}
