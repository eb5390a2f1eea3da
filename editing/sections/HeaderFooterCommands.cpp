// Replacing a section's header/footer anchors and providing the header and footer styles.
#include "editing/sections/HeaderFooterCommands.h"

#include <algorithm>
#include <iterator>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/styles/Style.h"
#include "editing/EditPrimitives.h"
#include "editing/fields/StyleAvailability.h"
#include "editing/text/RangeFragment.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/SectionRecords.h"
#include "foundation/List.h"

void SetSectionHeaders(TDoc& doc, TSection* section, TField* const anchors[6]) {
    if (!section) return;
    auto* record = new TChangeSectHeadersOperation(&doc);
    record->Section = section;
    std::copy(anchors, anchors + kHeaderFooterSlots, record->Anchors);
    record->Execute();
}

namespace {

// Tab stops for a header or footer line: centred text in the middle, right-aligned text at the right margin.
void AddHeaderFooterTabs(TDoc& doc, TStyle& style) {
    int32_t width = 0;
    if (doc.Sections.Count() > 0) {
        const TPageParamsRec& page = static_cast<const TSection*>(doc.Sections[0])->PageParams;
        width = std::max(page.PageWidth - page.LeftMargin - page.RightMargin, 0);
    }
    TList stops;
    AddTabStop(stops, PackTabStop(width / 2, tkCenter, 0));
    AddTabStop(stops, PackTabStop(width, tkRight, 0));
    style.ParFormat.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
}

}  // namespace

void EnsureHeaderFooterStyles(TDoc& doc) {
    for (int32_t id : {bsHeader, bsFooter}) EnsureStyle(doc, id, false, AddHeaderFooterTabs);
}

namespace {

bool IsPageSection(const TSection& section) {
    return section.GetPageSection() == &section;
}

// The page section of the page whose header or footer is edited; without laid-out pages, the first section
// holding the edited anchor.
TSection* EditedPageSection(TDoc& doc) {
    if (const auto sectionOfPage = Answers<TModelLayoutServices>().sectionOfPage)
        if (TSection* section = sectionOfPage(doc, doc.EditedHeaderFooterPage))
            return const_cast<TSection*>(section->GetPageSection());
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        auto* section = static_cast<TSection*>(doc.Sections[i]);
        for (const TField* anchor : section->HeadersFooters)
            if (anchor && anchor == doc.EditedHeaderFooter) return const_cast<TSection*>(section->GetPageSection());
    }
    return nullptr;
}

int SlotOf(const TSection& section, const TField* anchor) {
    for (int j = 0; j < kHeaderFooterSlots; ++j)
        if (section.HeadersFooters[j] == anchor) return j;
    return -1;
}

// The nearest page section before the one at index whose slot is set; nil when none.
TSection* PreviousHolder(TDoc& doc, int index, int slot) {
    for (int i = index - 1; i >= 0; --i) {
        auto* section = static_cast<TSection*>(doc.Sections[i]);
        if (IsPageSection(*section) && section->HeadersFooters[slot]) return section;
    }
    return nullptr;
}

void ReplaceSlot(TDoc& doc, TSection* section, int slot, TField* anchor) {
    TField* anchors[kHeaderFooterSlots];
    std::copy(std::begin(section->HeadersFooters), std::end(section->HeadersFooters), anchors);
    anchors[slot] = anchor;
    SetSectionHeaders(doc, section, anchors);
}

}  // namespace

// The inherited header or footer becomes the section's own: a copy of its paragraphs goes in at the start of the
// header/footer story inside a new anchor. The copy is taken as a content fragment with copies of its fields.
TField* CopyHeaderFooterStory(TDoc& doc, TField* inherited) {
    TDocRangeRec range;
    if (!doc.GetFieldRange(inherited, range)) return nullptr;
    const int32_t first = range.StartPos.ParIndex;
    const int32_t last = std::clamp(range.EndPos.ParIndex, first, doc.GetStoryLastPar(stHeadersFooters));
    TDocRangeRec paragraphs;
    SetDocRange(first, 0, last, doc.GetPar(last)->GetCharCount(), paragraphs);
    TRangeFragmentBuilder copy(doc, TFragmentTarget{});
    copy.AddRange(paragraphs);
    if (copy.ParBreaks == 0) return nullptr;
    auto* anchor = new TField;
    anchor->Kind = fkHeaderFooter;
    TDocPosRec start;
    SetDocPos(doc.GetStoryFirstPar(stHeadersFooters), 0, start);
    {
        TStateFlagScope keepStarts(doc, sfKeepAllStartMarks, true);
        doc.InsertContent(copy.Fragment, start, copy.ParBreaks, stHeadersFooters, ifFormatted);
        copy.HandOver();
        const int32_t end = start.ParIndex + copy.ParBreaks - 1;
        auto* record = new TInsDelFieldOperation(&doc, anchor, 0);
        record->StartPar = start.ParIndex;
        record->StartChar = 0;
        record->StartOrder = kMarkOrderFirst;
        record->EndPar = end;
        record->EndChar = doc.GetParLength(end);
        record->EndOrder = kMarkOrderLast;
        record->Execute();
    }
    return anchor;
}

// The edited header or footer is looked for in the slots of the edited page's section, then of the page
// sections before it: found in the section itself it is its own, else it is inherited.
void ToggleSameAsPrevious(TDoc& doc) {
    TField* edited = doc.EditedHeaderFooter;
    TSection* section = edited ? EditedPageSection(doc) : nullptr;
    if (!section) return;
    const int index = doc.Sections.IndexOf(section);
    int slot = SlotOf(*section, edited);
    TField* now = nullptr;
    if (slot >= 0) {
        // Linking needs a previous header or footer to show; the first section keeps its own.
        TSection* previous = PreviousHolder(doc, index, slot);
        if (!previous) return;
        ReplaceSlot(doc, section, slot, nullptr);
        DeleteAnchoredStoryPart(doc, edited);
        now = previous->HeadersFooters[slot];
    } else {
        for (int i = index - 1; i >= 0 && slot < 0; --i) {
            const auto* before = static_cast<const TSection*>(doc.Sections[i]);
            if (IsPageSection(*before)) slot = SlotOf(*before, edited);
        }
        if (slot < 0) return;
        now = CopyHeaderFooterStory(doc, edited);
        if (!now) return;
        ReplaceSlot(doc, section, slot, now);
    }
    doc.EditedHeaderFooter = now;
    TPostActions& post = doc.GetPostActions();
    TDocRangeRec range;
    if (doc.GetFieldRange(now, range)) {
        post.CaretPos = range.StartPos;
        post.CaretPos.LineIndex = 0;
    }
    post.Selection->Clear();
}
