/*
 * Takes a snapshot of the document around the caret (margins, columns, table cells, zoom, scroll)
 * and draws the horizontal or vertical ruler from it. GatherState fills a TRulerState, LayOut
 * derives the areas and scale from it, and PaintTo draws; hit testing reads the same state and
 * areas. DrawRuler skips the work when the new snapshot equals the one already drawn, and clearing
 * Drawn forces a fresh gather. The tab kind and the two fonts are shared by all rulers.
 */
#include "docwindow/rulers/Ruler.h"
#include "docwindow/rulers/RulerInternal.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "dialogs/bars/WizardBlink.h"
#include "document/Doc.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/TabTable.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/application/App.h"
#include "framework/application/HintWindow.h"
#include "framework/base/WndProcObject.h"
#include "graphics/GdiScope.h"
#include "layout/boxes/Box.h"
#include "layout/pagination/Pagination.h"
#include "docwindow/FrozenDisplay.h"
#include "layout/paint/DisplayFreeze.h"
#include "layout/view/DocView.h"

namespace {

int gRulerTabKind = tkLeft;
HFONT gRulerFonts[2] = {nullptr, nullptr};  // horizontal, vertical; kept for the program's life

// The ruler is drawn off screen and copied at (x, y) in one go, so it never flickers.
template <class Paint>
void DrawBuffered(HDC target, int x, int y, int w, int h, Paint paint) {
    // The order of declaration matters: on leaving, the bitmap is first deselected, then deleted,
    // then the DC goes. GDI does not delete a bitmap that is still selected into a DC.
    TMemoryDC dc(target);
    TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, w, h));
    TSelection selected(dc, bitmap);
    paint(dc.get());
    BitBlt(target, x, y, w, h, dc, 0, 0, SRCCOPY);
}

}  // namespace

HFONT RulerFont(bool vertical) {
    HFONT& font = gRulerFonts[vertical ? 1 : 0];
    if (!font) {
        HDC screen = GetDC(nullptr);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        LOGFONTA lf{};
        // A negative height asks for the character height without internal leading: 7 points at 96
        // dpi give -9.
        lf.lfHeight = -MulDiv(7, dpi, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        // The angle is in tenths of a degree, so the vertical ruler's text is turned by 90 degrees
        // and reads upwards.
        lf.lfEscapement = lf.lfOrientation = vertical ? 900 : 0;
        std::strcpy(lf.lfFaceName, "Arial");
        font = CreateFontIndirectA(&lf);
    }
    return font;
}

namespace {

// The layout box the caret's line lies in; nil while it is not laid out.
TBox* RulerCaretBox(TDoc& doc) {
    const TDocPosRec& pos = doc.CaretPos;
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    const TPar& par = *doc.GetPar(pos.ParIndex);
    // A paragraph that is not laid out has no usable lines, so the ruler goes without a box and
    // shows no cells.
    if (!(par.Flags & pfLaidOut) || par.GetLineCount() == 0) return nullptr;
    int index = pos.LineIndex;
    // The caret's stored line index may not match the current lines; it is then looked up from the
    // character position.
    if (index < 0 || index >= par.GetLineCount()) index = par.GetLineOfChar(pos.CharIndex, kLineToLookUp, false);
    const TLine* line = index >= 0 && index < par.GetLineCount() ? par.GetLine(index) : nullptr;
    return line ? line->Box : nullptr;
}

// The box's left edge from the text edge of the column (or header) box it lies in, in twips.
int32_t OffsetWithin(const TBox* box, const TBox* outer) {
    int32_t x = 0;
    // Each box's left edge is relative to its parent, so the edges add up: a cell at 200 in a
    // table at 100, in a column with a left inset of 50, lies at 250.
    for (const TBox* b = box; b && b != outer; b = b->Parent) x += b->Bounds.left;
    return x - (outer ? outer->Insets.left : 0);
}

// The spans between the cells of the caret's row and the caret cell's insets from the column's text edges.
void GatherCells(TRulerState& s, TBox* cell, const TBox* column) {
    const TBox* table = cell->Parent;
    if (!table || !column) return;
    const int32_t columnWidth = column->Bounds.Width() - column->Insets.left - column->Insets.right;
    // With the caret at the row's end there is no cell text to measure, and CellLeft and CellRight
    // keep the zeros GatherState gave them.
    if (!s.AtRowEnd) {
        const int32_t left = OffsetWithin(cell, column) + cell->Insets.left;
        const int32_t right = OffsetWithin(cell, column) + cell->Bounds.Width() - cell->Insets.right;
        s.CellLeft = left;
        // The right inset counts from the column's right text edge: in a column 9000 wide, cell
        // text ending at 4000 gives 5000.
        s.CellRight = columnWidth - right;
    }
    int n = 0;
    int32_t previousRight = kNoRulerValue;
    // The bound n + 1 leaves room for the closing span written after each cell. Two cells 3000
    // wide with insets of 100 give {0, 100}, {2900, 3100} and {5900, 6000}: the closing span of
    // the first cell is overwritten once the second shows where its text begins.
    for (int i = 0; i < table->ChildCount() && n + 1 < kMaxCellEdges; ++i) {
        const TBox* c = table->Child(i);
        // Cells of the caret's row are known by having the same top as the caret's cell; the
        // row-end box is not a cell to show.
        if (!c || !(c->Flags & bfCell) || (c->Flags & bfRowEnd) || c->Bounds.top != cell->Bounds.top) continue;
        const int32_t x = OffsetWithin(c, column);
        if (previousRight == kNoRulerValue) {
            s.CellEdges[n][0] = x;
        } else {
            s.CellEdges[n][0] = previousRight;
        }
        s.CellEdges[n][1] = x + c->Insets.left;
        ++n;
        previousRight = x + c->Bounds.Width() - c->Insets.right;
        s.CellEdges[n][0] = previousRight;
        s.CellEdges[n][1] = x + c->Bounds.Width();
    }
    // This counts in the last closing span, and the next entry then marks the end of the list when
    // there is room for it.
    if (n > 0 && n < kMaxCellEdges) ++n;
    if (n < kMaxCellEdges) s.CellEdges[n][0] = kNoRulerValue;
}

}  // namespace

const TClassInfo& TRuler::StaticClass() {
    static const TClassInfo info("TRuler", &TCustomControl::StaticClass(), ClassCreator<TRuler>());
    return info;
}

TRuler::TRuler(TComponent* owner) : TCustomControl(owner) {
    for (auto& edge : State.CellEdges) edge[0] = edge[1] = kNoRulerValue;
}

TRuler::~TRuler() {
    // The ruler owns its hint window; deleting null is harmless when none was made.
    delete ModeInfo.HintWindow;
    ModeInfo.HintWindow = nullptr;
}

TDocForm* TRuler::Form() const {
    return dynamic_cast<TDocForm*>(Owner());
}

int RulerTabKind() {
    return gRulerTabKind;
}

void SetRulerTabKind(int kind) {
    // A kind outside tkLeft to tkBar falls back to the left tab.
    gRulerTabKind = kind >= tkLeft && kind <= tkBar ? kind : tkLeft;
}

std::wstring RulerLengthText(int32_t twips) {
    std::wstring text;
    // Going through unsigned char keeps bytes above 127 from turning into negative values, and so
    // into wrong wide characters.
    for (const char c : FormatLengthInUnit(twips)) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

bool TRuler::GatherState(TRulerState& s) const {
    TDocForm* form = Form();
    if (!form || !form->IsUsable()) return false;
    TDoc& doc = *form->Doc;
    s.SelFormat = doc.CurParFormat;
    const int32_t startPar = doc.GetSelectionStartPar();
    // The first selected paragraph may differ from the current format; an index out of range falls
    // back to that format.
    s.StartFormat = startPar >= 0 && startPar < doc.GetParCount() ? doc.GetPar(startPar)->Format : doc.CurParFormat;
    doc.GetCaretPageParams(s.PageParams);
    s.CaretPos = doc.CaretPos;
    // With mirrored margins, pages with an odd zero-based index, such as 1 and 3, have left and
    // right exchanged.
    s.MarginsSwapped = s.PageParams.MirrorMargins && (s.CaretPos.PageIndex & 1);
    if (s.MarginsSwapped) std::swap(s.PageParams.LeftMargin, s.PageParams.RightMargin);
    RECT page{};
    doc.GetPageRect(s.CaretPos.PageIndex, page);
    s.PageRect = TRect{page.left, page.top, page.right, page.bottom};
    s.Zoom = doc.zoom;
    s.PixelsPerInch = doc.PixelsPerInchY;
    s.ViewRect = TRect{form->ViewRect.left, form->ViewRect.top, form->ViewRect.right, form->ViewRect.bottom};
    s.Unit = static_cast<uint8_t>(std::clamp(MeasurementUnit(), 0, 4));
    s.DefaultTab = doc.DefaultTab;
    s.Preview = doc.PrintPreview ? 1 : 0;
    s.HideWhiteSpace = (DisplayFlags() & dfHideWhiteSpace) ? 1 : 0;
    s.ViewMode = doc.ViewMode;
    s.NormalMargin = s.NormalTextWidth = 0;
    if (doc.ViewMode != vmPageLayout) {
        int32_t margin = 0, textWidth = 0, wrapWidth = 0;
        doc.CalcNormalViewWidth(margin, textWidth, wrapWidth);
        s.NormalMargin = margin;
        s.NormalTextWidth = doc.ViewMode == vmNormal ? textWidth : wrapWidth;
    }
    const TSection* section = doc.GetSectionOfPar(std::max(s.CaretPos.ParIndex, 0));
    s.Columns = section ? section->Format : kDefaultSectionFormat;
    s.EditedHeaderFooter = doc.EditedHeaderFooter;
    s.AtRowEnd = doc.IsAtRowEnd() ? 1 : 0;
    s.Story = rsBody;
    s.ColumnIndex = 0;
    // The callers pass a copy of the previous state, so cells from an earlier caret position must
    // be cleared before new ones are gathered.
    for (auto& edge : s.CellEdges) edge[0] = edge[1] = kNoRulerValue;
    s.CellLeft = s.CellRight = 0;
    TBox* box = RulerCaretBox(doc);
    if (doc.EditedHeaderFooter) {
        s.Columns.ColumnCount = 1;
        s.ColumnIndex = -1;
        TPage* root = box ? box->RootPage() : nullptr;
        // Only a caret box inside the footer counts as footer. A caret that is not laid out yet is
        // taken to be in the header.
        if (root && root->FooterBox && (box == root->FooterBox || box->IsDescendantOf(root->FooterBox)))
            s.Story = rsFooter;
        else
            s.Story = rsHeader;
    } else if (box) {
        const TBox* body = box->GetBodyBox();
        s.ColumnIndex = body && body->Column != kNoColumn ? body->Column : 0;
    }
    if (box && s.CaretPos.ParIndex >= 0 && doc.GetPar(s.CaretPos.ParIndex)->Format.InTable > 0)
        if (TBox* cell = box->GetCellBox()) {
            TPage* root = cell->RootPage();
            // The cell is measured against the box that holds its story: the body column, the
            // footer or the header. If that is null, GatherCells leaves the spans empty.
            const TBox* edge = !doc.EditedHeaderFooter ? cell->GetBodyBox()
                               : !root                 ? nullptr
                               : s.Story == rsFooter   ? root->FooterBox
                                                       : root->HeaderBox;
            GatherCells(s, cell, edge);
        }
    s.ScrollX = doc.View().ScrollX;
    s.ScrollY = doc.View().ScrollY;
    return true;
}

void TRuler::DrawRuler() {
    if ((ReloadBlocked & 1) || DisplayFrozen()) return;
    TRulerState fresh = State;
    TDocForm* form = Form();
    // In any other mode only the scroll position is taken from the document, so that the state
    // being worked on in the ruler is not overwritten.
    if (ModeInfo.Mode == rmNone) {
        if (!GatherState(fresh)) return;
    } else if (form && form->IsUsable()) {
        fresh.ScrollX = form->Doc->View().ScrollX;
        fresh.ScrollY = form->Doc->View().ScrollY;
    }
    if (Drawn && SameState(fresh, State, Vertical)) return;
    PaintState(fresh);
}

void TRuler::LayOut() {
    // Areas and Scale follow from State and the window's size, so this has to run after either
    // changes and before painting or hit testing.
    Areas = LayoutRulerAreas(State, Vertical, Left(), Height());
    Scale = ComputeRulerScale(State);
}

TRulerHit TRuler::HitTest(int32_t x, int32_t y) const {
    return HitTestRuler(State, Areas, Vertical, x, y, CellMarkers, CellMarkerCount);
}

void TRuler::PaintState(const TRulerState& state) {
    // RepaintHorizontalRulers passes the ruler's own State, which needs no copy.
    if (&state != &State) State = state;
    LayOut();
    if (!HandleAllocated() || !Visible()) {
        // A hidden ruler still takes the state and counts as drawn; Paint draws from it once the
        // window shows.
        Drawn = true;
        return;
    }
    HDC screen = GetDC(Handle());
    if (!screen) return;
    const int32_t w = std::max(Width(), 1), h = std::max(Height(), 1);
    if (HDC dc = KeptBuffer(w, h)) {
        PaintTo(dc);
        BitBlt(screen, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    }
    ReleaseDC(Handle(), screen);
    Drawn = true;
}

// The window's own paints go through a buffer kept with the ruler: the vertical ruler repaints at every scroll.
HDC TRuler::KeptBuffer(int w, int h) {
    if (!buffer_) buffer_ = std::make_unique<TPaintBuffer>();
    return buffer_->Get(w, h);
}

void TRuler::PaintInto(HDC target) {
    TRulerState fresh = State;
    if (!target || !GatherState(fresh)) return;
    State = fresh;
    LayOut();
    const int32_t w = std::max(Width(), 1), h = std::max(Height(), 1);
    DrawBuffered(target, Left(), Top(), w, h, [this](HDC dc) { PaintTo(dc); });
    // The snapshot was the other pane's: the live pane's ruler gathers its own again.
    Drawn = false;
}

void TRuler::Paint() {
    if (HandleAllocated() && PaintFrozenDisplay(Handle(), Canvas().Handle())) return;
    TDocForm* form = Form();
    if (!form || !form->IsUsable()) {
        const RECT all{0, 0, Width(), Height()};
        FillRect(Canvas().Handle(), &all, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    // The layout is redone because the window may have been resized since the state was taken.
    if (Drawn) {
        LayOut();
        const int32_t w = std::max(Width(), 1), h = std::max(Height(), 1);
        const HDC target = Canvas().Handle();
        if (HDC dc = KeptBuffer(w, h)) {
            PaintTo(dc);
            // The personalisation wizard's rulers step: the ruler framed in red on every other second.
            if (WizardBlinkFlags & wbRulers) DrawRedMarker(this, this, dc);
            BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        }
        return;
    }
    TRulerState fresh = State;
    if (GatherState(fresh)) State = fresh;
    // Drawn is set before the call, so the second pass takes the branch above and this recurses
    // only once. If gathering failed, the old state is painted.
    Drawn = true;
    Paint();
}

void RepaintHorizontalRulers() {
    PlayDocWindowSound(kSoundRulerTabSwitch);
    TForm* frame = Application() ? Application()->MainForm() : nullptr;
    if (!frame || !frame->ClientHandle()) return;
    // Each MDI child's ruler is painted directly from its own state. The tab kind is not part of
    // what GatherState collects, so DrawRuler could find nothing changed and leave the old sign
    // standing.
    for (HWND child = GetWindow(frame->ClientHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (auto* form = dynamic_cast<TDocForm*>(FindControl(child)))
            if (form->Ruler && form->Ruler->Visible()) form->Ruler->PaintState(form->Ruler->State);
}
