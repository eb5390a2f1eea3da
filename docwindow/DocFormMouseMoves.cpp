// Mouse moves of the document window: the cursor of what lies under the pointer, the hovered table and grip,
// each armed gesture carried one step further (selecting by a unit, the column block, dragging the selection),
// Vazu Vero, the release of the left button and the timer that scrolls while a drag is near the view's edge.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/CommandIds.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocSelection.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/MouseMessages.h"
#include "editing/EditOperationArgs.h"
#include "editing/fields/Bookmarks.h"
#include "editing/fields/Hyperlinks.h"
#include "editing/text/TextCommands.h"
#include "foundation/streams/EncryptionManager.h"
#include "framework/application/App.h"
#include "framework/interaction/ControlCursor.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

// These indexes are nonzero because WMMouseMove takes 0 to mean that the cursor stays as it is.
constexpr int32_t kArrowCursor = 1, kIBeamCursor = 9, kCursorDragText = 8, kCursorDupText = 12;
constexpr int32_t kCursorOpenHand = 17;
constexpr int32_t kCursorMagnifier = 19, kCursorLink = 20, kCursorFootnote = 43, kCursorShowWhiteSpace = 44;
constexpr int32_t kCursorHideWhiteSpace = 45, kCursorInlineObject = 58, kCursorSpotlight = 57;
constexpr int32_t kSoundDrop = 10020;
// WMLButtonUp starts from the base value and adds at most one of the other two: a single
// whole-word range gives 0x102 | 0x40 = 0x142, before the move flag is added.
constexpr uint32_t kDropFlags = 0x102, kDropWholeWords = 0x40, kDropSeveralRanges = 0x80;
constexpr uint32_t kShapeDragDelayMs = 200;  // a content or shape drag scrolls only after this long at the edge
constexpr uint8_t kClassColumnBreak = 6, kClassPageBreak = 8;
constexpr uint8_t kHyperlinkFieldType = 88, kPageRefFieldType = 37, kNoteRefFieldType = 72;
constexpr char kNoteEndMessage[] =
    "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.";
constexpr char kNotesMessage[] = "This operation is not possible on footnotes/endnotes.";

// Without a window handle the point comes back unconverted.
TPoint32 ToScreen(const TDocForm& form, const TPoint32& p) {
    POINT s{p.x, p.y};
    if (form.HandleAllocated()) ClientToScreen(form.Handle(), &s);
    return TPoint32{s.x, s.y};
}

// Tells objects and handles, which get their own hover cursor, from text. A wrap vertex is an
// index, so 0 is a real hit and negative means none, whereas a wrap edge of 0 means none. Inline
// shapes and links are not counted here; WMMouseMove sorts them out among the text cursors.
bool IsObjectHit(const TDocHitTestRec& r) {
    return r.Shape || r.ShapeHandle || r.OnAnchorMark || r.WrapVertex >= 0 || r.WrapEdge > 0 || r.OnTableMoveHandle ||
           r.OnTableSizeHandle || r.OnCellSelectStrip || r.OnColumnSelectStrip || r.LeftOfCell ||
           r.Grip.Kind != tgkNone || r.CellEdge != cehNone;
}

bool IsItalicAt(TDoc& doc, const TDocPosRec& pos) {
    // The hit may have found no paragraph, and then there is no position to ask a format for.
    if (pos.ParIndex == kNoHitPar) return false;
    TCharFormatRec format;
    doc.GetCharFormatAtPos(pos, format);
    return format[cpItalic] > 0;
}

void TellInterfaceStale() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

// Gives either edge of the line holding the position: a line that starts at character 40 with 12
// characters yields 40, or 52 with end set. The lookup works on a copy, so the caller's position
// keeps its own line index.
int32_t LineStart(TDoc& doc, const TDocPosRec& at, bool end) {
    TDocPosRec pos = at;
    doc.LocatePosition(pos, 0);
    TPar* par = doc.GetPar(pos.ParIndex);
    const int32_t length = doc.GetParLength(pos.ParIndex);
    // A paragraph without laid-out lines is treated as one line, from 0 to its length.
    if (!par || par->GetLineCount() == 0) return end ? length : 0;
    const TLine* line = par->GetLine(std::clamp(pos.LineIndex, 0, par->GetLineCount() - 1));
    return end ? std::min(line->FirstChar + line->CharCount, length) : line->FirstChar;
}

// Select from a to c keeping the document's anchor where the drag began.
void SelectKeepingAnchor(TDocForm& form, const TDocPosRec& a, const TDocPosRec& c, bool add) {
    TDoc& doc = *form.Doc;
    // The calls below may set the anchor anew, so it is saved first and put back last; the next
    // step of the drag measures from it again.
    const TDocPosRec anchor = doc.SelAnchor;
    // The ranges that were there before an adding drag are remembered once. Later steps find the
    // base filled and leave it, so it does not pick up the drag's own intermediate ranges.
    if (add && IsFragmentEmpty(doc.SelectionBase)) doc.RememberSelectionBase();
    doc.Select(a.ParIndex, a.CharIndex, c.ParIndex, c.CharIndex, add ? slAddRange : 0);
    form.SetCaretKeepSelection(c);
    doc.SelAnchor = anchor;
}

// Only paragraph and character are given; the line is left to be looked up.
TDocPosRec Pos(int32_t par, int32_t chr) {
    return TDocPosRec{par, chr, -1, kLineToLookUp};
}

// Selecting by dragging, one step to the pointer.
void ExtendByUnit(TDocForm& form, const TDocHitTestRec& r, bool add) {
    TDoc& doc = *form.Doc;
    const TDocPosRec anchor = doc.SelAnchor;
    const TDocPosRec& p = r.Pos;
    // A pointer before the anchor swaps the roles of start and end in the cases below, so that the
    // unit where the drag began stays wholly selected in both directions.
    const bool back = CompareDocPos(p, anchor) < 0;
    switch (form.SelectUnit) {
        case suCharacter:
        case suWord:
            // The anchor can lie before the press. When the pointer is back at the press itself,
            // the selection is extended to the anchor instead of the pointer: with the anchor at
            // 10 and the press at 14, a pointer at 14 passes 10 and one at 15 passes 15.
            if (form.SelectUnit == suCharacter && CompareDocPos(p, form.PressPos) == 0 &&
                CompareDocPos(anchor, p) < 0) {
                form.ExtendSelectionTo(anchor);
            } else {
                form.ExtendSelectionTo(p);
            }
            break;
        case suSentence: {
            TDocRangeRec from{}, to{};
            doc.GetSentenceRange(anchor, from);
            doc.GetSentenceRange(p, to);
            // Take sentences at 0 to 20 and 20 to 45 with the anchor at 30. A pointer at 5 gives a
            // = 45 and c = 0, so both are covered; a pointer at 35 gives a = 20 and c = 45.
            const TDocPosRec a = back ? from.EndPos : from.StartPos;
            const TDocPosRec c = back ? to.StartPos : to.EndPos;
            TDocRangeRec wanted{};
            DocRangeFromPositions(back ? c : a, back ? a : c, wanted);
            // Moves within the same sentence would ask for the same range again, so they end here
            // without selecting anew.
            if (doc.Selection->GetCount() == 1 && DocRangesEqual(*doc.Selection->GetRange(0), wanted)) break;
            SelectKeepingAnchor(form, a, c, add);
            break;
        }
        case suLine: {
            // Going back, the anchor's line counts from its end and the pointer's line from its
            // start; going forward it is the reverse.
            const TDocPosRec a = Pos(anchor.ParIndex, LineStart(doc, anchor, back));
            const TDocPosRec c = Pos(p.ParIndex, LineStart(doc, p, !back));
            SelectKeepingAnchor(form, a, c, add);
            break;
        }
        case suParagraph: {
            const TDocPosRec a = Pos(anchor.ParIndex, back ? doc.GetParLength(anchor.ParIndex) : 0);
            const TDocPosRec c = Pos(p.ParIndex, back ? 0 : doc.GetParLength(p.ParIndex));
            SelectKeepingAnchor(form, a, c, add);
            break;
        }
        case suCell:
            // Inside the cell where the drag began the whole cell is selected; once the pointer
            // leaves it, the selection extends by position.
            if (DocPosInRange(p, form.DragCellRange)) {
                SelectKeepingAnchor(form, form.DragCellRange.StartPos, form.DragCellRange.EndPos, add);
            } else {
                form.ExtendSelectionTo(p);
            }
            break;
        case suColumn: {
            TDocRangeRec table{};
            doc.GetTableRange(form.DragCellRange.StartPos.ParIndex, table);
            // The column block makes sense only within the table of the pressed cell. Elsewhere
            // the selection simply extends to the pointer.
            if (!DocPosInRange(p, table)) {
                form.ExtendSelectionTo(p);
                break;
            }
            int32_t left1, right1, left2, right2;
            // The block spans both cells whichever comes first: a pressed cell from 100 to 200 and
            // a pointer cell from 300 to 380 give 100 to 380.
            doc.GetCellXRange(form.DragCellRange.StartPos.ParIndex, left1, right1);
            doc.GetCellXRange(p.ParIndex, left2, right2);
            TCompoundFragment* block =
                doc.GetCellBlock(table, kUndefined, kUndefined, std::min(left1, left2), std::max(right1, right2));
            TPooledFragment combined;
            // Each step starts again from the remembered base, so columns the pointer has left
            // drop out of the selection.
            combined->Assign(*doc.SelectionBase);
            // A base that counts as empty may still hold a range; setting the count to 0 keeps
            // that out of the result.
            if (IsFragmentEmpty(combined.get())) combined->SetCount(0);
            combined->AppendRanges(*block);
            // The block is this code's to release, and its ranges have been added by now.
            ReleaseFragment(block);
            doc.Selection->Assign(*combined);
            // The ranges are put in order before the change is announced and painted, so listeners
            // meet the finished selection.
            doc.NormalizeSelection();
            doc.SelectionChanged();
            TellInterfaceStale();
            RepaintDoc(doc);
            break;
        }
        case suRow: {
            TDocRangeRec table{};
            doc.GetTableRange(form.DragRowRange.StartPos.ParIndex, table);
            if (!DocPosInRange(p, table)) {
                form.ExtendSelectionTo(p);
                break;
            }
            TDocRangeRec row{};
            doc.GetRowRange(p.ParIndex, row);
            TStateFlagScope rows(doc, sfRowsNotCells, true);
            // Dragging up, the selection runs from the end of the pressed row to the start of the
            // pointer's row, which keeps the pressed row in it.
            const bool up = CompareDocPos(row.StartPos, form.DragRowRange.StartPos) < 0;
            SelectKeepingAnchor(form, up ? form.DragRowRange.EndPos : form.DragRowRange.StartPos,
                                up ? row.StartPos : row.EndPos, add);
            break;
        }
        default: break;
    }
}

// The drop position of a selection drag: with whole words on, a word at the position sends it to the word's
// nearer end.
TDocPosRec DropPosition(TDoc& doc, const TDocPosRec& at) {
    // The snap applies only when what is dragged is itself one range of whole words. Several
    // ranges, a lone shape or a partial word drop exactly where the pointer is.
    if (!(EditOptionFlags() & kEditWholeWords) || doc.Selection->GetCount() != 1 || doc.IsSingleShapeSelected() ||
        !doc.IsWholeWordRange(*doc.Selection->GetRange(0)))
        return at;
    TWordRec word{};
    doc.GetWordAt(at, word);
    if (word.Length <= 0 || word.Pos.ParIndex != at.ParIndex) return at;
    const int32_t start = word.Pos.CharIndex, end = start + word.Length;
    // A position already on an edge of the word, or outside it, needs no move.
    if (at.CharIndex <= start || at.CharIndex >= end) return at;
    TDocPosRec drop = at;
    // For a word from 10 to 16, position 13 is equally far from both ends and goes to 10, while 14
    // goes to 16.
    drop.CharIndex = at.CharIndex - start <= end - at.CharIndex ? start : end;
    drop.LineIndex = kLineToLookUp;
    return drop;
}

// A section, column or page break, or a note reference, among the selected characters.
bool SelectionHasBreakOrNoteRef(TDoc& doc) {
    for (int i = 0; i < doc.Selection->GetCount(); ++i) {
        const TDocRangeRec& range = *doc.Selection->GetRange(i);
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex && p < doc.GetParCount(); ++p) {
            const TPar* par = doc.GetPar(p);
            // Only the first and last paragraphs of a range are cut to its ends; those between are
            // searched from 0 to their full length.
            const int32_t from = p == range.StartPos.ParIndex ? range.StartPos.CharIndex : 0;
            const int32_t to = p == range.EndPos.ParIndex ? range.EndPos.CharIndex : doc.GetParLength(p);
            // The clamps keep the index within the paragraph's characters whatever the range's
            // ends say.
            for (int32_t c = std::max(from, 0); c < std::min(to, par->GetCharCount()); ++c) {
                const uint8_t cls = par->GetCharClass(c);
                if (cls == kClassSectionBreak || cls == kClassColumnBreak || cls == kClassPageBreak) return true;
            }
        }
        // Note references are found as fields, not as character classes, so each range needs this
        // second search.
        TList refs;
        doc.GetFieldsInRange(nullptr, &range, refs, 255, fkNoteReference);
        if (refs.Count() > 0) return true;
    }
    return false;
}

std::string AnsiName(const std::wstring& name) {
    if (name.empty()) return {};
    // The first conversion only asks for the size and the second fills the string. The length is
    // passed explicitly, so no terminator is counted or stored.
    const int n =
        WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Following a link field: a hyperlink to its target, a page reference to its bookmark, a note reference to the
// note its bookmark marks (entering the link history).
void FollowLinkField(TDoc& doc, TField& field) {
    // An installed service handles every kind of link, and the built-in following below is then
    // skipped.
    if (Answers<TDocMouseServices>().followLink) {
        Answers<TDocMouseServices>().followLink(doc, field);
        return;
    }
    if (field.Type == kHyperlinkFieldType) {
        FollowHyperlink(doc, &field);
    } else if (field.Type == kPageRefFieldType) {
        GoToBookmark(doc, AnsiName(ParseRefFieldInstr(field.Instruction).Bookmark), false, &field);
    } else if (field.Type == kNoteRefFieldType) {
        const std::string name = ParseNoteRefInstr(AnsiName(field.Instruction)).Bookmark;
        // If the bookmark cannot be reached, the link history gets no entry.
        if (!GoToBookmark(doc, name, false, nullptr)) return;
        PushHyperlinkHistory(doc, &field);
        // The jump has left the caret at the bookmarked reference mark. The field there leads
        // through its partner to the note's text; with no partner the caret stays at the mark.
        TField* reference = doc.GetFieldAt(doc.CaretPos, nullptr, nullptr, 255, fkNoteReference);
        TDocRangeRec note{};
        if (reference && reference->Partner && doc.GetFieldRange(reference->Partner, note)) {
            doc.MoveCaretTo(note.StartPos.ParIndex, note.StartPos.CharIndex, kLineToLookUp, cpfClearSelection);
            doc.ScrollCaretIntoView(1);
        }
    }
}

}  // namespace

void TDocForm::SetMouseCursor(int32_t index) {
    MouseCursor = index;
    SetControlCursor(this, index);
}

// Called by drags on each mouse move. It stores the point and keys that WMTimer replays, and
// starts or stops the timer only when the pointer enters or leaves the band along the view's edge.
void TDocForm::StartDragAutoScroll(uint32_t keys, int32_t x, int32_t y) {
    AutoScrollState.Keys = keys;
    AutoScrollState.X = static_cast<int16_t>(x);
    AutoScrollState.Y = static_cast<int16_t>(y);
    const bool inBand = x <= ViewRect.left + kAutoScrollBand || y <= ViewRect.top + kAutoScrollBand ||
                        x >= ViewRect.right - kAutoScrollBand || y >= ViewRect.bottom - kAutoScrollBand;
    if (!HandleAllocated()) return;
    if (inBand && !(Flags & dffAutoScrollTimer)) {
        Flags |= dffAutoScrollTimer;
        // The tick is taken on entering the band, not on every move within it, so WMTimer can
        // measure how long the pointer has stayed there.
        AutoScrollState.Tick = static_cast<uint32_t>(GetPositiveTickCount());
        ::SetTimer(Handle(), kAutoScrollTimer, 1, nullptr);
    } else if (!inBand && (Flags & dffAutoScrollTimer)) {
        Flags &= ~static_cast<uint32_t>(dffAutoScrollTimer);
        AutoScrollState.Tick = 0;
        ::KillTimer(Handle(), kAutoScrollTimer);
    }
}

void TDocForm::EasyHandDrag(int32_t x, int32_t y) {
    // With no hand drag in progress the pointer is set free again, which also lifts the limits an
    // earlier drag left behind.
    if (!(Flags & dffVazuVero)) {
        ClipCursor(nullptr);
        return;
    }
    const TDocView& view = Doc->View();
    // The pointer is confined to the places where the document can still follow it. With x 300,
    // scroll 100, view width 800 and document width 1200, the edges are 0 and 401: at 0 the scroll
    // would be 400, the furthest possible, and at 400 it would be 0.
    RECT confine{x + view.ScrollX + ViewRect.width - view.DocWidth, y + view.ScrollY + ViewRect.height - view.DocHeight,
                 x + view.ScrollX + 1, y + view.ScrollY + 1};
    // A document smaller than the view turns the edges round, and ClipCursor needs them in order.
    if (confine.left > confine.right) std::swap(confine.left, confine.right);
    if (confine.top > confine.bottom) std::swap(confine.top, confine.bottom);
    POINT a{confine.left, confine.top}, b{confine.right, confine.bottom};
    if (HandleAllocated()) {
        ::ClientToScreen(Handle(), &a);
        ::ClientToScreen(Handle(), &b);
    }
    RECT screen{std::max<LONG>(a.x, 0), std::max<LONG>(a.y, 0), std::min<LONG>(b.x, GetSystemMetrics(SM_CXSCREEN)),
                std::min<LONG>(b.y, GetSystemMetrics(SM_CYSCREEN))};
    ClipCursor(&screen);
    if (x != HandStartPt.x || y != HandStartPt.y) {
        // The scroll is reckoned from where the drag began, not from the last move, so nothing
        // builds up from step to step: start point 300, start scroll 100 and pointer at 250 give
        // 150.
        Doc->ScrollTo(HandStartScroll.x + HandStartPt.x - x, HandStartScroll.y + HandStartPt.y - y);
        UpdateScrollBars();
    }
}

// Each move picks one branch: middle-button scrolling, a tool with its own cursor, a gesture under
// way, or plain hovering. The branch does its work and leaves its cursor in c, which is set at the
// end. WMTimer also sends moves here after scrolling, so a branch must cope with a pointer that
// has not moved.
void TDocForm::WMMouseMove(TMessage& m) {
    const TPoint32 p = MessagePoint(m);
    const uint32_t keys = MessageKeys(m);
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(p.x + p.y));
    TCommandForm::Dispatch(m);
    if (ToolbarsCustomizing()) {
        if (!GetCapture()) SetMouseCursor(kArrowCursor);
        return;
    }
    // The OLE drag is started from inside this handler, so moves arriving before it returns must
    // not start it again or touch the selection.
    if (!IsUsable() || (Flags & dffOleDragFromHere)) return;
    TDoc& doc = *Doc;
    const TPoint32 screen = ToScreen(*this, p);
    // The bit is only cleared here, so a pointer that strays beyond the threshold and comes back
    // still counts as moved.
    if ((Flags & dmfNotMoved) && MovedByThreshold(PressScreenPt, screen)) Flags &= ~static_cast<uint32_t>(dmfNotMoved);
    if (LastDblClickTick != 0 && MovedByThreshold(LastDblClickPt, screen)) LastDblClickTick = 0;
    const uint8_t tool = CurrentMouseTool();
    int32_t c = 0;
    if (Flags & dmfMiddleAutoScroll) {
        const bool fixedWidth = doc.View().DocWidth <= ViewRect.width || (doc.ZoomMode >= 1 && doc.ZoomMode <= 4);
        c = WheelScrollCursor(p.x - AutoScrollOrigin.x, p.y - AutoScrollOrigin.y, fixedWidth);
    } else if (tool == dmtVazuVero) {
        EasyHandDrag(p.x, p.y);
        c = (Flags & dffVazuVero) ? kCursorFist : kCursorOpenHand;
    } else if (tool == dmtMagnifier) {
        c = kCursorMagnifier;
    } else {
        TDocHitTestRec r;
        HitTest(p.x, p.y, r, 0);
        const bool ctrl = (keys & MK_CONTROL) != 0;
        // Object handles matter only while no gesture is armed. During a gesture the move belongs
        // to the gesture, even over a shape or grip.
        if (!IsObjectHit(r) || (Flags & kAnyGestureFlags)) {
            // Off the text, gestures that need no text position carry on below. Those that only
            // scroll keep the timer armed, and for the rest just the cursor is chosen.
            if (!HasTextPos(r) && !(Flags & kNoTextGestureFlags)) {
                TField* anchor = nullptr;
                int32_t page = 0;
                if (!(Flags & kScrollOnlyGestureFlags)) {
                    if (doc.EditedHeaderFooter && HeaderFooterOfBox(r.Box, anchor, page)) {
                        c = doc.IsSpotlightActive() ? kCursorSpotlight : kIBeamCursor;
                    } else if (r.OnPageGap) {
                        c = HidesWhiteSpace(doc) ? kCursorHideWhiteSpace : kCursorShowWhiteSpace;
                    } else {
                        c = kArrowCursor;
                    }
                } else {
                    StartDragAutoScroll(keys, p.x, p.y);
                }
            } else if (Flags & dffUnitSelecting) {
                StartDragAutoScroll(keys, p.x, p.y);
                TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
                // A selection stays within the story it began in: while the pointer is over
                // another one, such as a footnote, the step is skipped and the selection stays as
                // it was.
                if (doc.GetStoryOfPar(r.Pos.ParIndex) == doc.GetStoryOfPar(doc.SelAnchor.ParIndex)) {
                    MouseExtending = 1;
                    // Adding to the earlier selection needs exactly the left button and Ctrl; with
                    // Shift held as well the comparison fails and the selection is replaced.
                    ExtendByUnit(*this, r, keys == (MK_LBUTTON | MK_CONTROL));
                }
                if (SelectUnit == suCharacter || SelectUnit == suSentence || SelectUnit == suWord)
                    c = ToolTextCursor(tool, IsItalicAt(doc, r.Pos));
                // The caret has been moved by the mouse, so the column and rectangle remembered
                // from its earlier place no longer apply.
                GoalX = kUnsetGoalX;
                PageKeyCaretRect = TRect{};
                MouseExtending = 0;
            } else if ((Flags & dffPressOnSelection) && !(Flags & kObjectGestureFlags)) {
                // Once the drop caret is showing, the drag counts as moved even if the pointer
                // comes back close to the press.
                const bool moved = (Flags & dffSubstituteCaret) || MovedByThreshold(PressScreenPt, screen);
                if ((EditOptionFlags() & kEditDragDrop) && !doc.SelectionOnlyRowEnds() && moved) {
                    StartDragAutoScroll(keys, p.x, p.y);
                    RECT client{};
                    if (HandleAllocated()) ::GetClientRect(Handle(), &client);
                    const bool outside = p.x < client.left - kOleDragMargin || p.y < client.top - kOleDragMargin ||
                                         p.x >= client.right + kOleDragMargin || p.y >= client.bottom + kOleDragMargin;
                    if (outside) {
                        // A drag out of the window hands the selection to OLE when that is in; else the drop
                        // caret goes back to the press, and a release out there does nothing.
                        if (Flags & dffSubstituteCaret) {
                            SetCaretKeepSelection(PressPos);
                            Flags &= ~static_cast<uint32_t>(dffSubstituteCaret);
                        }
                        if (!(Flags & dffOleDragOver) && Answers<TDocMouseServices>().startOleDrag) {
                            // The scroll timer is stopped before OLE takes over, so it does not go
                            // on scrolling and replaying moves during that drag.
                            if (Flags & dffAutoScrollTimer) ::KillTimer(Handle(), kAutoScrollTimer);
                            Flags &= ~static_cast<uint32_t>(dffAutoScrollTimer | dffSubstituteCaret);
                            Flags |= dffOleDragFromHere;
                            ShowDragStatus();
                            Answers<TDocMouseServices>().startOleDrag(*this);
                            Flags &= ~static_cast<uint32_t>(dffOleDragFromHere);
                            // OLE's drag takes the mouse capture for itself, so it is taken back
                            // afterwards, provided the form is still usable.
                            if (IsUsable()) SetMouseCapture(true);
                        }
                    } else {
                        // Over a place with no text position the drop caret stays where it is.
                        const TDocPosRec drop = DropPosition(doc, HasTextPos(r) ? r.Pos : doc.CaretPos);
                        // The caret is moved only when the drop place changes or the drop caret is
                        // not up yet, which spares a step on each small move.
                        if (CompareDocPos(drop, doc.CaretPos) != 0 || !(Flags & dffSubstituteCaret)) {
                            MouseExtending = 1;
                            SetCaretKeepSelection(drop);
                            MouseExtending = 0;
                            Flags |= dffSubstituteCaret;
                            GoalX = kUnsetGoalX;
                            PageKeyCaretRect = TRect{};
                        }
                        ShowDragStatus();
                        c = (Flags & dffDragCopies) ? kCursorDupText : kCursorDragText;
                    }
                }
            } else if (Flags & (dmfInlineResize | dmfTableDrag)) {
                StartDragAutoScroll(keys, p.x, p.y);
                if (Flags & dmfInlineResize)
                    TrackPictureResize(p.x, p.y);
                else
                    TrackBorderDrag(p.x, p.y);
            } else if (Flags & dmfShapeMove) {
                c = TrackShapeMove(p.x, p.y, keys);
            } else if (Flags & dmfShapeResize) {
                c = TrackShapeResize(p.x, p.y, keys);
            } else if (Flags & dmfAnchorMove) {
                c = TrackAnchorMove(p.x, p.y, keys);
            } else if (Flags & dmfWrapVertexDrag) {
                c = TrackWrapVertex(p.x, p.y);
            } else if (Flags & dffColumnBlock) {
                StartDragAutoScroll(keys, p.x, p.y);
                // The block cannot leave its cell; outside it, the corner stays at the last place
                // inside.
                if (InSameCell(r.Pos.ParIndex)) {
                    TColumnBlockState block = ColumnBlockState;
                    block.MovingCorner = r.Pos;
                    block.MovingX = r.XInLine;
                    SetColumnBlock(block);
                }
                c = ColumnBlockCursor(tool);
            } else if (!(Flags & kAnyGestureFlags)) {
                // The text cursor.
                if (r.LeftOfText) {
                    c = LeftOfTextCursor(tool, r.InListLabel, r.OnCollapseMarker);
                } else {
                    const bool ctrlFollows = (EditOptionFlags() & kEditCtrlClickLinks) != 0;
                    // With the option on, Ctrl must be held for the link cursor; with it off, Ctrl
                    // must be up. The cursor thus agrees with the condition WMLButtonUp uses for a
                    // plain release.
                    if (OnLinkField(r) && !doc.HasSelection() && ctrl == ctrlFollows) {
                        c = kCursorLink;
                    } else if (r.NoteRefField || r.NoteField) {
                        c = kCursorFootnote;
                    } else if (r.OnSelection) {
                        c = tool == dmtPickFormat ? ToolTextCursor(tool, false)
                            : r.OnInlineShape     ? HandleCursor(r.InlineHandle)
                                                  : kArrowCursor;
                    } else if (r.OnInlineShape) {
                        c = kCursorInlineObject;
                    } else if (r.OnWebAddress && ctrl && !doc.HasSelection()) {
                        c = kCursorLink;
                    } else if (r.OutsideSpotlight && tool != dmtPickFormat) {
                        c = kCursorSpotlight;
                    } else {
                        c = ToolTextCursor(tool, IsItalicAt(doc, r.Pos));
                    }
                }
            }
        } else {
            c = ObjectHoverCursor(r, tool, ctrl, true);
        }
        // The painter draws the handles of the hovered table and grip.
        if (!(Flags & kAnyGestureFlags) &&
            (tool == dmtNormal || tool == dmtFormatBrush || tool == dmtHighlight || tool == dmtFontColor)) {
            TDocView& view = doc.View();
            const bool gripDiffers = view.HoveredGrip.Kind != r.Grip.Kind ||
                                     view.HoveredGrip.Rect.left != r.Grip.Rect.left ||
                                     view.HoveredGrip.Rect.top != r.Grip.Rect.top;
            // Repainting on every move would be costly, so it happens only when the table or grip
            // under the pointer has changed, and not while the document is busy.
            if ((view.HoveredTable != r.Table || gripDiffers) && !doc.IsBusy()) {
                view.HoveredTable = r.Table;
                view.HoveredGrip = r.Grip;
                RepaintDoc(doc);
            }
        }
    }
    if (c == 0) return;
    // While another window holds the capture the cursor is that window's affair. Without any
    // capture, or with this form's own, it is set here.
    const HWND captured = GetCapture();
    if (captured && captured != Handle()) return;
    SetMouseCursor(c);
}

// The release first follows a pending link, then copies the flags, cancels the gesture and
// finishes the work from the copy: drop, object drag, shape drag, then painting tools. Many of
// these steps can leave the form unusable, which is why IsUsable is asked again between them.
void TDocForm::WMLButtonUp(TMessage& m) {
    const TPoint32 p = MessagePoint(m);
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(p.x + p.y));
    if (Answers<TDocMouseServices>().clearKeyChord) Answers<TDocMouseServices>().clearKeyChord();
    TCommandForm::Dispatch(m);
    if (ToolbarsCustomizing() || !IsUsable()) return;
    TDoc& doc = *Doc;
    const uint32_t keys = MessageKeys(m);
    TDocHitTestRec r;
    HitTest(p.x, p.y, r, 0);
    // A link is followed when the release comes where the press was, within the drag threshold (exact equality
    // would miss it on most presses of a real hand).
    if (OnLinkField(r) && (Flags & dmfLinkPending) &&
        (!(EditOptionFlags() & kEditCtrlClickLinks) || (keys & MK_CONTROL)) && !MovedByThreshold(LinkPressPt, p)) {
        // The gesture is ended before the link is followed, because the jump moves the caret and
        // scrolls.
        if (doc.IsBusy()) Perform(WM_CANCELMODE, 0, 0);
        TField* link = r.Hyperlink ? r.Hyperlink : r.Field;
        if (link) FollowLinkField(doc, *link);
        if (!IsUsable()) return;
    }
    Flags &= ~static_cast<uint32_t>(dmfLinkPending);
    // Cancelling clears gesture bits in Flags, so the steps below must test this copy and not the
    // member.
    const uint32_t flags = Flags;
    const bool substitute = (Flags & dffSubstituteCaret) != 0;
    // The not-moved bit outlives a cancel (the cancel mask leaves it): only a press still armed clears.
    if ((Flags & dmfNotMoved) && (Flags & dffPressOnSelection)) doc.ClearSelection();
    Flags &= ~static_cast<uint32_t>(dmfNotMoved);
    if (doc.IsBusy()) Perform(WM_CANCELMODE, 0, 0);
    if (!IsUsable()) return;
    RECT client{};
    if (HandleAllocated()) ::GetClientRect(Handle(), &client);
    const bool releasedOutside = p.x < client.left - kOleDragMargin || p.y < client.top - kOleDragMargin ||
                                 p.x >= client.right + kOleDragMargin || p.y >= client.bottom + kOleDragMargin;
    // A drag released beyond the margin around the window drops nothing; a press that never moved
    // is still let through.
    if ((flags & dffPressOnSelection) && doc.HasSelection() && !(releasedOutside && !(flags & dmfNotMoved))) {
        const bool copy = (flags & dffDragCopies) != 0;
        const TDocRangeRec first = *doc.Selection->GetRange(0);
        const TDocPosRec drop = doc.CaretPos;
        // With one range from 10 to 20, a move dropped at 10 or 20 would change nothing and only
        // clears the selection, while a copy dropped there does insert a second one. With several
        // ranges every place counts as outside.
        const bool outside =
            doc.Selection->GetCount() > 1 || CompareDocPos(drop, first.StartPos) < 0 ||
            CompareDocPos(first.EndPos, drop) < 0 ||
            (copy && (CompareDocPos(drop, first.StartPos) == 0 || CompareDocPos(drop, first.EndPos) == 0));
        if (!substitute) {
            // Released where it was pressed: the pressed range leaves a multiple selection, a single one goes.
            TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
            const int count = doc.Selection->GetCount();
            int hit = -1;
            for (int i = 0; i < count; ++i)
                if (DocPosInRangeInclusive(r.CharPos, *doc.Selection->GetRange(i))) hit = i;
            if (count > 1 && hit >= 0) {
                // The range is copied before it is deleted, since the repaint still needs to know
                // where it was.
                const TDocRangeRec gone = *doc.Selection->GetRange(hit);
                doc.Selection->Delete(hit);
                doc.RepaintRanges(&gone, nullptr);
                doc.SelectionChanged();
                TellInterfaceStale();
            } else if (count == 1) {
                doc.ClearSelection();
            }
        } else if (outside) {
            // Notes are checked more strictly: a selection taken from one may not carry breaks or
            // note references elsewhere. The message then replaces the drop and the text stays as
            // it was.
            const bool inNotes = doc.GetStoryOfPar(doc.SelAnchor.ParIndex) == stFootnotes ||
                                 doc.GetStoryOfPar(doc.SelAnchor.ParIndex) == stEndnotes;
            if (doc.SelectionHasNoteEnd()) {
                MsgBoxInfo(kNoteEndMessage);
            } else if (inNotes && SelectionHasBreakOrNoteRef(doc)) {
                MsgBoxInfo(kNotesMessage);
            } else {
                TPooledFragment source;
                // The operation gets its own copy of the ranges, so changes to the document's
                // selection while it runs do not alter what is dragged.
                source->Assign(*doc.Selection);
                TDocPosRec start = first.StartPos;
                TDocPosRec end = doc.Selection->ActiveRange()->EndPos;
                TDocPosRec target = drop;
                int32_t dropFlags = kDropFlags;
                if (EditOptionFlags() & kEditSmartCutPaste) {
                    if (source->GetCount() > 1) {
                        dropFlags |= kDropSeveralRanges;
                    } else if (doc.IsWholeWordRange(first)) {
                        dropFlags |= kDropWholeWords;
                    }
                }
                // Without the copy key state the source is removed as well, which makes the drop a
                // move.
                if (!copy) dropFlags |= ddMove;
                RunOperation(doc, TDragDropArgs{.ranges = source.get(), .start = &start, .end = &end,
                                                .target = &target, .flags = dropFlags});
                if (flags & dmfDragAnnounced) PlayDocWindowSound(kSoundDrop);
            }
        } else {
            TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
            doc.ClearSelection();
        }
    }
    if (!IsUsable()) return;
    if (flags & (dmfInlineResize | dmfTableDrag)) {
        ReleaseObjectDrag(flags, p, keys);
        if (!IsUsable()) return;
    }
    if (flags & (dmfShapeMove | dmfShapeResize | dmfAnchorMove | dmfWrapVertexDrag)) {
        ReleaseShapeDrag(flags);
        if (!IsUsable()) return;
    }
    if (flags & (dffUnitSelecting | dffColumnBlock)) {
        // The tool was at work while selecting, and its format goes on what has now been selected.
        switch (CurrentMouseTool()) {
            case dmtFormatBrush: RunDocWindowCommand(kCmdApplyFormatBrush); break;
            case dmtHighlight:
            case dmtFontColor:
                RunDocWindowCommand(CurrentMouseTool() == dmtHighlight ? kCmdApplyHighlight : kCmdApplyFontColor);
                // After highlighting or colouring the selection goes, so the result can be seen.
                // The command may have closed the document, hence the test.
                if (IsUsable()) doc.SetCaretPos(doc.CaretPos, cpfClearSelection);
                break;
            default: break;
        }
    }
    if (!IsUsable()) return;
    doc.SnapAnchorToSelection();
    if (doc.IsSpotlightActive()) doc.RequestSpotlightCentering();
    if ((flags & dffUnitSelecting) && Answers<TViewServices>().findSelInstances)
        Answers<TViewServices>().findSelInstances(doc);
}

// Gives the pixels to scroll per timer tick, five ninths of how far the pointer is past the band's
// inner edge, rounded: 0 gives 0, 1 gives 1, 9 gives 5 and 10 gives 6. The scrolling thus speeds
// up as the pointer goes further out.
int32_t AutoScrollStep(int32_t distance) {
    return static_cast<int32_t>(std::lround(distance * 5.0 / 9.0));
}

void TDocForm::WMTimer(TMessage& m) {
    // Other timers of the form belong to the inherited handler.
    if (m.wParam != kAutoScrollTimer) {
        TCommandForm::Dispatch(m);
        return;
    }
    if (!IsUsable()) return;
    TDoc& doc = *Doc;
    // A copy is kept because the mouse move sent below stores its own point and may restart the
    // timer's tick.
    const TAutoScrollState saved = AutoScrollState;
    const TDocView& view = doc.View();
    int32_t x = view.ScrollX, y = view.ScrollY;
    const uint32_t now = static_cast<uint32_t>(GetPositiveTickCount());
    // The difference is unsigned, so it stays right when the tick count wraps. Other gestures,
    // such as selecting, scroll from the first tick.
    const bool delayed = (Flags & (dffPressOnSelection | dmfShapeMove)) && now - saved.Tick < kShapeDragDelayMs;
    if (!delayed) {
        auto step = [](int32_t distance) { return AutoScrollStep(distance); };
        const int32_t px = saved.X, py = saved.Y;
        const int32_t left = ViewRect.left + kAutoScrollBand, top = ViewRect.top + kAutoScrollBand;
        const int32_t right = ViewRect.right - kAutoScrollBand, bottom = ViewRect.bottom - kAutoScrollBand;
        if (px <= left) x -= step(left - px);
        if (px >= right) x += step(px - right);
        if (py <= top) y -= step(top - py);
        if (py >= bottom) y += step(py - bottom);
        if (Flags & dmfTableDrag) {
            // The drag's limits stay in reach; a bound holds only beyond where the view already is.
            const TTableDragState& t = TableDragState;
            // With MinX 300 and the view at 350 the scroll may go down to 280. With the view
            // already at 100 the bound is 100, so the view is not pulled back to the right.
            x = std::max(x, std::min(t.MinX - 20, view.ScrollX));
            x = std::min(x, std::max(t.MaxX - ViewRect.width + 20, view.ScrollX));
            // A table move, and a cell edge other than the bottom one, scrolls only sideways.
            if (t.Kind == tdkMove || (t.Kind == tdkCellEdge && t.Edge != cehBottom)) {
                y = view.ScrollY;
            } else {
                y = std::max(y, std::min(t.MinY - 50, view.ScrollY));
                y = std::min(y, std::max(t.MaxY - ViewRect.height + 50, view.ScrollY));
            }
        }
    }
    doc.ClampScrollPos(x, y);
    // At the end of the document clamping leaves the position as it was, so nothing is erased or
    // replayed. The timer runs on until the pointer leaves the band or the gesture ends.
    if (x == view.ScrollX && y == view.ScrollY) {
        AutoScrollState = saved;
        return;
    }
    EraseFeedback();  // the marks would scroll with the view; the mouse move below draws them anew
    doc.ScrollTo(x, y);
    UpdateScrollBars();
    // The pointer rests while the document moves beneath it, so no real move arrives. Replaying
    // the last one lets the gesture take in what has just scrolled under the pointer. The casts
    // pack negative coordinates into the two halves of the parameter.
    Perform(WM_MOUSEMOVE, saved.Keys, MAKELPARAM(static_cast<uint16_t>(saved.X), static_cast<uint16_t>(saved.Y)));
    // The time the pointer entered the band is put back, so a replayed move does not begin the
    // delay of a shape or text drag again.
    AutoScrollState.Tick = saved.Tick;
}
