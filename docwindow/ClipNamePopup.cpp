// The clip-name pop-up: "*name" lists clips of every folder, "**name" folders, "***name" the clips of the
// current folder. Enter on a folder lists its clips; Enter on a clip replaces the typed marker and name by the
// clip in one undo step; Esc deletes the typed marker and name.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/bars/CommandBar.h"
#include "foundation/CommandIds.h"
#include "dialogs/bars/ToolbarImages.h"
#include "framework/themes/ToolbarLook.h"
#include "docwindow/ClipNameMarker.h"
#include "docwindow/DocForm.h"
#include "docwindow/TypingPopupForms.h"
#include "docwindow/TypingPopupPlace.h"
#include "docwindow/TypingPopups.h"
#include "document/Doc.h"
#include "document/services/DocWatcher.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/Paste.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFileServices.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "graphics/Bitmap.h"
#include "framework/base/ControlCanvas.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"
#include "tools/clips/ClipLibrary.h"
#include "tools/clips/InlinePreviewCache.h"

namespace {

// Lists clips or clip folders beside the caret and swaps the chosen clip for the typed text.
// ShowClipNamePopup builds the list from the text before the caret or from a given folder, then
// fills, sizes and places the form. The form's Entries run parallel to its list box, so drawing,
// preview and Enter look up a row by its index. ClipNameRange keeps the typed text's place from
// the first showing until Enter or Esc deletes it. gShown has to be true for Enter, Esc and hiding
// to act, and gPreviewActive suspends hiding.
constexpr int32_t kPreviewPseudoCommand = 1000000024;
constexpr uint32_t kSmartCutPaste = 0x20;  // of the "Edit" option word
constexpr int kClosedFolderGlyph = 0;

bool gShown = false;
bool gPreviewActive = false;

// A trailing backslash is the one mark that tells a folder from a clip; the drawing, the heading
// and Enter all go by it, so folder paths must keep it.
bool IsFolderEntry(const std::string& path) {
    return !path.empty() && path.back() == '\\';
}

// "Letters\Sign.off.rtf" gives "Sign.off": just the last extension goes. A name whose only dot
// comes first, such as ".rtf", stays whole instead of becoming empty.
std::string FileTitle(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The trailing backslashes go first, or the part after the last one would be empty:
// "Clips\Letters\" gives "Letters".
std::string FolderTitle(const std::string& path) {
    std::string trimmed = path;
    while (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('\\');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// The library read when the clip panel does not keep it current; nil without a library folder.
TClipLibFolder* LibraryRoot() {
    const TTypingPopupServices& services = Answers<TTypingPopupServices>();
    const bool panelKeepsIt = ClipLibraryExists() && ClipLibrary().root && services.clipPanelShown &&
                              services.clipPanelShown();
    if (!panelKeepsIt) {
        const auto folder = Answers<TDocFileServices>().clipLibraryFolder;
        const std::string path = folder ? folder() : std::string();
        if (path.empty()) return nullptr;
        ClipLibrary().Rescan(path);
        Tell(&TDocWatcher::InterfaceStale, false);
    }
    return ClipLibrary().root.get();
}

// The current folder: the one that holds the clip inserted last, else the library itself.
TClipLibFolder* CurrentClipFolder(TClipLibFolder& root) {
    // The path is cut just after its last backslash, so "Clips\Letters\a.rtf" looks up
    // "Clips\Letters\". A recent clip without a folder, or one whose folder is not found, falls
    // through to the root.
    const std::string& recent = Options().misc.recentClip;
    const size_t slash = recent.find_last_of('\\');
    if (slash != std::string::npos)
        if (TClipLibFolder* folder = root.FindByPath(recent.substr(0, slash + 1))) return folder;
    return &root;
}

// Runs an operation and links it to the one before: both undo as one step.
template <class Args>
void RunLinked(TDoc& doc, const Args& args, uint8_t nameIndex) {
    TOperation* const before = doc.UndoHistory().Newest();
    RunOperation(doc, args);
    TOperation* const made = doc.UndoHistory().Newest();
    // An operation that recorded nothing leaves the newest entry as it was; without this test the
    // link flag would land on an unrelated earlier operation.
    if (!made || made == before) return;
    made->Flags |= ofLinked;
    if (nameIndex != kNoNameOverride) made->NameIndex = nameIndex;
}

// The typed marker and name removed; the name index of the deletion, kNoNameOverride when nothing ran.
uint8_t DeleteTypedName(TDoc& doc, const TDocRangeRec& range) {
    // An empty or reversed range runs no deletion, and the caller's paste then keeps its own name.
    if (CompareDocPos(range.StartPos, range.EndPos) >= 0) return kNoNameOverride;
    TDocPosRec start = range.StartPos, end = range.EndPos;
    TOperation* const before = doc.UndoHistory().Newest();
    RunOperation(doc, TDeleteTextArgs{.start = &start, .end = &end});
    TOperation* const made = doc.UndoHistory().Newest();
    if (!made || made == before) return kNoNameOverride;
    made->Flags |= ofLinked;  // with the typing that put the name there
    return made->NameIndex;
}

}  // namespace

bool ClipNamePopupShown() {
    return gShown;
}

TReplaceClipFileNameForm::TReplaceClipFileNameForm(TComponent* owner) : TTypingPopupForm(owner) {
    MainLbl = new TLabel(this);
    MainLbl->SetParent(this);
    MainLbl->Font().SetName("Arial");
    LstBx->Font().SetName("Arial");
    LstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        LstBxDrawItem(index, rect, state);
    };
    PreviewBtn = new TCommandBarButton(this);
    PreviewBtn->SetParent(this);
    PreviewBtn->SetHint("Preview");
    // The strip may lack the preview's own picture: print preview's stands in.
    PreviewBtn->ImageIndex = ImageIndexOfCommand(kPreviewPseudoCommand);
    // Index 0 counts as missing too, not just a negative one.
    if (PreviewBtn->ImageIndex <= 0) PreviewBtn->ImageIndex = ImageIndexOfCommand(kCmdPrintPreview);
    PreviewBtn->Framed = true;
    int32_t side = ScaleToScreenDpi(26);
    // The side gets the same parity as the toolbar picture, so the margins can be equal: a scaled
    // side of 33 with a 16-pixel picture becomes 34, leaving 9 on each side.
    if ((side & 1) != (ToolbarImageSize() & 1)) ++side;
    PreviewBtn->SetBounds(0, 0, side, side);
    PreviewBtn->OnClick = [this](TObject* sender) { PreviewBtnClick(sender); };
}

void TReplaceClipFileNameForm::PreviewBtnClick(TObject*) {
    const int32_t index = LstBx->GetItemIndex();
    if (index < 0 || index >= static_cast<int32_t>(Entries.size())) return;
    const auto preview = Answers<TTypingPopupServices>().previewClip;
    if (!preview) return;
    gPreviewActive = true;  // the preview takes the focus; the pop-up stays
    // The destructor clears the flag however the preview ends, an exception included; a flag left
    // set would keep HideClipNamePopup from ever closing the pop-up.
    struct TEnd {
        ~TEnd() { gPreviewActive = false; }
    } end;
    preview(Entries[index].first);
}

// Draws a row in one of three ways: with a thumbnail, as a folder with its icon, or as a plain
// title. The last two fill their text background with the colour already set in the device
// context; the thumbnail row paints its own background and so must mark the selection itself.
void TReplaceClipFileNameForm::LstBxDrawItem(int32_t index, const TRect& r, uint32_t state) {
    if (index < 0 || index >= static_cast<int32_t>(Entries.size())) return;
    TControlCanvas& canvas = LstBx->Canvas();
    HDC dc = canvas.RequireHandle();
    const std::string& path = Entries[index].first;
    const auto s = [](int32_t n) { return ScaleForLargeFont(n); };
    if (ShowThumbnails) {
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        TBitmap* thumb = InlinePreviewCache().GetThumbnail(path, Entries[index].second);
        // Without a thumbnail the standard side is still reserved, so the title does not move to
        // the left edge.
        const int32_t side = thumb ? thumb->GetWidth() : kThumbnailSide;
        HBRUSH brush = CreateSolidBrush(window);
        const RECT all{r.left, r.top, r.right, r.bottom};
        FillRect(dc, &all, brush);
        if (thumb) {
            HDC src = thumb->GetCanvas()->RequireHandle();
            BitBlt(dc, r.left + 1, r.top + 1, side, thumb->GetHeight(), src, 0, 0, SRCCOPY);
        }
        // One pixel wider than the picture on either side, since the picture is drawn one pixel in
        // from the row's corner.
        const RECT frame{r.left, r.top, r.left + side + 2, r.bottom};
        FrameRect(dc, &frame, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const std::string title = FileTitle(path);
        SIZE extent{};
        // Only the height is used, to centre the title: a 16-pixel line in a 64-pixel row starts
        // 24 pixels down.
        GetTextExtentPoint32A(dc, path.c_str(), static_cast<int>(path.size()), &extent);
        RECT text{r.left + side + 2, r.top, r.right, r.bottom};
        ExtTextOutA(dc, r.left + side + 5, r.top + (r.bottom - r.top - extent.cy) / 2, ETO_CLIPPED, &text,
                    title.c_str(), static_cast<UINT>(title.size()), nullptr);
        if (state & ODS_SELECTED) {
            const RECT selected{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FrameRect(dc, &selected, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        // The mask keeps the three colour bytes: a white window, 0xFFFFFF, gives 0, black.
        canvas.Brush().SetColor(static_cast<TColorValue>(~window & 0xFFFFFF));
        return;
    }
    if (IsFolderEntry(path)) {
        const int32_t icon = ScaleToScreenDpi(16);
        // The opaque text rectangle starts right of the icon, so this strip needs its own fill.
        // Unscaled it is 3 + 16 + 3 = 22 pixels wide.
        const RECT gap{r.left, r.top, r.left + 2 * s(3) + icon, r.bottom};
        FillRect(dc, &gap, static_cast<HBRUSH>(canvas.Brush().RequireHandle()));
        TBitmap glyph;
        DrawSharedGlyph(kClosedFolderGlyph, glyph, canvas.Brush().GetColor());
        BitBlt(dc, r.left + s(3), r.top + (r.bottom - r.top - icon) / 2, glyph.GetWidth(), glyph.GetHeight(),
               glyph.GetCanvas()->RequireHandle(), 0, 0, SRCCOPY);
        SIZE letter{};
        GetTextExtentPoint32A(dc, "A", 1, &letter);
        const std::string title = FolderTitle(path);
        RECT text{r.left + 2 * s(3) + icon, r.top, r.right, r.bottom};
        ExtTextOutA(dc, text.left, r.top + (r.bottom - r.top - letter.cy) / 2, ETO_CLIPPED | ETO_OPAQUE, &text,
                    title.c_str(), static_cast<UINT>(title.size()), nullptr);
        return;
    }
    const std::string title = FileTitle(path);
    const RECT all{r.left, r.top, r.right, r.bottom};
    ExtTextOutA(dc, r.left + s(3), r.top, ETO_CLIPPED | ETO_OPAQUE, &all, title.c_str(),
                static_cast<UINT>(title.size()), nullptr);
}

// With a folder, lists that folder's clips; with null, searches the caret's paragraph for a
// marker. Either way an empty result closes the pop-up, and a later call refreshes the same form
// in place.
void ShowClipNamePopup(TDocForm& docForm, TClipLibFolder* folder) {
    if (!docForm.Doc) return;
    TDoc& doc = *docForm.Doc;
    std::vector<std::pair<std::string, TClipLibFolder*>> list;
    TDocRangeRec range{};
    bool typed = false;
    if (folder) {
        if (folder->clips.empty()) {
            HideClipNamePopup();
            MsgBoxInfo("This folder is empty.");
            return;
        }
        // The two parts are joined without a separator, so the folder's path has to end in a
        // backslash.
        for (const auto& clip : folder->clips) list.emplace_back(folder->path + clip.first, folder);
        gShown = true;
    } else {
        const int32_t caret = doc.CaretPos.CharIndex;
        TDocRangeRec before{};
        // Reads at most kClipMarkerReachCount characters back and stops at the paragraph's start,
        // so a marker is never sought in the paragraph before.
        SetDocRange(doc.CaretPos.ParIndex, std::max(0, caret - kClipMarkerReachCount), doc.CaretPos.ParIndex, caret,
                    before);
        std::string text;
        doc.GetRangeTextInPar(before, text);
        const TClipNameMarker marker = FindClipNameMarker(text, caret);
        // Cleared first, so that a missing marker, a missing library and a search without matches
        // all end in the hiding branch below.
        gShown = false;
        if (ClipMarkerLists(marker)) {
            if (TClipLibFolder* root = LibraryRoot()) {
                const int mode = marker.mode == cmmAllClips       ? cnmAllClips
                                 : marker.mode == cmmCurrentClips ? cnmCurrentFolderClips
                                                                  : cnmFolders;
                CollectClipNames(*root, marker.name, mode, CurrentClipFolder(*root), list);
                gShown = !list.empty();
            }
        }
        // The marker's start counts from the beginning of the paragraph, not of the text read
        // above. The range reaches the form only if the pop-up is really shown.
        SetDocRange(doc.CaretPos.ParIndex, marker.start, doc.CaretPos.ParIndex, caret, range);
        typed = true;
    }
    TReplaceClipFileNameForm* existing = static_cast<TReplaceClipFileNameForm*>(ClipNamePopupForm());
    if (!gShown) {
        // Hidden directly: HideClipNamePopup would return at once, as gShown is already false.
        if (existing) HideTypingPopupForm(*existing);
        return;
    }
    SetTypingPopupOwner(&docForm);
    TReplaceClipFileNameForm& form = *ClipNameForm();
    const bool wasVisible = form.Visible();
    const auto s = [](int32_t n) { return ScaleForLargeFont(n); };

    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareTextLoc(a.first, b.first) < 0; });
    // The first entry decides the heading, the button and the width for the whole list, so a list
    // must not mix folders and clips.
    const bool folders = IsFolderEntry(list.front().first);
    form.MainLbl->SetCaption(folders ? "Press Enter to open highlighted folder:" : "Press Enter to insert highlighted clip:");
    form.MainLbl->SetBounds(s(4), s(8), form.MainLbl->Width(), form.MainLbl->Height());
    form.PreviewBtn->SetVisible(!folders);
    form.PreviewBtn->SetBounds(s(10) + form.MainLbl->Width(), s(2), form.PreviewBtn->Width(), form.PreviewBtn->Height());
    // Unscaled, with a label of 200 and a button of 26, the button starts at 210: a folder list is
    // 210 wide, a clip list 210 + 5 + 26 = 241.
    const int32_t width = form.PreviewBtn->Left() + (folders ? 0 : s(5) + form.PreviewBtn->Width());
    form.ShowThumbnails = false;
    // A single clip from an images or symbols folder switches every row to thumbnails, because all
    // rows share one height.
    if (!folders)
        for (size_t i = list.size(); i-- > 0 && !form.ShowThumbnails;)
            form.ShowThumbnails = list[i].second && (list[i].second->IsInImagesFolder() || list[i].second->IsInSymbolsFolder());

    // The highlighted path must be read before Entries is replaced; afterwards the index would
    // point into the new list.
    const int32_t kept = form.LstBx->GetItemIndex();
    const std::string keptText =
        kept >= 0 && kept < static_cast<int32_t>(form.Entries.size()) ? form.Entries[kept].first : std::string();
    form.Entries = list;
    const int32_t itemHeight = form.ShowThumbnails ? kThumbnailSide : s(16);
    form.LstBx->SetItemHeight(itemHeight);
    {
        TStrings& items = form.LstBx->Items();
        TUpdateScope update(items);
        items.Clear();
        // Same order as Entries, which is what makes a list box index valid there.
        for (const auto& entry : list) items.AddObject(entry.first, entry.second);
    }
    const TPopupScreen screen = CurrentPopupScreen();
    const int32_t listTop = s(30);
    const int32_t listHeight = PopupListHeight(screen, itemHeight, static_cast<int32_t>(list.size()));
    form.LstBx->SetBounds(s(4), listTop, width - s(8), listHeight);
    // The first row is highlighted when the earlier choice is no longer listed.
    int32_t highlight = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (!keptText.empty() && list[i].first == keptText) highlight = static_cast<int32_t>(i);
    form.LstBx->SetItemIndex(highlight);
    const int32_t height = s(4) + listTop + listHeight;

    TPopupAnchor anchor;
    CaretScreenAnchor(docForm, anchor.x, anchor.y, anchor.caretHeight);
    const int32_t left = ClipPopupLeft(screen, anchor, width, wasVisible, form.Left());
    const int32_t top = PopupTop(screen, anchor, height);
    ShowTypingPopupAt(form, left, top, width, height);
    // A list opened from a folder entry keeps the range stored earlier, so its clip still replaces
    // the marker and name typed to find the folder.
    if (typed) form.ClipNameRange = range;
}

void HideClipNamePopup() {
    if (!gShown || gPreviewActive) return;
    gShown = false;
    if (TForm* form = ClipNamePopupForm()) HideTypingPopupForm(*form);
}

// Enter: a folder lists its clips; a clip replaces the typed marker and name, as one undo step.
bool ClipNamePopupEnter(TDocForm& docForm) {
    if (!gShown || !docForm.Doc) return false;
    TReplaceClipFileNameForm& form = *ClipNameForm();
    const int32_t index = form.LstBx->GetItemIndex();
    // With no row highlighted the call still returns true, and the pop-up stays open.
    if (index < 0 || index >= static_cast<int32_t>(form.Entries.size())) return true;
    // The pair is copied, because ShowClipNamePopup assigns Entries anew and would invalidate a
    // reference.
    const auto [path, folder] = form.Entries[index];
    if (IsFolderEntry(path)) {
        ShowClipNamePopup(docForm, folder);
        return true;
    }
    TDoc& doc = *docForm.Doc;
    const TDocRangeRec range = form.ClipNameRange;
    HideClipNamePopup();
    // The deletion is linked to the typing before it and the paste to the deletion, so this order
    // makes the chain. The paste also takes over the deletion's name index.
    const uint8_t name = DeleteTypedName(doc, range);
    const uint32_t savedFlags = Options().optionFlags;
    Options().optionFlags &= ~kSmartCutPaste;
    TPasteData paste;
    paste.SourceKind = psFile;
    paste.Path = path;
    RunLinked(doc, TPasteArgs{.data = &paste}, name);
    // Restores only this one bit, so other options changed during the paste survive: saved 0x21
    // and a present 0x101 give 0x121.
    Options().optionFlags = (Options().optionFlags & ~kSmartCutPaste) | (savedFlags & kSmartCutPaste);
    // CurrentClipFolder reads this the next time to find the current folder.
    Options().misc.recentClip = path;
    return true;
}

// Esc: the typed marker and name go with the pop-up.
bool ClipNamePopupEscape(TDocForm& docForm) {
    if (!gShown || !docForm.Doc) return false;
    // Read before hiding, as Enter does. It also holds after a folder was opened, so Esc then
    // removes the text first typed.
    const TDocRangeRec range = ClipNameForm()->ClipNameRange;
    HideClipNamePopup();
    DeleteTypedName(*docForm.Doc, range);
    return true;
}
