// The Selection pane's window: the header, the numbered piece rows and the jump to a piece.
#include "docwindow/panels/SelPanel.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "dialogs/bars/CommandBarServices.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/services/DocWatcher.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "foundation/numbers/Units.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"
#include "layout/view/HighlightMode.h"

namespace {
constexpr uint32_t kPieceHoverPreviewFlag = 0x200;  // View > Mouse Hover Previews
constexpr int32_t kWheelRows = 3;
// FitSelPieceText takes a plain function pointer that can carry no canvas, so Paint leaves its
// canvas here while it draws the rows. Without one, a width is estimated at 7 pixels a character.
TCanvas* gMeasureCanvas = nullptr;
int32_t MeasureWide(const std::wstring& text) {
    return gMeasureCanvas ? gMeasureCanvas->TextWidthW(text) : static_cast<int32_t>(text.size()) * 7;
}
}  // namespace

const TClassInfo& TSelPanel::StaticClass() {
    static const TClassInfo info("TSelPanel", &TCustomControl::StaticClass(), ClassCreator<TSelPanel>());
    return info;
}

TSelPanel::TSelPanel(TComponent* owner) : TCustomControl(owner) {
    SetVisible(false);
    content_.caption = kNoSelectedFragments;
}

TSelPanel::~TSelPanel() {
    // The preview is cancelled while doc_ is still set, or the document would stay in highlight
    // mode after the pane is gone.
    EndHover();
    BoardPaneDestroyed(this);
}

void TSelPanel::ForgetDoc(const TDoc& doc) {
    // The preview is dropped without CancelHighlightMode, as the document is on its way out.
    // content_ stays until the next Refresh, but with doc_ null PieceOf refuses its rows.
    if (doc_ != &doc) return;
    hovering_ = false;  // the document's own view goes with it
    hoverRow_ = -1;
    doc_ = nullptr;
}

int32_t TSelPanel::ItemHeight() {
    return 2 * (HandleAllocated() ? Canvas().TextHeight("A") : 13);
}

int32_t TSelPanel::ListTop() const {
    return ScaleForLargeFont(17);
}

void TSelPanel::Refresh(TDoc* doc) {
    // While a piece is previewed the document shows it selected; the list keeps the pieces the user chose.
    if (hovering_ && doc && doc == doc_) {
        const TDocView* view = MadeDocView(*doc);
        // HighlightStep is non-zero while the preview runs. Reading the selection now would
        // replace the list with the single previewed piece.
        if (view && view->HighlightStep != 0) return;
        hovering_ = false;  // the preview ended without the pane
        hoverRow_ = -1;
    }
    // EndHover cancels the preview through doc_, so it has to run before doc_ is changed to the
    // new document.
    if (doc != doc_) EndHover();
    doc_ = doc;
    TSelPanelContent fresh;
    if (doc) {
        fresh = SelPanelContentOf(*doc);
    } else {
        fresh.caption = kNoSelectedFragments;
    }
    if (fresh.empty == content_.empty && fresh.locked == content_.locked && fresh.caption == content_.caption &&
        fresh.pieces == content_.pieces)
        return;
    // With the same number of rows and the same lock state, the chosen rows and the scroll
    // position survive even if the texts changed. Otherwise selected_ is rebuilt with one entry
    // per piece, which MouseDown relies on when it indexes by row, and the first row becomes the
    // chosen one.
    const bool sameRows = fresh.pieces.size() == content_.pieces.size() && fresh.locked == content_.locked;
    content_ = std::move(fresh);
    if (!sameRows) {
        selected_.assign(content_.pieces.size(), false);
        if (!selected_.empty()) selected_[0] = true;
        top_ = 0;
    }
    // Moving by zero rows only clamps top_ again, for a pane whose height has changed since the
    // last scroll.
    ScrollRows(0);
    Invalidate();
}

int32_t TSelPanel::RowsShown() {
    return std::max<int32_t>(1, (Height() - ListTop()) / std::max<int32_t>(1, ItemHeight()));
}

void TSelPanel::ScrollRows(int32_t rows) {
    const int32_t count = content_.empty ? 0 : static_cast<int32_t>(content_.pieces.size());
    // With 10 pieces and 7 rows showing, the last allowed top row is 3, so a wheel step down from
    // 2 gives 5 and is cut to 3. The inner max keeps the upper bound from going below 0 when all
    // the rows fit.
    const int32_t top = std::clamp(top_ + rows, 0, std::max(0, count - RowsShown()));
    if (top == top_) return;
    top_ = top;
    Invalidate();
}

// The listed piece of a row as the document holds it: from the locked selection, else from the selection a
// running preview put aside, else from the selection.
bool TSelPanel::PieceOf(int32_t row, TDocRangeRec& piece) const {
    if (!doc_ || content_.empty || row < 0) return false;
    const TCompoundFragment* list = doc_->LockedRanges;
    if (!content_.locked) {
        const TDocView* view = MadeDocView(*doc_);
        list = view && view->HighlightStep != 0 && view->HighlightSavedSelection ? view->HighlightSavedSelection
                                                                                 : doc_->Selection;
    }
    // The row is checked against the live list too, because the document's ranges may have become
    // fewer since content_ was filled.
    if (!list || row >= list->GetCount()) return false;
    piece = *list->GetRange(row);
    return true;
}

// With mouse hover previews on, the piece under the pointer is shown selected in the document for a moment.
void TSelPanel::HoverAt(int32_t x, int32_t y) {
    (void)x;
    // No preview starts while some window holds the mouse capture, while none of this thread's
    // windows is active, or for locked pieces while a header or footer is edited. Failing a
    // condition also ends a running preview, since row becomes -1.
    const bool allowed = doc_ && (Options().viewFlags & kPieceHoverPreviewFlag) && GetCapture() == nullptr &&
                         GetActiveWindow() != nullptr && Enabled() &&
                         !(content_.locked && doc_->EditedHeaderFooter);
    const int32_t row = allowed ? RowAt(y) : -1;
    TDocRangeRec piece{};
    if (row < 0 || !PieceOf(row, piece)) {
        EndHover();
        return;
    }
    // Mouse moves within one row must not start its preview again. Going to another row begins the
    // new preview without ending the old one; PieceOf meanwhile reads the selection that was put
    // aside.
    if (hovering_ && row == hoverRow_) return;
    hoverRow_ = row;
    hovering_ = true;
    BeginHighlightMode(*doc_, nullptr, &piece, false);
}

void TSelPanel::EndHover() {
    hoverRow_ = -1;
    if (!hovering_) return;
    // The flag is cleared before the cancel, so a Refresh or EndHover reached from inside that
    // call finds no preview running.
    hovering_ = false;
    if (doc_) CancelHighlightMode(*doc_);
}

void TSelPanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    HoverAt(x, y);
}

int32_t TSelPanel::RowAt(int32_t y) const {
    if (content_.empty || y < ListTop()) return -1;
    const int32_t h = std::max<int32_t>(1, const_cast<TSelPanel*>(this)->ItemHeight());
    // With the list top at 17, rows 26 high and top_ at 3, a y of 77 gives 60 / 26 = 2, plus 3, so
    // row 5. A partly visible last row counts as well.
    const int32_t row = (y - ListTop()) / h + top_;
    return row < static_cast<int32_t>(content_.pieces.size()) ? row : -1;
}

void TSelPanel::GoToPiece(int32_t i) {
    if (!doc_ || content_.empty || i < 0 || i >= static_cast<int32_t>(content_.pieces.size())) return;
    TDocRangeRec piece{};
    // The piece is copied while the preview still runs, so it comes from the saved selection and
    // stays valid after that selection is put back below.
    if (!PieceOf(i, piece)) return;
    if (hovering_) {
        // The preview ends where it is; the selection the user had comes back before the caret moves.
        hovering_ = false;
        hoverRow_ = -1;
        const TDocView* view = MadeDocView(*doc_);
        if (view && view->HighlightSavedSelection) doc_->Selection->Assign(*view->HighlightSavedSelection);
        EndHighlightMode(*doc_, false);
    }
    // Locked pieces lie in the body: a header or footer being edited is left first, or the caret would stand
    // outside the story being edited. The locked fragments stay; only an ordinary selection gives way.
    uint8_t caretFlags = 0;
    if (content_.locked) {
        if (doc_->EditedHeaderFooter) {
            TDoc* doc = doc_;
            RunDocWindowCommand(kCmdHeaderAndFooter);
            // The command can switch documents, fail to close the header or shift positions, so
            // all three are checked and the piece is read again. Comparing doc_ first also keeps
            // doc from being used once the pane has let go of it.
            if (doc_ != doc || doc->EditedHeaderFooter || !PieceOf(i, piece)) return;
        }
        caretFlags = cpfClearSelection;
    }
    {
        // The caret moves with its own scrolling held off. That inner scope must close before
        // ScrollCaretIntoView, which then makes the one scroll, with the piece in mid-window.
        // RepaintDoc follows after both flags are restored.
        TStateFlagScope storeScroll(*doc_, sfScrollStoreOnly, true);
        {
            TStateFlagScope noScroll(*doc_, sfNoCaretScroll, true);
            doc_->MoveCaretTo(piece.StartPos.ParIndex, piece.StartPos.CharIndex, 0, caretFlags);
        }
        doc_->ScrollCaretIntoView(smMidWindow);
    }
    RepaintDoc(*doc_);
    Tell(&TDocWatcher::InterfaceStale, false);
    if (Answers<TCommandBarServices>().focusDocument) Answers<TCommandBarServices>().focusDocument();
}

std::vector<int32_t> TSelPanel::SelectedRows() const {
    std::vector<int32_t> rows;
    for (size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i]) rows.push_back(static_cast<int32_t>(i));
    return rows;
}

void TSelPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    const int32_t row = RowAt(y);
    if (row < 0) return;
    if (shift & ssDouble) {
        GoToPiece(row);
        return;
    }
    // Several rows only with locked fragments.
    if (content_.locked && (shift & ssCtrl)) {
        selected_[static_cast<size_t>(row)] = !selected_[static_cast<size_t>(row)];
    } else {
        std::fill(selected_.begin(), selected_.end(), false);
        selected_[static_cast<size_t>(row)] = true;
    }
    Invalidate();
    // The tab toolbar's locking commands follow the chosen rows.
    Tell(&TDocWatcher::InterfaceStale, false);
}

void TSelPanel::Dispatch(TMessage& m) {
    static const UINT rowPoint = RegisterWindowMessageA(kSelPanelRowPointMessage);
    // RegisterWindowMessageA returns 0 on failure, which is also the number of WM_NULL, so the
    // zero check keeps that message from being answered here.
    if (m.msg == rowPoint && rowPoint != 0) {
        const auto row = static_cast<int32_t>(m.wParam);
        const int32_t h = ItemHeight(), shown = row - top_;
        m.result = -1;
        // Only rows on show get a point. With a width of 200, list top 17 and rows 26 high, the
        // third row shown answers x 100 and y 17 + 52 + 13 = 82.
        if (!content_.empty && row < static_cast<int32_t>(content_.pieces.size()) && shown >= 0 &&
            shown < RowsShown())
            m.result = MAKELONG(Width() / 2, ListTop() + shown * h + h / 2);
        return;
    }
    // Paint fills the whole client area itself, so the erase is reported as done; a separate
    // background fill would flicker.
    if (m.msg == WM_ERASEBKGND) {
        m.result = 1;
        return;
    }
    if (m.msg == WM_MOUSEWHEEL) {
        // The wheel distance is the signed high word, and without the 16-bit cast a turn down
        // would read as positive. Each message moves three rows, however large the distance.
        ScrollRows(static_cast<int16_t>(HIWORD(m.wParam)) > 0 ? -kWheelRows : kWheelRows);
        m.result = 0;
        return;
    }
    // There is no return here: the base class still gets the leave message.
    if (m.msg == FM_MOUSELEAVE) EndHover();
    if (m.msg == WM_KEYDOWN && m.wParam == VK_RETURN) {
        const auto at = std::find(selected_.begin(), selected_.end(), true);
        if (at != selected_.end()) GoToPiece(static_cast<int32_t>(at - selected_.begin()));
        return;
    }
    TCustomControl::Dispatch(m);
}

void TSelPanel::Paint() {
    TCanvas& c = Canvas();
    const TToolbarLook look = CurrentToolbarLook();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect({0, 0, Width(), Height()});
    c.Brush().SetStyle(bsClear);
    c.Font().SetStyle(content_.empty ? 0 : fsBold);
    c.Font().SetColor(content_.empty ? look.secondText : look.text);
    c.TextOut(ScaleForLargeFont(2), 2, content_.caption);
    if (content_.empty) return;
    const int32_t h = ItemHeight();
    const int32_t left = ScaleForLargeFont(2), right = Width() - ScaleForLargeFont(2);
    gMeasureCanvas = &c;
    for (int32_t i = top_; i < static_cast<int32_t>(content_.pieces.size()); ++i) {
        const int32_t y = ListTop() + (i - top_) * h;
        // A last row that only partly fits is still drawn, though RowsShown does not count it.
        if (y > Height()) break;
        const bool sel = i < static_cast<int32_t>(selected_.size()) && selected_[static_cast<size_t>(i)];
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(sel ? look.selectionBackground : Color());
        c.FillRect({left, y, right, y + h});
        c.Brush().SetStyle(bsClear);
        c.Font().SetColor(sel ? look.selectionText : look.text);
        c.Font().SetStyle(0);
        char number[16];
        std::snprintf(number, sizeof number, "%d. ", static_cast<int>(i + 1));
        const int32_t ty = y + (h - c.TextHeight("A")) / 2;
        c.TextOut(left + 3, ty, number);
        const int32_t numberWidth = c.TextWidth(number);
        // The bold style has to be set before FitSelPieceText runs, because MeasureWide measures
        // with the canvas's current font.
        c.Font().SetStyle(fsBold);
        // With left 2, right 198 and a number 15 wide, 198 - 20 - 3 leaves 175 pixels for the
        // text.
        const int32_t room = right - (left + numberWidth + 3) - 3;
        c.TextOutW(left + 3 + numberWidth, ty, FitSelPieceText(content_.pieces[static_cast<size_t>(i)], room, &MeasureWide));
    }
    // The pointer must not outlast this paint, as it refers to a canvas that MeasureWide would go
    // on using.
    gMeasureCanvas = nullptr;
}

TBoardPane* MakeSelPanelPane(int, TComponent* owner) {
    return new TSelPanel(owner);
}
