// The document window's presses: the entry of every mouse message, the left button's single, double and triple
// clicks with their keys and tools, and the middle button. A press asks the hit test what lies under the pointer
// and takes one action: it selects, places the caret, arms a drag (a flag and the capture), runs a command or
// an edit operation.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "foundation/CommandIds.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocSelection.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/SymbolFieldClick.h"
#include "docwindow/MouseMessages.h"
#include "editing/EditOperationArgs.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/tables/TableStructure.h"
#include "foundation/Constants.h"
#include "foundation/streams/EncryptionManager.h"
#include "framework/application/App.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

constexpr int32_t kSoundClick = 13000, kSoundDoubleClick = 13100, kSoundLinkClick = 10140;
constexpr int32_t kSoundVazuVeroCapture = 10040;
// The window point of the press being handled (the object gestures measure their grab from it).
TPoint32 gPressPoint{};

// Takes the form but does not use it: the point comes from gPressPoint, which WMLButtonDown sets
// just before the decision list runs. A drag is thus measured from where the button went down,
// even if the pointer has moved on since.
TPoint32 CursorClientPoint(const TDocForm&) {
    return gPressPoint;
}

// Asks the system where the pointer is at the moment of the call, unlike CursorClientPoint. If
// GetCursorPos fails, the point stays 0,0.
TPoint32 CursorScreenPoint() {
    POINT p{};
    GetCursorPos(&p);
    return TPoint32{p.x, p.y};
}

// Alt has no bit among the key flags of a mouse message, so it is read from the keyboard state; a
// negative value means the key is down.
bool AltDown() {
    return GetKeyState(VK_MENU) < 0;
}

bool IsColourTool(uint8_t tool) {
    return tool == dmtFormatBrush || tool == dmtHighlight || tool == dmtFontColor;
}

void ClearKeyChord() {
    if (Answers<TDocMouseServices>().clearKeyChord) Answers<TDocMouseServices>().clearKeyChord();
}

// The laid-out line of a hit position, or nil.
TLine* LineOfPos(TDoc& doc, TDocPosRec& pos) {
    // The position is changed in place, so a caller that still needs the old one passes a copy, as
    // LineRange does. The early return for a paragraph without lines also keeps the clamp below
    // valid, since its upper bound would otherwise be -1.
    doc.LocatePosition(pos, 0);
    TPar* par = doc.GetPar(pos.ParIndex);
    if (!par || par->GetLineCount() == 0) return nullptr;
    return par->GetLine(std::clamp(pos.LineIndex, 0, par->GetLineCount() - 1));
}

void RequestRefresh() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

// Replaces the selection by the list (and what the base keeps when adding), in one repaint.
void SetSelectionList(TDoc& doc, const TCompoundFragment& list, bool addToBase) {
    // Adding starts from SelectionBase and not from the present selection, so ranges put in by an
    // earlier call do not pile up. The base must have been remembered before.
    if (addToBase) {
        TPooledFragment combined;
        combined->Assign(*doc.SelectionBase);
        combined->AppendRanges(list);
        doc.Selection->Assign(*combined);
    } else {
        doc.Selection->Assign(list);
    }
    doc.NormalizeSelection();
    doc.SelectionChanged();
    RepaintDoc(doc);
    RequestRefresh();
}

}  // namespace

// The header or footer whose box holds the box, with its page; false for a box of the body.
bool HeaderFooterOfBox(TBox* box, TField*& anchor, int32_t& page) {
    // Climbs from the box through its parents until it meets the page's header or footer box.
    // Where that box has no field the result is false, although anchor and page have been written
    // by then; use them only after true.
    TPage* root = box ? box->RootPage() : nullptr;
    if (!root) return false;
    for (TBox* b = box; b; b = b->Parent) {
        if (b == root->HeaderBox || b == root->FooterBox) {
            anchor = b == root->HeaderBox ? root->HeaderField : root->FooterField;
            page = root->PageIndex;
            return anchor != nullptr;
        }
    }
    return false;
}

// A press on another header or footer while one is edited in place moves the editing there; true when it did
// (the press is then handled again).
bool SwitchEditedHeaderFooter(TDoc& doc, const TDocHitTestRec& r) {
    TField* anchor = nullptr;
    int32_t page = 0;
    if (!doc.EditedHeaderFooter || !HeaderFooterOfBox(r.Box, anchor, page)) return false;
    // Both field and page must match for the press to count as being in the header already edited.
    // The same field shown on another page is a switch, because the edited page changes with it.
    if (anchor == doc.EditedHeaderFooter && page == doc.EditedHeaderFooterPage) return false;
    SetEditedHeaderFooter(doc, anchor, page);
    return true;
}

// ---- the entry of every mouse message

void TDocForm::MouseMessage(TMessage& m) {
    // Popups are closed before the switch, so a handler does its hit test and its selection work
    // with them already gone.
    if (m.msg == WM_LBUTTONDOWN || m.msg == WM_RBUTTONDOWN || m.msg == WM_MBUTTONDOWN ||
        m.msg == WM_LBUTTONDBLCLK || m.msg == WM_RBUTTONDBLCLK)
        CloseTypingPopups();
    switch (m.msg) {
        case WM_LBUTTONDOWN: WMLButtonDown(m); return;
        case WM_LBUTTONDBLCLK: WMLButtonDblClk(m); return;
        case WM_LBUTTONUP: WMLButtonUp(m); return;
        case WM_RBUTTONDOWN: WMRButtonDown(m); return;
        case WM_RBUTTONUP: WMRButtonUp(m); return;
        case WM_RBUTTONDBLCLK: WMRButtonDblClk(m); return;
        case WM_MBUTTONDOWN: WMMButtonDown(m); return;
        case WM_MBUTTONUP: WMMButtonUp(m); return;
        case WM_MOUSEMOVE: WMMouseMove(m); return;
        case WM_TIMER: WMTimer(m); return;
        // Only messages without a handler of their own reach the framework here. PressPrologue and
        // the middle button's handlers pass theirs on themselves, so a second dispatch from this
        // method would deliver those twice.
        default: TCommandForm::Dispatch(m); return;
    }
}

namespace {

// The steps every press takes first; false when the window takes no part (only the framework handled it).
bool PressPrologue(TDocForm& form, TMessage& m) {
    const TPoint32 p = MessagePoint(m);
    // The low byte of x + y goes to the encryption manager as entropy: a press at 300,200 gives
    // 500, of which 244 is added.
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(p.x + p.y));
    ClearKeyChord();
    // The framework sees the press before the document acts on it, and also when the checks below
    // refuse it. A caller that gets false must return at once and not dispatch again.
    form.TCommandForm::Dispatch(m);
    if (PressEndsMiddleAutoScroll(form)) return false;
    return !ToolbarsCustomizing() && form.IsUsable();
}

// The left and right presses: a multiple selection leaves overtype, the search marker and highlight mode end.
void LeftRightPressSetup(TDoc& doc, bool right) {
    doc.DeactivateOvertypeMulSelection();
    if (right && Answers<TSpellcheckServices>().checkTypedWord) Answers<TSpellcheckServices>().checkTypedWord(doc);
}

void FocusWithoutScroll(TDocForm& form) {
    if (!form.HandleAllocated() || GetFocus() == form.Handle()) return;
    // SetFocus delivers its focus messages before it returns, so the flag has to cover the call.
    // WMLButtonDown does its hit test afterwards; a scroll to the caret here would put other text
    // under the same window point.
    TStateFlagScope noScroll(*form.Doc, sfNoCaretScroll, true);
    ::SetFocus(form.Handle());
}

void Capture(TDocForm& form) {
    form.SetMouseCapture(true);
}

void SelectRange(TDocForm& form, const TDocRangeRec& range, bool add) {
    TDoc& doc = *form.Doc;
    // The base must be taken before Select changes the selection. A base that already exists is
    // kept, so a caller that wants a fresh one calls RememberSelectionBase first, as
    // WMLButtonDblClk does for Ctrl.
    if (add && IsFragmentEmpty(doc.SelectionBase)) doc.RememberSelectionBase();
    doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex, range.EndPos.CharIndex,
               add ? slAddRange : 0);
    // The anchor goes to the start of the range and the caret to its end: characters 0 to 12 of
    // paragraph 4 give anchor 4:0 and caret 4:12. The line index is set to kLineToLookUp because
    // the range's own index need not name the line the caret lands on.
    SetDocPos(range.StartPos.ParIndex, range.StartPos.CharIndex, doc.SelAnchor);
    TDocPosRec end = range.EndPos;
    end.LineIndex = kLineToLookUp;
    form.SetCaretKeepSelection(end);
}

// Starts a drag that selects by the unit.
void ArmUnitDrag(TDocForm& form, uint8_t unit) {
    // Unit and flag are set before the capture, so the drag is fully described by the time
    // captured moves arrive. The capture keeps moves coming when the pointer leaves the window.
    form.SelectUnit = unit;
    form.Flags |= dffUnitSelecting;
    Capture(form);
}

TDocRangeRec LineRange(TDoc& doc, const TDocPosRec& at) {
    // Works on a copy, since LineOfPos changes the position it gets. Without a laid-out line the
    // whole paragraph is returned.
    TDocPosRec pos = at;
    TDocRangeRec range{};
    const TLine* line = LineOfPos(doc, pos);
    const int32_t length = doc.GetParLength(pos.ParIndex);
    if (!line) {
        SetDocRange(pos.ParIndex, 0, pos.ParIndex, length, range);
        return range;
    }
    // The end is cut to the paragraph's length: a line from character 40 with a count of 25, in a
    // paragraph of length 60, gives 40 to 60 and not 65.
    SetDocRange(pos.ParIndex, line->FirstChar, pos.ParIndex, std::min(line->FirstChar + line->CharCount, length),
                range);
    return range;
}

TDocRangeRec ParRange(TDoc& doc, int32_t par) {
    TDocRangeRec range{};
    SetDocRange(par, 0, par, doc.GetParLength(par), range);
    return range;
}

void SelectWholeStory(TDocForm& form) {
    form.Doc->SelectStory();
    form.SetCaretKeepSelection(form.Doc->Selection->GetRange(0)->StartPos);
}

// The range of a cell-strip unit: the cell, its row, or the cells under its column.
TCompoundFragment* CellUnitList(TDoc& doc, const TDocHitTestRec& r, uint8_t unit) {
    // The list comes from the fragment pool and belongs to the caller, who must hand it back with
    // ReleaseFragment.
    TCompoundFragment* list = AcquireFragment();
    const int32_t par = r.Cell ? r.Cell->CellRange.StartPos.ParIndex : r.Pos.ParIndex;
    TDocRangeRec range{};
    // A column is found by its horizontal extent: the left and right of the pressed cell are
    // applied to the range of the whole table. The block that comes back is pooled too, so it is
    // copied and released here.
    if (unit == suColumn) {
        TDocRangeRec table;
        doc.GetTableRange(par, table);
        int32_t left, right;
        doc.GetCellXRange(par, left, right);
        TCompoundFragment* block = doc.GetCellBlock(table, kUndefined, kUndefined, left, right);
        list->Assign(*block);
        ReleaseFragment(block);
        return list;
    }
    if (unit == suRow) {
        doc.GetRowRange(par, range);
    } else if (unit == suCell) {
        doc.GetCellRange(par, range);
    } else {
        // Any unit other than column, row or cell gives the whole table. CtrlCellStripPress relies
        // on this when it passes 0.
        doc.GetTableRange(par, range);
    }
    list->SetSingleRange(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                         range.EndPos.CharIndex);
    return list;
}

void RememberDragCell(TDocForm& form, const TDocHitTestRec& r) {
    TDoc& doc = *form.Doc;
    form.DragCell = r.Cell;
    // Some strip hits carry no cell; the paragraph of the hit position then stands in for it, and
    // DragCell is left null while both ranges are still filled.
    const int32_t par = r.Cell ? r.Cell->CellRange.StartPos.ParIndex : r.Pos.ParIndex;
    doc.GetCellRange(par, form.DragCellRange);
    doc.GetRowRange(par, form.DragRowRange);
}

uint8_t StripUnit(const TDocHitTestRec& r) {
    // The order decides where a hit has more than one mark: column comes before cell, and a press
    // left of a cell ends up as a row.
    if (r.OnColumnSelectStrip) return suColumn;
    if (r.OnCellSelectStrip) return suCell;
    return suRow;
}

// A plain click on a cell strip.
void CellStripPress(TDocForm& form, const TDocHitTestRec& r, bool triple) {
    TDoc& doc = *form.Doc;
    // Together with WMLButtonDblClk the clicks widen step by step. On the cell strip they take
    // cell, row, table; left of a cell they take row, table, story; on the column strip column,
    // table, story. The triple click arms no drag, as there is nothing wider to extend by.
    if (triple && (r.OnColumnSelectStrip || r.LeftOfCell)) {
        SelectWholeStory(form);
        return;
    }
    if (triple && r.OnCellSelectStrip) {
        TDocRangeRec table;
        doc.GetTableRange(r.Cell ? r.Cell->CellRange.StartPos.ParIndex : r.Pos.ParIndex, table);
        {
            TStateFlagScope rows(doc, sfRowsNotCells, true);
            doc.Select(table.StartPos.ParIndex, table.StartPos.CharIndex, table.EndPos.ParIndex,
                       table.EndPos.CharIndex);
        }
        form.SetCaretKeepSelection(table.StartPos);
        return;
    }
    const uint8_t unit = StripUnit(r);
    TCompoundFragment* list = CellUnitList(doc, r, unit);
    // A row goes through Select with sfRowsNotCells on, from character 0 of its first paragraph.
    // Cells and columns may consist of several ranges and are therefore set as a list.
    if (unit == suRow) {
        TStateFlagScope rows(doc, sfRowsNotCells, true);
        doc.Select(list->GetRange(0)->StartPos.ParIndex, 0, list->GetRange(0)->EndPos.ParIndex,
                   list->GetRange(0)->EndPos.CharIndex);
    } else {
        SetSelectionList(doc, *list, false);
    }
    ReleaseFragment(list);
    // Read back from the selection and not from the list, which has been released and may differ
    // from what normalizing left.
    doc.SelAnchor = doc.Selection->GetRange(0)->StartPos;
    RememberDragCell(form, r);
    form.SetCaretKeepSelection(doc.Selection->GetRange(0)->StartPos);
    ArmUnitDrag(form, unit);
}

// A Ctrl click on a cell strip: the unit is added as a further range, or removed when the selection holds all of it.
void CtrlCellStripPress(TDocForm& form, const TDocHitTestRec& r, bool triple) {
    TDoc& doc = *form.Doc;
    const bool table = triple && r.OnCellSelectStrip;
    const uint8_t unit = StripUnit(r);
    TCompoundFragment* list = table ? CellUnitList(doc, r, 0) : CellUnitList(doc, r, unit);
    // Splitting at cell borders comes before the containment test and the subtraction, so both
    // work on the pieces that the cells form.
    doc.SplitRangesAtCells(*list);
    const bool remove = doc.Selection->ContainsAll(*list);
    // The present selection becomes the base, and the result is built from that base. A drag armed
    // below therefore has a base that already holds the ranges selected before this press.
    doc.RememberSelectionBase();
    TPooledFragment result;
    result->Assign(*doc.SelectionBase);
    if (remove) {
        result->Subtract(*list);
    } else {
        result->AppendRanges(*list);
    }
    ReleaseFragment(list);
    doc.Selection->Assign(*result);
    doc.NormalizeSelection();
    // Subtracting the last unit can leave ranges that select nothing; Clear brings the selection
    // to its plain empty state before anyone is told of the change.
    if (!doc.HasSelection()) doc.Selection->Clear();
    doc.SelectionChanged();
    RepaintDoc(doc);
    RequestRefresh();
    RememberDragCell(form, r);
    form.SetCaretKeepSelection(doc.Selection->ActiveRange()->StartPos);
    // After a removal there is nothing to extend, and a whole table has no unit to drag by, so
    // these two cases end with the press.
    if (!remove && !table) ArmUnitDrag(form, unit);
}

// A Ctrl click.
void CtrlPress(TDocForm& form, const TDocHitTestRec& r, bool triple) {
    TDoc& doc = *form.Doc;
    // Selected shapes count as a selection as well. With either kind present, Ctrl adds to what is
    // there; with neither, it opens an address or selects a sentence, or the whole story from the
    // margin.
    const bool selected = doc.HasSelection() || doc.SelectedShapes.Count() > 0;
    if (r.OnCellSelectStrip || r.OnColumnSelectStrip || r.LeftOfCell) {
        CtrlCellStripPress(form, r, triple);
        return;
    }
    if (r.LeftOfText) {
        if (!selected) {
            SelectWholeStory(form);
            form.Perform(WM_CANCELMODE, 0, 0);
            return;
        }
        TStateFlagScope keepShapes(doc, sfKeepSelectedShapes, true);
        SelectRange(form, LineRange(doc, r.Pos), true);
        ArmUnitDrag(form, suLine);
        return;
    }
    if (selected) {
        TStateFlagScope keepShapes(doc, sfKeepSelectedShapes, true);
        if (r.OnInlineShape) {
            TDocRangeRec object{};
            SetCharDocRange(r.CharPos.ParIndex, r.CharPos.CharIndex, object);
            SelectRange(form, object, true);
            return;
        }
        // The press selects nothing yet: it keeps the old ranges, puts caret and anchor at the
        // point and takes the old selection as the base. A drag by characters can then grow a
        // further range from here.
        form.SetCaretKeepSelection(r.Pos);
        doc.SelAnchor = doc.CaretPos;
        form.PressPos = r.Pos;
        doc.RememberSelectionBase();
        ArmUnitDrag(form, suCharacter);
        return;
    }
    // Reached only with nothing selected, since the branch above has returned otherwise. The caret
    // is placed first, so it stands in the address when the command runs.
    if (r.OnWebAddress && r.WebAddress.Length > 0) {
        PlaceCaret(doc, r.Pos);
        std::string address;
        doc.GetPlainText(r.WebAddress, address);
        PlayDocWindowSound(kSoundLinkClick);
        if (Answers<TDocMouseServices>().executeCommandWithData)
            Answers<TDocMouseServices>().executeCommandWithData(kCmdOpenAddress, address);
        return;
    }
    TDocRangeRec sentence{};
    doc.GetSentenceRange(r.Pos, sentence);
    SelectRange(form, sentence, false);
    ArmUnitDrag(form, suSentence);
}

// A click in text.
void TextPress(TDocForm& form, const TDocHitTestRec& r, uint32_t keys, bool triple) {
    TDoc& doc = *form.Doc;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    // A press on a link is noted only while nothing is selected, so a press that may start a drag
    // of the selection does not count as a click on the link.
    if (!doc.HasSelection() && OnLinkField(r)) {
        form.Flags |= dmfLinkPending;  // the press point is kept once the press is handled
    }
    if (r.OnSelection) {
        if (triple) {
            SelectRange(form, ParRange(doc, r.Pos.ParIndex), ctrl);
            // The unit drag is armed by hand and not through ArmUnitDrag, because the capture at
            // the end of this branch serves its three cases alike.
            form.SelectUnit = suParagraph;
            form.Flags |= dffUnitSelecting;
        } else if (r.OnInlineShape && r.InlineHandle != 0 && r.InlineShape) {
            form.ArmPictureResize(r, CursorClientPoint(form));
        } else {
            const bool keepShapes = ctrl;
            if (keepShapes) doc.PushStateFlagOn(sfKeepSelectedShapes);
            // The selection must survive the press if it may be dragged, so the caret is set
            // without clearing it and the screen point is kept. With the drag and drop option off
            // and a single range, the press just places the caret. Several ranges are kept
            // whatever the option says.
            if ((EditOptionFlags() & kEditDragDrop) || doc.Selection->GetCount() > 1) {
                form.PressScreenPt = CursorScreenPoint();
                form.Flags &= ~static_cast<uint32_t>(dmfDragAnnounced);
                // Ctrl marks the drag as a copy; without Ctrl the press is marked as not moved so
                // far.
                form.Flags |= dffPressOnSelection | (ctrl ? static_cast<uint32_t>(dffDragCopies) : dmfNotMoved);
                form.SetCaretKeepSelection(r.Pos);
                form.PressPos = r.Pos;
            } else {
                PlaceCaret(doc, r.Pos);
            }
            if (keepShapes) doc.PopStateFlag();
        }
        Capture(form);
        return;
    }
    if (r.OnInlineShape) {
        // An inline object occupies one character, so it is selected as a one-character range. The
        // view is then scrolled to its rectangle, and no drag is armed.
        TDocRangeRec object{};
        SetCharDocRange(r.CharPos.ParIndex, r.CharPos.CharIndex, object);
        doc.Select(object.StartPos.ParIndex, object.StartPos.CharIndex, object.EndPos.ParIndex,
                   object.EndPos.CharIndex);
        tagRECT rect{r.InlineRect.left, r.InlineRect.top, r.InlineRect.right, r.InlineRect.bottom};
        int32_t x = 0, y = 0;
        doc.CalcScrollToShow(rect, 0, false, x, y);
        doc.ScrollTo(x, y);
        form.SetCaretKeepSelection(doc.SelAnchor);
        return;
    }
    PlaceCaret(doc, r.Pos);
    form.PressPos = r.Pos;
    ArmUnitDrag(form, suCharacter);
}

// A click left of the text: the line (or the story), list paragraphs, the collapse marker.
void MarginPress(TDocForm& form, const TDocHitTestRec& r, uint32_t keys, bool triple, uint8_t tool) {
    TDoc& doc = *form.Doc;
    if (r.OnCollapseMarker) return;  // collapsing headings comes with the outline view
    // List labels are a special case of the normal pointer. With another tool, a press on a label
    // is treated as a press in the margin: a line, or the story on the third click.
    if (!r.InListLabel || tool != dmtNormal) {
        if (triple) {
            SelectWholeStory(form);
            return;
        }
        SelectRange(form, LineRange(doc, r.Pos), false);
        ArmUnitDrag(form, suLine);
        return;
    }
    int32_t toggle = kNoHitPar;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    // Ctrl on an existing label selection leaves that selection in place and names the pressed
    // paragraph. Any other press on a label drops such a selection first, together with its flag.
    // A selection made in another way is left alone, because SelectListParagraphs reads it.
    if (ctrl && !triple && doc.GetStateFlag(sfMarginParSelection)) {
        toggle = r.Pos.ParIndex;
    } else if (doc.GetStateFlag(sfMarginParSelection)) {
        doc.ClearSelection();
        doc.SetStateFlag(sfMarginParSelection, false);
    }
    form.SelectListParagraphs(r.Pos, triple ? 3 : 1, toggle);
}

// A table's insert grip: the document's table marker takes the grip, and one operation inserts the row or
// column there.
void InsertAtGrip(TDoc& doc, const TDocHitTestRec& r) {
    if (!r.Table) return;
    TDoc::TTableInsertMarker& marker = doc.TableInsertMarker;
    // The marker is reset first, so a row insertion does not carry the X of an earlier column
    // grip, nor a column insertion the rows of an earlier row grip.
    marker = TDoc::TTableInsertMarker{};
    marker.Kind = r.Grip.Kind;
    marker.TablePar = r.Table->FirstPar;
    if (r.Grip.Kind == tgkRow) {
        TList rows;
        TDocRangeRec table{};
        doc.GetTableRows(marker.TablePar, rows, table);
        if (rows.Count() == 0) return;
        // A grip without a row lies below the last one. In a table of three rows the bottom grip
        // gives no NextRow and row three as SourceRow; the grip above row two gives row two for
        // both.
        marker.NextRow = r.Grip.Row;
        marker.SourceRow = r.Grip.Row ? r.Grip.Row : static_cast<TTableRow*>(rows[rows.Count() - 1]);
    } else {
        // The edge is stored before the check, which gets nothing but the document and so can
        // learn of the edge only through the marker.
        marker.X = r.Grip.ColumnEdge;
        if (!CanInsertColumns(doc)) return;
    }
    RunOperation(doc, TInsertAtTableMarkerArgs{});
}

// A note's own number, where the model keeps it as a reference character at the start of the note's text.
bool OnNoteOwnNumber(TDoc& doc, const TDocHitTestRec& r) {
    // The range checks come first because a hit position need not name an existing paragraph or
    // character. The story test keeps a reference in the main text from passing for a note's own
    // number.
    if (!r.NoteBodyField || r.CharPos.ParIndex < 0 || r.CharPos.ParIndex >= doc.GetParCount()) return false;
    const TStory story = doc.GetStoryOfPar(r.CharPos.ParIndex);
    if (story != stFootnotes && story != stEndnotes) return false;
    const TPar* par = doc.GetPar(r.CharPos.ParIndex);
    return r.CharPos.CharIndex >= 0 && r.CharPos.CharIndex < par->GetCharCount() &&
           par->GetCharClass(r.CharPos.CharIndex) == scNoteReference;
}

// A double click on a note reference goes to its note; on a note's own number, back to its reference. False when
// the point holds neither (or the other end is gone).
bool JumpBetweenNoteAndReference(TDoc& doc, const TDocHitTestRec& r) {
    TField* target = nullptr;
    bool toNote = false;
    // A reference and its note are partners, so one step through Partner leads either way. The
    // reference is tested first; for a hit in the note, the body field is looked up at the
    // position when the hit test did not give it.
    if (r.NoteRefField && r.NoteRefField->Partner) {
        target = r.NoteRefField->Partner;
        toNote = true;
    } else if (r.NoteField || OnNoteOwnNumber(doc, r)) {
        TField* body = r.NoteBodyField ? r.NoteBodyField : doc.GetFieldAt(r.Pos, nullptr, nullptr, 255, fkNoteBody);
        if (body) target = body->Partner;
    }
    TDocRangeRec range{};
    if (!target || !doc.GetFieldRange(target, range)) return false;
    // Into the note's text after its number; after the reference in the text.
    TDocPosRec at = toNote ? range.StartPos : range.EndPos;
    if (toNote) {
        // The reference characters at the start of the note are stepped over: with the number at
        // character 0 the caret goes to 1. A note whose text keeps no such character takes the
        // caret at its start.
        const TPar* par = doc.GetPar(at.ParIndex);
        while (at.CharIndex < par->GetCharCount() && par->GetCharClass(at.CharIndex) == scNoteReference) ++at.CharIndex;
    }
    at.LineIndex = kLineToLookUp;
    doc.MoveCaretTo(at.ParIndex, at.CharIndex, kLineToLookUp, cpfClearSelection);
    // The anchor follows the caret, so a later Shift click extends from the place jumped to.
    doc.SelAnchor = doc.CaretPos;
    doc.ScrollCaretIntoView(1);
    return true;
}

// A Ctrl click inside a wholly selected cell takes that cell out of the selection; false when the cell is not
// wholly selected.
bool CtrlPressInSelectedCell(TDocForm& form, const TDocHitTestRec& r) {
    TDoc& doc = *form.Doc;
    // The hit must carry a cell; the caller tests that before the call.
    const TDocRangeRec cell = r.Cell->CellRange;
    TPooledFragment one;
    one->SetSingleRange(cell.StartPos.ParIndex, cell.StartPos.CharIndex, cell.EndPos.ParIndex, cell.EndPos.CharIndex);
    if (!doc.Selection->ContainsAll(*one)) return false;
    doc.RememberSelectionBase();
    TPooledFragment rest;
    rest->Assign(*doc.SelectionBase);
    rest->Subtract(*one);
    doc.Selection->Assign(*rest);
    doc.NormalizeSelection();
    if (!doc.HasSelection()) doc.Selection->Clear();
    doc.SelectionChanged();
    RepaintDoc(doc);
    RequestRefresh();
    // Once the cell is out, the caret goes to the first range that remains, or to the pressed
    // point if the cell was all there was.
    form.SetCaretKeepSelection(doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos : r.Pos);
    return true;
}

// C: the decision list of a left press; true when the press is to be handled again from the start.
bool LeftPressDecision(TDocForm& form, TDocHitTestRec& r, uint32_t keys, bool triple, uint8_t tool) {
    TDoc& doc = *form.Doc;
    // These three compare the whole key state, so a combination such as Ctrl+Shift matches none of
    // them. Tests written with a mask, as for the wrap vertex and in TextPress, still see the Ctrl
    // in it. Choose the form with care when adding a case.
    const bool plain = keys == MK_LBUTTON;
    const bool ctrl = keys == (MK_LBUTTON | MK_CONTROL);
    const bool shift = keys == (MK_LBUTTON | MK_SHIFT);
    // From here the order is the rule: the first case that fits takes the press. Small targets
    // such as vertices and handles come before the shape or text they lie on, which would
    // otherwise swallow the press.
    if (r.WrapVertex >= 0 && (keys & MK_CONTROL)) {
        form.DeleteWrapVertexAt(r.WrapVertex);
        return false;
    }
    if (r.WrapVertex >= 0 || r.WrapEdge >= 1) {
        form.Flags |= dmfWrapVertexDrag;
        form.ArmWrapVertexDrag(r);
        Capture(form);
        return false;
    }
    if (r.OnAnchorMark || r.ShapeHandle != 0) {
        form.PressScreenPt = CursorScreenPoint();
        form.Flags |= r.OnAnchorMark ? dmfAnchorMove : dmfShapeResize;
        form.ArmShapeDrag(r, CursorClientPoint(form));
        Capture(form);
        return false;
    }
    if (r.Shape && !r.OnSelection) {
        const bool toggle = (keys & (MK_SHIFT | MK_CONTROL)) != 0;
        const int index = doc.SelectedShapes.IndexOf(r.Shape);
        const bool lastIsThis =
            doc.SelectedShapes.Count() > 0 && doc.SelectedShapes[doc.SelectedShapes.Count() - 1] == r.Shape;
        // A plain press on the shape that was selected last changes nothing and goes straight to
        // arming the move.
        if (!(lastIsThis && !toggle)) {
            if (toggle) {
                if (index >= 0)
                    doc.SelectedShapes.Delete(index);
                else
                    doc.SelectedShapes.Add(r.Shape);
            } else if (index < 0) {
                doc.SelectedShapes.Clear();
                doc.SelectedShapes.Add(r.Shape);
            }
            // The flag must be on before ClearSelection, which here is meant to drop the text
            // ranges but not the shapes just chosen. Ctrl keeps the text selection as well; Shift
            // does not.
            TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
            TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
            TStateFlagScope noRepaint(doc, sfNoSelectionRepaint, true);
            if (!(keys & MK_CONTROL)) doc.ClearSelection();
        }
        RequestRefresh();
        RepaintDoc(doc);
        // Shift or Ctrl may have taken out the last shape; then there is nothing to move and no
        // drag is armed.
        if (doc.SelectedShapes.Count() > 0) {
            form.PressScreenPt = CursorScreenPoint();
            form.Flags |= dmfShapeMove;
            form.Flags &= ~static_cast<uint32_t>(dmfDragAnnounced);
            form.ArmShapeDrag(r, CursorClientPoint(form));
            Capture(form);
        }
        doc.CheckActiveShape();
        return false;
    }
    // Where an insert grip and a cell edge are hit together the grip wins, and the press falls
    // through to the insertion below. The table's own move and size handles do not depend on the
    // grip.
    if (r.OnTableMoveHandle || r.OnTableSizeHandle || (r.CellEdge != cehNone && r.Grip.Kind == tgkNone)) {
        // A cell edge that finds no row to change arms nothing.
        if (form.ArmTableDrag(r, CursorClientPoint(form), keys)) Capture(form);
        return false;
    }
    if (r.Grip.Kind != tgkNone) {
        InsertAtGrip(doc, r);
        return false;
    }
    if ((r.OnCellSelectStrip || r.OnColumnSelectStrip || r.LeftOfCell) && plain && !AltDown()) {
        CellStripPress(form, r, triple);
        return false;
    }
    // Without a text position the press can still belong to another header or footer. After the
    // switch the true result makes the caller repeat the hit test, as the old result was taken
    // before the editing moved.
    if (!HasTextPos(r)) return SwitchEditedHeaderFooter(doc, r);
    if (AltDown() && plain && !doc.EditedHeaderFooter) {
        PlaceCaret(doc, r.Pos);
        // The state is copied, changed and written back, so fields not named here keep their
        // values. Both corners start at the press, which makes an empty block that the drag then
        // widens.
        TColumnBlockState block = form.ColumnBlockState;
        block.AnchorCorner = block.MovingCorner = r.Pos;
        block.AnchorX = block.MovingX = r.XInLine;
        block.FirstPos = block.LastPos = r.Pos;
        form.ColumnBlockState = block;
        form.Flags |= dffColumnBlock;
        Capture(form);
        return false;
    }
    if (!IsColourTool(tool)) PlayDocWindowSound(kSoundClick);
    const bool onStrip = r.OnCellSelectStrip || r.OnColumnSelectStrip || r.LeftOfCell;
    // Ctrl on selected text is kept out of CtrlPress, so that TextPress can arm a copying drag; on
    // a strip it goes there even when the cells are selected. List labels and link fields also
    // pass on to their own handling.
    if (ctrl && !(r.OnSelection && !onStrip) && !r.InListLabel && !OnLinkField(r)) {
        CtrlPress(form, r, triple);
        return false;
    }
    // The anchor is set to the caret only when nothing is selected; otherwise the old anchor stays
    // as the fixed end. A position outside the current story is ignored, so the range does not run
    // from one story into another.
    if (shift) {
        TDocRangeRec story;
        doc.GetCurrentStoryRange(story);
        if (!DocPosInRangeInclusive(r.Pos, story)) return false;
        if (!doc.HasSelection()) doc.SelAnchor = doc.CaretPos;
        form.ExtendSelectionTo(r.Pos);
        return false;
    }
    // Must come before TextPress, which would take the same press as the start of a copying drag.
    if (ctrl && r.OnSelection && r.Cell && CtrlPressInSelectedCell(form, r)) return false;
    if (!r.LeftOfText || r.Shape) {
        TextPress(form, r, keys, triple);
        return false;
    }
    MarginPress(form, r, keys, triple, tool);
    return false;
}

}  // namespace

// ---- the left button

void TDocForm::WMLButtonDown(TMessage& m) {
    if (!PressPrologue(*this, m)) return;
    TDoc& doc = *Doc;
    LeftRightPressSetup(doc, false);
    // Stays on until the method returns, so it also covers focus, tools and every step of the
    // decision list.
    TStateFlagScope press(doc, sfUserAction, true);
    FocusWithoutScroll(*this);
    const TPoint32 p = MessagePoint(m);
    const uint32_t keys = MessageKeys(m);
    const uint32_t now = static_cast<uint32_t>(GetPositiveTickCount());
    // A third click arrives as an ordinary press, so it is recognised by time. With a double click
    // at tick 5000 and a limit of 500 ms, a press at 5400 is triple and one at 5600 is not. Zero
    // stands for no double click so far.
    const bool triple = LastDblClickTick != 0 && now - LastDblClickTick <= GetDoubleClickTime();
    LastExtendPos.ParIndex = kNoExtendPar;
    const uint8_t tool = CurrentMouseTool();
    switch (tool) {
        case dmtVazuVero: BeginEasyHand(p.x, p.y); return;
        case dmtMagnifier: ZoomAtPoint(p.x, p.y, true, keys); return;
        case dmtPickFormat: {
            TDocHitTestRec r;
            HitTest(p.x, p.y, r, 0);
            if (HasTextPos(r) && Answers<TDocMouseServices>().addFormatToPalette)
                Answers<TDocMouseServices>().addFormatToPalette(doc, r);
            RunDocWindowCommand(kCmdNormalPointer);
            return;
        }
        default: break;
    }
    // Cleared before the decision list, which may set it again. If it is on afterwards, it belongs
    // to this press.
    if (Flags & dmfLinkPending) Flags &= ~static_cast<uint32_t>(dmfLinkPending);
    gPressPoint = p;
    // The second pass is for a press that moved the editing to another header or footer. The limit
    // of two keeps a repeated switch from looping.
    for (int again = 0; again < 2; ++again) {
        TDocHitTestRec r;
        HitTest(p.x, p.y, r, 0);
        if (!LeftPressDecision(*this, r, keys, triple, tool)) break;
    }
    if (Flags & dmfLinkPending) LinkPressPt = p;
    GoalX = kUnsetGoalX;
    PageKeyCaretRect = TRect{};
    doc.SetStateFlag(sfCentreSpotlight, false);
}

void TDocForm::WMLButtonDblClk(TMessage& m) {
    if (!PressPrologue(*this, m)) return;
    TDoc& doc = *Doc;
    const TPoint32 p = MessagePoint(m);
    const uint32_t keys = MessageKeys(m);
    const bool ctrl = keys == (MK_LBUTTON | MK_CONTROL);
    const uint8_t tool = CurrentMouseTool();
    // Stored before any early return, so that the next press can be recognised as the third. A
    // tick of 0 becomes 1, because WMLButtonDown reads 0 as no double click.
    LastDblClickTick = static_cast<uint32_t>(GetPositiveTickCount());
    if (LastDblClickTick == 0) LastDblClickTick = 1;
    LastDblClickPt = CursorScreenPoint();
    if (tool == dmtVazuVero || tool == dmtPickFormat) return;
    if (tool == dmtMagnifier) {
        ZoomAtPoint(p.x, p.y, true, keys);
        return;
    }
    TDocHitTestRec r;
    HitTest(p.x, p.y, r, 0);
    if (!IsColourTool(tool)) PlayDocWindowSound(kSoundDoubleClick);
    if (r.ShapeHandle || r.Shape || r.OnAnchorMark) {
        RunDocWindowCommand(kCmdPictureFormat);
        return;
    }
    if (r.CellEdge != cehNone) return;
    if (r.Grip.Kind != tgkNone) {
        InsertAtGrip(doc, r);
        return;
    }
    TField* anchor = nullptr;
    int32_t page = 0;
    if (HeaderFooterOfBox(r.Box, anchor, page)) {
        // Outside header editing the double click opens the header or footer without naming a
        // caret position. If one is being edited already, the press goes on and selects a word in
        // it like any other.
        if (!doc.EditedHeaderFooter) {
            TDocPosRec none{};
            none.ParIndex = kNoHeaderFooterPosition;
            SwitchHeaderFooterMode(doc, anchor, page, none);
            return;
        }
    } else if (r.Box && doc.EditedHeaderFooter) {
        // The first hit test ran while the header was being edited. This one asks for the main
        // text and the notes, so that leaving the header puts the caret where the body was
        // pressed.
        TDocHitTestRec body;
        HitTest(p.x, p.y, body, kHitMainStory | kHitFootnotes | kHitEndnotes);
        if (HasTextPos(body)) SwitchHeaderFooterMode(doc, nullptr, 0, body.Pos);
        return;
    }
    if (!r.Box && !HasTextPos(r)) {
        if (doc.ViewMode == vmPageLayout) RunDocWindowCommand(r.OnPageGap ? kCmdHideShowWhiteSpace : kCmdPageSettings);
        return;
    }
    if (!HasTextPos(r)) return;
    // Taken afresh here because SelectRange keeps a base that is not empty, and that one could
    // stem from an earlier selection.
    if (ctrl) doc.RememberSelectionBase();
    if (r.OnCellSelectStrip) {
        TDocRangeRec row;
        doc.GetRowRange(r.Cell ? r.Cell->CellRange.StartPos.ParIndex : r.Pos.ParIndex, row);
        {
            TStateFlagScope rows(doc, sfRowsNotCells, true);
            SelectRange(*this, row, ctrl);
        }
        RememberDragCell(*this, r);
        ArmUnitDrag(*this, suRow);
        return;
    }
    if (r.OnColumnSelectStrip || r.LeftOfCell) {
        TDocRangeRec table;
        doc.GetTableRange(r.Cell ? r.Cell->CellRange.StartPos.ParIndex : r.Pos.ParIndex, table);
        TStateFlagScope rows(doc, sfRowsNotCells, true);
        SelectRange(*this, table, ctrl);
        return;
    }
    if (r.LeftOfText) {
        if (r.OnCollapseMarker) return;
        if (r.InListLabel && tool == dmtNormal) {
            if (doc.GetStateFlag(sfMarginParSelection)) doc.ClearSelection();
            SelectListParagraphs(r.Pos, 2, kNoHitPar);
            return;
        }
        TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
        SelectRange(*this, ParRange(doc, r.Pos.ParIndex), ctrl);
        ArmUnitDrag(*this, suParagraph);
        return;
    }
    if (r.OnInlineShape) {
        TDocRangeRec object{};
        SetCharDocRange(r.CharPos.ParIndex, r.CharPos.CharIndex, object);
        PlaceCaret(doc, r.Pos);
        SelectRange(*this, object, false);
        // A horizontal line has its own dialog.
        RunDocWindowCommand(IsHorizontalLineObject(doc.GetShapeAt(r.CharPos)) ? kCmdHorizontalLineFormat
                                                                              : kCmdPictureFormat);
        return;
    }
    if (!ctrl) {
        TDocRangeRec fieldRange{};
        // Tries the character under the pointer first and then the caret position, which can lie
        // on the other side of that character.
        TField* symbol = EditableSymbolFieldAt(doc, r.CharPos, fieldRange);
        if (!symbol) symbol = EditableSymbolFieldAt(doc, r.Pos, fieldRange);
        if (symbol) {
            SelectRange(*this, fieldRange, false);
            ShowSymbolOfField(*symbol);
            return;
        }
    }
    if (!ctrl && JumpBetweenNoteAndReference(doc, r)) return;
    // A word: the one at the position, or the single character before the caret position when that lies
    // outside it (a double click on the space before a word takes the word after it).
    TWordRec word{};
    doc.GetWordAt(r.Pos, word);
    TDocRangeRec range{};
    WordToDocRange(word, range);
    // The word is taken when no character before the hit is given or when that character lies in
    // the word. For a word over 5 to 9, end excluded, a previous character 7 takes the word, while
    // 12 takes just character 12.
    const bool prevNone = r.PrevCharPos.CharIndex == kSpaceBeforeHit;
    const bool prevInside = !prevNone && word.Length > 0 && r.PrevCharPos.ParIndex == range.StartPos.ParIndex &&
                            r.PrevCharPos.CharIndex >= range.StartPos.CharIndex &&
                            r.PrevCharPos.CharIndex < range.EndPos.CharIndex;
    if (!(prevNone || prevInside) || word.Length == 0) {
        // The index is held within the paragraph: position 10 in a paragraph of length 10 gives
        // character 9, and an empty paragraph gives 0.
        const int32_t at = prevNone ? r.Pos.CharIndex : r.PrevCharPos.CharIndex;
        SetCharDocRange(r.Pos.ParIndex, std::min(at, std::max(doc.GetParLength(r.Pos.ParIndex) - 1, 0)), range);
    }
    SelectRange(*this, range, ctrl);
    DblClickWord = range;
    ArmUnitDrag(*this, suWord);
}

// ---- the middle button

// The press is the user's way out of the scrolling, not a click at wherever the view has come to.
bool PressEndsMiddleAutoScroll(TDocForm& form) {
    if (!(form.Flags & dmfMiddleAutoScroll)) return false;
    form.Perform(WM_CANCELMODE, 0, 0);
    // Forwarding must be ended along with the mode, since WMMButtonDown turned both on. The true
    // result makes PressPrologue refuse the press, so it neither selects nor moves the caret.
    if (Answers<TDocMouseServices>().forwardMouseMoves) Answers<TDocMouseServices>().forwardMouseMoves(nullptr);
    return true;
}

void TDocForm::WMMButtonDown(TMessage& m) {
    ClearKeyChord();
    if (IsUsable()) Doc->DeactivateOvertypeMulSelection();
    // Cancelling comes before the flag is set: the same message is used elsewhere here to end the
    // middle scrolling, so sent later it would stop the one just begun.
    if (HandleAllocated()) Perform(WM_CANCELMODE, 0, 0);
    if (IsUsable() && !ToolbarsCustomizing()) {
        FocusWithoutScroll(*this);
        Flags |= dmfMiddleAutoScroll;
        AutoScrollOrigin = MessagePoint(m);
        Capture(*this);
        DrawAutoScrollMark();
        if (Answers<TDocMouseServices>().forwardMouseMoves) Answers<TDocMouseServices>().forwardMouseMoves(this);
    }
    TCommandForm::Dispatch(m);
}

void TDocForm::WMMButtonUp(TMessage& m) {
    TCommandForm::Dispatch(m);
    // The flag is tested again because a left or right press in the meantime may have ended the
    // scrolling already.
    if (Flags & dmfMiddleAutoScroll) {
        Perform(WM_CANCELMODE, 0, 0);
        if (Answers<TDocMouseServices>().forwardMouseMoves) Answers<TDocMouseServices>().forwardMouseMoves(nullptr);
    }
}

// ---- Vazu Vero

void TDocForm::BeginEasyHand(int32_t x, int32_t y) {
    Flags |= dffVazuVero;
    const TDocView& view = Doc->View();
    // Scroll offset and press point are taken at the same moment and belong together as the start
    // of the movement.
    HandStartScroll = TPoint32{view.ScrollX, view.ScrollY};
    HandStartPt = TPoint32{x, y};
    SetMouseCursor(kCursorFist);
    Capture(*this);
    PlayDocWindowSound(kSoundVazuVeroCapture);
}

// ---- list paragraphs

void TDocForm::SelectListParagraphs(const TDocPosRec& pos, int kind, int32_t toggle) {
    TDoc& doc = *Doc;
    // Holds paragraph indices without duplicates; the selection is built from it at the end, one
    // range for each.
    std::vector<int32_t> pars;
    auto hasList = [&](int32_t par) { return doc.GetPar(par)->Format.AutoList != 0; };
    auto addOnce = [&](int32_t par) {
        if (std::find(pars.begin(), pars.end(), par) == pars.end()) pars.push_back(par);
    };
    const bool inListSelection = doc.GetStateFlag(sfMarginParSelection);
    // An ordinary selection can seed the list. If it covers paragraphs 3 to 7, of which 4, 5 and 7
    // are list items, a press on 5 gives those three, while a press on 9 lies outside and starts
    // from nothing. A selection made by labels is not read again unless a paragraph to toggle is
    // given.
    if (doc.HasSelection() && (toggle != kNoHitPar || !inListSelection)) {
        bool take = toggle != kNoHitPar;
        for (int i = 0; !take && i < doc.Selection->GetCount(); ++i) {
            const TDocRangeRec& range = *doc.Selection->GetRange(i);
            take = pos.ParIndex >= range.StartPos.ParIndex && pos.ParIndex <= range.EndPos.ParIndex;
        }
        if (take) {
            for (int i = 0; i < doc.Selection->GetCount(); ++i) {
                const TDocRangeRec& range = *doc.Selection->GetRange(i);
                for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex && p < doc.GetParCount(); ++p)
                    if (hasList(p)) addOnce(p);
            }
        }
    }
    // The caret moves only after the old ranges have been read.
    SetCaretKeepSelection(pos);
    if (toggle != kNoHitPar) {
        const auto found = std::find(pars.begin(), pars.end(), toggle);
        if (found != pars.end()) {
            pars.erase(found);
        } else {
            pars.push_back(toggle);
            std::sort(pars.begin(), pars.end());
        }
    }
    if (kind == 1 && (inListSelection || pars.empty()) && hasList(pos.ParIndex)) addOnce(pos.ParIndex);
    if (kind == 2 || kind == 3) {
        const TPar* at = doc.GetPar(pos.ParIndex);
        const int32_t list = at->Format.AutoList;
        const auto* definition = ObjectOf<TAutoList>(static_cast<THandle>(list));
        // A triple click takes the list at every level, a double click the pressed paragraph's
        // level. With levels 0, 1, 0 in paragraphs 2, 3, 4, a double click on 2 takes 2 and 4, a
        // triple click all three. A simple list ignores levels, and one without a definition is
        // matched by level.
        const bool anyLevel = kind == 3 || (definition && definition->Simple);
        TDocRangeRec area{};
        if (doc.EditedHeaderFooter) {
            doc.GetEditedHeaderFooterRange(area);
        } else {
            doc.GetMainTextRange(area);
        }
        // A paragraph without a list has number 0, which other plain paragraphs share; the test in
        // the loop condition keeps them from being gathered as one list.
        for (int32_t p = area.StartPos.ParIndex; list != 0 && p <= area.EndPos.ParIndex; ++p) {
            const TPar* par = doc.GetPar(p);
            if (par->Format.AutoList == list && (anyLevel || par->Format.ListLevel == at->Format.ListLevel)) addOnce(p);
        }
        std::sort(pars.begin(), pars.end());
    }
    TPooledFragment list;
    if (!pars.empty()) {
        list->SetCount(0);
        for (int32_t p : pars) list->Add(ParRange(doc, p));
        doc.Selection->Assign(*list);
        doc.NormalizeSelection();
        // The flag is brought up to date before SelectionChanged, so whoever is told of the change
        // reads the right state. It tells later presses that the selection came from labels, which
        // decides whether they drop it or build on it.
        doc.SetStateFlag(sfMarginParSelection, true);
    } else {
        doc.Selection->Clear();
        doc.SetStateFlag(sfMarginParSelection, false);
    }
    doc.SelectionChanged();
    RequestRefresh();
    RepaintDoc(doc);
}
