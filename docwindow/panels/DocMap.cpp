// The headings map's window: rows of headings with expand boxes, following the caret, clicks that jump to a
// heading, and the outline put on the clipboard.
#include "docwindow/panels/DocMap.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "dialogs/bars/CommandBarServices.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationNames.h"
#include "editing/OperationArgs.h"
#include "editing/fields/OutlineLevel.h"
#include "editing/text/InputLanguage.h"
#include "foundation/runtime/Memory.h"
#include "layout/view/CollapsedOutline.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "docwindow/panels/DocMapHintWindow.h"
#include "framework/application/HintWindow.h"
#include "framework/application/Hints.h"
#include "framework/interaction/ControlCursor.h"
#include "framework/panels/ScrollBarEx.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/Pen.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/HighlightMode.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

// The map most recently constructed, which TheDocMap hands out. The destructor clears it only
// while it still points at the map being destroyed, so a newer map stays registered when an older
// one goes.
TDocMap* gMap = nullptr;

// Measured in pixels from the press. MouseMove uses half of it, 5 / 2 = 2, as the point where the
// pressed heading gets selected, and the whole of it as the point where a drag starts.
constexpr int32_t kMapDragDistance = 5;
constexpr UINT_PTR kMapScrollTimer = 7;
constexpr int32_t kCursorShiftHor = 41;
// Heading levels run from 0 to 8. StartDrag also uses 9 as a start value above every real level,
// to tell whether it saw a selected heading at all.
constexpr int32_t kMapLevels = 9;
constexpr uint32_t kHoverPreviewFlag = 0x200;  // View > Mouse Hover Previews

constexpr int kFontPoints[5] = {16, 14, 11, 9, 8};

// A paragraph mark typed at the start of the last paragraph splits off an empty one before it; the
// section-ending paragraph then moves before that empty paragraph, which becomes the document's last.
void EndWithEmptyParagraph(TDoc& doc) {
    // Taken before the insertion and not updated: once the mark is in, the new empty paragraph
    // stands at last and the old last paragraph at last + 1, which is why the move at the end
    // works on last + 1.
    const int32_t last = doc.GetStoryLastPar(stMain);
    TDocPosRec at{};
    SetDocPos(last, 0, at);
    TMemory mark;
    mark.AppendByte(13);
    TStateFlagScope language(doc, sfKeepInputLanguage, true);
    doc.UpdateTypingFormat(at, true);
    doc.InsertText(mark, at, 0);
    doc.MoveParagraphBlock(last + 1, last + 1, last);
}

struct TMapColors {
    TColorValue text, grey, selText, selBack;
};

// A toolbar counts as dark only when all three channels are at most 80: (80, 80, 80) gives light
// text, while (80, 80, 81) already gives black text.
TMapColors ColorsFor(TColorValue toolbar) {
    const bool dark = GetRValue(toolbar) <= 80 && GetGValue(toolbar) <= 80 && GetBValue(toolbar) <= 80;
    if (dark) return {RGB(240, 240, 240), RGB(192, 192, 192), RGB(0, 0, 0), RGB(200, 223, 247)};
    return {RGB(0, 0, 0), RGB(128, 128, 128), RGB(255, 255, 255), RGB(42, 144, 255)};
}

// The deepest heading level the map shows, zero-based and read from the options on each call. The
// clamp keeps an out-of-range setting within the nine levels, so callers can compare it with item
// levels directly.
int32_t MaxLevel() {
    return std::clamp<int32_t>(Options().view.docMapLvls, 0, 8);
}

// Whether row j's heading has a shown sub-heading: a deeper item within the shown levels before the next item
// of its level or shallower.
bool HasShownChild(const TDocMapItems& list, int32_t item, int32_t maxLevel) {
    const int32_t level = list.items[static_cast<size_t>(item)].Level;
    for (int32_t i = item + 1; i < list.Count(); ++i) {
        const int32_t l = list.items[static_cast<size_t>(i)].Level;
        // The level test has to come first: an item at the same or a shallower level ends this
        // heading's branch even when it is itself shown. With levels 1, 3, 1 and maxLevel 2, the 3
        // is passed over as too deep and the second 1 ends the search with false.
        if (l <= level) return false;
        if (l <= maxLevel) return true;
    }
    return false;
}

// Puts the text on the clipboard as Unicode and again in the ANSI code page for programs that read
// only CF_TEXT. Returns false, leaving the clipboard as it was, when it cannot be opened.
bool PutTextOnClipboard(const std::wstring& text) {
    TClipboardManager* manager = ClipboardManager();
    bool opened = false;
    if (manager) {
        opened = manager->Open(500);
    } else {
        opened = OpenClipboard(nullptr) != 0;
    }
    if (!opened) return false;
    EmptyClipboard();
    // One extra character for the terminating zero that both text formats require.
    const size_t wideBytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL wide = GlobalAlloc(GMEM_MOVEABLE, wideBytes)) {
        memcpy(GlobalLock(wide), text.c_str(), wideBytes);
        GlobalUnlock(wide);
        // After a successful SetClipboardData the system owns the memory, so it is freed here only
        // on failure; freeing it in both cases would destroy the clipboard's data.
        if (!SetClipboardData(CF_UNICODETEXT, wide)) GlobalFree(wide);
    }
    // With a length of -1 the size returned includes the terminating zero, so it can be used for
    // the allocation as it is.
    const int narrowBytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (narrowBytes > 0)
        if (HGLOBAL narrow = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(narrowBytes))) {
            WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, static_cast<char*>(GlobalLock(narrow)), narrowBytes,
                                nullptr, nullptr);
            GlobalUnlock(narrow);
            if (!SetClipboardData(CF_TEXT, narrow)) GlobalFree(narrow);
        }
    if (manager)
        manager->Close();
    else
        CloseClipboard();
    return true;
}

}  // namespace

// Turns the font size option into points: index 0 is the largest font (16) and index 4 the
// smallest (8). An index outside the table takes the nearest end.
int DocMapFontPoints(int sizeIndex) {
    return kFontPoints[std::clamp(sizeIndex, 0, 4)];
}

const TClassInfo& TDocMap::StaticClass() {
    static const TClassInfo info("TDocMap", &TCustomControl::StaticClass(), ClassCreator<TDocMap>());
    return info;
}

TDocMap::TDocMap(TComponent* owner) : TCustomControl(owner) {
    gMap = this;
    SetVisible(false);
    vertBar_ = new TScrollBarEx(this);
    vertBar_->Vertical = true;
    vertBar_->SetVisible(false);
    vertBar_->SetParent(this);
    vertBar_->OnChange = [this](TObject*) {
        // LayoutScrollBar sets positions itself while scrollSync_ is on; without this test those
        // assignments would come back here as if the user had scrolled.
        if (scrollSync_ || !items_) return;
        items_->TopIndex = vertBar_->Position;
        Invalidate();
    };
    horzBar_ = new TScrollBarEx(this);
    horzBar_->SetVisible(false);
    horzBar_->SetParent(this);
    horzBar_->SmallChange = DocMapIndent();
    horzBar_->OnChange = [this](TObject*) {
        if (scrollSync_ || !items_) return;
        // The furthest offset puts the content's right end at the page's right end, so a row
        // cannot be scrolled wholly past it. Content narrower than a page gives 0.
        items_->HorzPos = std::clamp(horzBar_->Position, 0, std::max(0, contentWidth_ - horzBar_->PageSize));
        Invalidate();
    };
}

// The widest shown row, from its text's left edge to the end of its highlight, with the margins. Widths are kept
// with the items, so a caret move through a long outline measures nothing again.
int32_t TDocMap::ContentWidth() {
    if (!items_ || rows_.empty()) return TextWidthOf(kDocMapNoHeadings) + 4 + DocMapTextMargin() + 2;
    const int size = Options().view.docMapFntSize;
    // The kept widths hold for one font size. When the option differs from the size they were
    // measured at, all are set to -1, meaning not measured, and the loop below measures the shown
    // ones again.
    if (items_->WidthFontSize != size) {
        for (TDocMapItem& item : items_->items) item.Width = -1;
        items_->WidthFontSize = size;
    }
    int32_t widest = 0;
    for (const int32_t k : rows_) {
        TDocMapItem& item = items_->items[static_cast<size_t>(k)];
        if (item.Width < 0) item.Width = TextWidthOf(item.Text);
        // Half an indent is taken off the level's indentation and 4 pixels are added for the
        // highlight, which Paint and the click tests also make 4 pixels wider than the text.
        widest = std::max(widest, (item.Level + 1) * DocMapIndent() - DocMapIndent() / 2 + item.Width + 4);
    }
    return widest + DocMapTextMargin() + 2;
}

// Which bars the rows need: the horizontal one when the widest row is wider than the map, the vertical one when
// the rows are taller than the list; a vertical bar can make the horizontal one needed in turn.
void TDocMap::LayoutScrollBar() {
    const int32_t w = Width(), h = Height();
    // Without a list or an area there is nothing to scroll, so both bars are hidden and the
    // horizontal offset is reset; otherwise a later list could start out shifted.
    if (!items_ || w <= 0 || h <= 0) {
        horzShown_ = false;
        if (vertBar_->Visible()) vertBar_->SetVisible(false);
        if (horzBar_->Visible()) horzBar_->SetVisible(false);
        if (items_) items_->HorzPos = 0;
        return;
    }
    const int32_t rows = static_cast<int32_t>(rows_.size());
    const int32_t cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    contentWidth_ = ContentWidth();
    bool horz = w < contentWidth_;
    int32_t listHeight = h - (horz ? cy : 0) - 2 * DocMapTopMargin();
    const bool vert = listHeight < rows * rowHeight_;
    // The vertical bar takes its width from the rows. With a map 200 wide, content 190 and a bar
    // of 17, no horizontal bar is needed at first, but 200 - 17 = 183 is less than 190, so it is
    // added here.
    if (vert && !horz && w - cx < contentWidth_) {
        horz = true;
        listHeight -= cy;
    }
    // Must be set before PageRows is called below, because PageRows reads it to leave out the
    // horizontal bar's height.
    horzShown_ = horz;
    const int32_t vertWidth = vert ? cx : 0, horzHeight = horz ? cy : 0;
    // From here to the end of the layout the bars' OnChange handlers do nothing, so setting ranges
    // and positions one after another cannot write half-updated values back into the list.
    scrollSync_ = true;
    if (horz) {
        horzBar_->SetBounds(2, h - cy - 2, std::max<int32_t>(0, w - vertWidth - 4), cy);
        horzBar_->Min = 0;
        // Max is the last pixel, not the width: with content 300 wide and a page of 183, Max is
        // 299 and the offset goes up to 300 - 183 = 117, which shows pixels 117 to 299.
        horzBar_->Max = contentWidth_ - 1;
        horzBar_->PageSize = std::max<int32_t>(1, w - vertWidth);
        horzBar_->LargeChange = std::max<int32_t>(1, horzBar_->PageSize * 9 / 10);
        // The offset is clamped again because the map may have grown or the widest row may have
        // gone since it was set.
        items_->HorzPos = std::clamp(items_->HorzPos, 0, std::max(0, contentWidth_ - horzBar_->PageSize));
        horzBar_->Position = items_->HorzPos;
        horzBar_->Layout();
        horzBar_->Invalidate();
        if (!horzBar_->Visible()) horzBar_->SetVisible(true);
    } else {
        items_->HorzPos = 0;
        if (horzBar_->Visible()) horzBar_->SetVisible(false);
    }
    if (vert) {
        const int32_t page = PageRows();
        vertBar_->SetBounds(w - cx - 2, 2, cx, std::max<int32_t>(0, h - horzHeight - 4));
        vertBar_->Min = 0;
        vertBar_->Max = rows - 1;
        vertBar_->PageSize = page;
        // A page step moves nine tenths of a page, so some rows stay in view as a landmark; the
        // minimum of 1 keeps a very low map scrollable.
        vertBar_->LargeChange = std::max<int32_t>(1, page * 9 / 10);
        // Only the bar's position is clamped here. TopIndex itself is left alone, so callers that
        // change the rows or the page settle TopIndex first and then lay out the bars again.
        vertBar_->Position = std::clamp(items_->TopIndex, 0, std::max(0, rows - page));
        vertBar_->Layout();
        vertBar_->Invalidate();
        if (!vertBar_->Visible()) vertBar_->SetVisible(true);
    } else if (vertBar_->Visible()) {
        vertBar_->SetVisible(false);
    }
    scrollSync_ = false;
}

// The map can be destroyed in the middle of a drag or a preview. The pointer confinement is
// system-wide and the preview belongs to the document, so both would outlast the map if they were
// not ended here.
TDocMap::~TDocMap() {
    if (confined_) ClipCursor(nullptr);
    if (hovering_ && doc_) CancelHighlightMode(*doc_);
    BoardPaneDestroyed(this);
    if (gMap == this) gMap = nullptr;
}

// Drops everything kept for a document, before its address can be reused by another one. The
// preview flag is merely cleared, so that no later call tries to end highlighting in that
// document.
void TDocMap::ForgetDoc(const TDoc& doc) {
    if (doc_ == &doc) hovering_ = false;
    lists_.erase(&doc);
    caretHeading_.erase(&doc);
    // items_ pointed into the entry just erased from lists_, so it and the rows that index into it
    // have to be cleared together.
    if (doc_ == &doc) {
        doc_ = nullptr;
        items_ = nullptr;
        rows_.clear();
        Invalidate();
    }
}

// Sets the canvas font and the row height for the font size option, doing nothing when fontSize_
// already matches. Paint sets fontSize_ to -1 to force a fresh measurement.
void TDocMap::MeasureRows() {
    const int size = Options().view.docMapFntSize;
    if (size == fontSize_) return;
    fontSize_ = size;
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetSize(DocMapFontPoints(size));
    // Before the window exists there is no text height to ask for, so points are turned into
    // pixels at 96 dpi: 9 points give 9 * 4 / 3 = 12. The lower limit leaves room for the expand
    // box with a pixel above and below.
    rowHeight_ = std::max<int32_t>(DocMapBoxSize() + 2, HandleAllocated() ? Canvas().TextHeight("A") : DocMapFontPoints(size) * 4 / 3);
}

// Sets the font itself instead of relying on MeasureRows, which returns early when the size has
// not changed and then leaves the canvas font as it is.
int32_t TDocMap::TextWidthOf(const std::wstring& text) {
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetSize(DocMapFontPoints(Options().view.docMapFntSize));
    return Canvas().TextWidthW(text);
}

// The number of whole rows that fit between the margins and above a horizontal bar. It is at least
// 1, even in a map too low for one row, so that page steps and scroll limits stay usable.
int32_t TDocMap::PageRows() const {
    const int32_t bar = horzShown_ ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    return std::max<int32_t>(1, (Height() - bar - 2 * DocMapTopMargin()) / std::max<int32_t>(1, rowHeight_));
}

// Brings the map in line with the document: the headings are read again, the caret's heading is
// looked up, and the rows are rebuilt only if one of these, the document or the shown levels
// changed. Otherwise it returns early, which keeps the user's scroll position while the caret
// moves about under one heading.
void TDocMap::Refresh(TDoc* doc) {
    // The preview belongs to the old document and has to be ended while doc_ still names it.
    if (hovering_ && doc != doc_) EndPreview(false);
    MeasureRows();
    const int32_t maxLevel = MaxLevel();
    if (!doc) {
        if (doc_ || items_) {
            doc_ = nullptr;
            items_ = nullptr;
            rows_.clear();
            LayoutScrollBar();
            Invalidate();
        }
        return;
    }
    // Each document has its own list, created on first use, so collapsed headings, marks and
    // scroll position come back when the user returns to it. items_ points at the entry until
    // ForgetDoc erases it.
    TDocMapItems& list = lists_[doc];
    const bool docChanged = doc != doc_ || items_ != &list || maxLevel != maxLevel_;
    doc_ = doc;
    items_ = &list;
    maxLevel_ = maxLevel;
    // Runs in every call and before the caret lookup, since that searches the list for a paragraph
    // index and would go wrong on headings from before an edit.
    const bool headingsChanged = RefreshMapHeadings(*doc, list);
    const int32_t caretHeading = list.FindHeadingOfPar(doc->CaretPos.ParIndex, maxLevel);
    auto last = caretHeading_.find(doc);
    const bool caretMoved = last == caretHeading_.end() || last->second != caretHeading;
    caretHeading_[doc] = caretHeading;
    if (!docChanged && !headingsChanged && !caretMoved) return;
    // A caret under another heading, or changed headings, takes the map to the caret's heading; a
    // mere change of document or shown levels keeps the list's own current heading.
    RebuildMapRows(list, caretMoved || headingsChanged ? caretHeading : list.Current, maxLevel, rows_);
    MarkCurrentHeading(list, true);
    LayoutScrollBar();  // the page is shorter under a horizontal bar
    // The first layout settles whether a horizontal bar shortens the page, then TopIndex is chosen
    // for that page, and the second layout passes the new TopIndex to the vertical bar.
    list.TopIndex = KeepCurrentVisible(list, rows_, PageRows());
    LayoutScrollBar();
    Invalidate();
}

// Rebuilds the rows for heading k after a click or a change of collapsed state, without reading
// the document again. It goes through the same layout, scroll, layout sequence as Refresh.
void TDocMap::Rebuild(int32_t k) {
    if (!items_) return;
    MeasureRows();
    RebuildMapRows(*items_, k, MaxLevel(), rows_);
    MarkCurrentHeading(*items_, false);
    LayoutScrollBar();
    items_->TopIndex = KeepCurrentVisible(*items_, rows_, PageRows());
    LayoutScrollBar();
    Invalidate();
}

// Returns an index into rows_, not into the items, or -1 above the first row and below the last
// one. With rows 16 high and TopIndex 10, a point 40 pixels under the margin gives 40 / 16 + 10 =
// 12.
int32_t TDocMap::RowAt(int32_t y) const {
    if (!items_ || y < DocMapTopMargin()) return -1;
    const int32_t row = (y - DocMapTopMargin()) / std::max<int32_t>(1, rowHeight_) + items_->TopIndex;
    return row < static_cast<int32_t>(rows_.size()) ? row : -1;
}

// Handles a click or double click at a client point. On a heading's text, a double click folds or
// unfolds it, while a single click changes the marks and moves the caret there; on the expand box,
// a single click folds or unfolds. MouseMove also calls it to select a heading before a drag.
void TDocMap::ClickAt(int32_t x, int32_t y, bool doubleClick, TShiftState shift) {
    if (!items_ || !doc_) return;
    // The view is kept because the click is about to move the caret, usually to the very heading
    // being previewed.
    EndPreview(true);
    const int32_t row = RowAt(y);
    if (row < 0) return;
    const int32_t k = rows_[static_cast<size_t>(row)];
    TDocMapItem& item = items_->items[static_cast<size_t>(k)];
    const int32_t textX = TextLeft(item.Level) - items_->HorzPos;
    const int32_t textW = TextWidthOf(item.Text);
    if (x >= textX && x < textX + textW + 4) {
        if (doubleClick) {
            item.Collapsed = !item.Collapsed;
            Rebuild(k);
            return;
        }
        if (shift & ssCtrl) {
            item.Marked = !item.Marked;
        } else if (shift & ssShift) {
            // The range runs from the current heading to the clicked one in shown rows, so
            // headings hidden under collapsed ones are left out. Earlier marks stay, and if the
            // current heading has no row, only the clicked one is marked.
            const auto from = std::find(rows_.begin(), rows_.end(), items_->Current);
            const int32_t a = from == rows_.end() ? row : static_cast<int32_t>(from - rows_.begin());
            for (int32_t r = std::min(a, row); r <= std::max(a, row); ++r)
                items_->items[static_cast<size_t>(rows_[static_cast<size_t>(r)])].Marked = true;
        } else {
            items_->ClearMarks();
        }
        Rebuild(k);
        // Noted before the caret moves, so that the next Refresh finds the caret's heading
        // unchanged and does not rebuild what this click has just set up.
        caretHeading_[doc_] = k;
        doc_->MoveCaretTo(item.ParIndex, 0, 0, cpfClearSelection);
        doc_->ScrollCaretIntoView(smContextBelow);
        // The user goes on writing where the map took the caret.
        if (holdFocus_)
            focusAfterDrag_ = true;
        else if (HandleAllocated() && IsWindowVisible(Handle()) && Answers<TCommandBarServices>().focusDocument)
            Answers<TCommandBarServices>().focusDocument();
        return;
    }
    // The box counts only when a deeper heading follows. A double press is ignored here because
    // its release reaches this method as a single click of its own.
    if (!doubleClick && x >= textX - DocMapBoxSize() - 2 && x < textX - 2 && k + 1 < items_->Count() &&
        items_->items[static_cast<size_t>(k + 1)].Level > item.Level) {
        item.Collapsed = !item.Collapsed;
        Rebuild(items_->Current);
        // The only marked heading collapsed out of sight: nothing stays marked.
        if (items_->CountMarked() == 1) {
            const auto marked = std::find_if(items_->items.begin(), items_->items.end(),
                                             [](const TDocMapItem& i) { return i.Marked; });
            const int32_t index = static_cast<int32_t>(marked - items_->items.begin());
            // Marks refer to items, not rows, so a marked heading can be inside the branch just
            // collapsed. Left alone, it would stay marked with no row to show it.
            if (std::find(rows_.begin(), rows_.end(), index) == rows_.end()) {
                items_->ClearMarks();
                Rebuild(items_->Current);
            }
        }
    }
}

void TDocMap::ExpandAll() {
    if (!items_) return;
    for (TDocMapItem& item : items_->items) item.Collapsed = false;
    Rebuild(items_->Current);
}

// Marks are cleared as well, since headings below the top of a branch lose their rows and would
// otherwise remain marked out of sight.
void TDocMap::CollapseAll() {
    if (!items_) return;
    for (TDocMapItem& item : items_->items) {
        item.Collapsed = true;
        item.Marked = false;
    }
    Rebuild(items_->Current);
}

// Covers the rows as they are shown: headings hidden under collapsed ones are not passed on as
// rows. An empty map gives the same text that Paint displays.
std::wstring TDocMap::OutlineText() const {
    if (!items_ || rows_.empty()) return kDocMapNoHeadings;
    return MapOutlineText(*items_, rows_);
}

bool TDocMap::CopyOutline() {
    return PutTextOnClipboard(OutlineText());
}

bool TDocMap::CopyText(const std::wstring& text) {
    return PutTextOnClipboard(text);
}

// Needs at least one marked heading; the current heading alone is not enough. The :: is required
// because this member hides the free function of the same name.
bool TDocMap::CanShiftLevels(int32_t delta) {
    return items_ && items_->CountMarked() > 0 && ::CanShiftLevels(*items_, delta, MaxLevel());
}

bool TDocMap::ShiftLevels(int32_t delta) {
    // Besides allowing the shift, this check is the one place where delta is passed on: the levels
    // applied below are the items' NewLevel values as they stand after it. It therefore has to run
    // before the loop.
    if (!doc_ || !CanShiftLevels(delta)) return false;
    std::vector<std::pair<int32_t, int32_t>> levels;
    for (int32_t i : SelectedHeadings(*items_))
        levels.emplace_back(items_->items[static_cast<size_t>(i)].ParIndex, items_->items[static_cast<size_t>(i)].NewLevel);
    return ApplyLevels(levels, 5);  // "format paragraph"
}

// Gives each selected heading the body text level, collected from the last heading to the first
// and applied as one change.
bool TDocMap::MakeBodyText() {
    if (!doc_ || !items_) return false;
    const std::vector<int32_t> selected = SelectedHeadings(*items_);
    std::vector<std::pair<int32_t, int32_t>> levels;
    for (auto i = selected.rbegin(); i != selected.rend(); ++i)
        levels.emplace_back(items_->items[static_cast<size_t>(*i)].ParIndex, kBodyTextLevel);
    return ApplyLevels(levels, 5);  // "format paragraph"
}

// Sets the level of each (paragraph, level) pair within a single recorded change, so that one undo
// takes them all back. An empty list returns before doc_ is used; a list with entries requires
// doc_ to be set.
bool TDocMap::ApplyLevels(const std::vector<std::pair<int32_t, int32_t>>& parLevels, int operationName) {
    if (parLevels.empty()) return false;
    TDoc& doc = *doc_;
    const bool recorded =
        RunRecordedChange(doc, {.nameIndex = static_cast<uint8_t>(operationName), .keepCaret = true}, [&] {
            for (const auto& [par, level] : parLevels) SetOutlineLevel(doc, par, par, level);
        });
    // The headings are read again at once, because the items still carry their old levels.
    if (recorded) Refresh(&doc);
    return recorded;
}

// Fills ranges with one range for each selected heading: its paragraph alone or, with withBody,
// everything up to the next heading the map can show. Headings deeper than the shown levels count
// as body. With a heading at paragraph 3 and the next shown one at 7, the range runs from the
// start of 3 to the start of 7.
void TDocMap::SelectedRanges(bool withBody, TCompoundFragment& ranges) const {
    ranges.Clear();
    if (!doc_ || !items_) return;
    const int32_t maxLevel = MaxLevel();
    const int32_t last = doc_->GetStoryLastPar(stMain);
    for (int32_t i : SelectedHeadings(*items_)) {
        const int32_t first = items_->items[static_cast<size_t>(i)].ParIndex;
        int32_t end = first;
        if (withBody)
            while (end < last) {
                const int32_t level = doc_->GetPar(end + 1)->Format.OutlineLevel;
                if (level >= 0 && level <= maxLevel) break;
                ++end;
            }
        TDocRangeRec range{};
        SetDocPos(first, 0, range.StartPos);
        // Whole paragraphs: up to the next paragraph's start, the last one up to its mark.
        if (end < last)
            SetDocPos(end + 1, 0, range.EndPos);
        else
            SetDocPos(end, std::max(0, doc_->GetPar(end)->GetCharCount() - 1), range.EndPos);
        ranges.Add(range);
    }
    doc_->NormalizeRanges(ranges);
}

bool TDocMap::SelectHeadings(bool withBody) {
    if (!doc_) return false;
    TPooledFragment ranges;
    SelectedRanges(withBody, *ranges);
    if (ranges->GetCount() == 0 || !doc_->Selection) return false;
    // Collapsed headings in the document are opened first, so that the selection does not lie in
    // hidden text.
    ExpandHeadingsInRange(*doc_, *ranges);
    doc_->Selection->Assign(*ranges);
    doc_->SelectionChanged();
    const TDocRangeRec& first = *ranges->GetRange(0);
    doc_->CaretPos = first.StartPos;
    doc_->InvalidateAllPars();
    doc_->ScrollCaretIntoView(smContextBelow);
    return true;
}

bool TDocMap::DeleteHeadings(bool withBody) {
    if (!doc_) return false;
    TPooledFragment ranges;
    SelectedRanges(withBody, *ranges);
    if (ranges->GetCount() == 0) return false;
    const TDocPosRec start{}, end{};
    RunOperation(*doc_, TDeleteTextArgs{.ranges = ranges.operator->(), .start = &start, .end = &end,
                                        .flags = dfFinalParRules});
    // The deletion leaves the items' paragraph indices out of date, and clicks and drags go by
    // them, so the list is renewed before anything else can use it.
    Refresh(doc_);
    return true;
}

// Positive counts scroll towards the end. The last top row is the one that fills the final page:
// 40 rows with a page of 12 stop at 28. The current heading may scroll out of view, because
// KeepCurrentVisible is not called here.
void TDocMap::ScrollBy(int32_t rows) {
    if (!items_) return;
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(rows_.size()) - PageRows());
    const int32_t top = std::clamp(items_->TopIndex + rows, 0, last);
    if (top == items_->TopIndex) return;
    items_->TopIndex = top;
    LayoutScrollBar();
    Invalidate();
}

// Whether x lies on the row's highlight, the same span ClickAt takes for the text. A row outside
// rows_, such as the -1 from RowAt, gives false.
bool TDocMap::OnRowText(int32_t row, int32_t x) {
    if (!items_ || row < 0 || row >= static_cast<int32_t>(rows_.size())) return false;
    const TDocMapItem& item = items_->items[static_cast<size_t>(rows_[static_cast<size_t>(row)])];
    const int32_t textX = TextLeft(item.Level) - items_->HorzPos;
    return x >= textX && x < textX + TextWidthOf(item.Text) + 4;
}

void TDocMap::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    // A cancelled press may have left this set without its release ever arriving; a new press must
    // not lose its own release to it.
    ignoreButtonUp_ = false;
    pressed_ = false;
    // A double click acts on the press and leaves pressed_ off, so it cannot turn into a drag. A
    // single press acts on release, because until then it may still become one.
    if (shift & ssDouble) {
        ClickAt(x, y, true, shift);
        return;
    }
    pressed_ = OnRowText(RowAt(y), x);
    downPos_ = {x, y};
}

// Past half the drag distance the pressed heading is selected first (unless it already is), so that the drag
// takes it along; at the whole distance a vertical move starts a move drag, a horizontal one a level drag.
void TDocMap::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (dragging_) {
        if (levelDrag_)
            LevelDragMove(x);
        else
            MoveDragMove(y);
        return;
    }
    if (!(shift & ssLeft)) {
        HoverAt(x, y);
        return;
    }
    // The capture test makes sure that the press began in this map and has not been taken over
    // since.
    if (!pressed_ || !items_ || !doc_ || !HandleAllocated() || GetCapture() != Handle()) return;
    const int32_t dx = x - downPos_.x, dy = y - downPos_.y;
    if (std::max(std::abs(dx), std::abs(dy)) < kMapDragDistance / 2) return;
    const int32_t row = RowAt(downPos_.y);
    if (row < 0) return;
    if (!items_->items[static_cast<size_t>(rows_[static_cast<size_t>(row)])].Marked) {
        // While this is set, ClickAt notes the request in focusAfterDrag_ instead of moving the
        // focus to the document in the middle of the drag. MouseUp or a lost capture then moves
        // it.
        holdFocus_ = true;
        ClickAt(downPos_.x, downPos_.y, false, 0);
        holdFocus_ = false;
        // Selecting the heading moves the document's caret, and what follows from that can clear
        // the list or take the capture away, so both are tested again before a drag starts.
        if (!items_ || !HandleAllocated() || GetCapture() != Handle()) return;
    }
    // The move that starts a drag also places it: moves can arrive as one, and the button may come up next.
    if (std::abs(dy) >= kMapDragDistance && rows_.size() >= 2) {
        StartDrag(false);
        MoveDragMove(y);
    } else if (std::abs(dx) >= kMapDragDistance && MaxLevel() > 0) {
        StartDrag(true);
        LevelDragMove(x);
    }
}

// Over a heading's text the hand shows and, with the option, the heading is previewed in the document, except
// the one the caret is in; anywhere else the preview ends and the view goes back.
void TDocMap::HoverAt(int32_t x, int32_t y) {
    const int32_t row = RowAt(y);
    if (!items_ || !doc_ || row < 0 || !OnRowText(row, x)) {
        EndPreview(false);
        SetControlCursor(this, kCursorArrow);
        return;
    }
    SetControlCursor(this, kCursorHand);
    // No preview while some window holds the mouse, since the pointer is then merely passing over
    // the map.
    if ((Options().viewFlags & kHoverPreviewFlag) == 0 || GetCapture() != nullptr) return;
    const int32_t k = rows_[static_cast<size_t>(row)];
    if (hovering_ && k == hoverItem_) return;
    const int32_t par = items_->items[static_cast<size_t>(k)].ParIndex;
    // While a preview is on, the caret paragraph noted when it began is used, so moving from
    // heading to heading keeps comparing with where the user was writing.
    const int32_t caretPar = hovering_ ? hoverCaretPar_ : doc_->CaretPos.ParIndex;
    if (par == caretPar) {
        EndPreview(false);
        return;
    }
    TDocRangeRec shown{};
    SetDocPos(par, 0, shown.StartPos);
    SetDocPos(par, doc_->GetParLength(par), shown.EndPos);
    hoverCaretPar_ = caretPar;
    hoverItem_ = k;
    hovering_ = true;
    BeginHighlightMode(*doc_, nullptr, &shown, false);
}

// Ends a preview: keepView leaves the document's view where it is, otherwise the preview is
// cancelled and the view goes back. hovering_ is cleared before the document is called, so a
// nested call returns at once.
void TDocMap::EndPreview(bool keepView) {
    hoverItem_ = -1;
    if (!hovering_) return;
    hovering_ = false;
    if (!doc_) return;
    if (keepView)
        EndHighlightMode(*doc_, true);
    else
        CancelHighlightMode(*doc_);
}

// Starts a level drag, which changes the selected headings' levels, or a move drag. No target
// exists yet: both targets are set to kNoMapDrop, and a release before the first valid position
// changes nothing.
void TDocMap::StartDrag(bool level) {
    EndPreview(true);
    dragging_ = true;
    levelDrag_ = level;
    dropIndex_ = kNoMapDrop;
    levelShift_ = kNoMapDrop;
    if (!level) {
        SetControlCursor(this, kCursorTextDrag);
        return;
    }
    // The pointer is held to the levels every selected heading can reach.
    const int32_t maxLevel = MaxLevel();
    int32_t lowest = kMapLevels, room = kMapLevels;
    for (int32_t i : SelectedHeadings(*items_)) {
        const int32_t l = items_->items[static_cast<size_t>(i)].Level;
        lowest = std::min(lowest, l);
        // The deepest step all selected headings can take together. With shown levels 0 to 4 and
        // headings at 1 and 3 selected, lowest is 1 and room is min(3, 1) = 1, so the pointer may
        // go one indent either way. A heading deeper than the shown levels is measured against 8.
        room = std::min(room, l > maxLevel ? 8 - l : maxLevel - l);
    }
    // No selected heading was found, so there is no room and the pointer is held to a single
    // column.
    if (lowest == kMapLevels) lowest = room = 0;
    int32_t shownLevel = -1;
    sameLevelDrag_ = true;
    for (int32_t i : SelectedHeadings(*items_)) {
        // Headings without a row are skipped: the level tip depends on whether the selected
        // headings the user can see share one level.
        if (std::find(rows_.begin(), rows_.end(), i) == rows_.end()) continue;
        const int32_t l = items_->items[static_cast<size_t>(i)].Level;
        if (shownLevel >= 0 && l != shownLevel) sameLevelDrag_ = false;
        shownLevel = l;
    }
    POINT p{downPos_.x, 0};
    ::ClientToScreen(Handle(), &p);
    POINT pointer{};
    GetCursorPos(&pointer);
    const LONG left = p.x - lowest * DocMapIndent();
    // One pixel high, so that the pointer can move only sideways. The right edge of a clip
    // rectangle is exclusive; the extra pixel lets the pointer reach the deepest level's position.
    const RECT clip{left, pointer.y, left + std::max<LONG>(1, (lowest + room) * DocMapIndent() + 1), pointer.y + 1};
    confined_ = ClipCursor(&clip) != 0;
    SetControlCursor(this, kCursorShiftHor);
}

void TDocMap::LevelDragMove(int32_t x) {
    // The shift is in pixels; dividing it by the indent below gives the number of levels.
    const int32_t shift = LevelShiftOf(x - downPos_.x);
    if (shift == levelShift_) return;
    levelShift_ = shift;
    // The new levels are computed from the unchanged Level each time, so moving back and forth
    // does not add up, and returning to the start restores the old levels.
    for (TDocMapItem& item : items_->items) item.NewLevel = item.Level;
    for (int32_t i : SelectedHeadings(*items_)) {
        TDocMapItem& item = items_->items[static_cast<size_t>(i)];
        item.NewLevel = std::clamp(item.Level + shift / DocMapIndent(), 0, 8);
    }
    if (sameLevelDrag_) ShowLevelTip();
    Invalidate();
}

// Under the pressed row, where the first dragged heading's text starts at its new level.
void TDocMap::ShowLevelTip() {
    const std::vector<int32_t> selected = SelectedHeadings(*items_);
    if (selected.empty() || !HandleAllocated()) return;
    const int32_t level = items_->items[static_cast<size_t>(selected.front())].NewLevel;
    // Levels count from 0 inside and from 1 for the user, so a NewLevel of 0 reads "Level 1".
    levelTipText_ = L"Level " + std::to_wstring(level + 1);
    // Created on the first move that needs it and reused until EndDrag deletes it.
    if (!levelTip_) {
        levelTip_ = new THintWindow(this);
        levelTip_->SetColor(SystemColor(COLOR_INFOBK));
    }
    std::wstring shown = levelTipText_;
    const TRect size = levelTip_->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), shown, nullptr);
    const int32_t row = RowAt(downPos_.y);
    const int32_t bottom = (std::max(row, 0) - items_->TopIndex + 1) * rowHeight_ + DocMapTopMargin() + 3;
    POINT at{TextLeft(level) - items_->HorzPos, bottom};
    ::ClientToScreen(Handle(), &at);
    at.x = std::max<LONG>(at.x, 0);
    levelTip_->ActivateHint({at.x, at.y, at.x + size.Width() + 8, at.y + size.Height() + 8}, shown);
}

// Above or below the map the rows scroll on timer 7; inside, the drop row is the nearest row boundary.
void TDocMap::MoveDragMove(int32_t y) {
    if (y < 0 || y > Height() - (horzShown_ ? horzBar_->Height() : 0)) {
        // A timer is needed because a pointer resting outside the map sends no moves. It is
        // started once and only when there are rows to scroll to; meanwhile the last drop row
        // stays in force.
        if (!autoScrolling_ && vertBar_->Visible() && HandleAllocated())
            autoScrolling_ = SetTimer(Handle(), kMapScrollTimer, 200, nullptr) != 0;
        return;
    }
    StopAutoScroll();
    const int32_t rows = static_cast<int32_t>(rows_.size());
    // The division is done in floating point so the nearest boundary can be found: with rows 16
    // high, 30 pixels under the margin is 1.875 rows and rounds to 2, and with TopIndex 10 the
    // drop row is 12. A value equal to the row count means after the last row.
    const double boundary = static_cast<double>(y - DocMapTopMargin()) / std::max<int32_t>(1, rowHeight_);
    const int32_t drop = std::clamp(static_cast<int32_t>(std::floor(boundary + 0.5)) + items_->TopIndex, 0, rows);
    if (drop == dropIndex_) return;
    dropIndex_ = drop;
    Invalidate();
}

void TDocMap::AutoScrollTick() {
    // A timer message carries no mouse position for this, so the pointer is read directly: above
    // the map scrolls up, anything else down.
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    ScrollBy(p.y < 0 ? -1 : 1);
}

void TDocMap::StopAutoScroll() {
    if (autoScrolling_ && HandleAllocated()) KillTimer(Handle(), kMapScrollTimer);
    autoScrolling_ = false;
}

// Returns every drag state to rest without applying anything, and may also be called when no drag
// is on. It discards the drop row and the new levels, so a caller that wants to apply them has to
// copy them first.
void TDocMap::EndDrag() {
    if (confined_) ClipCursor(nullptr);
    delete levelTip_;
    levelTip_ = nullptr;
    levelTipText_.clear();
    confined_ = false;
    StopAutoScroll();
    const bool was = dragging_;
    dragging_ = false;
    levelDrag_ = false;
    dropIndex_ = kNoMapDrop;
    levelShift_ = kNoMapDrop;
    if (items_)
        for (TDocMapItem& item : items_->items) item.NewLevel = item.Level;
    if (was) {
        SetControlCursor(this, kCursorArrow);
        Invalidate();
    }
}

// Moves the selected headings with their text in front of the heading at dropRow, or to the
// document's end when dropRow equals the row count. Returns false for a row out of range and when
// the plan holds no moves.
bool TDocMap::MoveSelectedTo(int32_t dropRow) {
    if (!doc_ || !items_ || dropRow < 0 || dropRow > static_cast<int32_t>(rows_.size())) return false;
    TDoc& doc = *doc_;
    const int32_t maxLevel = MaxLevel();
    const int32_t last = doc.GetStoryLastPar(stMain);
    // Each heading's block: it and the paragraphs after it up to the next heading of a shown level.
    std::vector<TMoveBlock> blocks;
    for (int32_t i : SelectedHeadings(*items_)) {
        const int32_t start = items_->items[static_cast<size_t>(i)].ParIndex;
        int32_t count = 1;
        while (start + count <= last) {
            const int32_t level = doc.GetPar(start + count)->Format.OutlineLevel;
            if (level >= 0 && level <= maxLevel) break;
            ++count;
        }
        // A heading at paragraph 4 with the next shown heading at 9 gives the block {4, 5},
        // paragraphs 4 to 8. Hidden deeper headings travel with it.
        blocks.push_back({start, count});
    }
    const int32_t target = dropRow < static_cast<int32_t>(rows_.size())
                               ? items_->items[static_cast<size_t>(rows_[static_cast<size_t>(dropRow)])].ParIndex
                               : last + 1;
    const std::vector<TParMove> moves = PlanBlockMoves(blocks, target);
    if (moves.empty()) return false;
    // Kept as a pointer because the moves change paragraph indices; after them the paragraph is
    // found again by comparing pointers.
    const TPar* first = doc.GetPar(moves.front().start);
    const bool recorded = RunRecordedChange(doc, {.nameIndex = onDragAndDrop}, [&] {
        // The moves run in the planned order, since each one shifts the indices of the paragraphs
        // between its source and its target.
        for (const TParMove& m : moves) doc.MoveParagraphBlock(m.start, m.start + m.count - 1, m.target);
        // The final section has no break: when a section's ending paragraph lands last, an empty paragraph
        // is made after it to end the document.
        if (doc.GetPar(doc.GetStoryLastPar(stMain))->GetEndingSection()) EndWithEmptyParagraph(doc);
        // The caret goes to the start of the first heading moved, nothing selected.
        int32_t landed = 0;
        for (int32_t p = 0; p <= doc.GetStoryLastPar(stMain); ++p)
            if (doc.GetPar(p) == first) landed = p;
        // The caret and selection are handed to the change's post actions instead of being set in
        // the document directly.
        TPostActions& post = doc.GetPostActions();
        SetDocPos(landed, 0, post.CaretPos);
        post.Selection->SetSingleRange(landed, 0, landed, 0);
    });
    if (recorded) Refresh(&doc);
    return recorded;
}

// A release after a drag with a target applies it; one without a target, or a press without a drag, is a click
// at the release. The release a cancel sends is ignored.
void TDocMap::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    if (ignoreButtonUp_) {
        ignoreButtonUp_ = false;
        return;
    }
    pressed_ = false;
    const bool focusDocument = focusAfterDrag_;
    // Cleared before the plain click below, because a press that moved far enough to select its
    // heading but not to start a drag goes through ClickAt again, and that moves the focus itself.
    focusAfterDrag_ = false;
    if (!dragging_) {
        ClickAt(x, y, false, shift);
        return;
    }
    const bool level = levelDrag_;
    const int32_t drop = dropIndex_;
    // Collected before EndDrag, which sets every NewLevel back to Level. If the current heading
    // would keep its level, the list stays empty and ApplyLevels changes nothing.
    std::vector<std::pair<int32_t, int32_t>> levels;
    if (level && levelShift_ != kNoMapDrop && items_ && items_->Current >= 0 &&
        items_->items[static_cast<size_t>(items_->Current)].NewLevel !=
            items_->items[static_cast<size_t>(items_->Current)].Level)
        for (int32_t i : SelectedHeadings(*items_))
            levels.emplace_back(items_->items[static_cast<size_t>(i)].ParIndex,
                                items_->items[static_cast<size_t>(i)].NewLevel);
    // The drag ends before the document changes, so the pointer is free and the tip gone while the
    // change runs, and the Refresh after it does not draw a drag still in progress.
    EndDrag();
    if (level)
        ApplyLevels(levels, onDragAndDrop);
    else if (drop != kNoMapDrop)
        MoveSelectedTo(drop);
    if (focusDocument && HandleAllocated() && IsWindowVisible(Handle()) && Answers<TCommandBarServices>().focusDocument)
        Answers<TCommandBarServices>().focusDocument();
}

void TDocMap::Dispatch(TMessage& m) {
    static const UINT rowPoint = RegisterWindowMessageA(kDocMapRowPointMessage);
    // Lets a sender ask for the client point of a shown row, given as an index into rows_. The
    // answer is x and y packed into one value, or -1 when the row lies above the top row or does
    // not exist. The test for 0 matters because a failed registration would otherwise match
    // WM_NULL.
    if (m.msg == rowPoint && rowPoint != 0) {
        m.result = -1;
        const auto row = static_cast<int32_t>(m.wParam);
        if (items_ && row >= items_->TopIndex && row < static_cast<int32_t>(rows_.size())) {
            const TDocMapItem& item = items_->items[static_cast<size_t>(rows_[static_cast<size_t>(row)])];
            // A text scrolled partly out of sight is pointed at where it shows.
            m.result = MAKELONG(std::max(TextLeft(item.Level) - items_->HorzPos + 6, 6),
                                (row - items_->TopIndex) * rowHeight_ + DocMapTopMargin() + rowHeight_ / 2);
        }
        return;
    }
    if (m.msg == FM_HINTSHOW) {
        HintShow(m);
        return;
    }
    if (m.msg == WM_MOUSEWHEEL) {
        // The wheel distance is signed; without the cast to 16 bits a turn towards the user would
        // read as a large positive number.
        const auto delta = static_cast<int16_t>(HIWORD(m.wParam));
        ScrollBy(delta > 0 ? -3 : 3);
        m.result = 0;
        return;
    }
    if (m.msg == FM_MOUSELEAVE) {
        EndPreview(false);
        TCustomControl::Dispatch(m);
        return;
    }
    if (m.msg == WM_TIMER && m.wParam == kMapScrollTimer) {
        AutoScrollTick();
        return;
    }
    // Whatever takes the mouse away ends a drag without a change; the release it sends is no click.
    // (The release gives the capture back too, with the button up by then: that is the drop, not a loss.)
    if (m.msg == WM_CANCELMODE ||
        (m.msg == WM_CAPTURECHANGED && dragging_ && (ControlState() & csLButtonDown) &&
         reinterpret_cast<HWND>(m.lParam) != (HandleAllocated() ? Handle() : nullptr))) {
        // A press that has not become a drag yet is dropped as well, so that its release cannot
        // start one or act as a click.
        if (dragging_ || pressed_) {
            EndDrag();
            pressed_ = false;
            ignoreButtonUp_ = m.msg == WM_CANCELMODE;
        }
        TCustomControl::Dispatch(m);
        // The heading was already selected when the drag began, so the focus still goes to the
        // document as it would after a click.
        if (focusAfterDrag_) {
            focusAfterDrag_ = false;
            if (HandleAllocated() && IsWindowVisible(Handle()) && Answers<TCommandBarServices>().focusDocument)
                Answers<TCommandBarServices>().focusDocument();
        }
        return;
    }
    if (m.msg == WM_ERASEBKGND) {
        // Paint fills the whole client area, so erasing first would only make the map flicker.
        m.result = 1;
        return;
    }
    if (m.msg == WM_SIZE) {
        // The base class goes first so that Width and Height are already the new ones when the
        // bars are laid out.
        TCustomControl::Dispatch(m);
        if (items_) {
            LayoutScrollBar();
            items_->TopIndex = KeepCurrentVisible(*items_, rows_, PageRows());
            LayoutScrollBar();
            Invalidate();
        }
        return;
    }
    TCustomControl::Dispatch(m);
}

// A heading the map cannot show whole gets its text in a hint laid exactly over its row: when the pointer is on the
// text and the text runs past the map's right edge, or its row is cut at the bottom, or its start is scrolled out
// (unless the map stands at the screen's left edge, where the hint could not show that start either).
void TDocMap::HintShow(TMessage& m) {
    // A result of 1 means no hint. It stays that way on every early return and becomes 0 only once
    // the hint's text and place are filled in.
    m.result = 1;
    auto* info = reinterpret_cast<THintInfo*>(m.lParam);
    if (!info || !HandleAllocated()) return;
    const int32_t w = Width(), h = Height();
    const int32_t vertWidth = vertBar_->Visible() ? vertBar_->Width() : 0;
    const int32_t horzHeight = horzShown_ ? horzBar_->Height() : 0;
    const TPoint32 p = info->CursorPos;
    if (p.x <= 2 || p.x >= w - 2 || p.y <= DocMapTopMargin() || p.y >= h - 2) return;
    if (p.x >= w - vertWidth - 2 || p.y >= h - horzHeight - 2) return;
    const int32_t scroll = items_ ? items_->HorzPos : 0;
    const int32_t top = items_ ? items_->TopIndex : 0;
    int32_t row = RowAt(p.y);
    std::wstring text;
    int32_t textX = DocMapTextMargin() - scroll;
    void* data = nullptr;
    if (items_ && !rows_.empty()) {
        if (row < 0) return;
        TDocMapItem& item = items_->items[static_cast<size_t>(rows_[static_cast<size_t>(row)])];
        text = item.Text;
        textX = TextLeft(item.Level) - scroll;
        data = &item;
    } else {
        // Computed directly because RowAt returns -1 when there are no rows; only the first line,
        // where the no-headings text stands, can have a hint.
        row = (p.y - DocMapTopMargin()) / std::max<int32_t>(1, rowHeight_);
        if (row != 0) return;
        text = kDocMapNoHeadings;
        // Nothing reads its value: its address gives the empty map's hint a constant identity, as
        // the item's address does for a heading.
        static int emptyMapHint;
        data = &emptyMapHint;
    }
    const int32_t width = TextWidthOf(text);
    if (p.x < textX + 2 || p.x > textX + width + 2) return;
    const int32_t listHeight = h - horzHeight - 2 * DocMapTopMargin();
    const bool endsInside = textX + 2 + width < w - vertWidth - 2;
    // Up to a third of a row may be cut off before it counts as hidden. With rows 18 high and a
    // list of 102, the sixth row ends at 108 and 102 + 6 = 108 still passes; a list of 101 would
    // give it a hint.
    const bool rowWhole = (row - top + 1) * rowHeight_ <= listHeight + rowHeight_ / 3;
    const bool startHidden = textX < 2 && ClientToScreen(TPoint32{0, 0}).x > 10;
    if (endsInside && rowWhole && !startHidden) return;
    const TPoint32 origin = ClientToScreen(TPoint32{0, 0});
    TDocMapHintPlace& place = DocMapHintPlace();
    place.textLeft = origin.x + textX;
    place.rowTop = origin.y + (row - top) * rowHeight_;
    place.rowHeight = rowHeight_;
    place.textWidth = width;
    info->HintWindowClass = &TDocMapHintWindow::StaticClass();
    info->HintStr = text;
    info->HintData = data;
    info->KeepRect = true;
    info->ReshowTimeout = 100;
    m.result = 0;
}

void TDocMap::Paint() {
    TCanvas& c = Canvas();
    // Forces MeasureRows to set the font on the canvas and measure the row height again, which
    // also replaces an estimate made before the window existed.
    fontSize_ = -1;
    MeasureRows();
    const TToolbarLook look = CurrentToolbarLook();
    const TColorValue back = Color();
    const TMapColors colors = ColorsFor(look.barColor);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(back);
    c.FillRect({0, 0, Width(), Height()});
    const int32_t scroll = items_ ? items_->HorzPos : 0;
    if (!items_ || rows_.empty()) {
        c.Brush().SetStyle(bsClear);
        c.Font().SetColor(colors.grey);
        c.TextOutW(DocMapTextMargin() - scroll, DocMapTopMargin(), kDocMapNoHeadings);
        return;
    }
    const int32_t maxLevel = MaxLevel();
    const int32_t count = static_cast<int32_t>(rows_.size());
    const bool anyMarked = items_->CountMarked() > 0;
    for (int32_t row = items_->TopIndex; row < count; ++row) {
        const int32_t y = (row - items_->TopIndex) * rowHeight_ + DocMapTopMargin();
        if (y > Height()) break;
        const int32_t k = rows_[static_cast<size_t>(row)];
        const TDocMapItem& item = items_->items[static_cast<size_t>(k)];
        // During a level drag the rows are drawn at the levels they would get, so the user sees
        // the result before releasing; Level itself is unchanged until then.
        const int32_t x = TextLeft(dragging_ && levelDrag_ ? item.NewLevel : item.Level) - scroll;
        const int32_t width = c.TextWidthW(item.Text);
        if (HasShownChild(*items_, k, maxLevel)) {
            const int32_t bx = x - DocMapBoxSize() - 2, by = y + (rowHeight_ - DocMapBoxSize()) / 2;
            c.Brush().SetStyle(bsSolid);
            c.Brush().SetColor(back);
            c.FillRect({bx, by, bx + DocMapBoxSize(), by + DocMapBoxSize()});
            c.Brush().SetColor(colors.text);
            c.FrameRect({bx, by, bx + DocMapBoxSize(), by + DocMapBoxSize()});
            c.FillRect({bx + 2, by + DocMapBoxSize() / 2, bx + DocMapBoxSize() - 2, by + DocMapBoxSize() / 2 + 1});
            // The horizontal stroke above makes a minus for an open heading; this vertical one
            // turns it into a plus for a collapsed one.
            if (item.Collapsed) c.FillRect({bx + DocMapBoxSize() / 2, by + 2, bx + DocMapBoxSize() / 2 + 1, by + DocMapBoxSize() - 2});
        }
        // Marks take precedence: the current heading is highlighted only while nothing is marked.
        // When other headings are marked, it is recognised by its focus frame alone.
        const bool selected = item.Marked || (!anyMarked && k == items_->Current);
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(selected ? colors.selBack : back);
        c.Font().SetColor(selected ? colors.selText : colors.text);
        const TRect r{x, y, x + width + 4, y + rowHeight_};
        c.FillRect(r);
        c.Brush().SetStyle(bsClear);
        c.TextOutW(x + 2, y, item.Text);
        if (k == items_->Current) c.DrawFocusRect(r);
    }
    // A move drag's drop place: a band across the map at the boundary before the drop row.
    if (dragging_ && !levelDrag_ && dropIndex_ != kNoMapDrop) {
        const int32_t y = (dropIndex_ - items_->TopIndex) * rowHeight_ + DocMapTopMargin() - 1;
        const int32_t right = Width() - 2 - (vertBar_->Visible() ? vertBar_->Width() : 0);
        const RECT band{2, y, right, y + 2};
        // Inverting shows up on any colours and needs no undoing, since every paint starts by
        // filling the background again.
        InvertRect(c.Handle(), &band);
    }
}

// Null until a map has been constructed and again after the registered one is destroyed, so
// callers have to test it.
TDocMap* TheDocMap() {
    return gMap;
}

TBoardPane* MakeDocMapPane(int, TComponent* owner) {
    return new TDocMap(owner);
}
