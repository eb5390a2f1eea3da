// Moving the caret: placing it at a position with its line and page, the refresh of formats, bitmap, view
// point and scroll position that follows, and the moves of the caret keys.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "document/tables/TableRow.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

bool HasFocus(TDoc& doc) {
    const auto focus = Answers<TLayoutWindowServices>().hasFocus;
    return focus && focus(doc) && WindowOf(doc);
}

void RequestUIUpdate() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

// Classes 2 to 8: paragraph, section, cell and row ends, column, line and page breaks.
bool IsBreakClass(uint8_t c) {
    return c >= 2 && c <= 8;
}

// The caret's character lies in the line the position records.
const TLine* LineOf(const TDoc& doc, const TDocPosRec& pos) {
    const TPar* par = doc.GetPar(pos.ParIndex);
    return pos.LineIndex >= 0 && pos.LineIndex < par->GetLineCount() ? par->GetLine(pos.LineIndex) : nullptr;
}

bool CaretPointInWindow(TDoc& doc) {
    const TDocView& view = doc.View();
    int32_t width = 0, height = 0;
    const auto size = Answers<TLayoutWindowServices>().clientSize;
    if (!size || !size(doc, false, width, height)) return true;
    return view.CaretX >= view.ScrollX && view.CaretY >= view.ScrollY && view.CaretX < view.ScrollX + width &&
           view.CaretY < view.ScrollY + height;
}

}  // namespace

void TDoc::SetCaretPos(const TDocPosRec& pos, uint8_t flags) {
    TDocView& view = View();
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    if (SelectedShapes.Count() > 0 && !GetStateFlag(sfKeepSelectedShapes)) {
        SelectedShapes.Clear();
        if (Answers<TModelLayoutServices>().scheduleRepaint) Answers<TModelLayoutServices>().scheduleRepaint(*this, 0);
    }
    CheckActiveShape();

    const TDocPosRec old = CaretPos;
    CaretPos = pos;
    CaretPos.ParIndex = std::clamp(CaretPos.ParIndex, 0, GetParCount() - 1);
    if (!HasSelection()) flags &= static_cast<uint8_t>(~cpfClearSelection);
    if (flags & cpfClearSelection) ClearSelection();

    TPar* par = GetPar(CaretPos.ParIndex);
    if (CaretPos.LineIndex == 0 && (par->Flags & pfStartsWithDropCap) && par->GetLineCount() > 1 &&
        CaretPos.CharIndex >= par->GetLine(0)->FirstChar + par->GetLine(0)->CharCount)
        CaretPos.LineIndex = 1;
    const bool selecting = window.isSelecting && window.isSelecting(*this);
    if (!(flags & cpfKeepLineEnd) && (!HasSelection() || selecting)) {
        // A caret after a line's closing break would stand at the start of the next line.
        const TLine* line = LineOf(*this, CaretPos);
        if (line && CaretPos.CharIndex > 0 && CaretPos.CharIndex == line->FirstChar + line->CharCount &&
            CaretPos.CharIndex - 1 < par->GetCharCount() && IsBreakClass(par->GetCharClass(CaretPos.CharIndex - 1))) {
            --CaretPos.CharIndex;
            LocatePosition(CaretPos, 0);
        }
    }

    const bool moved = CompareDocPos(old, CaretPos) != 0 || old.LineIndex != CaretPos.LineIndex;
    if (!(flags & cpfNoRefresh) || (flags & cpfClearSelection) || (view.CaretRequests & crRefresh) || moved ||
        !CaretPointInWindow(*this)) {
        view.CaretRequests &= static_cast<uint8_t>(~crRefresh);
        if (!HasSelection()) {
            CurParFormat = par->Format;
            if (!GetStateFlag(sfCharFormatPinned)) {
                GetCharFormatAtPos(CaretPos, CurCharFormat);
                // The caret is drawn in the typing format: a caret the user moved takes it where it now stands,
                // as the next keystroke would, or it keeps the height of the text it left.
                if (moved && GetStateFlag(sfUserAction)) UpdateTypingFormat(CaretPos, false);
            }
        }
        const bool focus = HasFocus(*this);
        if (focus) {
            // Through the window: it must know its caret is hidden, or it would take it for shown and never show
            // it, and it makes the new one, or its record of the caret's shape would no longer be the caret's. The
            // window keeps its caret when the shape holds (a move along text of one size).
            if (window.hideCaret) window.hideCaret(*this);
            else HideCaret(WindowOf(*this));
            if (!window.makeCaret) DestroyCaret();
        }
        if (!(view.CaretRequests & crPinBitmap)) UpdateCaretBitmap();
        if (focus) {
            if (window.makeCaret) {
                window.makeCaret(*this);
            } else {
                const TDocView::TCaretSizeRec& size = view.CaretSize;
                CreateCaret(WindowOf(*this), nullptr, std::max(size.Width, 1), std::max(size.Height, 1));
            }
        }
        UpdateCaretPoint();
        const int32_t x = view.ScrollX;
        ScrollCaretIntoView((view.CaretRequests & crHorizontalMargin) ? smMargin : smPlain);
        if (view.ScrollX != x) {
            int32_t sx = view.ScrollX, sy = view.ScrollY;
            ClampScrollPos(sx, sy);
            view.ScrollX = sx;
        }
        PlaceSystemCaret();
        if (window.markCaretPending) window.markCaretPending(*this);
        RequestUIUpdate();
    }

    if (const auto check = Answers<TSpellcheckServices>().checkTypedWord) check(*this);
    if (view.RememberedCell != static_cast<int32_t>(0x80000000u)) {
        TDocRangeRec cell{};
        if (par->Format.InTable > 0) GetCellRange(CaretPos.ParIndex, cell);
        if (par->Format.InTable <= 0 || cell.StartPos.ParIndex != view.RememberedCell)
            view.RememberedCell = static_cast<int32_t>(0x80000000u);
    }
}

void TDoc::MoveCaretTo(int32_t parIndex, int32_t charIndex, int32_t lineHint, uint8_t flags) {
    int32_t p = std::clamp(parIndex, 0, GetParCount() - 1);
    while (charIndex == 0 && p + 1 < GetParCount() && IsParInMergedCell(p)) ++p;
    TDocPosRec pos{};
    SetDocPos(p, std::clamp(charIndex, 0, GetParLength(p)), pos);
    pos.LineIndex = lineHint;
    LocatePosition(pos, 0);
    SetCaretPos(pos, flags);
}

void TDoc::MoveCaretWithKey(const TDocPosRec& target, int mode, int key) {
    TDocView& view = View();
    const TViewServices& q = Answers<TViewServices>();
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    RequestSpotlightCentering();
    TStateFlagScope keyMove(*this, sfUserAction, true);
    TDocPosRec pos = target;
    pos.ParIndex = std::clamp(pos.ParIndex, 0, GetParCount() - 1);
    while (pos.ParIndex + 1 < GetParCount() && IsParHiddenForFlow(*this, pos.ParIndex)) {
        ++pos.ParIndex;
        pos.CharIndex = 0;
    }
    if (q.anticipatoryScrolling && q.anticipatoryScrolling() && key >= VK_END && key <= VK_DOWN)
        view.SmoothScrolling = 1;
    // End names the end of the line it was pressed on, not the start of the next one.
    LocatePosition(pos, key == VK_END ? 1 : window.columnSelectionHint ? window.columnSelectionHint(*this) : 0);
    const bool hadSelection = HasSelection();
    if (mode == 1) {
        SetCaretPos(pos, cpfNoRefresh | cpfClearSelection);
    } else if (mode == 2) {
        SetCaretPos(pos, cpfNoRefresh);
    } else {
        const TDocPosRec anchor = hadSelection ? SelAnchor : CaretPos;
        TDocPosRec end = pos;
        if (end.CharIndex == 0 && end.ParIndex > anchor.ParIndex) {
            end.ParIndex -= 1;
            end.CharIndex = std::max(GetParLength(end.ParIndex) - 1, 0);
            end.LineIndex = kLineToLookUp;
            LocatePosition(end, 0);
        }
        Select(anchor.ParIndex, anchor.CharIndex, end.ParIndex, end.CharIndex, 0);
        SetCaretPos(HasSelection() ? end : anchor, cpfNoRefresh);
        if (HasSelection() != hadSelection) RequestUIUpdate();
    }
    view.SmoothScrolling = 0;
    if (q.findSelInstances) q.findSelInstances(*this);
}

bool TDoc::StepPosBack(TDocPosRec& pos) const {
    if (pos.CharIndex > 0) {
        --pos.CharIndex;
        return true;
    }
    if (pos.ParIndex <= 0) return false;
    --pos.ParIndex;
    pos.CharIndex = std::max(GetParLength(pos.ParIndex) - 1, 0);
    return true;
}
