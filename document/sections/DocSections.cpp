// The sections of a document: their paragraph ranges and ordinals, the section of any paragraph (notes and
// headers or footers included), page sections, the sections of ranges, the common section format of the
// selection and the pages each section covers.
#include <algorithm>

#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/services/ModelLayoutServices.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "foundation/runtime/Heap.h"
#include "foundation/numbers/Units.h"

using namespace view_internal;

namespace {

// One record of TDoc::SectionPageSpans.
struct TSectionPageSpan {
    // The record is looked up by the section's handle, not by its address or its place in the
    // list.
    THandle section;
    // Pages count from 0. Until a box of the section has been counted, both ends hold the markers
    // below.
    int32_t firstPage;
    int32_t lastPage;
};

// The two markers are the largest and smallest 32-bit values, so the first real page replaces both
// through min and max: page 4 gives 4 and 4. A section without boxes keeps first > last, an empty
// span.
constexpr int32_t kNoFirstPage = 0x7FFFFFFF;
constexpr int32_t kNoLastPage = static_cast<int32_t>(0x80000000u);

TSection* SectionAt(const TDoc& doc, int i) {
    return static_cast<TSection*>(doc.Sections[i]);
}

// The section that follows in document order, or nil.
TSection* NextSection(const TDoc& doc, const TSection* section) {
    const int i = doc.Sections.IndexOf(const_cast<TSection*>(section));
    return i >= 0 && i + 1 < doc.Sections.Count() ? SectionAt(doc, i + 1) : nullptr;
}

// Folds another section into the common format: a value on which they differ becomes kUndefined
// and stays so in later merges. ColumnCount stands for the whole layout, so two equal and two
// unequal columns make it undefined although both counts are 2. Break kind, spacing and column
// records remain those of the first section.
void MergeSectionFormat(TSectionFormatRec& into, const TSectionFormatRec& other) {
    if (into.ColumnCount != kUndefined && !SameColumnLayout(into, other)) into.ColumnCount = kUndefined;
    if (into.LineBetween != other.LineBetween) into.LineBetween = kUndefined;
    if (into.EqualWidths != other.EqualWidths) into.EqualWidths = kUndefined;
}

}  // namespace

const char* ApplyToChoiceName(int choice) {
    static const char* const kNames[kApplyToCount] = {"Whole document", "This point forward", "Selected text",
                                                      "This section", "Selected sections"};
    return choice >= 0 && choice < kApplyToCount ? kNames[choice] : nullptr;
}

// Counts from outside (files, dialogs) are not trusted: the widths are compared over the clamped count.
bool SameColumnLayout(const TSectionFormatRec& a, const TSectionFormatRec& b) {
    if (a.ColumnCount != b.ColumnCount || a.EqualWidths != b.EqualWidths || a.Spacing != b.Spacing) return false;
    // Equal columns are computed from count and spacing, so leftovers in Columns must not make two
    // layouts differ.
    if (a.EqualWidths != 0) return true;
    const int n = EffectiveColumnCount(a);
    for (int i = 0; i < n; ++i)
        if (a.Columns[i].Width != b.Columns[i].Width || a.Columns[i].Spacing != b.Columns[i].Spacing) return false;
    return true;
}

// A break whose section object is gone (a damaged file) still ends a paragraph range, so the counting of the
// sections after it stays right. The last section keeps the range its own break gave it.
void TDoc::RebuildSectionIndex() {
    if (!GetStateFlag(sfSectionIndexStale)) return;
    // Cleared before the work, because UpdateMaxPageSize at the end calls back into this method
    // while the flag is set.
    SetStateFlag(sfSectionIndexStale, false);
    if (Sections.Count() == 0) return;
    const int32_t mainCount = StoryParCounts[stMain];
    int32_t start = 0, ordinal = 0;
    TSection* last = SectionAt(*this, Sections.Count() - 1);
    bool lastPlaced = false;
    // A single section needs no scan: start stays 0 and the block after the loop gives it the
    // whole main text.
    if (Sections.Count() >= 2) {
        for (int32_t i = 0; i < mainCount; ++i) {
            if (LastClass(GetPar(i)) != kClassSectionBreak) continue;
            // With 10 main paragraphs and breaks ending 3 and 6, the sections get 0 to 3 and 4 to
            // 6, and the last one 7 to 9 with ordinal 2.
            if (TSection* section = GetPar(i)->GetEndingSection()) {
                section->FirstPar = start;
                section->LastPar = i;
                section->Ordinal = ordinal;
                lastPlaced = lastPlaced || section == last;
            }
            start = i + 1;
            ++ordinal;
        }
    }
    // The last section normally has no break of its own and takes what follows the final break. If
    // nothing follows and it was not placed, it gets FirstPar = mainCount and LastPar = mainCount
    // - 1, a range that holds no paragraph.
    if (!lastPlaced || start < mainCount) {
        last->FirstPar = start;
        last->LastPar = mainCount - 1;
        last->Ordinal = ordinal;
    }
    // A copy ordered by first paragraph serves the binary search in GetSectionOfPar; Sections
    // itself keeps its order, on which ordinals and the search for the next section rely.
    SectionIndex.Assign(Sections);
    SectionIndex.Sort([this](int i, int j) {
        const int32_t a = static_cast<TSection*>(SectionIndex[i])->FirstPar;
        const int32_t b = static_cast<TSection*>(SectionIndex[j])->FirstPar;
        return a < b ? -1 : a > b ? 1 : 0;
    });
    UpdateMaxPageSize();
}

// The pixel sizes are converted from the largest twips (the conversions keep the order), so they are right
// also before the sections' cached metrics were first computed.
void TDoc::UpdateMaxPageSize() {
    // The rebuild clears the flag and, if there are sections, ends by calling this method again,
    // so the maxima are already done on return.
    if (GetStateFlag(sfSectionIndexStale)) {
        RebuildSectionIndex();
        return;
    }
    MaxPage = TPageExtents{};
    for (int i = 0; i < Sections.Count(); ++i) {
        // BreakKind belongs to the break that ends a section, so the previous section tells
        // whether this one shares its page. If so, its own page parameters govern no page and must
        // not enlarge the maxima.
        if (i > 0 && SectionAt(*this, i - 1)->Format.BreakKind == sbContinuous) continue;
        const TPageParamsRec& pp = SectionAt(*this, i)->PageParams;
        // Each maximum is taken separately and may come from a different section: pages of 12240 x
        // 15840 and 15840 x 12240 give 15840 x 15840.
        MaxPage.PageWidth = std::max(MaxPage.PageWidth, pp.PageWidth);
        MaxPage.TextWidth = std::max(MaxPage.TextWidth, pp.PageWidth - pp.LeftMargin - pp.RightMargin);
        MaxPage.PageHeight = std::max(MaxPage.PageHeight, pp.PageHeight);
        MaxPage.ParamsTextWidth = std::max(MaxPage.ParamsTextWidth, pp.TextWidth);
    }
    MaxPage.ScreenPageWidth = TwipsToPixels(MaxPage.PageWidth);
    MaxPage.ScreenPageHeight = TwipsToPixels(MaxPage.PageHeight);
    MaxPage.DevicePageWidth = TwipsToPixelsX(MaxPage.PageWidth);
    MaxPage.DevicePageHeight = TwipsToPixelsY(MaxPage.PageHeight);
}

// A note paragraph stands for the main-text paragraph of its reference, which in normal and web view (where
// notes are not shown on pages) is the last main-text paragraph. A note without a reference is treated so too.
TSection* TDoc::GetSectionOfPar(int32_t parIndex) {
    // The index must be current before the columns are balanced, since GetPageSection walks back
    // using ordinals and first paragraphs.
    RebuildSectionIndex();
    if (GetStateFlag(sfSectionFormatsStale)) {
        SetStateFlag(sfSectionFormatsStale, false);
        for (int i = 0; i < Sections.Count(); ++i) {
            TSection* section = SectionAt(*this, i);
            // Widths are fitted to the page section's text width, not the section's own. Two
            // columns of 3000 with 720 between them in 9360 twips become 4320 each.
            BalanceColumnWidths(section->Format, section->GetPageSection()->PageParams);
        }
    }
    if (Sections.Count() == 0) return nullptr;
    int32_t p = std::clamp(parIndex, 0, std::max(GetParCount() - 1, 0));
    const TStory story = GetStoryOfPar(p);
    const int32_t lastMain = std::max(StoryParCounts[stMain] - 1, 0);
    if (story == stFootnotes || story == stEndnotes) {
        bool atEnd = ViewMode == vmNormal || ViewMode == vmWeb;
        // For endnotes placed at the end of the document, the option of the first section decides
        // for all.
        if (story == stEndnotes && SectionAt(*this, 0)->EndnoteOptions.Position == 3) atEnd = true;
        int32_t reference = -1;
        if (!atEnd) {
            TDocPosRec start{};
            SetDocPos(p, 0, start);
            // The note's body field leads through its partner to the reference mark. Only a
            // reference in the main text counts, since p must end up as a main-text index for the
            // search below.
            const TField* mark = FieldAt(*this, start, fkNoteBody, nullptr);
            TDocRangeRec range;
            if (mark && mark->Partner && FieldRange(*this, mark->Partner, range) &&
                GetStoryOfPar(range.StartPos.ParIndex) == stMain)
                reference = range.StartPos.ParIndex;
        }
        p = reference >= 0 ? reference : lastMain;
    } else if (story == stHeadersFooters && EditedHeaderFooter) {
        const int32_t pages = Answers<TModelLayoutServices>().pageCount ? Answers<TModelLayoutServices>().pageCount(*this) : 0;
        TDocRangeRec edited;
        // Checked here because GetPageSection clamps its argument and would answer for another
        // page if the stored one no longer exists.
        const bool validPage = EditedHeaderFooterPage >= 0 && EditedHeaderFooterPage < pages;
        if (validPage && FieldRange(*this, EditedHeaderFooter, edited) && p >= edited.StartPos.ParIndex &&
            p <= edited.EndPos.ParIndex)
            return GetPageSection(EditedHeaderFooterPage);
    }
    // Header or footer paragraphs that are not being edited also come here. They lie behind the
    // main text, past every LastPar, so the search runs out and the last section is returned.
    int lo = 0, hi = SectionIndex.Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const TSection* section = static_cast<TSection*>(SectionIndex[mid]);
        if (p < section->FirstPar) {
            hi = mid - 1;
        } else if (p > section->LastPar) {
            lo = mid + 1;
        } else {
            return const_cast<TSection*>(section);
        }
    }
    // Also reached for a paragraph in the range of a break whose section object is gone.
    return SectionAt(*this, Sections.Count() - 1);
}

TSection* TDoc::GetPageSectionOfPar(int32_t parIndex) {
    TSection* section = GetSectionOfPar(parIndex);
    return section ? const_cast<TSection*>(section->GetPageSection()) : nullptr;
}

TSection* TDoc::GetPageSection(int32_t pageIndex) {
    if (Sections.Count() == 0) return nullptr;
    const TModelLayoutServices& view = Answers<TModelLayoutServices>();
    const int32_t pages = view.pageCount ? view.pageCount(*this) : 0;
    // Without a laid-out page the first section answers, so the result is nil only when the
    // document has no sections.
    if (pages <= 0 || !view.sectionOfPage) return SectionAt(*this, 0);
    TSection* section = view.sectionOfPage(*this, std::clamp(pageIndex, 0, pages - 1));
    return section ? section : SectionAt(*this, 0);
}

// Without any section, params is left as the caller passed it.
void TDoc::GetCaretPageParams(TPageParamsRec& params) {
    if (const TSection* section = GetPageSectionOfPar(CaretPos.ParIndex)) params = section->PageParams;
}

void TDoc::GetPageExtents(TPageExtents& extents) {
    // A stale index means stale maxima too; the rebuild refreshes both.
    RebuildSectionIndex();
    extents = MaxPage;
}

// Main-text paragraphs are passed a section at a time; other paragraphs are looked up one by one.
TList* TDoc::GetSectionsOfRange(const TDocRangeRec& range) {
    // The caller owns the list, also when it is empty, and gives it back with ReleaseList.
    TList* list = NewList();
    if (GetParCount() == 0) return list;
    const int32_t last = std::min(range.EndPos.ParIndex, GetParCount() - 1);
    for (int32_t p = std::max(range.StartPos.ParIndex, 0); p <= last;) {
        TSection* section = GetSectionOfPar(p);
        if (!section) break;
        if (!list->Contains(section)) list->Add(section);
        // The range test is needed because GetSectionOfPar can fall back to a section that does
        // not hold p. Jumping to that section's LastPar + 1 could skip paragraphs, or go backwards
        // and never end.
        if (GetStoryOfPar(p) == stMain && section->FirstPar <= p && p <= section->LastPar)
            p = section->LastPar + 1;
        else
            ++p;
    }
    return list;
}

// Sections appear once, in the order in which the ranges first meet them.
TList* TDoc::GetSectionsOfFragment(const TCompoundFragment& list) {
    TList* sections = NewList();
    for (int k = 0; k < list.GetCount(); ++k) {
        TList* part = GetSectionsOfRange(*list.GetRange(k));
        for (int i = 0; i < part->Count(); ++i)
            if (!sections->Contains((*part)[i])) sections->Add((*part)[i]);
        ReleaseList(part);
    }
    return sections;
}

// The moved ends take the paragraph edges: character 0 at the start, the paragraph's length at the end.
void TDoc::ExtendToPageSections(const TDocRangeRec& range, TDocRangeRec& result) {
    // Without sections the range comes back unchanged.
    result = range;
    const TSection* pageSection = GetPageSectionOfPar(range.StartPos.ParIndex);
    const TSection* section = GetSectionOfPar(range.EndPos.ParIndex);
    if (!pageSection || !section) return;
    const int32_t lastMain = std::max(StoryParCounts[stMain] - 1, 0);
    int32_t endPar = section->LastPar;
    // A continuous break puts the next section on the same page, so the end moves on until a
    // section ends with another kind of break. With sections 0 to 3 (continuous), 4 to 6 (new
    // page) and 7 to 9, a range inside paragraph 2 grows to 0 to 6.
    while (section->Format.BreakKind == sbContinuous && endPar < lastMain) {
        const TSection* next = NextSection(*this, section);
        if (!next) break;
        section = next;
        endPar = section->LastPar;
    }
    endPar = std::clamp(endPar, 0, lastMain);
    SetDocPos(std::clamp(pageSection->FirstPar, 0, lastMain), 0, result.StartPos);
    SetDocPos(endPar, GetParLength(endPar), result.EndPos);
}

// Without a selection this is the full format of the caret's section; with one, the first
// section's format with differing values set to kUndefined. If no section is found, format stays
// untouched.
void TDoc::GetCommonSectionFormat(TSectionFormatRec& format) {
    if (!HasSelection()) {
        if (const TSection* section = GetSectionOfPar(CaretPos.ParIndex)) format = section->Format;
        return;
    }
    bool first = true;
    auto merge = [&](const TSection* section) {
        if (first) {
            format = section->Format;
            first = false;
        } else {
            MergeSectionFormat(format, section->Format);
        }
    };
    for (int k = 0; k < Selection->GetCount(); ++k) {
        const TDocRangeRec r = *Selection->GetRange(k);
        const TSection* section = GetSectionOfPar(r.StartPos.ParIndex);
        if (!section) continue;
        merge(section);
        // A range that starts in a note, header or footer counts only for the section found for
        // its start.
        if (GetStoryOfPar(r.StartPos.ParIndex) != stMain) continue;
        // Two ranges may reach the same section; merging it again changes nothing.
        for (const TSection* next = NextSection(*this, section); next && next->FirstPar <= r.EndPos.ParIndex;
             next = NextSection(*this, next))
            merge(next);
    }
}

namespace {

// The result points into the buffer and holds only until a record is appended.
TSectionPageSpan* FindSpan(TMemory& spans, THandle section) {
    auto* records = reinterpret_cast<TSectionPageSpan*>(spans.Data());
    const int n = spans.Length() / static_cast<int32_t>(sizeof(TSectionPageSpan));
    for (int i = 0; i < n; ++i)
        if (records[i].section == section) return records + i;
    return nullptr;
}

TSectionPageSpan& SpanOf(TMemory& spans, THandle section) {
    if (TSectionPageSpan* span = FindSpan(spans, section)) return *span;
    const TSectionPageSpan fresh{section, kNoFirstPage, kNoLastPage};
    spans.AppendBuffer(&fresh, sizeof fresh);
    // Searched again, since appending may have moved the buffer.
    return *FindSpan(spans, section);
}

// Passed through the layout service's untyped context pointer; page is advanced by the loop in
// RecountSectionPages between the calls.
struct TRecountContext {
    TDoc* doc;
    TList* sections;
    int32_t page;
};

// A box counts for each section whose paragraph range holds the paragraph of its first line.
void CountBox(void* context, int32_t par) {
    auto& ctx = *static_cast<TRecountContext*>(context);
    for (int i = 0; i < ctx.sections->Count(); ++i) {
        const auto* section = static_cast<const TSection*>((*ctx.sections)[i]);
        // Paragraphs of notes, headers and footers lie behind the main text and so widen no span.
        if (par < section->FirstPar || par > section->LastPar) continue;
        TSectionPageSpan& span = SpanOf(ctx.doc->SectionPageSpans, section->Handle());
        // Boxes on pages 2, 3 and 5 give the span 2 to 5; pages between without a box are not
        // recorded.
        span.firstPage = std::min(span.firstPage, ctx.page);
        span.lastPage = std::max(span.lastPage, ctx.page);
    }
}

}  // namespace

// Recounts one section, or all when section is nil.
void TDoc::RecountSectionPages(TSection* section) {
    TPooledList targets;
    if (section) {
        targets->Add(section);
    } else {
        targets->Assign(Sections);
    }
    // Spans must be reset first, because CountBox only widens them: a section that now takes fewer
    // pages would otherwise keep its old end. Without a layout service they stay empty.
    for (int i = 0; i < targets->Count(); ++i) {
        TSectionPageSpan& span = SpanOf(SectionPageSpans, static_cast<TSection*>((*targets)[i])->Handle());
        span.firstPage = kNoFirstPage;
        span.lastPage = kNoLastPage;
    }
    const TModelLayoutServices& view = Answers<TModelLayoutServices>();
    if (!view.forEachBoxFirstPar) return;
    const int32_t pages = view.pageCount ? view.pageCount(*this) : 0;
    TRecountContext context{this, targets.get(), 0};
    for (context.page = 0; context.page < pages; ++context.page)
        view.forEachBoxFirstPar(*this, context.page, CountBox, &context);
}

// Gives the empty markers for nil or a section never counted. Only a lookup is done, no record is
// added, which is why the const can be cast away.
void TDoc::GetSectionPageSpan(const TSection* section, int32_t& firstPage, int32_t& lastPage) const {
    firstPage = kNoFirstPage;
    lastPage = kNoLastPage;
    if (!section) return;
    if (const TSectionPageSpan* span = FindSpan(const_cast<TMemory&>(SectionPageSpans), section->Handle())) {
        firstPage = span->firstPage;
        lastPage = span->lastPage;
    }
}

// The sections' page metrics in pixels follow the zoom and the resolutions.
void TDoc::UpdateSectionPixelMetrics() {
    for (int i = 0; i < Sections.Count(); ++i) {
        TPageParamsRec& pp = static_cast<TSection*>(Sections[i])->PageParams;
        int32_t* screen = pp.ScreenMetrics;
        int32_t* device = pp.DeviceMetrics;
        screen[pmWidth] = TwipsToPixels(pp.PageWidth);
        screen[pmHeight] = TwipsToPixels(pp.PageHeight);
        screen[pmLeft] = TwipsToPixels(pp.LeftMargin);
        screen[pmRight] = TwipsToPixels(pp.RightMargin);
        screen[pmTop] = TwipsToPixels(pp.TopMargin);
        screen[pmBottom] = TwipsToPixels(pp.BottomMargin);
        device[pmWidth] = TwipsToPixelsX(pp.PageWidth);
        device[pmHeight] = TwipsToPixelsY(pp.PageHeight);
        // Device margins are scaled from the already rounded screen pixels, while the device page
        // size comes straight from twips.
        device[pmLeft] = ScaleByZoomX(screen[pmLeft]);
        device[pmRight] = ScaleByZoomX(screen[pmRight]);
        device[pmTop] = ScaleByZoomY(screen[pmTop]);
        device[pmBottom] = ScaleByZoomY(screen[pmBottom]);
        // Converted from the difference in twips, so it can deviate by rounding from the screen
        // height less the two screen margins.
        pp.TextHeightPx = TwipsToPixels(pp.PageHeight - pp.TopMargin - pp.BottomMargin);
        // Stays in twips and does not depend on the zoom. Column extents and balancing read this
        // cached value, so it has to follow each change of page width or margins.
        pp.TextWidth = pp.PageWidth - pp.LeftMargin - pp.RightMargin;
    }
    // The maxima in twips do not change with zoom or resolution, so only their pixel values are
    // converted again.
    MaxPage.ScreenPageWidth = TwipsToPixels(MaxPage.PageWidth);
    MaxPage.ScreenPageHeight = TwipsToPixels(MaxPage.PageHeight);
    MaxPage.DevicePageWidth = TwipsToPixelsX(MaxPage.PageWidth);
    MaxPage.DevicePageHeight = TwipsToPixelsY(MaxPage.PageHeight);
}
