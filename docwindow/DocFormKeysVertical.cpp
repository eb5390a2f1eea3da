// Up and Down across boxes, cells and pages. The goal x is kept in zoomed view pixels: the caret's x within its
// line plus the line box's left edge in the view, so a line in another box (a cell, a column, another page)
// is compared with the same x. In a table the goal also keeps its cell column, and the search takes lines of
// that column's cells of the same table before any other line, so Down runs down a column across rows and pages.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "docwindow/DocForm.h"
#include "docwindow/DocFormKeysInternal.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace keys_internal {
namespace {

constexpr int kMaxPagesSearched = 12;  // pages without a line are rare; a search never walks the whole document
constexpr int32_t kPaginateStep = 4;

struct TLineGeometry {
    int32_t left = 0, top = 0, bottom = 0, right = 0;
};

// The line box's content origin in the view (where the caret point starts from).
TPoint32 LineOrigin(const TLine& line) {
    const TBox* box = line.Box;
    if (!box) return TPoint32{0, 0};
    return box->PointToView(TPoint32{box->ViewInsets.left, box->ViewInsets.top});
}

TLineGeometry Geometry(TDoc& doc, TLine& line) {
    const TPoint32 o = LineOrigin(line);
    TLineGeometry g;
    g.left = o.x;
    g.top = o.y + doc.TwipsToPixelsY(line.Top);
    g.bottom = g.top + std::max(doc.TwipsToPixelsY(line.Height), 1);
    g.right = o.x + doc.ScaleByZoomY(line.GetCharX(line.CharCount));
    return g;
}

TCellBox* CellBoxOf(const TLine& line) {
    TBox* cell = line.Box ? line.Box->GetCellBox() : nullptr;
    return cell && cell->ClassIndex == bcCell ? static_cast<TCellBox*>(cell) : nullptr;
}

int32_t TableParOf(const TBox* cell) {
    TBox* table = cell ? cell->GetTableBox() : nullptr;
    return table && table->ClassIndex == bcTable ? static_cast<TTableBox*>(table)->FirstPar : -1;
}

struct TSearch {
    TDocForm& form;
    TDoc& doc;
    TLine& from;
    TStory story;
    bool up;
    int32_t goal;  // absolute goal x
};

// Only paragraphs beyond the caret's in the key's direction: a heading row repeated on a later page, or a line
// laid out out of order, never sends the caret back.
bool Beyond(const TSearch& s, const TLine& line) {
    const int32_t from = s.from.Par->Index, to = line.Par->Index;
    return s.up ? to < from : to > from;
}

bool InGoalColumn(const TSearch& s, const TLine& line) {
    const TCellBox* cell = CellBoxOf(line);
    return cell && cell->CellIndex == s.form.GoalCellColumn && TableParOf(cell) == s.form.GoalTablePar;
}

// The line of the page nearest to the reference top in the direction of the search (no reference: the page's
// first line going down, its last going up), preferring, among the lines of the nearest band, one under the goal.
TLine* NearestOnPage(const TSearch& s, TPage& page, const int32_t* referenceTop, bool column) {
    std::unique_ptr<TList> lines(page.CollectLines(StorySetOf(static_cast<uint8_t>(s.story))));
    TLine* best = nullptr;
    TLineGeometry bestGeometry;
    for (int i = 0; i < lines->Count(); ++i) {
        auto* line = static_cast<TLine*>((*lines)[i]);
        if (!line || line == &s.from || !line->Par || line->Par->Doc != &s.doc) continue;
        if (s.doc.GetStoryOfPar(line->Par->Index) != s.story || !Beyond(s, *line)) continue;
        if (column && !InGoalColumn(s, *line)) continue;
        const TLineGeometry g = Geometry(s.doc, *line);
        if (referenceTop && (s.up ? g.top >= *referenceTop : g.top <= *referenceTop)) continue;
        if (!best || (s.up ? g.top > bestGeometry.top : g.top < bestGeometry.top)) {
            best = line;
            bestGeometry = g;
        }
    }
    if (!best) return nullptr;
    // The band of the nearest line: the lines beside it (cells of one row, segments, columns).
    const int32_t bandTop = s.up ? bestGeometry.top - (bestGeometry.bottom - bestGeometry.top) : bestGeometry.top;
    const int32_t bandBottom = s.up ? bestGeometry.top : bestGeometry.bottom;
    TLine* chosen = best;
    int64_t chosenDistance = -1;
    for (int i = 0; i < lines->Count(); ++i) {
        auto* line = static_cast<TLine*>((*lines)[i]);
        if (!line || line == &s.from || !line->Par || s.doc.GetStoryOfPar(line->Par->Index) != s.story) continue;
        if (!Beyond(s, *line)) continue;
        if (column && !InGoalColumn(s, *line)) continue;
        const TLineGeometry g = Geometry(s.doc, *line);
        if (referenceTop && (s.up ? g.top >= *referenceTop : g.top <= *referenceTop)) continue;
        const bool inBand = s.up ? (g.top > bandTop && g.top <= bandBottom) : (g.top >= bandTop && g.top < bandBottom);
        if (!inBand) continue;
        int64_t distance = 0;
        if (s.goal < g.left) distance = g.left - s.goal;
        else if (s.goal > g.right) distance = s.goal - g.right;
        if (chosenDistance < 0 || distance < chosenDistance) {
            chosen = line;
            chosenDistance = distance;
        }
    }
    return chosen;
}

TLine* NearestOnPageAnyColumn(const TSearch& s, TPage& page, const int32_t* referenceTop) {
    if (s.form.GoalCellColumn >= 0)
        if (TLine* line = NearestOnPage(s, page, referenceTop, true)) return line;
    return NearestOnPage(s, page, referenceTop, false);
}

// The nearest line above or below in the caret's page, else in the pages before or after it (paginating as the
// search needs, a few pages at a time).
TLine* FindLineFrom(const TSearch& s) {
    TPage* page = s.from.Box ? s.from.Box->RootPage() : nullptr;
    if (!page) return nullptr;
    const int32_t top = Geometry(s.doc, s.from).top;
    if (TLine* line = NearestOnPageAnyColumn(s, *page, &top)) return line;
    TDocView& view = s.doc.View();
    int32_t index = page->PageIndex;
    for (int n = 0; n < kMaxPagesSearched; ++n) {
        index += s.up ? -1 : 1;
        if (index < 0) return nullptr;
        if (index >= s.doc.GetPageCount()) {
            if (view.FullyPaginated || view.PaginationStalled) return nullptr;
            const int32_t count = s.doc.GetPageCount();
            s.doc.Paginate(count, count + kPaginateStep);
            if (index >= s.doc.GetPageCount()) return nullptr;
        }
        TPage* next = s.doc.GetPage(index);
        if (!next) return nullptr;
        if (TLine* line = NearestOnPageAnyColumn(s, *next, nullptr)) return line;
    }
    return nullptr;
}

}  // namespace

void RememberGoalX(TDocForm& form, const TDocPosRec& caret) {
    if (form.GoalX != kUnsetGoalX || !form.Doc) return;
    TDoc& doc = *form.Doc;
    TLine* line = CaretLine(doc, caret);
    if (!line) return;
    form.GoalX = doc.ScaleByZoomY(line->GetCharX(caret.CharIndex - line->FirstChar));
    form.GoalLineX = LineOrigin(*line).x;
    const TCellBox* cell = CellBoxOf(*line);
    form.GoalCellColumn = cell ? cell->CellIndex : -1;
    form.GoalTablePar = TableParOf(cell);
}

int32_t CharAtGoalX(TDocForm& form, TLine& line, bool moving) {
    TDoc& doc = *form.Doc;
    const int32_t goal = form.GoalX + form.GoalLineX - LineOrigin(line).x;
    const bool lastOfPar = line.Par && line.Index == line.Par->GetLineCount() - 1;
    int32_t last = line.CharCount;
    if (moving && (lastOfPar || line.EndsWithBreak())) last = std::max(line.CharCount - 1, 0);
    int32_t n = 0;
    while (n < last && doc.ScaleByZoomY(line.GetCharX(n + 1)) <= goal) ++n;
    if (n < last) {
        const int32_t before = doc.ScaleByZoomY(line.GetCharX(n)), after = doc.ScaleByZoomY(line.GetCharX(n + 1));
        if (after - goal < goal - before) ++n;
    }
    return line.FirstChar + n;
}

TDocPosRec LineAcrossBoxes(TDocForm& form, bool up, const TDocPosRec& caret) {
    TDoc& doc = *form.Doc;
    RememberGoalX(form, caret);
    TLine* line = CaretLine(doc, caret);
    if (!line || !line->Par) return caret;
    TPar* par = line->Par;
    TSearch search{form, doc, *line, doc.GetStoryOfPar(par->Index), up, form.GoalX + form.GoalLineX};
    // Within the paragraph: the next visual line, its segment under the goal.
    const int next = up ? line->FirstSegment()->Index - 1 : line->LastSegment()->Index + 1;
    if (next >= 0 && next < par->GetLineCount()) {
        TLine* target = par->GetLine(next);
        TLine* first = target->FirstSegment();
        TLine* last = target->LastSegment();
        int64_t best = -1;
        for (int i = first->Index; i <= last->Index; ++i) {
            TLine* segment = par->GetLine(i);
            const TLineGeometry g = Geometry(doc, *segment);
            const int64_t distance = search.goal < g.left ? g.left - search.goal
                                     : search.goal > g.right ? search.goal - g.right : 0;
            if (best < 0 || distance < best) {
                best = distance;
                target = segment;
            }
        }
        return Pos(par->Index, CharAtGoalX(form, *target, true), target->Index);
    }
    TLine* target = FindLineFrom(search);
    if (!target) return caret;
    return Pos(target->Par->Index, CharAtGoalX(form, *target, true), target->Index);
}

}  // namespace keys_internal
