// The lists pane. Thumbnails show the indents the document's paragraphs actually use: the list is drawn from a
// copy whose levels take the paragraphs' common indents.
#include "dialogs/lists/ListManager.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "dialogs/lists/ListGallery.h"
#include "dialogs/lists/ListPreviewSources.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/FormatRec.h"
#include "foundation/ParPropIndex.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "graphics/DrawUtils.h"

namespace {

// The same text serves as the placeholder row in Fill and as what DrawItem paints, because the box
// is owner-drawn and the row's own string is not shown by itself.
const char* const kNoListItem = "<No list in document>";
const char* const kNoParagraphs =
    "This list actually includes no paragraphs, or such paragraphs are part of currently unavailable portions of "
    "this document.";
// The position of an entry is the value stored in lstManShowLists, so the order must match the
// list kinds 0 to 2, with the all-types entry at kListFilterAll.
const char* const kFilterItems[] = {"simple bulleted lists", "simple numbered lists", "outline lists",
                                    "lists of all types"};
// A target, not the final height: Relayout uses it to decide how many rows fit, then stretches or
// shrinks the rows to fill the box.
constexpr int32_t kItemDesignHeight = 150;

// Zero and kUndefined both stand for no list and are turned away before the handle lookup, so
// callers can pass a format's AutoList field unchecked.
TAutoList* ListOfHandle(int32_t handle) {
    if (handle == 0 || handle == kUndefined) return nullptr;
    return ObjectOf<TAutoList>(static_cast<THandle>(handle));
}

}  // namespace

const TClassInfo& TListManager::StaticClass() {
    static const TClassInfo info("TListManager", &TCustomControl::StaticClass(), ClassCreator<TListManager>());
    return info;
}

namespace {
TListManager* gShownPane = nullptr;  // the last pane made and not yet freed
}  // namespace

TListManager* TListManager::Shown() { return gShownPane; }

// The preview registration goes first because its callbacks capture this pane and it was given
// ListBx. The shown pane is cleared only when it is this one, so freeing an older pane leaves a
// newer one registered.
TListManager::~TListManager() {
    previewSource_.reset();
    if (gShownPane == this) gShownPane = nullptr;
}

// ready_ is still false here, so filter changes are ignored until the first Fill. The filter
// entries are added by Relayout, not here.
TListManager::TListManager(TComponent* owner) : TCustomControl(owner) {
    gShownPane = this;
    ShowLbl = new TLabel(this);
    ShowLbl->SetCaption("Show");
    ShowLbl->SetParent(this);
    FilterCmbBx = new TComboBox(this);
    FilterCmbBx->SetStyle(csDropDownList);
    FilterCmbBx->SetParent(this);
    FilterCmbBx->OnChange = [this](TObject*) { FilterChange(); };
    ListBx = new TListBox(this);
    ListBx->SetStyle(lbOwnerDrawFixed);
    ListBx->EnterAsDblClick = true;
    ListBx->SetParent(this);
    ListBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawItem(index, rect, state);
    };
    ListBx->OnDblClick = [this](TObject*) { SelectListParagraphs(); };
    // The two callbacks work as a pair: a successful hit test stores the row in previewItem_, and
    // the paint callback, which is handed no row, reads it from there.
    previewSource_ = std::make_unique<TListPreviewRegistration>(
        ListBx,
        [this](TPoint32 screen, TPoint32& button, TRect& preview) { return HitTestPreview(screen, button, preview); },
        [this](HDC dc, const TRect& client) { PaintFullPreview(dc, client); });
}

// Fits whole rows into the height left under the filter box. With height 500 and a combo 21 high,
// comboBottom is 24, n is 466 / 150 = 3 and each row gets 468 / 3 = 156; the box starts at 28 and
// is 472 high, ending exactly at 500. A very low pane still gets one row of at least 20.
void TListManager::Relayout(int32_t width, int32_t height) {
    ShowLbl->SetBounds(2, 7, 34, 16);
    // Layout runs again on each resize, so the entries are added only while the combo is empty.
    if (FilterCmbBx->Items().Count() == 0)
        for (const char* item : kFilterItems) FilterCmbBx->Items().Add(item);
    {
        // Showing the stored filter must not count as a choice by the user: with ready_ off,
        // FilterChange returns at once if setting the index raises OnChange. The old value is put
        // back rather than true, so a layout before the first Fill leaves the pane not ready.
        const bool was = ready_;
        ready_ = false;
        FilterCmbBx->SetItemIndex(std::min<int32_t>(Options().view.lstManShowLists, kListFilterAll));
        ready_ = was;
    }
    const int32_t comboLeft = ShowLbl->Left() + ShowLbl->Width() + 2;
    FilterCmbBx->SetBounds(comboLeft, 3, std::max(40, width - 2 - comboLeft), FilterCmbBx->Height());
    const int32_t comboBottom = 3 + FilterCmbBx->Height();
    const int32_t n = std::max(1, (height - comboBottom - 10) / kItemDesignHeight);
    const int32_t itemHeight = std::max(20, (height - comboBottom - 8) / n);
    ListBx->SetItemHeight(itemHeight);
    ListBx->SetBounds(0, comboBottom + 4, width, n * itemHeight + 4);
    Invalidate();
}

// Rebuilds lists_, layouts_ and the rows together, because one index is used for all three. The
// pointers in lists_ are borrowed from the document, so they must be refreshed when its lists
// change.
void TListManager::Fill(TDoc* doc) {
    doc_ = doc;
    lists_.clear();
    const uint8_t filter = std::min<uint8_t>(Options().view.lstManShowLists, kListFilterAll);
    // Each list is taken once however many paragraphs or styles carry it. The filter compares
    // directly with GetListKind, as both number the kinds alike.
    const auto take = [&](TAutoList* list) {
        if (!list || std::find(lists_.begin(), lists_.end(), list) != lists_.end()) return;
        if (filter != kListFilterAll && list->GetListKind() != filter) return;
        lists_.push_back(list);
    };
    if (doc) {
        // Paragraphs are walked before styles, which fixes the row order and with it the numbers
        // in the "List 1", "List 2" captions.
        for (int32_t p = 0; p < doc->GetParCount(); ++p) take(ListOfHandle(doc->GetPar(p)->Format.AutoList));
        TStyleList& styles = doc->GetStyles();
        for (int i = 0; i < styles.Count(); ++i)
            if (const TStyle* style = styles.StyleAt(i)) take(ListOfHandle(style->ParFormat.AutoList));
    }
    // Layouts start blank and are filled as rows are painted, so the hover preview depends on
    // DrawItem having run for the row.
    layouts_.assign(lists_.size(), TListPreviewLayout{});
    ListBx->Items().Clear();
    // The placeholder makes one row while lists_ is empty; that is why row indexes are checked
    // against lists_ and not against the row count.
    if (lists_.empty()) {
        ListBx->Items().Add(kNoListItem);
        ListBx->SetEnabled(false);
    } else {
        for (size_t i = 0; i < lists_.size(); ++i) ListBx->Items().Add("List " + std::to_string(i + 1));
        ListBx->SetEnabled(true);
        ListBx->SetItemIndex(0);
    }
    ready_ = true;
}

// The option is written before the refill because Fill reads the filter from the option, not from
// the combo.
void TListManager::FilterChange() {
    if (!ready_) return;
    const int32_t index = FilterCmbBx->GetItemIndex();
    if (index < 0) return;
    Options().view.lstManShowLists = static_cast<uint8_t>(index);
    Fill(doc_);
    if (!lists_.empty() && ListBx->CanFocus()) ListBx->SetFocus();
}

// Gives nil for no selection and also for the placeholder row, whose index 0 lies outside the
// empty lists_. The caller does not own the result.
TAutoList* TListManager::Highlighted() {
    const int32_t index = ListBx->GetItemIndex();
    return index >= 0 && index < static_cast<int32_t>(lists_.size()) ? lists_[index] : nullptr;
}

// The fragment from GetListRanges is owned here and released on every path. The caller's ranges
// are written only on success, so they keep their old content when the result is false.
bool TListManager::GetListParagraphs(int32_t index, TCompoundFragment& ranges) {
    if (!doc_ || index < 0 || index >= static_cast<int32_t>(lists_.size())) return false;
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> found(doc_->GetListRanges(lists_[index], 0));
    if (!found || IsFragmentEmpty(found.get())) return false;
    ranges.Assign(*found);
    return true;
}

void TListManager::SelectListParagraphs() {
    if (!doc_ || lists_.empty()) return;
    TCompoundFragment ranges;
    if (!GetListParagraphs(ListBx->GetItemIndex(), ranges)) {
        MsgBox(kNoParagraphs, mkInformation, mbOK);
        return;
    }
    // The ranges are normalized before they become the selection, and the caret moves last because
    // its target is the start of the new selection.
    doc_->NormalizeRanges(ranges);
    doc_->Selection->Assign(ranges);
    doc_->SelectionChanged();
    doc_->MoveCaretToSelectionStart();
}

// The indents the document's paragraphs use, where a level's are common to all of them.
void TListManager::MakeShownList(int32_t index, TAutoList& shown) {
    // The index is not checked here; both callers do so first. All changes go to the copy, so the
    // document's own list keeps its indents.
    TAutoList& list = *lists_[static_cast<size_t>(index)];
    shown.Assign(list);
    TParFormatRec pars[kListLevelCount];
    TCharFormatRec chars[kListLevelCount];
    doc_->GetListLevelFormats(&list, pars, chars);
    for (int level = 0; level < kListLevelCount; ++level) {
        // An undefined indent means the level's paragraphs disagree. If either indent is
        // undefined, the level keeps both of the list's own values: with left indents of 360 and
        // 720 on one level, a shared first indent is not taken over either, so the pair never
        // mixes two sources.
        if (IsParPropUndefined(pars[level], ppFirstIndent) || IsParPropUndefined(pars[level], ppLeftIndent)) continue;
        shown.Levels[level].ParFormat.FirstIndent = pars[level].FirstIndent;
        shown.Levels[level].ParFormat.LeftIndent = pars[level].LeftIndent;
    }
}

// The button at the item's bottom right corner, the pop-up at its thumbnail's top left, below the caption.
bool TListManager::HitTestPreview(TPoint32 screen, TPoint32& button, TRect& preview) {
    if (!doc_ || !ListBx->HandleAllocated()) return false;
    const TPoint32 point = ListBx->ScreenToClient(screen);
    const int32_t index = ListBx->ItemAtPos(point);
    if (index < 0 || index >= static_cast<int32_t>(lists_.size()) || index >= static_cast<int32_t>(layouts_.size()))
        return false;
    const TListPreviewLayout& layout = layouts_[static_cast<size_t>(index)];
    // Only rows whose last painted thumbnail was cut short offer the full preview.
    if (!layout.Truncated) return false;
    const TRect item = ListBx->ItemRect(index);
    const TPoint32 topLeft = ListBx->ClientToScreen(TPoint32{item.left, item.top});
    const TPoint32 bottomRight = ListBx->ClientToScreen(TPoint32{item.right, item.bottom});
    const int32_t inset = ScaleToScreenDpi(34);
    button = {bottomRight.x - inset, bottomRight.y - inset};
    HDC dc = GetDC(nullptr);
    // Must be the font DrawItem uses for the caption, since the measured height decides where the
    // pop-up starts. The old font is selected back before this one is deleted, as GDI objects must
    // not be deleted while selected in a DC.
    HFONT bold = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc, bold);
    const std::string caption = "List " + std::to_string(index + 1);
    SIZE size{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(dc, old);
    DeleteObject(bold);
    ReleaseDC(nullptr, dc);
    // A caption 16 high puts the pop-up 20 below the row's top, level with the thumbnail. The 2
    // added to each dimension leaves one pixel of border per side, which PaintFullPreview keeps
    // clear: a layout 200 wide gives a pop-up 202 wide and 200 for drawing.
    const int32_t left = topLeft.x + 2, top = topLeft.y + size.cy + 4;
    preview = {left, top, left + layout.FullWidth + 2, top + layout.FullHeight + 2};
    previewItem_ = index;
    return true;
}

void TListManager::PaintFullPreview(HDC__* dc, const TRect& client) {
    // The row is checked again because a Fill after the hit test may have left fewer lists.
    if (!doc_ || previewItem_ < 0 || previewItem_ >= static_cast<int32_t>(lists_.size())) return;
    TAutoList shown;
    MakeShownList(previewItem_, shown);
    const RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    DrawListPreview(&shown, false, -1, *doc_, GetSysColor(COLOR_BTNFACE), nullptr, 0, kAutoLineCount, inside, dc);
}

void TListManager::DrawItem(int32_t index, const TRect& rect, uint32_t state) {
    HDC dc = ListBx->Canvas().Handle();
    const RECT item{rect.left, rect.top, rect.right, rect.bottom};
    const COLORREF back = GetSysColor(COLOR_BTNFACE);
    HBRUSH fill = CreateSolidBrush(back);
    FillRect(dc, &item, fill);
    DeleteObject(fill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HFONT bold = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HFONT plain = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc, bold);
    if (lists_.empty()) {
        SelectObject(dc, plain);
        TextOutA(dc, item.left + 2, item.top + 2, kNoListItem, static_cast<int>(strlen(kNoListItem)));
    } else if (index >= 0 && index < static_cast<int32_t>(lists_.size()) && doc_) {
        TAutoList& list = *lists_[index];
        const std::string caption = "List " + std::to_string(index + 1);
        TextOutA(dc, item.left + 4, item.top + 2, caption.c_str(), static_cast<int>(caption.size()));
        SIZE size{};
        GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        // The kind is added only when all kinds are shown, as in "List 2 (outline)"; under a
        // single-kind filter it would be the same on each row. It starts at size.cx, the width
        // measured with the bold font before the switch to plain.
        if (Options().view.lstManShowLists >= kListFilterAll) {
            SelectObject(dc, plain);
            const std::string kind = " (" + GalleryKindName(list.GetListKind()) + ")";
            TextOutA(dc, item.left + 4 + size.cx, item.top + 2, kind.c_str(), static_cast<int>(kind.size()));
        }
        TAutoList shown;
        MakeShownList(index, shown);
        const RECT preview{item.left + 4, item.top + size.cy + 4, item.right - 4, item.bottom - 4};
        // Low rows may have no room: at height 20 with a caption 16 high, the top would be 20 and
        // the bottom 16, so no thumbnail is drawn.
        if (preview.bottom > preview.top && preview.right > preview.left) {
            // Besides drawing, this call records in layouts_ the full size and truncation that
            // HitTestPreview reads later.
            DrawListPreview(&shown, false, -1, *doc_, back, &layouts_[index], 0, kAutoLineCount, preview, dc);
            layouts_[index].ItemIndex = index;
            HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
            FrameRect(dc, &preview, frame);
            DeleteObject(frame);
        }
        // Selection is a blue frame instead of a filled background, so thumbnail colours stay the
        // same; it comes last to lie over the rest.
        if (state & ODS_SELECTED) {
            HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
            FrameRect(dc, &item, blue);
            DeleteObject(blue);
        }
    }
    SelectObject(dc, old);
    DeleteObject(bold);
    DeleteObject(plain);
}

// Relayout is called explicitly after the bounds are set. The pane shows no lists until the host
// calls Fill.
TListManager* CreateListManager(TWinControl* host) {
    auto* pane = new TListManager(host);
    pane->SetParent(host);
    pane->SetBounds(0, 0, host->GetClientWidth(), host->GetClientHeight());
    pane->Relayout(host->GetClientWidth(), host->GetClientHeight());
    return pane;
}
