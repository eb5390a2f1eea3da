// Flowing one paragraph into a line box: its lines are (re)built for the box's width around the exclusions,
// then placed one below the other while they fit.
//
// Lines are rebuilt only from the first line whose inputs changed (width, spacing, exclusions, note numbers).
// Widow and orphan control work by checkpoints: before line 0 (a paragraph that must not leave its first line
// alone) and before the second-to-last line (one that must not leave its last line alone); when the flow stops
// inside the paragraph, the checkpoint that applies is restored so the lines move on together. A line with a
// footnote reference takes its notes along to the same page, or leaves with them.
#include <algorithm>
#include <climits>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "foundation/Constants.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/flow/FlowInternal.h"
#include "layout/lines/LineEngine.h"
#include "layout/flow/ShapeBands.h"

using namespace flow_internal;

namespace {

// Exclusion buffers by nesting depth (notes and cells flow inside a flow).
std::vector<TMemory*> gExclusionBuffers;
int gExclusionDepth = 0;

bool IsLoneSectionMark(const TPar& par) {
    return par.GetCharCount() == 1 && par.GetCharClass(0) == scSectionBreak;
}

uint8_t LastClassOfLine(const TLine& line) {
    const TPar* par = line.Par;
    const int32_t c = line.FirstChar + line.CharCount - 1;
    return par && line.CharCount > 0 && c < par->GetCharCount() ? par->GetCharClass(c) : 0;
}

// The lines from `first` on leave the boxes they were placed in, with whatever follows them there, so no box
// keeps a line that is about to go back to the pool.
void DetachLinesFrom(TPar& par, int first) {
    for (int i = std::max(first, 0); i < par.GetLineCount(); ++i) {
        TLine* line = par.GetLine(i);
        TBox* box = line->Box;
        if (!box) continue;
        const int at = line->BoxIndex < box->LineCount() && box->GetLine(line->BoxIndex) == line
                           ? line->BoxIndex
                           : box->Lines.IndexOf(line);
        if (at >= 0)
            box->CutLines(at);
        else
            line->Box = nullptr;
    }
}

void Build(TPar& par, int first, int32_t width, TExclusionScope& exclusions, int32_t base) {
    DetachLinesFrom(par, first);
    if (exclusions.Empty()) {
        par.BuildLines(first, width, nullptr);
        return;
    }
    TBandContext band;
    band.obstacles = &exclusions.Rects();
    band.rightLimit = width;
    band.StartBand(base);
    par.BuildLines(first, width, &band);
}

// A page break just before the paragraph's mark shares the mark's line in page layout view, except in its story's
// last paragraph (the line builder decides by the paragraph's place). Lines built before paragraphs came or went
// after it break there the other way: the index of the line holding the break when they do, else -1.
int StaleBreakBeforeMarkLine(const TDoc& doc, const TPar& par, bool pageLayout) {
    const int32_t count = par.GetCharCount();
    if (count < 2 || par.GetCharClass(count - 1) != scParEnd || par.GetCharClass(count - 2) != scPageBreak) return -1;
    const bool staysOnMarkLine =
        pageLayout && par.IsInDocument() && par.Index != doc.GetStoryLastPar(doc.GetStoryOfPar(par.Index));
    for (int i = par.GetLineCount() - 1; i >= 0; --i) {
        const TLine* line = par.GetLine(i);
        if (line->FirstChar > count - 2) continue;
        return ((line->Flags & lfBreakBeforeMark) != 0) != staysOnMarkLine ? i : -1;
    }
    return -1;
}

// Any line's reference counts, endnotes' too: a document may have endnotes alone.
bool HoldsNoteReference(const TPar& par) {
    for (int i = 0; i < par.GetLineCount(); ++i)
        if (par.GetLine(i)->FootnoteRef || par.GetLine(i)->EndnoteRef) return true;
    return false;
}

bool DocumentHasNotes(const TDoc& doc) {
    return doc.StoryParCounts[stFootnotes] > 0 || doc.StoryParCounts[stEndnotes] > 0;
}

bool PageHoldsMainLines(const TBox& box) {
    if (box.HoldsLines()) return box.Kind == stMain;
    if (box.Kind != kNoStoryKind && box.Kind != stMain) return false;
    for (int i = 0; i < box.ChildCount(); ++i)
        if (PageHoldsMainLines(*box.Child(i))) return true;
    return false;
}

// Every main-story line of the page lies in the given row (a cell box still empty may then break its page).
bool MainLinesAllInRow(const TBox& box, const TDocRangeRec& row) {
    if (box.HoldsLines() && box.Kind == stMain)
        return box.LinesWithinRange(StorySetOf(stMain), row);
    for (int i = 0; i < box.ChildCount(); ++i)
        if (!MainLinesAllInRow(*box.Child(i), row)) return false;
    return true;
}

// The number of the nearest numbered line before the paragraph's line, or nil when numbering starts again.
const TLine* PreviousNumberedLine(TDoc& doc, TPar& par, int lineIndex) {
    if (lineIndex > 0) return par.GetLine(lineIndex - 1);
    const int32_t storyFirst = doc.GetStoryFirstPar(doc.GetStoryOfPar(par.Index));
    for (int32_t q = par.Index - 1; q >= storyFirst; --q) {
        const TPar* prev = doc.GetPar(q);
        if (prev->Format.InTable > 0 || IsParHiddenForFlow(doc, q)) continue;
        const int n = prev->GetLineCount();
        return n > 0 ? prev->GetLine(n - 1) : nullptr;
    }
    return nullptr;
}

void NumberLine(TBox& b, TPar& par, TLine& line, const TSection& section) {
    TDoc& doc = *par.Doc;
    const TLine* prev = PreviousNumberedLine(doc, par, line.Index);
    const TLineNumberingRec& numbering = section.PageParams.LineNumbering;
    const bool restart = !prev || prev->LineNumber <= 0 ||
                         (numbering.Restart == 0 && (!prev->Box || prev->Box->Page != b.Page)) ||
                         (numbering.Restart == 1 && prev->Par && prev->Par->Index < section.FirstPar);
    line.LineNumber = restart ? numbering.Start : prev->LineNumber + 1;
}

// The lone mark of a section break rides on the line before it (the box holds one) and takes no height of its
// own.
void AttachSectionMark(TBox& b, TPar& par, TLine& line) {
    TLine* prev = b.LastHeldLine();
    prev->Flags |= lfSectionMarkAttached;
    line.Flags |= lfSpaceAboveAlways;
    line.Top = prev->Top;
    const bool prevFirst = prev->Par && prev->Index == 0;
    par.EffSpaceBefore = static_cast<uint16_t>(prevFirst ? EffectiveSpaceBefore(*prev->Par) : 0);
    par.EffSpaceAfter = 0;
    if (line.Positions && prev->Positions && line.CharCount >= 0 && prev->CharCount >= 0) {
        const int32_t from = prev->X(prev->CharCount);
        line.Xs()[0] = from;
        line.Xs()[line.CharCount] = std::max(line.X(line.CharCount), from + 150);
        line.Pack();
    }
    line.Flags &= ~static_cast<uint32_t>(lfDisplayWidthsValid);
    b.AddLine(&line);
}

}  // namespace

namespace flow_internal {

void TCheckpointRef::Push(TPage* page) {
    if (!page) return;
    page_ = page;
    checkpoint_ = page->PushCheckpoint();
}

void TCheckpointRef::Restore() {
    if (!checkpoint_) return;
    page_->RestoreToCheckpoint(checkpoint_);
    checkpoint_ = nullptr;
}

void TCheckpointRef::Drop() {
    if (!checkpoint_) return;
    page_->DeleteCheckpoint(checkpoint_);
    checkpoint_ = nullptr;
}

TExclusionScope::TExclusionScope() {
    if (gExclusionDepth >= static_cast<int>(gExclusionBuffers.size())) gExclusionBuffers.push_back(new TMemory);
    rects_ = gExclusionBuffers[static_cast<size_t>(gExclusionDepth++)];
    rects_->SetSize(0);
}

TExclusionScope::~TExclusionScope() {
    rects_->SetSize(0);
    --gExclusionDepth;
}

}  // namespace flow_internal

uint8_t TBox::FlowParagraph(TDocRangeRec& r) {
    if (!Doc) return frNothing;
    TDoc& doc = *Doc;
    const int32_t p = r.StartPos.ParIndex;
    if (p < 0 || p >= doc.GetParCount()) return frNothing;
    TPar& par = *doc.GetPar(p);
    TPage* page = Page;
    const bool pageLayout = doc.ViewMode == vmPageLayout;
    const bool balancing = doc.View().BalancingColumns != 0;
    const bool atTop = IsAtPageTop();
    const bool inTable = par.Format.InTable > 0;
    const TDocPosRec start0 = r.StartPos;
    uint8_t result = 0;

    // 1, 2: the width and the exclusions.
    const int32_t textWidth = GetTextWidth(r.EndPos.ParIndex);
    TExclusionScope exclusions;
    int32_t lowestShapeBottom = INT32_MIN;
    if (page && page->Shapes.Count() > 0 && (Kind == stMain || Kind == stHeadersFooters))
        CollectShapeExclusions(*this, par, exclusions, lowestShapeBottom);
    AddDropCapExclusions(*this, exclusions);

    // 3: line numbering of the section.
    const TSection* numberingSection = nullptr;
    if (pageLayout && Kind == stMain) {
        const TSection* s = doc.GetSectionOfPar(p);
        if (s && s->PageParams.LineNumbering.Step > 0) numberingSection = s;
    }

    // 4: room for shapes anchored in the same cell.
    if (lowestShapeBottom != INT32_MIN && Height() < lowestShapeBottom) {
        int32_t granted = 0;
        const bool grown = Parent && Parent->GrowChild(this, lowestShapeBottom - Height(), granted, atTop);
        if (!grown && Kind != stHeadersFooters) return frNothing;
    }

    // 5a: page break before.
    if (pageLayout && Kind == stMain && r.StartPos.CharIndex == 0 && par.Format.PageBreakBefore > 0 &&
        p > doc.GetStoryFirstPar(stMain) && !IsParHiddenForFlow(doc, p - 1) && page && PageHoldsMainLines(*page)) {
        bool exempt = false;
        if (inTable) {
            const TBox* cell = GetCellBox();
            if (cell && cell->IsEmpty()) {
                TDocRangeRec row{};
                doc.GetRowRange(p, row);
                exempt = MainLinesAllInRow(*page, row);
            }
        }
        if (!exempt) return frNothing | frPageBreak;
    }

    // 5b: the width lines get.
    int32_t rightIndent = par.Format.RightIndent;
    if (rightIndent < 0 && !pageLayout) rightIndent = 0;
    // A box narrower than the indents still gets lines one character wide rather than a width of 0 or less.
    const int32_t width = std::max(textWidth - rightIndent, 1);

    // 5c: effective spacing.
    bool spacingChanged = false;
    if (r.StartPos.CharIndex == 0) {
        int32_t before = 0, after = 0;
        ComputeSpacing(*this, par, atTop, before, after);
        spacingChanged = before != par.EffSpaceBefore || after != par.EffSpaceAfter;
        if (spacingChanged) {
            par.EffSpaceBefore = static_cast<uint16_t>(before);
            par.EffSpaceAfter = static_cast<uint16_t>(after);
        }
    }

    // 5d: a range that ends inside the paragraph.
    const bool partial = r.EndPos.ParIndex == p && r.EndPos.CharIndex < par.GetCharCount() - 1;
    if (partial) {
        par.Flags |= pfLaidOutToRangeEnd;
        SetForcedLineBreak(&par, r.EndPos.CharIndex);
        for (int i = 0; i < par.GetLineCount(); ++i) {
            TLine* line = par.GetLine(i);
            if (line->FirstChar + line->CharCount > r.EndPos.CharIndex) line->Width = -1;
        }
    }
    struct TPartialGuard {
        TPar& par;
        bool on;
        ~TPartialGuard() {
            if (!on) return;
            par.Flags &= static_cast<uint16_t>(~pfLaidOutToRangeEnd);
            SetForcedLineBreak(nullptr, 0);
        }
    } partialGuard{par, partial};

    // 5e: lines from line 0.
    const bool dropCap = (par.Flags & pfStartsWithDropCap) != 0;
    bool rebuiltAll = false;
    if (spacingChanged || !(par.Flags & pfLaidOut) || par.GetLineCount() == 0 ||
        (dropCap && r.StartPos.CharIndex == 0)) {
        par.NormalizeContent();
        Build(par, 0, width, exclusions, FlowY);
        if (page && HoldsNoteReference(par)) {
            int32_t fn = page->NextFootnoteNumber, en = page->NextEndnoteNumber;
            if (par.RenumberNotes(0, fn, en)) Build(par, 0, width, exclusions, FlowY);
        }
        if (par.GetLineCount() > 0 && (par.GetLine(0)->Flags & lfDropCap)) {
            if (!SetUpDropCap(*this, par, atTop, exclusions)) return frNothing;
            Build(par, 1, width, exclusions, FlowY);
        }
        par.Flags |= pfLaidOut;
        rebuiltAll = true;
    }
    const int n = par.GetLineCount();
    if (n == 0) return frNothing;
    const bool hasDropCapLine = (par.GetLine(0)->Flags & lfDropCap) != 0;

    // 5f: the first line to place, and lines rebuilt from there when their inputs changed.
    int first = 0;
    if (hasDropCapLine && r.StartPos.CharIndex == 0) {
        first = std::min(1, n - 1);
    } else {
        // The line that holds the start: a start inside a line (lines built for another range end) places that
        // line again rather than lose its text.
        while (first < n - 1 && par.GetLine(first + 1)->FirstChar <= r.StartPos.CharIndex) ++first;
    }
    if (!rebuiltAll) {
        int rebuildAt = -1;
        const TStory story = doc.GetStoryOfPar(p);
        if (story == stFootnotes || story == stEndnotes) {
            if (par.UpdateNoteMarkText()) rebuildAt = first;
        } else if (DocumentHasNotes(doc) && page) {
            int32_t fn = page->NextFootnoteNumber, en = page->NextEndnoteNumber;
            if (par.RenumberNotes(first, fn, en)) rebuildAt = first;
        }
        if (rebuildAt < 0 && !exclusions.Empty()) rebuildAt = first;
        if (rebuildAt < 0) {
            const int stale = StaleBreakBeforeMarkLine(doc, par, pageLayout);
            if (stale >= first) rebuildAt = stale;
        }
        if (rebuildAt < 0) {
            for (int i = first; i < n; ++i) {
                TLine* line = par.GetLine(i);
                // A line cut where an earlier flow's range ended (its page ended there) is no line of this flow
                // unless this one ends there too: kept, it moved the anchors after it to the next line.
                const bool cutElsewhere = (line->Flags & lfForcedBreak) &&
                                          !(partial && line->FirstChar + line->CharCount == r.EndPos.CharIndex);
                if (line->Width != width || cutElsewhere || (line->Flags & (lfFittedPicture | lfInBand))) {
                    rebuildAt = i;
                    break;
                }
                line->Flags &= ~static_cast<uint32_t>(lfSegment);
            }
        }
        if (rebuildAt >= 0 && rebuildAt < n) Build(par, rebuildAt, width, exclusions, FlowY);
    }
    const int count = par.GetLineCount();
    if (count == 0) return frNothing;
    first = std::min(first, count - 1);

    // 5g: the last line to place.
    int last = count - 1;
    if (r.EndPos.ParIndex == p) {
        for (int i = first; i < count; ++i) {
            const TLine* line = par.GetLine(i);
            if (line->FirstChar + line->CharCount >= r.EndPos.CharIndex) {
                last = i;
                break;
            }
        }
    }

    // 5h: place the lines.
    TCheckpointRef firstLineCheckpoint, widowCheckpoint;
    TDocPosRec firstLineStart{}, widowStart{};
    const bool checkLines = page && pageLayout && Kind < stHeadersFooters && count > 1;
    const bool loneMark = IsLoneSectionMark(par);
    bool stoppedInside = false;  // stopped before the paragraph's last line to place, without a break
    int placed = -1;
    for (int i = first; i <= last; ++i) {
        TLine& line = *par.GetLine(i);
        const int32_t spanFirst = (i == 1 && hasDropCapLine) ? 0 : line.FirstChar;
        if (page && (par.Flags & (pfHasShapeFields | pfHasAnchoredObjects)) &&
            PlaceAnchoredShapes(*this, par, spanFirst, line.FirstChar + line.CharCount)) {
            result |= frNothing | frRestart;
            break;
        }
        if (pageLayout && line.HasPageFittedShape() && HoldsLines()) {
            result |= frPageBreak;
            break;
        }
        if (checkLines) {
            if (i == 0 && !atTop && (par.Format.WidowControl > 0 || par.Format.KeepTogether > 0)) {
                firstLineCheckpoint.Push(page);
                firstLineStart = r.StartPos;
            }
            if (i == count - 2 && par.Format.WidowControl > 0 && par.Format.KeepTogether <= 0 && i >= 2 &&
                first < i && last == count - 1) {
                widowCheckpoint.Push(page);
                widowStart = r.StartPos;
            }
        }
        TField* footnoteRef = line.FootnoteRef;
        if (!footnoteRef && i == 1 && hasDropCapLine) footnoteRef = par.GetLine(0)->FootnoteRef;
        TCheckpointRef noteCheckpoint;
        if (footnoteRef && page && pageLayout) noteCheckpoint.Push(page);

        // Height.
        const bool markOnly = loneMark && pageLayout && HoldsLines();
        int32_t needed = FlowY;
        bool stopAfterLine = false;
        if (!markOnly) {
            needed = ((line.Flags & lfSegment) ? line.Top : FlowY) + line.Height;
            const int32_t room = Height() - Insets.top - Insets.bottom;
            if (needed > room) {
                // Only the page's first line is forced in: later lines would be pushed past the page's bottom.
                const bool opensPage = atTop && placed < 0;
                const bool force = !balancing && (opensPage || line.IsBoxBreakOnly() || Kind == stHeadersFooters);
                int32_t granted = 0;
                bool fits = Parent && Parent->GrowChild(this, needed - room, granted, force);
                if (!fits) {
                    fits = Kind == stHeadersFooters || (Parent && Parent->Is(bfCoveredCell | bfRowEnd)) ||
                           (!balancing && line.IsBoxBreakOnly());
                }
                if (!fits) {
                    // The last line may sit at the bottom of the body without its space after.
                    const int32_t after = EffectiveSpaceAfter(par);
                    if (i == count - 1 && after > 0 && Kind == stMain && pageLayout && !inTable && !GetCellBox() &&
                        IsAtPageBottom() && !balancing) {
                        const int32_t without = needed - after;
                        const int32_t roomNow = Height() - Insets.top - Insets.bottom;
                        fits = without <= roomNow ||
                               (Parent && Parent->GrowChild(this, without - roomNow, granted, false));
                        stopAfterLine = fits;
                    }
                }
                if (!fits) {
                    noteCheckpoint.Drop();
                    stoppedInside = true;
                    break;
                }
            }
        }

        // Place.
        if (line.Box) DetachLinesFrom(par, i);  // a stale placement: a line is listed by one box only
        if (markOnly) {
            AttachSectionMark(*this, par, line);
        } else {
            AddLine(&line);
            line.Flags |= lfFresh;
            if (!(line.Flags & lfSegment)) line.Top = FlowY;
            FlowY = needed;
        }
        placed = i;

        if (numberingSection && !inTable && par.Format.NoLineNumbers <= 0 && !loneMark &&
            !((line.Flags & lfSegment) && !(line.Flags & lfFirstSegment)))
            NumberLine(*this, par, line, *numberingSection);

        // Notes.
        bool notesPending = false;
        if (footnoteRef) {
            if (page && pageLayout) {
                if (!PlaceLineFootnotes(*this, line, atTop)) {
                    if (!atTop) {
                        noteCheckpoint.Restore();
                        placed = i - 1;
                        stoppedInside = true;
                        break;
                    }
                    notesPending = true;
                } else {
                    notesPending = HasPendingFootnotes(*page);
                }
            } else if (page) {
                page->NextFootnoteNumber = footnoteRef->NoteNumber + 1;
            }
        }
        noteCheckpoint.Drop();
        if (line.EndnoteRef && page) page->NextEndnoteNumber = line.EndnoteRef->NoteNumber + 1;

        // Advance past the line; breaks end the flow after it.
        r.StartPos.CharIndex = std::max(r.StartPos.CharIndex, line.FirstChar + line.CharCount);
        if (CompareDocPos(r.StartPos, r.EndPos) > 0) r.StartPos = r.EndPos;
        uint8_t breaks = 0;
        if (pageLayout && (line.Flags & lfBreakBeforeMark)) {
            breaks = frPageBreak;
        } else {
            const uint8_t c = LastClassOfLine(line);
            if (c == scSectionBreak) breaks = frSectionBreak;
            if (pageLayout && c == scColumnBreak) breaks = frColumnBreak;
            if (pageLayout && c == scPageBreak) breaks = frPageBreak;
            if (pageLayout && line.HasPageFittedShape()) breaks |= frPageBreak;
        }
        result |= breaks;
        if (breaks || notesPending || stopAfterLine) break;
    }

    // 5i: widow and orphan control when the flow stopped inside the paragraph.
    if (stoppedInside && !(result & (frBreaks | frRestart))) {
        const bool finished = placed >= count - 1;
        if (widowCheckpoint.Held() && !finished) {
            widowCheckpoint.Restore();
            r.StartPos = widowStart;
        } else if (firstLineCheckpoint.Held() &&
                   (placed <= 0 || (par.Format.KeepTogether > 0 && !finished))) {
            widowCheckpoint.Drop();
            firstLineCheckpoint.Restore();
            r.StartPos = firstLineStart;
        }
    }
    widowCheckpoint.Drop();
    firstLineCheckpoint.Drop();

    // 6: the result.
    if (result & frRestart) return static_cast<uint8_t>(result | frNothing);
    if (CompareDocPos(r.StartPos, start0) == 0) return static_cast<uint8_t>(result | frNothing);
    return static_cast<uint8_t>(result | (IsDocRangeEmpty(r) ? frAll : frPart));
}
