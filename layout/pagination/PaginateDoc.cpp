// Pagination: turning the stories into the document's list of pages, incrementally, page by page.
//
// Each page takes the section of the text that continues on it, gets its header and footer, then column sets
// (one per section part on the page) until a column set finishes the page. Where the flow goes on is always
// found again from the last line of the main story placed on a page, never from remembered positions, so a
// pagination from any page index continues exactly where the pages before it left off.
#include <algorithm>
#include <memory>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "layout/pagination/PaginationInternal.h"

namespace pagination_internal {

bool IsPageLayout(const TDoc& doc) {
    return doc.ViewMode == vmPageLayout;
}

namespace {

TLine* LastMainLineOfPage(const TPage& page) {
    for (int i = page.ChildCount() - 1; i >= 0; --i) {
        const TBox* set = page.Child(i);
        if (!(set->Flags & bfColumnSet)) continue;
        for (int c = set->ChildCount() - 1; c >= 0; --c) {
            const TBox* column = set->Child(c);
            for (int s = column->ChildCount() - 1; s >= 0; --s) {
                const TBox* story = column->Child(s);
                if (story->Kind != stMain) continue;
                if (TLine* line = story->GetLastLine(kAnyStory)) return line;
            }
        }
    }
    return nullptr;
}

bool CollapsedSpanAt(TDoc& doc, int32_t par, int32_t& last) {
    const auto span = Answers<TModelLayoutServices>().collapsedSpanOfPar;
    int32_t first = 0;
    return span && par < doc.GetParCount() && span(doc, par, first, last) && first == par && last >= par;
}

}  // namespace

TLine* LastPlacedMainLine(const TDoc& doc) {
    const TList& pages = doc.View().Pages;
    for (int i = pages.Count() - 1; i >= 0; --i)
        if (TLine* line = LastMainLineOfPage(*static_cast<const TPage*>(pages[i]))) return line;
    return nullptr;
}

bool LineEndsPar(const TLine& line) {
    return line.Par && line.FirstChar + line.CharCount >= line.Par->GetCharCount();
}

int32_t LastPlacedPar(TDoc& doc, const TLine& line) {
    int32_t par = line.Par->Index;
    int32_t last = 0;
    if (LineEndsPar(line) && CollapsedSpanAt(doc, par + 1, last)) par = last;
    return par;
}

TSection* SectionEndedBy(const TLine* line) {
    if (!line || !LineEndsPar(*line)) return nullptr;
    const TPar& par = *line->Par;
    const int32_t n = par.GetCharCount();
    if (n == 0 || par.GetCharClass(n - 1) != kClassSectionBreak) return nullptr;
    return par.GetEndingSection();
}

// A line inside a table continues at the table's start while the table is cut (the table layout finds the
// rows already placed), after it once its last part is placed.
void FlowStartAfter(TDoc& doc, const TLine* line, TDocPosRec& start) {
    start = TDocPosRec{};
    if (!line || !line->Par) {
        SetDocPos(doc.GetStoryFirstPar(stMain), 0, start);
        return;
    }
    if (TBox* table = line->Box ? line->Box->GetTableBox() : nullptr) {
        while (TBox* outer = table->Parent ? table->Parent->GetTableBox() : nullptr) table = outer;
        TDocRangeRec range{};
        doc.GetTableRange(static_cast<TTableBox*>(table)->FirstPar, range);
        if (table->Flags & bfTableEnd) {
            SetDocPos(range.EndPos.ParIndex + 1, 0, start);
        } else {
            start = range.StartPos;
        }
        return;
    }
    if (LineEndsPar(*line)) {
        SetDocPos(LastPlacedPar(doc, *line) + 1, 0, start);
    } else {
        SetDocPos(line->Par->Index, line->FirstChar + line->CharCount, start);
    }
}

bool HasPendingNotes(const TPage& page) {
    return !IsFragmentEmpty(page.PendingFootnotes) || !IsFragmentEmpty(page.PendingEndnotes);
}

bool IsMainStoryPlaced(TDoc& doc) {
    int32_t last = doc.GetStoryLastPar(stMain);
    if (last < 0) return true;
    const auto span = Answers<TModelLayoutServices>().collapsedSpanOfPar;
    int32_t first = 0, spanLast = 0;
    if (span && span(doc, last, first, spanLast) && first > 0) last = first - 1;  // the heading hiding it
    const TPar* par = doc.GetPar(last);
    const int n = par->GetLineCount();
    if (!(par->Flags & pfLaidOut) || n == 0) return false;
    const TLine* line = par->GetLine(n - 1);
    return line->Box && line->FirstChar + line->CharCount >= par->GetCharCount();
}

// A count from a file or a dialog may be anything; columns are laid out only in page layout view.
int ColumnCountOf(const TDoc& doc, const TSection& section) {
    return IsPageLayout(doc) ? std::max(1, EffectiveColumnCount(section.Format)) : 1;
}

}  // namespace pagination_internal

using namespace pagination_internal;

namespace {

// Pages that end without anything of the main story or the notes moving on; one such page is normal (an even-
// or odd-page section start), a run of them means the text cannot be placed and pagination must stop.
constexpr int kMaxStalledPages = 3;

// What tells whether a page moved the text on: the last placed line's end and the pending notes' starts.
struct TProgress {
    const TPar* par = nullptr;
    int32_t end = -1;
    TDocPosRec footnotes{}, endnotes{};
    int footnoteRanges = 0, endnoteRanges = 0;

    bool operator==(const TProgress& o) const {
        return par == o.par && end == o.end && CompareDocPos(footnotes, o.footnotes) == 0 &&
               CompareDocPos(endnotes, o.endnotes) == 0 && footnoteRanges == o.footnoteRanges &&
               endnoteRanges == o.endnoteRanges;
    }
};

TProgress ProgressOf(const TDoc& doc) {
    TProgress p;
    if (const TLine* line = LastPlacedMainLine(doc)) {
        p.par = line->Par;
        p.end = line->FirstChar + line->CharCount;
    }
    const TList& pages = doc.View().Pages;
    if (pages.Count() > 0) {
        const auto* page = static_cast<const TPage*>(pages.Last());
        if (!IsFragmentEmpty(page->PendingFootnotes)) {
            p.footnotes = page->PendingFootnotes->GetRange(0)->StartPos;
            p.footnoteRanges = page->PendingFootnotes->GetCount();
        }
        if (!IsFragmentEmpty(page->PendingEndnotes)) {
            p.endnotes = page->PendingEndnotes->GetRange(0)->StartPos;
            p.endnoteRanges = page->PendingEndnotes->GetCount();
        }
    }
    return p;
}

TCompoundFragment* CopyPending(const TCompoundFragment* list) {
    return IsFragmentEmpty(list) ? nullptr : CloneFragment(*list);
}

// The header or footer edited in place is moved aside while pages lay its story out for each page, and put
// back afterwards.
class TEditedHeaderFooterScope {
public:
    explicit TEditedHeaderFooterScope(TDoc& doc) : doc_(doc) {
        if (!doc.EditedHeaderFooter || doc.GetStateFlag(sfUpdatingHeaderFooter)) return;
        TDocRangeRec range{};
        if (!view_internal::FieldRange(doc, doc.EditedHeaderFooter, range)) return;
        field_ = doc.EditedHeaderFooter;
        first_ = std::max(range.StartPos.ParIndex, 0);
        const int32_t last = std::min(range.EndPos.ParIndex, doc.GetParCount() - 1);
        for (int32_t p = first_; p <= last; ++p) {
            saved_.push_back(std::make_unique<TParSavedContent>());
            doc.GetPar(p)->SaveContent(*saved_.back());
        }
        doc.EditedHeaderFooter = nullptr;
    }
    ~TEditedHeaderFooterScope() {
        if (!field_) return;
        for (size_t i = 0; i < saved_.size(); ++i) {
            const int32_t p = first_ + static_cast<int32_t>(i);
            if (p < doc_.GetParCount()) doc_.GetPar(p)->RestoreContent(*saved_[i]);
        }
        doc_.EditedHeaderFooter = field_;
    }
    TEditedHeaderFooterScope(const TEditedHeaderFooterScope&) = delete;
    TEditedHeaderFooterScope& operator=(const TEditedHeaderFooterScope&) = delete;

private:
    TDoc& doc_;
    TField* field_ = nullptr;
    int32_t first_ = 0;
    std::vector<std::unique_ptr<TParSavedContent>> saved_;
};

TShape* ShapeOf(const TList& list, int i) {
    return static_cast<TShape*>(list[i]);
}

bool IsShapePlaced(const TShape* shape) {
    return shape && shape->IsPlaced();
}

// The shape's anchor is the first line of the document: deferring it could never help.
bool AnchoredAtDocumentStart(const TShape& shape) {
    if (!shape.AnchorPar || shape.AnchorPar->Index != 0) return false;
    const TLine* line = shape.AnchorPar->GetLineCount() > 0 ? shape.AnchorPar->GetLine(0) : nullptr;
    return !line || line->FirstChar == 0;
}

// The body of a page when the document has floating shapes: a shape whose placement pushed its own anchor off
// the page is deferred, and the page ends before the anchor so that both go to the next page.
void LayOutBodyWithShapes(TPageJob& job) {
    TPage& page = job.page;
    TDoc& doc = job.doc;
    page.DeferredShapes = new TList;
    page.PushCheckpoint();
    TShape* noted = nullptr;
    // Each round defers one more shape or ends; the bound only guards against a shape list that never settles.
    for (int round = 0; round <= doc.Shapes.Count() + 1; ++round) {
        uint8_t r;
        for (int tries = 0;; ++tries) {
            while ((r = LayOutPageBody(job)) == 0) {
            }
            if (r != 2 || tries > doc.Shapes.Count() + 1) break;
            if (noted && !AnchoredAtDocumentStart(*noted) && !IsShapePlaced(noted) &&
                !page.DeferredShapes->Contains(noted))
                page.DeferredShapes->Add(noted);
            noted = page.Shapes.Count() > 0 ? ShapeOf(page.Shapes, page.Shapes.Count() - 1) : nullptr;
            page.RestoreCheckpointKeepingShapes();
        }
        if (!noted || IsShapePlaced(noted)) break;
        // The anchor did not fit on the page: the page ends just before it.
        const TPar* anchor = noted->AnchorPar;
        if (anchor) {
            const int32_t offset = noted->AnchorChar;
            if (offset > 0 && offset < anchor->GetCharCount() - 1) {
                SetDocPos(anchor->Index, offset, job.mainEnd);
            } else if (anchor->Index > 0) {
                SetDocPos(anchor->Index - 1, doc.GetParLength(anchor->Index - 1), job.mainEnd);
            }
        }
        if (!page.DeferredShapes->Contains(noted)) page.DeferredShapes->Add(noted);
        page.RestoreCheckpointKeepingShapes();
        for (int i = page.Shapes.Count() - 1; i >= 0; --i) {
            const TShape* shape = ShapeOf(page.Shapes, i);
            if (shape->Layer != kHeaderFooterLayer && !IsShapePlaced(shape)) page.Shapes.Delete(i);
        }
        noted = nullptr;
    }
    page.DropCheckpoint();
    delete page.DeferredShapes;
    page.DeferredShapes = nullptr;
}

// A page that holds nothing but a header and a footer (an even- or odd-page section start) shows neither.
void DropLoneHeaderFooter(TPage& page) {
    for (int i = 0; i < page.ChildCount(); ++i)
        if (page.Child(i) != page.HeaderBox && page.Child(i) != page.FooterBox) return;
    ReleaseChildBoxes(&page);
    page.HeaderField = page.FooterField = nullptr;
    page.HeaderBox = page.FooterBox = nullptr;
}

void SetPageGeometry(TDoc& doc, TPage& page) {
    const TSection* section = page.Section;
    if (IsPageLayout(doc) && section) {
        const TPageParamsRec& pp = section->PageParams;
        page.Bounds = TRect{0, 0, pp.PageWidth, pp.PageHeight};
        page.Insets = TRect{0, pp.TopMargin, 0, pp.BottomMargin};
        return;
    }
    int32_t margin = 0, text = 0, wrap = 0;
    doc.CalcNormalViewWidth(margin, text, wrap);
    page.Bounds = TRect{0, 0, 2 * margin + text, kStripHeight};
    page.Insets = TRect{};
}

void NewPageOf(TDoc& doc) {
    TList& pages = doc.View().Pages;
    TPage* page = NewPage(&doc);
    page->PageIndex = pages.Count();
    if (page->PageIndex > 0) {
        const auto* previous = static_cast<const TPage*>(pages.Last());
        page->PendingFootnotes = CopyPending(previous->PendingFootnotes);
        page->PendingEndnotes = CopyPending(previous->PendingEndnotes);
    }
    pages.Add(page);
}

// The section that shapes the page: that of the text the page continues with.
TSection* SectionOfNewPage(TDoc& doc, const TLine* last) {
    if (!last) return doc.GetPageSectionOfPar(doc.GetStoryFirstPar(stMain));
    const int32_t par = LastPlacedPar(doc, *last);
    const TPage* linePage = last->Box ? last->Box->Page : nullptr;
    const bool pending = linePage && HasPendingNotes(*linePage);
    if (SectionEndedBy(last) && !pending && par + 1 <= doc.GetStoryLastPar(stMain))
        return doc.GetPageSectionOfPar(par + 1);
    return doc.GetPageSectionOfPar(par);
}

}  // namespace

TPage* TDoc::GetPage(int32_t index) const {
    const TList& pages = View().Pages;
    return index >= 0 && index < pages.Count() ? static_cast<TPage*>(pages[index]) : nullptr;
}

void TDoc::Paginate(int32_t fromPage, int32_t upToPage) {
    TDocView& view = View();
    TDocLayoutChangeScope change(*this);
    {
        TEditedHeaderFooterScope headerFooter(*this);
        fromPage = std::clamp(fromPage, 0, view.Pages.Count());
        // Pages without progress that an earlier pagination left (it stopped at its last page before the stall
        // showed) and this one keeps go on counting: counted afresh, they stayed for good.
        int stalled = std::max(0, fromPage - view.StallFromPage);
        for (int i = view.Pages.Count() - 1; i >= fromPage; --i) ReleaseBox(static_cast<TBox*>(view.Pages[i]));
        view.Pages.SetCount(fromPage);
        view.FullyPaginated = 0;
        view.BackgroundStop = 0;
        view.PaginationStalled = 0;
        RebuildSectionIndex();

        TProgress before = ProgressOf(*this);
        for (;;) {
            if (IsMainStoryPlaced(*this) &&
                (view.Pages.Count() == 0 || !HasPendingNotes(*GetPage(view.Pages.Count() - 1)))) {
                view.FullyPaginated = 1;
                if (IsPageLayout(*this)) view.PageLayoutPageCount = view.Pages.Count();
                break;
            }
            if (upToPage < view.Pages.Count()) break;
            NewPageOf(*this);
            TPage& page = *GetPage(view.Pages.Count() - 1);
            const TLine* last = LastPlacedMainLine(*this);
            page.Section = SectionOfNewPage(*this, last);
            SetPageGeometry(*this, page);
            if (IsPageLayout(*this) && !view.PreviewDocument && page.Section) LayOutHeadersAndFooters(*this, page);

            TPageJob job{*this, page, {}, nullptr};
            TDocRangeRec main{};
            GetMainTextRange(main);
            job.mainEnd = main.EndPos;
            if (HasFloatingShapes()) {
                LayOutBodyWithShapes(job);
            } else {
                while (LayOutPageBody(job) == 0) {
                }
            }
            page.ShapesToPageCoords();
            DropLoneHeaderFooter(page);

            // A text that can never be placed would otherwise add empty pages for ever.
            const TProgress now = ProgressOf(*this);
            stalled = now == before ? stalled + 1 : 0;
            before = now;
            if (stalled >= kMaxStalledPages) {
                // The pages without progress go: they hold nothing of the text. A pagination from the end
                // builds them again and drops them again, so callers that go on while pages are added stop.
                for (int i = 0; i < stalled; ++i) {
                    ReleaseBox(static_cast<TBox*>(view.Pages.Last()));
                    view.Pages.SetCount(view.Pages.Count() - 1);
                }
                stalled = 0;
                view.PaginationStalled = 1;
                break;
            }
        }
        view.StallFromPage = view.Pages.Count() - stalled;
    }
    if (GetStateFlag(sfHasWindow)) Tell(&TDocWatcher::InterfaceStale, false);
    // The pages before the first one built stand as they were, unless the header or footer edited in place went
    // back into one of them.
    if (!EditedHeaderFooter) view.PagesKeptForArrange = std::min(fromPage, view.Pages.Count());
    ArrangePages();
    if (view.FullyPaginated) {
        view.PagesGrew = fromPage < view.Pages.Count() ? 1 : 0;
        view.FinalPageCount = view.Pages.Count();
    }
}

// A stalled document is as finished as it gets until a pagination from an earlier page clears the stall.
void TDoc::PaginateToEnd() {
    const TDocView& view = View();
    if (!view.FullyPaginated && !view.PaginationStalled) Paginate(view.Pages.Count(), 0x7FFFFFFF);
}

// Errors while tearing down are swallowed one step at a time: the point is to get rid of what may be broken.
void TDoc::DropLayoutAfterError() {
    TDocView& view = View();
    for (int32_t i = 0; i < GetParCount(); ++i) {
        try {
            GetPar(i)->ResetLayout(false, 0);
        } catch (...) {
        }
    }
    for (int i = view.Pages.Count() - 1; i >= 0; --i) {
        try {
            delete static_cast<TPage*>(view.Pages[i]);
        } catch (...) {
        }
    }
    view.Pages.Clear();
    view.FullyPaginated = 0;
}

TPageSideMargins GetPageSideMargins(const TPageParamsRec& params, int32_t pageIndex) {
    TPageSideMargins m;
    m.left = params.LeftMargin;
    m.right = params.RightMargin;
    m.leftPx = params.DeviceMetrics[pmLeft];
    m.rightPx = params.DeviceMetrics[pmRight];
    if (params.MirrorMargins && (pageIndex & 1)) {
        std::swap(m.left, m.right);
        std::swap(m.leftPx, m.rightPx);
    }
    return m;
}
