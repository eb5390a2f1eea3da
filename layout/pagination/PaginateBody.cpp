// The body of a page: column sets, one per section part on the page, each with its columns, their main text
// and note areas, balanced when a section with several columns ends on the page.
//
// Balancing is a binary search on the column set's height: the smallest height at which the section still
// ends inside the column set. Every try is laid out from the same page checkpoint and taken back.
#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "layout/pagination/PaginationInternal.h"

namespace pagination_internal {

namespace {

enum : uint8_t { kSectionGoesOn = 0, kPageFinished = 1, kRestart = 2 };

constexpr int32_t kColumnExtraBottom = 48;  // twips a column's last line box may grow below its text

TBox* AddColumnSet(TPageJob& job, int32_t maxHeight) {
    TPage& page = job.page;
    int32_t top = page.Insets.top;
    bool found = false;
    for (int i = page.ChildCount() - 1; i >= 0 && !found; --i) {
        if (page.Child(i)->Flags & bfColumnSet) {
            top = page.Child(i)->Bounds.bottom;
            found = true;
        }
    }
    if (!found && page.HeaderBox) top = page.HeaderBox->Bounds.bottom;
    TBox* set = NewBox(bcBox, &page);
    set->Flags = bfColumnSet;
    set->Bounds = TRect{0, top, page.Width(), top};
    set->MaxHeight = maxHeight;
    set->RuleHeight = 0;
    const int footer = page.FooterBox ? page.IndexOf(page.FooterBox) : -1;
    if (footer >= 0) {
        page.Insert(footer, set);
    } else {
        page.Add(set);
    }
    return set;
}

// Several columns take their extents from the section's column bounds; the outer columns reach to the page
// edges with the side margins as insets.
TBox* AddColumn(TPageJob& job, TBox& set, const TSection& section, int index, int count) {
    TDoc& doc = job.doc;
    TBox* column = NewBox(bcBox, &set);
    column->Flags = bfColumn;
    const TSection* pageSection = job.page.Section ? job.page.Section : section.GetPageSection();
    const TPageSideMargins side = GetPageSideMargins(pageSection->PageParams, job.page.PageIndex);
    if (count < 2) {
        column->Column = kNoColumn;
        column->Bounds = TRect{0, 0, set.Width(), 0};
        if (IsPageLayout(doc)) {
            column->Insets = TRect{side.left, 0, side.right, 0};
        } else {
            int32_t margin = 0, text = 0, wrap = 0;
            doc.CalcNormalViewWidth(margin, text, wrap);
            column->Insets = TRect{margin, 0, margin, 0};
        }
    } else {
        column->Column = static_cast<uint8_t>(std::min(index, 254));
        const TColumnRec c = section.GetColumnBounds(index);
        if (index == 0) {
            column->Bounds = TRect{0, 0, side.left + c.RightBound, 0};
            column->Insets = TRect{side.left, 0, c.Spacing / 2, 0};
        } else {
            const TColumnRec previous = section.GetColumnBounds(index - 1);
            const int32_t left = set.Child(index - 1)->Bounds.right;
            column->Bounds = TRect{left, 0, left + std::max(0, c.RightBound - c.LeftBound), 0};
            column->Insets = TRect{previous.Spacing / 2, 0, c.Spacing / 2, 0};
            if (index == count - 1) {
                column->Bounds.right += side.right;
                column->Insets.right = side.right;
            }
        }
    }
    set.Add(column);
    return column;
}

bool IsSectionStartPage(const TSection* ended, const TPage& page) {
    if (!ended) return false;
    const bool oddIndex = (page.PageIndex & 1) != 0;
    return (ended->Format.BreakKind == sbEvenPage && !oddIndex) || (ended->Format.BreakKind == sbOddPage && oddIndex);
}

// The next-note numbers of the page when a column set starts: from the section at the document's start, else
// carried on from the page of the last placed line, restarting where the section's note options say.
void SetNoteNumbers(TPageJob& job, const TSection& section, const TLine* last, const TSection* ended) {
    TPage& page = job.page;
    if (!last) {
        page.NextFootnoteNumber = section.FootnoteOptions.StartNumber;
        page.NextEndnoteNumber = section.EndnoteOptions.StartNumber;
        return;
    }
    const TPage* linePage = last->Box ? last->Box->Page : nullptr;
    if (linePage && linePage != &page) {
        page.NextFootnoteNumber = linePage->NextFootnoteNumber;
        page.NextEndnoteNumber = linePage->NextEndnoteNumber;
    }
    if (!IsPageLayout(job.doc)) return;
    const uint8_t footRestart = section.FootnoteOptions.Restart;
    if ((footRestart == 1 && ended) || (footRestart == 2 && linePage != &page))
        page.NextFootnoteNumber = section.FootnoteOptions.StartNumber;
    if (section.EndnoteOptions.Restart == 1 && ended) page.NextEndnoteNumber = section.EndnoteOptions.StartNumber;
}

bool MainStoryEndReached(TDoc& doc, const TDocPosRec& end) {
    TDocRangeRec main{};
    doc.GetMainTextRange(main);
    return CompareDocPos(end, main.EndPos) >= 0;
}

// A reference inside the section whose footnote stands in this column set (its line is in the set).
bool HasSectionFootnoteRefs(const TBox& set, const TSection& section) {
    for (int c = 0; c < set.ChildCount(); ++c) {
        const TBox* column = set.Child(c);
        for (int s = 0; s < column->ChildCount(); ++s) {
            const TBox* story = column->Child(s);
            if (story->Kind != stMain) continue;
            TList* lines = story->CollectLines(kAnyStory);
            bool found = false;
            for (int i = 0; i < lines->Count() && !found; ++i) {
                const auto* line = static_cast<const TLine*>((*lines)[i]);
                found = line->FootnoteRef && line->Par && line->Par->Index >= section.FirstPar &&
                        line->Par->Index <= section.LastPar;
            }
            delete lines;
            if (found) return true;
        }
    }
    return false;
}

bool LastLineBreaksBeforeMark(const TDoc& doc, const TSection& section) {
    if (section.LastPar < 0 || section.LastPar >= doc.GetParCount()) return false;
    const TPar* par = doc.GetPar(section.LastPar);
    const int n = par->GetLineCount();
    return n > 0 && (par->GetLine(n - 1)->Flags & lfBreakBeforeMark);
}

uint8_t LayOutColumnSet(TPageJob& job, int32_t maxHeight) {
    TDoc& doc = job.doc;
    TPage& page = job.page;
    const bool pageLayout = IsPageLayout(doc);
    TBox* set = AddColumnSet(job, maxHeight);
    job.columnSet = set;
    TSection* section = nullptr;
    int columns = 1;
    bool sectionBreak = false;
    uint8_t previousBreaks = 0;
    for (int i = 0;; ++i) {
        const TLine* last = LastPlacedMainLine(doc);
        TSection* ended = SectionEndedBy(last);
        if (i == 0) {
            if (!last) {
                section = doc.GetSectionOfPar(doc.GetStoryFirstPar(stMain));
            } else {
                const int32_t par = LastPlacedPar(doc, *last);
                const bool next = ended && !HasPendingNotes(page) && par + 1 <= doc.GetStoryLastPar(stMain);
                section = doc.GetSectionOfPar(next ? par + 1 : par);
            }
            if (!section) return kPageFinished;
            job.setSection = section;
            SetNoteNumbers(job, *section, last, ended);
            columns = ColumnCountOf(doc, *section);
        }
        TBox* column = AddColumn(job, *set, *section, i, columns);

        uint8_t result = LayOutPendingNotes(job, *column, stFootnotes);
        if (IsFragmentEmpty(page.PendingFootnotes) && (!pageLayout || ended || IsMainStoryPlaced(doc)))
            result = LayOutPendingNotes(job, *column, stEndnotes);

        bool stop = false;
        if (pageLayout && !HasPendingNotes(page)) {
            if (IsSectionStartPage(ended, page)) break;
            if (previousBreaks & (frPageBreak | frSectionBreak)) break;
        }
        if (!sectionBreak || !HasPendingNotes(page)) {
            TDocRangeRec range{};
            FlowStartAfter(doc, last, range.StartPos);
            range.EndPos = job.mainEnd;
            if (IsMainStoryPlaced(doc) || CompareDocPos(range.StartPos, range.EndPos) >= 0) {
                result = frAll;
            } else {
                page.PushCheckpoint();
                result = column->GetStoryBox(stMain)->LayoutRange(range);
                if (result & frNothing) page.RestoreCheckpoint();
                page.DropCheckpoint();
                if (result & frRestart) return kRestart;
                previousBreaks = result & frBreaks;
                if (result & frPageBreak) stop = !HasPendingNotes(page);
                if (result & frSectionBreak) {
                    sectionBreak = true;
                    const TSection* closed = SectionEndedBy(LastPlacedMainLine(doc));
                    if (pageLayout && closed && closed->EndnoteOptions.Position == 0) {
                        CollectSectionEndnotes(doc, page, *closed);
                        LayOutPendingNotes(job, *column, stEndnotes);
                    }
                    stop = !HasPendingNotes(page);
                }
                if ((result & frAll) && !(result & frBreaks) && MainStoryEndReached(doc, job.mainEnd)) {
                    if (!pageLayout) CollectVisibleNotes(doc, stFootnotes, page.PendingFootnotes);
                    if (!pageLayout || section->EndnoteOptions.Position == 3) {
                        CollectVisibleNotes(doc, stEndnotes, page.PendingEndnotes);
                        if (pageLayout) LayOutPendingNotes(job, *column, stEndnotes);
                    } else if (section->EndnoteOptions.Position == 0) {
                        CollectSectionEndnotes(doc, page, *section);
                        LayOutPendingNotes(job, *column, stEndnotes);
                    }
                }
            }
        }
        if (stop || (result & frNothing) || ((result & frAll) && !HasPendingNotes(page))) break;
        if (!pageLayout || i + 1 >= columns) break;
    }

    for (int c = 0; c < set->ChildCount(); ++c) {
        TBox* column = set->Child(c);
        TBox* story = column->LastChild();
        TBox* lines = story ? story->LastChild() : nullptr;
        if (!lines || !(lines->Flags & bfLines)) continue;
        int32_t granted = 0;
        story->GrowChild(lines, kColumnExtraBottom, granted, true);
        column->ExtraBottom = static_cast<int16_t>(std::clamp(granted, 0, kColumnExtraBottom));
    }

    const TSection* ended = SectionEndedBy(LastPlacedMainLine(doc));
    if (!sectionBreak && ended != section) return kPageFinished;
    const bool goesOn = section->Format.BreakKind == sbContinuous && !LastLineBreaksBeforeMark(doc, *section) &&
                        !HasPendingNotes(page) && !set->IsEmpty();
    if (!goesOn) return kPageFinished;
    if (doc.StoryParCounts[stFootnotes] > 0 && section->FootnoteOptions.Position == 1) {
        if (HasSectionFootnoteRefs(*set, *section) || section->LastPar >= doc.GetStoryLastPar(stMain))
            return kPageFinished;
    }
    return kSectionGoesOn;
}

// Shapes placed relative to a column or a paragraph go with each try, so every try places them again.
void DropRelativeShapes(TPageJob& job) {
    TPage& page = job.page;
    const TLine* last = LastPlacedMainLine(job.doc);
    const int32_t from = last ? last->Par->Index : 0;
    const int32_t to = job.setSection ? job.setSection->LastPar : job.doc.GetStoryLastPar(stMain);
    for (int i = page.Shapes.Count() - 1; i >= 0; --i) {
        const auto* shape = static_cast<const TShape*>(page.Shapes[i]);
        const int32_t par = shape->AnchorPar ? shape->AnchorPar->Index : -1;
        if (par < from || par > to) continue;
        const int32_t h = shape->Props->GetProp(spPosRelH), v = shape->Props->GetProp(spPosRelV);
        if (h == 2 || h == 3 || v == 2 || v == 3) page.Shapes.Delete(i);
    }
}

// The page's shapes and their rectangles as a layout of the column set left them.
struct TShapeState {
    TList shapes;
    std::vector<TRect> rects;

    void Save(const TPage& page) {
        shapes.Assign(page.Shapes);
        SaveRects();
    }
    void SaveRects() {
        rects.resize(static_cast<size_t>(shapes.Count()));
        for (int i = 0; i < shapes.Count(); ++i) rects[static_cast<size_t>(i)] = static_cast<TShape*>(shapes[i])->Rect;
    }
    void Restore(TPage& page) const {
        page.Shapes.Assign(shapes);
        for (int i = 0; i < shapes.Count(); ++i) {
            auto* shape = static_cast<TShape*>(shapes[i]);
            if (shape->Rect == rects[static_cast<size_t>(i)]) continue;
            shape->Rect = rects[static_cast<size_t>(i)];
            shape->InvalidateWrapOutline();
        }
    }
};

// One layout of the column set at the height from the page as it was before the column set. The shapes start
// as saved, less those that follow their column or paragraph (dropRelative: each try places them again); a
// restart keeps what the try placed and lays out again, so every restart adds a shape and the repeats end.
uint8_t TryColumnSet(TPageJob& job, int32_t maxHeight, const TShapeState& shapes, bool dropRelative) {
    TPage& page = job.page;
    page.RestoreCheckpointKeepingShapes();
    shapes.Restore(page);
    if (dropRelative) DropRelativeShapes(job);
    for (int tries = 0;; ++tries) {
        const uint8_t r = LayOutColumnSet(job, maxHeight);
        if (r != kRestart || tries > job.doc.Shapes.Count()) return r;
        page.RestoreCheckpointKeepingShapes();
    }
}

// The smallest column-set height at which the section still ends in it. A try that does not settle counts as
// one where the section does not end. The final layout takes the shapes where the try of that height put
// them; should it still ask for a restart, the unbalanced layout, which placed everything, is laid out again.
uint8_t Balance(TPageJob& job) {
    TDoc& doc = job.doc;
    TShapeState unbalanced, balanced;
    unbalanced.Save(job.page);
    balanced.Save(job.page);
    const bool withShapes = job.page.Shapes.Count() > 0;
    int32_t high = job.columnSet->Height();
    int32_t low = 1;
    doc.View().BalancingColumns = 1;
    for (;;) {
        const int32_t middle = (low + high) / 2;
        if (middle <= 0 || middle == high) break;
        if (TryColumnSet(job, middle, unbalanced, withShapes) == kSectionGoesOn) {
            high = middle;
            balanced.SaveRects();
        } else {
            low = middle + 1;
        }
    }
    doc.View().BalancingColumns = 0;
    const uint8_t r = TryColumnSet(job, high, balanced, false);
    if (r != kRestart) return r;
    return TryColumnSet(job, kUnlimitedHeight, unbalanced, false);
}

// Columns as tall as their set, notes where their options put them, and the rules between columns.
void FinishColumnSet(TPageJob& job, uint8_t r) {
    TDoc& doc = job.doc;
    TPage& page = job.page;
    TBox& set = *job.columnSet;
    const bool pageLayout = IsPageLayout(doc);
    int32_t granted = 0;
    if (r == kPageFinished && pageLayout && (!HidesWhiteSpace(doc) || doc.PrintPreview || IsMainStoryPlaced(doc))) {
        int32_t used = page.Insets.top + page.Insets.bottom;
        for (int i = 0; i < page.ChildCount(); ++i) used += page.Child(i)->Height();
        if (page.Height() > used) page.GrowChild(&set, page.Height() - used, granted, true);
    }
    set.MaxHeight = set.Height();
    const bool footnotesAtBottom = job.setSection && job.setSection->FootnoteOptions.Position == 1;
    for (int c = 0; c < set.ChildCount(); ++c) {
        TBox* column = set.Child(c);
        if (column->Height() < set.Height()) set.GrowChild(column, set.Height() - column->Height(), granted, true);
        bool fromBottom = false;
        if (pageLayout) {
            TBox* foot = nullptr;
            TBox* end = nullptr;
            for (int i = 0; i < column->ChildCount(); ++i) {
                if (column->Child(i)->Kind == stFootnotes) foot = column->Child(i);
                if (column->Child(i)->Kind == stEndnotes) end = column->Child(i);
            }
            auto moveLast = [column](TBox* box) {
                if (!box) return;
                column->Remove(box);
                column->Add(box);
            };
            if (footnotesAtBottom && foot) {
                moveLast(end);
                moveLast(foot);
                if (column->ChildCount() == 1) {
                    fromBottom = true;
                } else {
                    int32_t content = 0;
                    for (int i = 0; i < column->ChildCount(); ++i) content += column->Child(i)->Height();
                    const int32_t room = column->ContentHeight() - content;
                    if (room > 0) column->GrowChild(column->Child(column->ChildCount() - 2), room, granted, true);
                }
            } else {
                moveLast(foot);
                moveLast(end);
            }
        }
        if (fromBottom) {
            column->StackChildrenFromBottom(false);
        } else {
            column->StackChildren();
        }
        for (int i = 0; i < column->ChildCount(); ++i) column->Child(i)->StackChildren();
    }
    set.MaxHeight = kUnlimitedHeight;
    if (set.ChildCount() > 1 && job.setSection && job.setSection->Format.LineBetween) {
        int32_t rule = 0;
        for (int c = 0; c < set.ChildCount(); ++c) {
            const TBox* column = set.Child(c);
            if (const TBox* last = column->LastChild()) rule = std::max(rule, last->Bounds.bottom - column->ExtraBottom);
        }
        set.RuleHeight = static_cast<int16_t>(std::clamp(rule, 0, 0x7FFF));
    }
}

}  // namespace

uint8_t LayOutPageBody(TPageJob& job) {
    TDoc& doc = job.doc;
    TPage& page = job.page;
    page.PushCheckpoint();
    uint8_t r = LayOutColumnSet(job, kUnlimitedHeight);
    if (r == kSectionGoesOn && IsPageLayout(doc) && job.setSection && ColumnCountOf(doc, *job.setSection) > 1)
        r = Balance(job);
    if (r != kRestart) {
        if (job.columnSet->IsEmpty()) {
            page.RestoreCheckpoint();
        } else {
            FinishColumnSet(job, r);
        }
    }
    page.DropCheckpoint();
    return r;
}

}  // namespace pagination_internal
