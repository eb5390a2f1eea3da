// The navigation keys: where a movement starts when something is selected, the table of keys, the page keys
// keeping the caret's place on the screen, and the caret kept on a selection's moving end.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormKeysInternal.h"
#include "docwindow/DocWindowServices.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "layout/boxes/Box.h"
#include "layout/caret/CaretBaseline.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"
#include "layout/view/CollapsedOutline.h"

using namespace keys_internal;

namespace {

constexpr int kMaxPageSteps = 400;  // lines walked by one page key at most
constexpr int kMaxPaginationSteps = 8;  // pages a page key builds ahead at most
constexpr uint8_t kZoomWholePage = 3, kZoomTwoPages = 4;
constexpr uint8_t kBrowseByPage = 4;

// The end of one paragraph and offset 0 of the next are one place seen from two paragraphs.
bool SamePlace(TDoc& doc, const TDocPosRec& a, const TDocPosRec& b) {
    if (CompareDocPos(a, b) == 0) return true;
    const TDocPosRec& first = CompareDocPos(a, b) < 0 ? a : b;
    const TDocPosRec& second = CompareDocPos(a, b) < 0 ? b : a;
    return second.ParIndex == first.ParIndex + 1 && second.CharIndex == 0 &&
           first.CharIndex >= doc.GetParLength(first.ParIndex);
}

// The range holding the anchor, searched from the last; the first when none does.
TDocRangeRec AnchorRange(TDoc& doc) {
    const TCompoundFragment& sel = *doc.Selection;
    for (int i = sel.GetCount() - 1; i >= 0; --i)
        if (DocPosInRangeInclusive(doc.SelAnchor, *sel.GetRange(i))) return *sel.GetRange(i);
    return *sel.GetRange(0);
}

// The previous or next paragraph a caret can reach (not covered by a merge or under a collapsed heading); -1
// past the story's edge.
int32_t ShownPar(TDoc& doc, int32_t from, int step, int32_t firstPar, int32_t lastPar) {
    for (int32_t p = from + step; p >= firstPar && p <= lastPar; p += step)
        if (!IsParHidden(doc, p)) return p;
    return -1;
}

// Extending with the caret after the anchor, the caret in a table the anchor is not in: the keys take whole
// rows (the end of the paragraph before the caret's row, or the start of the one after it). False when this
// is not the case.
bool AnchorRowBeyond(TDoc& doc, uint32_t key, TDocPosRec& target) {
    int32_t caret = doc.CaretPos.ParIndex;
    int32_t caretChar = doc.CaretPos.CharIndex;
    const int32_t anchor = doc.SelAnchor.ParIndex;
    if (CompareDocPos(doc.SelAnchor, doc.CaretPos) >= 0 || !InTablePar(doc, caret)) return false;
    TDocRangeRec caretTable{};
    doc.GetTableRange(caret, caretTable);
    const auto inCaretTable = [&](int32_t par) {
        if (!InTablePar(doc, par)) return false;
        TDocRangeRec table{};
        doc.GetTableRange(par, table);
        return table.StartPos.ParIndex == caretTable.StartPos.ParIndex;
    };
    if (inCaretTable(anchor)) return false;
    // Past a row's end mark the caret stands at the start of the next row.
    if (caretChar >= doc.GetParLength(caret) && inCaretTable(caret + 1)) ++caret, caretChar = 0;
    TDocRangeRec row{};
    doc.GetRowRange(caret, row);
    if (key == VK_LEFT || key == VK_UP) {
        // At the very start of its row the caret already stands at the end of the row above: that row goes.
        if (caretChar == 0 && caret == row.StartPos.ParIndex && inCaretTable(caret - 1)) doc.GetRowRange(caret - 1, row);
        const int32_t before = row.StartPos.ParIndex - 1;
        if (before < 0) return false;
        target = Pos(before, doc.GetParLength(before), kLastLine);
    } else {
        const int32_t last = row.EndPos.CharIndex == 0 ? row.EndPos.ParIndex - 1 : row.EndPos.ParIndex;
        int32_t after = last + 1;
        while (after < doc.GetParCount() && doc.IsParInMergedCell(after)) ++after;
        if (after >= doc.GetParCount()) return false;
        target = Pos(after, 0, 0);
    }
    return !SamePlace(doc, target, doc.CaretPos);
}

// Up at the top of a header or footer edited in place, or Down at its end: the header (or footer) of the page
// before or after becomes the edited one, the caret on its first line at the goal x. False when there is none.
bool StepHeaderFooter(TDocForm& form, bool up) {
    TDoc& doc = *form.Doc;
    const int32_t pageIndex = doc.EditedHeaderFooterPage;
    TPage* page = doc.GetPage(pageIndex);
    if (!page || !doc.EditedHeaderFooter) return false;
    const bool header = page->HeaderField == doc.EditedHeaderFooter;
    const int32_t targetIndex = pageIndex + (up ? -1 : 1);
    if (targetIndex < 0) return false;
    if (targetIndex >= doc.GetPageCount() && !doc.View().FullyPaginated)
        doc.Paginate(doc.GetPageCount(), targetIndex + 1);
    TPage* target = doc.GetPage(targetIndex);
    TField* anchor = target ? (header ? target->HeaderField : target->FooterField) : nullptr;
    if (!anchor) return false;
    SetEditedHeaderFooter(doc, anchor, targetIndex);
    TDocRangeRec range{};
    if (!doc.GetFieldRange(anchor, range)) return true;
    TDocPosRec pos = Pos(range.StartPos.ParIndex, 0, 0);
    if (TLine* line = CaretLine(doc, pos)) pos = Pos(pos.ParIndex, CharAtGoalX(form, *line, true), line->Index);
    doc.MoveCaretWithKey(pos, mmMove, up ? VK_UP : VK_DOWN);
    return true;
}

// The paragraphs a line step walks through: the caret's story, or the header or footer edited in place (its own
// story among the others of its kind).
void LineStepBounds(TDoc& doc, const TDocPosRec& caret, int32_t& firstPar, int32_t& lastPar) {
    const TStory story = doc.GetStoryOfPar(caret.ParIndex);
    firstPar = doc.GetStoryFirstPar(story);
    lastPar = doc.GetStoryLastPar(story);
    if (!doc.EditedHeaderFooter) return;
    TDocRangeRec edited{};
    doc.GetEditedHeaderFooterRange(edited);
    if (caret.ParIndex >= edited.StartPos.ParIndex && caret.ParIndex <= edited.EndPos.ParIndex) {
        firstPar = edited.StartPos.ParIndex;
        lastPar = edited.EndPos.ParIndex;
    }
}

// The line below or above in paragraph order: within the paragraph, else the next paragraph's first line or the
// previous one's last, laid out first; paragraphs without lines or hidden from the flow are passed over. Nil at
// the edge.
TLine* AdjacentLine(TDoc& doc, const TLine& line, bool up, int32_t firstPar, int32_t lastPar) {
    TPar* par = line.Par;
    const int index = line.Index + (up ? -1 : 1);
    if (index >= 0 && index < par->GetLineCount()) return par->GetLine(index);
    const int step = up ? -1 : 1;
    for (int32_t p = par->Index + step; p >= firstPar && p <= lastPar; p += step) {
        TDocPosRec edge = Pos(p, up ? std::max(doc.GetParLength(p) - 1, 0) : 0, up ? kLastLine : 0);
        doc.LocatePosition(edge, up ? kLastLine : 0);
        TPar* next = doc.GetPar(p);
        if (next && next->GetLineCount() > 0 && !IsParHiddenForFlow(doc, p))
            return next->GetLine(up ? next->GetLineCount() - 1 : 0);
    }
    return nullptr;
}

void RequestDocUIUpdate() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

int32_t CaretPage(TDoc& doc) {
    TDocPosRec pos = doc.CaretPos;
    doc.LocatePosition(pos, pos.LineIndex);
    return pos.PageIndex;
}

// With whole pages on the screen a page key browses by page: two at a time when two pages show.
void BrowsePages(TDoc& doc, bool up) {
    TStateFlagScope storeScroll(doc, sfScrollStoreOnly, true);
    uint8_t& object = Options().internal.navObjType;
    const uint8_t savedObject = object;
    object = kBrowseByPage;
    const int32_t before = CaretPage(doc);
    RunDocWindowCommand(up ? kCmdPreviousBrowseObject : kCmdNextBrowseObject);
    if (doc.ZoomMode == kZoomTwoPages && std::abs(CaretPage(doc) - before) == 1)
        RunDocWindowCommand(up ? kCmdPreviousBrowseObject : kCmdNextBrowseObject);
    object = savedObject;
    RequestDocUIUpdate();
    RepaintDoc(doc);
}

}  // namespace

void TDocForm::Navigate(TMessage& m, uint32_t key, uint8_t shift) {
    TDoc& doc = *Doc;
    const int mode = (shift & 1) ? mmExtend : mmMove;
    if (mode == mmExtend) Flags |= dffKeyExtending;
    else Flags &= ~dffKeyExtending;
    const bool alt = (shift & 2) != 0, ctrl = (shift & 4) != 0;
    const bool vertical = key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
    if (key == VK_CAPITAL || key == VK_NUMLOCK) {
        if (KeyPressCount <= 1) PlayDocWindowSound(key == VK_CAPITAL ? kSoundCapsLock : kSoundNumLock);
        Flags |= key == VK_CAPITAL ? dffCapsLock : dffNumLock;
        Flags &= ~dffKeyExtending;
        return;
    }
    if (vertical && !alt) {
        // The caret moved since the last vertical key (typing, a click): the goal is taken afresh.
        if (CompareDocPos(GoalCaretPos, doc.CaretPos) != 0) GoalX = kUnsetGoalX;
        RememberGoalX(*this, doc.CaretPos);
    } else {
        GoalX = kUnsetGoalX;
        PageKeyCaretRect = {};
    }
    if (alt && key >= VK_LEFT) {
        Flags &= ~dffKeyExtending;
        return;
    }

    // Where the movement starts when something is selected.
    bool collapse = false, cellBlock = false;
    if (doc.HasSelection() && doc.Selection) {
        if (mode == mmExtend && InCellBlockMode(doc)) {
            cellBlock = true;
            if (!DocPosInFragmentInclusive(doc.CaretPos, *doc.Selection))
                SetCaretKeepSelection(doc.Selection->ActiveRange()->EndPos);
        } else {
            const TDocRangeRec range = AnchorRange(doc);
            TDocPosRec from;
            if (mode == mmMove) {
                from = IsBackwardKey(key) ? range.StartPos : range.EndPos;
                collapse = key == VK_LEFT || key == VK_RIGHT;
            } else if (CompareDocPos(range.StartPos, doc.SelAnchor) == 0) {
                from = range.EndPos;
            } else if (CompareDocPos(range.EndPos, doc.SelAnchor) == 0) {
                from = range.StartPos;
            } else {
                from = InTablePar(doc, doc.SelAnchor.ParIndex) ? doc.CaretPos : range.EndPos;
            }
            if (!SamePlace(doc, from, doc.CaretPos)) {
                doc.MoveCaretWithKey(from, mmKeepSelection, static_cast<int>(key));
                if (mode == mmMove) {
                    GoalX = kUnsetGoalX;
                    if (vertical) RememberGoalX(*this, doc.CaretPos);
                }
            }
        }
    } else {
        doc.SelAnchor = doc.CaretPos;
    }

    if (cellBlock && !ctrl && key >= VK_LEFT && key <= VK_DOWN && CellBlockKey(*this, key)) {
        PageKeyCaretRect = {};
        Flags &= ~dffKeyExtending;
        m.result = 1;
        return;
    }

    const TDocPosRec caret = doc.CaretPos;
    const int32_t length = doc.GetParLength(caret.ParIndex);
    const TStory story = doc.GetStoryOfPar(caret.ParIndex);
    const int32_t firstPar = doc.GetStoryFirstPar(story), lastPar = doc.GetStoryLastPar(story);
    TDocPosRec target = caret;
    switch (key) {
    case VK_LEFT:
        if (collapse) break;
        if (ctrl) {
            doc.FindPrevWordStart(caret, target);
        } else if (caret.CharIndex > 0) {
            target = Pos(caret.ParIndex, caret.CharIndex - 1);
        } else if (const int32_t p = ShownPar(doc, caret.ParIndex, -1, firstPar, lastPar); p >= 0) {
            target = Pos(p, std::max(doc.GetParLength(p) - 1, 0));
        }
        target.LineIndex = mode == mmExtend && CompareDocPos(doc.SelAnchor, target) < 0 ? 0 : kLastLine;
        break;
    case VK_RIGHT:
        if (collapse) break;
        if (ctrl) {
            doc.FindNextWordStart(caret, target);
        } else if (caret.CharIndex < (mode == mmExtend ? length : length - 1)) {
            target = Pos(caret.ParIndex, caret.CharIndex + 1);
        } else if (const int32_t p = ShownPar(doc, caret.ParIndex, 1, firstPar, lastPar); p >= 0) {
            target = Pos(p, mode == mmExtend ? 1 : 0);
        }
        target.LineIndex = mode == mmExtend && CompareDocPos(doc.SelAnchor, target) < 0 ? 0 : kLastLine;
        break;
    case VK_HOME:
        if (ctrl) {
            target = Pos(firstPar, 0, 0);
        } else if (TLine* line = CaretLine(doc, caret)) {
            target = Pos(caret.ParIndex, line->FirstChar, 0);
        }
        break;
    case VK_END:
        if (ctrl) {
            const int32_t end = doc.GetParLength(lastPar);
            target = Pos(lastPar, mode == mmExtend ? end : std::max(end - 1, 0), kLastLine);
        } else if (TLine* line = CaretLine(doc, caret)) {
            target = Pos(caret.ParIndex, LineEnd(doc, *line), kLastLine);
        }
        break;
    case VK_UP:
    case VK_DOWN: {
        const bool up = key == VK_UP;
        if (ctrl) {
            const int32_t p = ShownPar(doc, caret.ParIndex, up ? -1 : 1, firstPar, lastPar);
            if (up) {
                target = caret.CharIndex > 0 || p < 0 ? Pos(caret.ParIndex, 0, 0) : Pos(p, 0, 0);
                // Extending back towards the anchor, the anchor before the target: the previous paragraph's end.
                if (mode == mmExtend && caret.CharIndex == 0 && p >= 0 && CompareDocPos(doc.SelAnchor, target) < 0)
                    target = Pos(p, doc.GetParLength(p));
            } else {
                target = p >= 0 ? Pos(p, 0, 0) : Pos(lastPar, std::max(doc.GetParLength(lastPar) - 1, 0));
            }
        } else if (mode == mmExtend || doc.EditedHeaderFooter) {
            // Extending, and a header or footer edited in place, go line by line through the paragraphs in
            // their order; extending at the story's edge goes to its start or end.
            target = LineStep(up, caret);
            const bool atEdge = CompareDocPos(target, caret) == 0 && target.LineIndex == caret.LineIndex;
            if (atEdge && mode == mmExtend) {
                target = up ? Pos(firstPar, 0, 0) : Pos(lastPar, doc.GetParLength(lastPar), kLastLine);
            } else if (atEdge && doc.EditedHeaderFooter && StepHeaderFooter(*this, up)) {
                GoalCaretPos = doc.CaretPos;
                PageKeyCaretRect = {};
                Flags &= ~dffKeyExtending;
                m.result = 1;
                return;
            }
        } else {
            target = LineAcrossBoxes(*this, up, caret);
        }
        break;
    }
    case VK_PRIOR:
    case VK_NEXT:
        if (ctrl) {
            RunDocWindowCommand(key == VK_PRIOR ? kCmdPreviousBrowseObject : kCmdNextBrowseObject);
            Flags &= ~dffKeyExtending;
            m.result = 1;
            return;
        }
        PageStep(key == VK_PRIOR, mode);
        KeepCaretAtEnd();
        GoalCaretPos = doc.CaretPos;
        Flags &= ~dffKeyExtending;
        m.result = 1;
        return;
    default: break;
    }
    if (mode == mmExtend && !ctrl && key >= VK_LEFT && key <= VK_DOWN) AnchorRowBeyond(doc, key, target);
    if ((key == VK_HOME || key == VK_END) && ctrl) {
        MoveToTextEdge(target, mode, key == VK_END);
    } else if (CompareDocPos(target, doc.CaretPos) != 0 || collapse || mode == mmMove) {
        doc.MoveCaretWithKey(target, mode, static_cast<int>(key));
    }
    KeepCaretAtEnd();
    GoalCaretPos = doc.CaretPos;
    PageKeyCaretRect = {};
    Flags &= ~dffKeyExtending;
    m.result = 1;
}

// Ctrl+Home and Ctrl+End to a place out of view scroll to the very top or end first, so the view lands as a
// reader expects rather than with the caret at an edge.
void TDocForm::MoveToTextEdge(const TDocPosRec& target, int mode, bool end) {
    TDoc& doc = *Doc;
    TDocRangeRec place{};
    DocRangeFromPositions(target, target, place);
    const bool mainText = doc.GetStoryOfPar(doc.CaretPos.ParIndex) == stMain;
    if (!mainText || CompareDocPos(target, doc.CaretPos) == 0 || doc.IsRangeVisible(place)) {
        doc.MoveCaretWithKey(target, mode, end ? VK_END : VK_HOME);
        return;
    }
    {
        TStateFlagScope storeScroll(doc, sfScrollStoreOnly, true);
        TStateFlagScope noRepaint(doc, sfNoSelectionRepaint, true);
        doc.MoveCaretWithKey(target, mode, end ? VK_END : VK_HOME);
        if (end || !doc.IsSpotlightActive()) doc.SetScrollTop(end ? 0x7FFFFFFF : 0);
        doc.ScrollCaretIntoView(end ? smContextAbove : smContextBelow);
    }
    UpdateScrollBars();
    RepaintDoc(doc);
}

// The line above or below the caret at the goal x, in paragraph order: within the paragraph, else the previous
// paragraph's last line or the next one's first; at the story's edge the caret stays.
TDocPosRec TDocForm::LineStep(bool up, const TDocPosRec& caret) {
    TDoc& doc = *Doc;
    TLine* line = CaretLine(doc, caret);
    if (!line) return caret;
    RememberGoalX(*this, caret);
    int32_t firstPar = 0, lastPar = 0;
    LineStepBounds(doc, caret, firstPar, lastPar);
    TPar* par = line->Par;
    int32_t parIndex = caret.ParIndex;
    int lineIndex = line->Index + (up ? -1 : 1);
    if (lineIndex < 0 || lineIndex >= par->GetLineCount()) {
        parIndex += up ? -1 : 1;
        if (parIndex < firstPar || parIndex > lastPar) return caret;
        TDocPosRec edge = Pos(parIndex, up ? std::max(doc.GetParLength(parIndex) - 1, 0) : 0, up ? kLastLine : 0);
        doc.LocatePosition(edge, up ? kLastLine : 0);
        par = doc.GetPar(parIndex);
        if (!par || par->GetLineCount() == 0) return edge;
        lineIndex = up ? par->GetLineCount() - 1 : 0;
    }
    TLine* target = par->GetLine(lineIndex);
    return Pos(parIndex, CharAtGoalX(*this, *target, true), lineIndex);
}

// A page up or down keeps the caret at its height on the screen: the view scrolls by nine tenths of its height
// and the caret follows by as many lines as make that distance.
void TDocForm::PageStep(bool up, int mode) {
    TDoc& doc = *Doc;
    TDocView& view = doc.View();
    const int32_t step = ViewRect.height * 9 / 10;
    // The pages below must exist before the view can tell whether it may scroll down a page.
    for (int n = 0; !up && n < kMaxPaginationSteps && !view.FullyPaginated && !view.PaginationStalled &&
                    view.DocHeight < view.ScrollY + step + ViewRect.height;
         ++n) {
        const int32_t count = doc.GetPageCount();
        doc.Paginate(count, count + 1);
        if (doc.GetPageCount() == count) break;
    }
    const int32_t maxTop = std::max(view.DocHeight - ViewRect.height, 0);
    const bool canScroll = up ? view.ScrollY > 0 : view.ScrollY < maxTop;
    const TStory story = doc.GetStoryOfPar(doc.CaretPos.ParIndex);
    if (!canScroll) {
        const int32_t par = up ? doc.GetStoryFirstPar(story) : doc.GetStoryLastPar(story);
        const int32_t ch = up ? 0 : std::max(doc.GetParLength(par) - 1, 0);
        TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
        doc.MoveCaretWithKey(Pos(par, ch, up ? 0 : kLastLine), mode, up ? VK_PRIOR : VK_NEXT);
        return;
    }
    if (doc.ViewMode == vmPageLayout && (doc.ZoomMode == kZoomWholePage || doc.ZoomMode == kZoomTwoPages)) {
        BrowsePages(doc, up);
        return;
    }
    doc.UpdateCaretPoint();
    if (PageKeyCaretRect.bottom <= PageKeyCaretRect.top) {
        PageKeyCaretRect = TRect{view.CaretX - view.ScrollX, view.CaretY - view.ScrollY, view.CaretX - view.ScrollX + 1,
                                 view.CaretY - view.ScrollY + std::max(view.CaretSize.Height, 1)};
        // A caret out of view starts from just inside the view's edge the key moves towards.
        const int32_t height = PageKeyCaretRect.bottom - PageKeyCaretRect.top;
        if (PageKeyCaretRect.top < 0 || PageKeyCaretRect.bottom > ViewRect.height) {
            PageKeyCaretRect.top = up ? 10 : std::max(ViewRect.height - 10 - height, 0);
            PageKeyCaretRect.bottom = PageKeyCaretRect.top + height;
        }
    }
    const int32_t startTop = view.ScrollY;
    const int32_t moveBy = up ? std::min(step, startTop) : std::min(step, maxTop - startTop);
    // The caret takes the line nearest the kept height once the view has moved by the step; the view then
    // moves by the step give or take what puts that line at the kept height (a page gap may lie in between).
    const TDocPosRec from = doc.CaretPos;
    WalkLinesTo(up, mode, PageKeyCaretRect.top + startTop + (up ? -moveBy : moveBy));
    int32_t top = startTop + (up ? -moveBy : moveBy);
    if (CompareDocPos(from, doc.CaretPos) != 0) {
        doc.UpdateCaretPoint();
        const int32_t kept = view.CaretY - PageKeyCaretRect.top;
        const int32_t maxNow = std::max(view.DocHeight - ViewRect.height, 0);
        if (up ? kept < startTop : kept > startTop) top = std::clamp(kept, 0, maxNow);
    }
    {
        // The whole view is painted once below; the scroll itself only stores the new top.
        TStateFlagScope storeScroll(doc, sfScrollStoreOnly, true);
        doc.SetScrollTop(top);
    }
    doc.UpdateCaretPoint();
    doc.PlaceSystemCaret();
    UpdateScrollBars();
    RepaintDoc(doc);
}

// The caret goes to the line nearest the goal height, found from the lines' places alone: the lines are stepped
// through in paragraph order while they come nearer, and the caret is moved once. The caret's shift by its own
// font is taken as it stands.
void TDocForm::WalkLinesTo(bool up, int mode, int32_t goalY) {
    TDoc& doc = *Doc;
    TDocView& view = doc.View();
    doc.UpdateCaretPoint();
    const TDocPosRec from = doc.CaretPos;
    TLine* line = CaretLine(doc, from);
    if (!line || !line->Box || !line->Par) return;
    RememberGoalX(*this, from);
    int32_t firstPar = 0, lastPar = 0;
    LineStepBounds(doc, from, firstPar, lastPar);
    const int32_t shift = view.CaretY - CaretBaselineY(doc, *line);
    int32_t y = view.CaretY;
    int32_t distance = std::abs(y - goalY);
    TLine* nearest = nullptr;
    for (int i = 0; i < kMaxPageSteps; ++i) {
        TLine* next = AdjacentLine(doc, *line, up, firstPar, lastPar);
        if (!next) break;
        if (next->Box) y = CaretBaselineY(doc, *next) + shift;  // a line not yet placed counts at the last height
        const int32_t nextDistance = std::abs(y - goalY);
        if (nextDistance > distance) break;  // one line past the nearest
        distance = nextDistance;
        line = nearest = next;
    }
    if (!nearest) return;
    const uint8_t savedNoScroll = view.NoCaretScrolling;
    view.NoCaretScrolling = 1;
    doc.MoveCaretWithKey(Pos(nearest->Par->Index, CharAtGoalX(*this, *nearest, true), nearest->Index), mode,
                         up ? VK_UP : VK_DOWN);
    view.NoCaretScrolling = savedNoScroll;
}

// After a move, a one-range selection keeps the caret on its end away from the anchor.
void TDocForm::KeepCaretAtEnd() {
    TDoc& doc = *Doc;
    if (!doc.Selection || doc.Selection->GetCount() != 1 || !doc.HasSelection()) return;
    const TDocRangeRec range = *doc.Selection->ActiveRange();
    if (CompareDocPos(doc.CaretPos, range.StartPos) == 0 || CompareDocPos(doc.CaretPos, range.EndPos) == 0) return;
    const TDocPosRec end = CompareDocPos(doc.CaretPos, doc.SelAnchor) < 0 ? range.StartPos : range.EndPos;
    doc.MoveCaretWithKey(end, mmKeepSelection, 0);
}
