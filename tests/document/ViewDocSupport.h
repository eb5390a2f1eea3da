// Documents with tables, notes and sections for the selection, cell-block, section and zoom tests, ranges as
// short text, and a scope that installs fake view services.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/services/DocViewServices.h"
#include "document/formatting/FormatOps.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "foundation/Seam.h"

namespace viewtest {

// "p:c-p:c" for a range; ranges of a list joined by ", ".
inline std::string Str(const TDocRangeRec& r) {
    return std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "-" +
           std::to_string(r.EndPos.ParIndex) + ":" + std::to_string(r.EndPos.CharIndex);
}

inline std::string Str(const TCompoundFragment& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) out += (i ? ", " : "") + Str(*list.GetRange(i));
    return out;
}

inline TDocRangeRec Range(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
    TDocRangeRec r{};
    SetDocRange(sp, sc, ep, ec, r);
    return r;
}

// Fills a list with ranges given as {sp, sc, ep, ec}.
inline void SetRanges(TCompoundFragment& list, std::initializer_list<TDocRangeRec> ranges) {
    list.Clear();
    bool first = true;
    for (const TDocRangeRec& r : ranges) {
        if (first) {
            *list.GetRange(0) = r;
            first = false;
        } else {
            list.Add(r);
        }
    }
}

inline TPar* AddPar(TDoc& doc, const std::string& notation, bool inTable = false, TStory story = stMain) {
    TPar* par = new TPar(&doc);
    par->Format = inTable ? DefaultTableParFormat : DefaultParFormat;
    doctest::Append(*par, notation);
    doc.AppendPar(par, story);
    return par;
}

// Paragraph 0 "before"; a table of three rows of four cells (right edges 1000, 2000, 3000, 4000 twips; the
// second cell of row 0 has two paragraphs); paragraph 17 "after".
//   row 0: 1 a, 2-3 b1 b2, 4 c, 5 d, row end 6
//   row 1: 7 e, 8 f, 9 g, 10 h, row end 11
//   row 2: 12 i, 13 j, 14 k, 15 l, row end 16
class TTableDoc {
public:
    TTableDoc() : doc(std::make_unique<TDoc>(true)) {
        doctest::Append(*doc->GetPar(0), "before{2}");
        const char* const cells[3][4] = {{"a", "b2", "c", "d"}, {"e", "f", "g", "h"}, {"i", "j", "k", "l"}};
        for (int r = 0; r < 3; ++r) {
            rows[r] = new TTableRow;
            rows[r]->SetCellCount(4);
            for (int c = 0; c < 4; ++c) rows[r]->Cells[static_cast<size_t>(c)].RightX = 1000 * (c + 1);
            doc->TableRows.Add(rows[r]);
            for (int c = 0; c < 4; ++c) {
                if (r == 0 && c == 1) AddPar(*doc, "b1{2}", true);
                AddPar(*doc, std::string(cells[r][c]) + "{cell}", true);
            }
            AddPar(*doc, "{row:" + std::to_string(rows[r]->Handle()) + "}", true);
        }
        AddPar(*doc, "after{2}");
    }

    std::unique_ptr<TDoc> doc;
    TTableRow* rows[3] = {};
};

// The layout engine's answers with those of the view (painting, instances and the outline, pages, scrolling and
// the caret) taken out: the start of a test's stand-in view. The lines of boxes, list labels and shapes keep the
// engine's answers.
inline TModelLayoutServices WithoutView(TModelLayoutServices s = Answers<TModelLayoutServices>()) {
    s.paint = nullptr;
    s.repaint = nullptr;
    s.scheduleRepaint = nullptr;
    s.clearSelInstances = nullptr;
    s.collapsedSpanCount = nullptr;
    s.collapsedSpan = nullptr;
    s.collapsedSpanOfPar = nullptr;
    s.isNoteAnchorCollapsed = nullptr;
    s.getSpotlightRange = nullptr;
    s.paginateThroughPar = nullptr;
    s.paginateToEnd = nullptr;
    s.pageCount = nullptr;
    s.sectionOfPage = nullptr;
    s.forEachBoxFirstPar = nullptr;
    s.mostVisiblePage = nullptr;
    s.getPageRect = nullptr;
    s.caretPage = nullptr;
    s.caretColumnAreaLeft = nullptr;
    s.arrangePages = nullptr;
    s.invalidateLayout = nullptr;
    s.reformatAll = nullptr;
    s.setPaintingHeld = nullptr;
    s.relocateCaret = nullptr;
    s.moveCaretTo = nullptr;
    s.isRangeVisible = nullptr;
    s.calcScrollToShow = nullptr;
    s.scrollWindowX = nullptr;
    s.scrollWindowY = nullptr;
    s.joinSplitView = nullptr;
    return s;
}

// The layout engine's answers with those of the shapes (anchor position, view rectangle, selection rectangles,
// paging for anchors) taken out.
inline TModelLayoutServices WithoutShapeLayout(TModelLayoutServices s = Answers<TModelLayoutServices>()) {
    s.anchorPosition = nullptr;
    s.shapeViewRect = nullptr;
    s.addSelectionRect = nullptr;
    s.paginateMore = nullptr;
    return s;
}

// A test's stand-in view: the layout engine's answers it gives (WithoutView to start with) and the model's other
// view questions (none to start with).
struct TViewFakes {
    TModelLayoutServices layout = WithoutView();
    TDocViewServices view;
};

// Installs a stand-in view for a test and puts the old answers back.
class TViewServicesScope {
public:
    explicit TViewServicesScope(const TViewFakes& fakes) : layout_(fakes.layout), view_(fakes.view) {}

private:
    TSeamScope<TModelLayoutServices> layout_;
    TSeamScope<TDocViewServices> view_;
};

}  // namespace viewtest
