// Entering and leaving in-place header/footer editing, the edited header or footer kept current and in view.
#include <windows.h>

#include <algorithm>

#include "foundation/CommandIds.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationNames.h"
#include "editing/fields/StyleAvailability.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/headers/HeaderFooterInternal.h"
#include "editing/sections/HeaderFooterCommands.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "editing/undo/UndoServices.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

using namespace headers_internal;

namespace {

// State flags the mode pushes or sets.
constexpr uint8_t kFlagSpellRestartsHeld = 101;
// Pixels kept clear above and below the box when it is scrolled into view; ShowEditedHeaderFooter
// lowers this in small windows.
constexpr int32_t kViewMarginPixels = 50;
constexpr int32_t kStripOffsetPixels = 15;

// Slots 0, 1 and 4 are headers; 2, 3 and 5 footers.
bool IsHeaderSlot(int slot) {
    return slot == hfEvenHeader || slot == hfOddHeader || slot == hfFirstHeader;
}

// Does nothing while no repaint service is installed, so the mode also works without a layout.
void Repaint(TDoc& doc) {
    if (const auto repaint = Answers<TModelLayoutServices>().repaint) repaint(doc);
}

void RefreshInterface() {
    Tell(&TDocWatcher::InterfaceStale, true);
}

// Null in a document without sections; CreateMissingStories then creates nothing.
TSection* FirstSection(TDoc& doc) {
    return doc.Sections.Count() > 0 ? static_cast<TSection*>(doc.Sections[0]) : nullptr;
}

// A new empty header or footer story of its kind's style.
TField* NewHeaderFooterStory(TDoc& doc, int slot) {
    TField* field = NewEmptyHeaderFooterStory(doc, 0);
    // NewEmptyHeaderFooterStory inserts at the very start of the headers-and-footers story, so the
    // new paragraph is that story's first one.
    TDocPosRec pos{};
    SetDocPos(doc.GetStoryFirstPar(stHeadersFooters), 0, pos);
    TDocRangeRec par;
    SetDocRange(pos.ParIndex, 0, pos.ParIndex, doc.GetParLength(pos.ParIndex), par);
    const int32_t style = EnsureStyle(doc, IsHeaderSlot(slot) ? bsHeader : bsFooter);
    // A negative index means there is no style to apply, and the paragraph keeps the default
    // format it was created with.
    if (style >= 0) doc.ApplyStyle(nullptr, &par, style, true, nullptr, nullptr);
    return field;
}

// The first section's empty slots, from the last to the first, get their stories.
void CreateMissingStories(TDoc& doc) {
    TSection* section = FirstSection(doc);
    if (!section) return;
    EnsureHeaderFooterStyles(doc);
    TField* anchors[kHeaderFooterSlots];
    bool created = false;
    // Each new story goes in front of the ones already there, so creating from the last slot to
    // the first leaves them in slot order: with all slots empty, slot 5 is inserted first and slot
    // 0 last, which puts slot 0 at the top.
    for (int slot = kHeaderFooterSlots - 1; slot >= 0; --slot) {
        // Existing anchors are copied too, because SetSectionHeaders receives the whole set of
        // slots and not just the new ones.
        anchors[slot] = section->HeadersFooters[slot];
        if (anchors[slot]) continue;
        anchors[slot] = NewHeaderFooterStory(doc, slot);
        created = true;
    }
    if (created) SetSectionHeaders(doc, section, anchors);
}

// The caret's shape follows the typing format: taken where the caret returns to, not left as it was in the
// header or footer.
void MoveCaret(TDoc& doc, const TDocPosRec& pos) {
    // The position may have been saved before edits that shortened the text, so the typing format
    // is read at the nearest place that still exists.
    const int32_t par = std::clamp(pos.ParIndex, 0, doc.GetParCount() - 1);
    TDocPosRec at{};
    SetDocPos(par, std::clamp(pos.CharIndex, 0, doc.GetParLength(par)), at);
    doc.UpdateTypingFormat(at, true);
    doc.MoveCaretTo(par, pos.CharIndex, pos.LineIndex, 0);
}

// Ends the editing in a fixed order: the page's box is released while EditedHeaderFooterPage still
// tells which page it is on, then the anchor goes to nil, and after that the caret returns to the
// body. A position other than kNoHeaderFooterPosition replaces the saved caret first.
void LeaveEditing(TDoc& doc, const TDocPosRec& position) {
    {
        TStateFlagScope quiet(doc, sfNoSelectionRepaint, true);
        doc.ClearSelection();
    }
    if (TPage* page = doc.GetPage(doc.EditedHeaderFooterPage)) page->ClearEditedHeaderFooterBox();
    doc.EditedHeaderFooter = nullptr;
    RestartSpellCheck(doc);
    if (position.ParIndex != kNoHeaderFooterPosition) doc.SavedCaretPos = position;
    MoveCaret(doc, doc.SavedCaretPos);
    Repaint(doc);
    RefreshInterface();
}

// The edited header or footer's fields for its page, unrecorded; its range afterwards.
void UpdateEditedFields(TDoc& doc, TDocRangeRec& range) {
    TStateFlagScope updating(doc, sfUpdatingHeaderFooter, true);
    // The update may move the caret while it rewrites fields; the caller decides afterwards
    // whether it has to go elsewhere.
    const TDocPosRec caret = doc.CaretPos;
    bool done = false;
    if (const auto update = Answers<TFlowServices>().updateHeaderFooterFields) {
        TOperationScope unrecorded(doc, nullptr);
        done = update(doc, doc.EditedHeaderFooter, doc.EditedHeaderFooterPage, range);
    }
    // Without the service, or when it reports false, the range is still filled in, since callers
    // compare it and place the caret by it.
    if (!done) doc.GetEditedHeaderFooterRange(range);
    doc.CaretPos = caret;
}

}  // namespace

TField* NewEmptyHeaderFooterStory(TDoc& doc, int32_t size) {
    auto* field = new TField;
    field->Kind = fkHeaderFooter;
    // The start and end marks in the content name the field by this handle, so both must carry the
    // same one.
    const auto handle = static_cast<int32_t>(field->Handle());
    TMemory fragment;
    AppendFormatRecord(fragment, ckFieldStart, handle);
    if (size > 0) AppendFormatRecord(fragment, cpSize, size);
    AppendFormatRecord(fragment, ckSpecialChar, 2);
    AppendFormatRecord(fragment, ckFieldEnd, handle);
    fragment.AppendByte(kFragmentParEnd);
    TDocPosRec pos{};
    SetDocPos(doc.GetStoryFirstPar(stHeadersFooters), 0, pos);
    {
        TStateFlagScope inserting(doc, sfKeepAllStartMarks, true);
        doc.InsertContent(fragment, pos, 1, stHeadersFooters, ifFormatted);
    }
    TDocRangeRec par;
    SetDocRange(pos.ParIndex, 0, pos.ParIndex, doc.GetParLength(pos.ParIndex), par);
    doc.ApplyParFormat(nullptr, &par, DefaultParFormat);
    return field;
}

namespace headers_internal {

// Besides keeping the caret, this suppresses scrolling to it, so the view stays put while stories
// or page numbers are written.
bool RunOperation(TDoc& doc, uint8_t nameIndex, bool linked, const std::function<void()>& body) {
    return RunRecordedChange(doc, {.nameIndex = nameIndex, .keepCaret = true, .noCaretScroll = true, .linked = linked},
                             body);
}

void RunHeaderFooterCommand(TDoc& doc, int32_t command) {
    // Only a true result ends the matter here; a missing entry and a command that was not run both
    // go on to the direct fallbacks.
    if (Answers<THeaderFooterServices>().runCommand && Answers<THeaderFooterServices>().runCommand(doc, command))
        return;
    switch (command) {
    case kCmdPrintPreview:
        doc.SetPrintPreview(false);
        break;
    case kCmdHeaderAndFooter: {
        TDocPosRec none{};
        none.ParIndex = kNoHeaderFooterPosition;
        // The call toggles, so the same command enters or leaves. A caret page of -1 is passed as
        // 0, which does no harm: with a nil anchor, SetEditedHeaderFooter looks up the caret's
        // page again.
        SwitchHeaderFooterMode(doc, nullptr, std::max(CaretPage(doc), 0), none);
        break;
    }
    case kCmdSwitchBetweenHeaderAndFooter:
        if (TPage* page = doc.EditedHeaderFooter ? doc.GetPage(doc.EditedHeaderFooterPage) : nullptr) {
            TField* other = doc.EditedHeaderFooter == page->HeaderField ? page->FooterField : page->HeaderField;
            // When the page has no counterpart, the current header or footer simply stays edited.
            if (other) SetEditedHeaderFooter(doc, other, doc.EditedHeaderFooterPage);
        }
        break;
    default:
        break;
    }
}

int32_t CaretPage(TDoc& doc) {
    if (doc.GetParCount() == 0) return -1;
    // Works on a copy, clamped to the existing paragraphs; LocatePosition fills in its page index,
    // and the document's own caret is not reassigned.
    TDocPosRec caret = doc.CaretPos;
    caret.ParIndex = std::clamp(caret.ParIndex, 0, doc.GetParCount() - 1);
    doc.LocatePosition(caret, 0);
    return doc.GetPage(caret.PageIndex) ? caret.PageIndex : -1;
}

}  // namespace headers_internal

// A toggle: while a header or footer is edited, anchor and pageIndex are ignored and only position
// counts. When entering, position is unused.
void SwitchHeaderFooterMode(TDoc& doc, TField* anchor, int32_t pageIndex, const TDocPosRec& position) {
    doc.DeactivateOvertypeMulSelection();
    if (doc.EditedHeaderFooter) {
        LeaveEditing(doc, position);
        return;
    }
    // Saved before the caret is moved to the target page below, so leaving returns to where the
    // user was.
    doc.SavedCaretPos = doc.CaretPos;
    if (anchor && CaretPage(doc) != pageIndex) {
        if (TPage* page = doc.GetPage(pageIndex)) {
            if (TLine* line = page->GetFirstLine(kTextStories); line && line->Par) {
                TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
                doc.MoveCaretTo(line->Par->Index, line->FirstChar, line->Index, 0);
            }
        }
    }
    if (doc.PrintPreview) RunHeaderFooterCommand(doc, kCmdPrintPreview);
    if (doc.ViewMode != vmPageLayout) doc.SetViewMode(vmPageLayout);
    if (Answers<TFlowServices>().whiteSpaceHidden && Answers<TFlowServices>().whiteSpaceHidden(doc))
        RunHeaderFooterCommand(doc, kCmdHideShowWhiteSpace);
    // Must come before the editing starts, because a nil anchor is looked up in the page's header
    // field. The step is not linked to an earlier one; InsertPageNumbers compares the history
    // index around it to see whether it was committed, then renames it and links its own steps to
    // it.
    RunOperation(doc, onHeaderAndFooter, false, [&] { CreateMissingStories(doc); });
    SetEditedHeaderFooter(doc, anchor, pageIndex);
}

void SetEditedHeaderFooter(TDoc& doc, TField* anchor, int32_t pageIndex) {
    if (Answers<THeaderFooterServices>().hideSearchWindows) Answers<THeaderFooterServices>().hideSearchWindows(doc);
    doc.DeactivateOvertypeMulSelection();
    // Both flags are held until the function returns, so they also cover the caret move and the
    // scrolling at its end.
    TStateFlagScope noRepaint(doc, sfNoSelectionRepaint, true);
    TStateFlagScope storeScroll(doc, sfScrollStoreOnly, true);
    doc.ClearSelection();
    if (Answers<THeaderFooterServices>().forgetPendingDoc) Answers<THeaderFooterServices>().forgetPendingDoc(doc);
    // Going straight from header to footer does not pass through LeaveEditing, so the box edited
    // until now is released here.
    if (doc.EditedHeaderFooter)
        if (TPage* page = doc.GetPage(doc.EditedHeaderFooterPage)) page->ClearEditedHeaderFooterBox();
    // Without an anchor the given page index is dropped in favour of the caret's page. If that
    // page has no header, nothing is edited afterwards.
    if (!anchor) {
        pageIndex = CaretPage(doc);
        TPage* page = pageIndex >= 0 ? doc.GetPage(pageIndex) : nullptr;
        anchor = page ? page->HeaderField : nullptr;
        if (!anchor) {
            doc.EditedHeaderFooter = nullptr;
            return;
        }
    }
    // Lays out just the pages still needed: with 3 pages present and page index 5 wanted,
    // pagination runs from 3 to 5.
    if (!doc.GetPage(pageIndex)) doc.Paginate(doc.GetPageCount(), pageIndex);
    TPage* page = doc.GetPage(pageIndex);
    if (!page) return;
    // Both members must be set before UpdateEditedFields, which reads them to know what to update
    // and for which page.
    doc.EditedHeaderFooter = anchor;
    doc.EditedHeaderFooterPage = pageIndex;
    TDocRangeRec range;
    UpdateEditedFields(doc, range);
    RestartSpellCheck(doc);
    // Laid out after the fields are current, since a different page number can change the text.
    // The range is then read afresh for the caret.
    page->LayoutHeaderFooter(anchor);
    doc.RequestSpotlightCentering();
    doc.GetEditedHeaderFooterRange(range);
    // The caret's shape follows the typing format: taken in the header, not left as it was in the body.
    TDocPosRec start{};
    SetDocPos(range.StartPos.ParIndex, 0, start);
    doc.UpdateTypingFormat(start, true);
    doc.MoveCaretTo(range.StartPos.ParIndex, 0, 0, 0);
    ShowEditedHeaderFooter(doc);
    Repaint(doc);
    RefreshInterface();
}

void ShowEditedHeaderFooter(TDoc& doc) {
    if (doc.GetStateFlag(sfGoingToHeader)) doc.ScrollCaretIntoView(smNearTop);
    if (doc.GetStateFlag(sfGoingToFooter)) doc.ScrollCaretIntoView(smWindowAbove);
    TPage* page = doc.EditedHeaderFooter ? doc.GetPage(doc.EditedHeaderFooterPage) : nullptr;
    if (!page) return;
    TBox* box = doc.EditedHeaderFooter == page->HeaderField ? page->HeaderBox : page->FooterBox;
    if (!box) return;
    const TPoint32 topLeft = box->PointToView(TPoint32{0, 0});
    const int32_t height = box->ViewBounds.bottom - box->ViewBounds.top;
    int32_t clientWidth = 0, clientHeight = 0;
    if (const auto size = Answers<TLayoutWindowServices>().clientSize) size(doc, false, clientWidth, clientHeight);
    // An eighth of the window's height, at most 50 pixels: a height of 600 gives 75 and so 50, a
    // height of 240 gives 30. Without a size service the height is 0 and so is the margin.
    const int32_t margin = std::min(kViewMarginPixels, clientHeight / 8);
    tagRECT rect;
    // The rectangle is a strip one pixel wide just inside the current left edge, so bringing it
    // into view asks for vertical scrolling and leaves the horizontal position alone.
    rect.left = doc.View().ScrollX + kStripOffsetPixels;
    rect.right = rect.left + 1;
    rect.top = topLeft.y - margin;
    rect.bottom = topLeft.y + height + margin;
    int32_t x = doc.View().ScrollX, y = doc.View().ScrollY;
    doc.CalcScrollToShow(rect, smMidWindow, false, x, y);
    doc.ScrollTo(x, y);
}

void RefreshEditedHeaderFooter(TDoc& doc) {
    TField* edited = doc.EditedHeaderFooter;
    if (!edited) return;
    TPage* page = doc.GetPage(doc.EditedHeaderFooterPage);
    // Repagination can remove the page or give it other stories. The mode then ends without
    // restoring the saved caret, unlike LeaveEditing.
    if (!page || (page->HeaderField != edited && page->FooterField != edited)) {
        doc.EditedHeaderFooter = nullptr;
        RefreshInterface();
        return;
    }
    TDocRangeRec before, after;
    doc.GetEditedHeaderFooterRange(before);
    {
        TStateFlagScope spelling(doc, kFlagSpellRestartsHeld, true);
        UpdateEditedFields(doc, after);
    }
    const bool changed = CompareDocPos(before.StartPos, after.StartPos) != 0 ||
                         CompareDocPos(before.EndPos, after.EndPos) != 0;
    // The caret moves only when the field update shifted the story's range and left the caret
    // outside it; otherwise typing continues in place.
    if (changed && !DocPosInRangeInclusive(doc.CaretPos, after)) {
        doc.CaretPos = after.StartPos;
        doc.ClearSelection();
    }
    // Done even when the range is unchanged, as the text inside may have changed without moving
    // its ends.
    page->LayoutHeaderFooter(edited);
    RefreshInterface();
}

// The footer's first line stands this far below where the bottom margin begins.
int32_t GetEditedFooterOffset(TDoc& doc) {
    TPage* page = doc.EditedHeaderFooter ? doc.GetPage(doc.EditedHeaderFooterPage) : nullptr;
    if (!page || doc.EditedHeaderFooter != page->FooterField || !page->FooterBox) return 0;
    TBox* footer = page->FooterBox;
    if (footer->ChildCount() == 0) return 0;
    TSection* section = page->GetSection();
    const int32_t bottomMargin = section ? section->PageParams.BottomMargin : 0;
    // With the page bottom at 15840 and a margin of 1440, the margin begins at 14400; a footer box
    // at 15000 whose first line is at 0 gives 600. A line above the margin's start gives a
    // negative result.
    return footer->Bounds.top + footer->Child(0)->Bounds.top - (page->Bounds.bottom - bottomMargin);
}

void LeaveHeaderFooterEditing(TDoc& doc) {
    // Needed because SwitchHeaderFooterMode toggles: without this check the call would enter the
    // mode when nothing is edited.
    if (!doc.EditedHeaderFooter) return;
    TDocPosRec none{};
    none.ParIndex = kNoHeaderFooterPosition;
    SwitchHeaderFooterMode(doc, nullptr, 0, none);
}

void InstallHeaderFooterEditing() {
    // Starts from the services already installed, so setting this one entry keeps the others.
    TDocPaintServices paint = Answers<TDocPaintServices>();
    paint.leaveHeaderFooterEditing = LeaveHeaderFooterEditing;
    Install<TDocPaintServices>(paint);
}
