// Column and section settings of a run of sections, the kind of a section break, and the joining of two
// sections, each recorded so that undo swaps the state back.
#include "editing/sections/SectionCommands.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/EditPrimitives.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/SectionRecords.h"
#include "foundation/runtime/Memory.h"

namespace {

// The caret stays and the selection with it.
void KeepCaretAndSelection(TDoc& doc) {
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

// Equal columns written out as explicit widths for the page they are laid on.
void ExpandColumnWidths(TSectionFormatRec& format, const TPageParamsRec& page) {
    if (format.EqualWidths == 0) return;  // explicit already
    TSectionFormatRec equal = format;
    equal.EqualWidths = 1;
    const int n = EffectiveColumnCount(equal);
    for (int k = 0; k < n; ++k) {
        const TColumnRec bounds = GetColumnBounds(equal, page, k);
        format.Columns[k] = bounds;
    }
    format.EqualWidths = 0;
}

// The block the request gives one section: the request's columns when it gives a count, else the section's;
// the break kind, the equal-widths value and the line between merged one by one.
TSectionFormatRec MergedBlock(TDoc& doc, const TSection& section, const TSectionFormatRec& request) {
    TSectionFormatRec block = request.ColumnCount != kUndefined ? request : section.Format;
    const TSection* pageSection = doc.GetPageSectionOfPar(section.FirstPar);
    TPageParamsRec page = (pageSection ? pageSection : &section)->PageParams;
    page.TextWidth = page.PageWidth - page.LeftMargin - page.RightMargin;
    if (request.EqualWidths == kUndefined) {
        block.EqualWidths = section.Format.EqualWidths;
    } else if (request.EqualWidths == -1) {
        if (EffectiveColumnCount(block) > 1 && section.Format.EqualWidths != 0) {
            block.EqualWidths = 1;
        } else {
            ExpandColumnWidths(block, page);
        }
    } else {
        if (request.ColumnCount == kUndefined && request.EqualWidths == 0 && section.Format.EqualWidths != 0)
            ExpandColumnWidths(block, page);
        block.EqualWidths = request.EqualWidths;
    }
    block.LineBetween = request.LineBetween != kUndefined ? request.LineBetween : section.Format.LineBetween;
    block.BreakKind = request.BreakKind == kKeepBreakKind ? section.Format.BreakKind : request.BreakKind;
    return block;
}

}  // namespace

void FormatSections(TDoc& doc, const TDocRangeRec& range, const TSectionFormatRec& request) {
    doc.RebuildSectionIndex();
    const TSection* first = doc.GetSectionOfPar(range.StartPos.ParIndex);
    const int at = first ? doc.Sections.IndexOf(const_cast<TSection*>(first)) : -1;
    if (at < 0) return;
    auto* record = new TFormatSectOperation(&doc);
    record->Range = range;
    bool changes = false;
    for (int i = at; i < doc.Sections.Count(); ++i) {
        const auto* section = static_cast<const TSection*>(doc.Sections[i]);
        if (i > at && section->FirstPar > range.EndPos.ParIndex) break;
        const TSectionFormatRec block = MergedBlock(doc, *section, request);
        changes = changes || std::memcmp(&block, &section->Format, sizeof block) != 0;
        record->Images.AppendBuffer(&block, sizeof block);
    }
    if (!changes) {
        delete record;
        return;
    }
    record->Execute();
    KeepCaretAndSelection(doc);
}

bool ChangeSectionBreak(TDoc& doc, int32_t parIndex, uint8_t kind) {
    if (parIndex < 0 || parIndex >= doc.GetParCount() || kind > sbOddPage) return false;
    const TSection* section = doc.GetPar(parIndex)->GetEndingSection();
    if (!section || section->Format.BreakKind == kind) return false;
    auto* record = new TChangeSectBreakOperation(&doc);
    record->ParIndex = parIndex;
    record->BreakKind = kind;
    record->Execute();
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    post.Selection->Clear();
    return true;
}

// The earlier section's break goes: a paragraph end is put before it, so the break stands alone at the start of
// the next paragraph, and deleting it there joins that paragraph with the one after, which keeps the paragraph
// count. The headers of the section that goes are not deleted with it: the joined section may now hold them.
void AssignSectionFormat(TDoc& doc, TSection* target, TSection* source) {
    if (!target || !source || target == source || !doc.Sections.Contains(target) || !doc.Sections.Contains(source))
        return;
    doc.RebuildSectionIndex();
    TSectionImage own;
    GetSectionImage(*target, own);
    auto* record = new TAssignSectOperation(&doc);
    record->Target = target;
    record->Source = source;
    record->Execute();
    doc.RebuildSectionIndex();
    TStateFlagScope waiting(doc, sfDeleting, true);
    const int32_t p = std::min(target->LastPar, source->LastPar);
    if (p < 0 || p >= doc.GetStoryLastPar(stMain) || !doc.GetPar(p)->GetEndingSection()) return;
    TDocPosRec before;
    SetDocPos(p, doc.GetParLength(p) - 1, before);
    TMemory parEnd;
    AppendFormatRecord(parEnd, ckSpecialChar, kClassParEnd);
    parEnd.AppendByte(kFragmentParEnd);
    doc.InsertContent(parEnd, before, 1, stMain, ifFormatted);
    TDocPosRec start, end;
    SetDocPos(p + 1, 0, start);
    SetDocPos(p + 1, 1, end);
    doc.DeleteText(nullptr, start, end, dfKeepNotes);
    // The headers and footers the target had before it took the source's are shown by no section now: they go
    // rather than stay in the document unseen.
    for (TField* anchor : own.HeadersFooters) {
        if (!anchor || !doc.Fields.Contains(anchor)) continue;
        bool used = false;
        for (int i = 0; i < doc.Sections.Count() && !used; ++i) {
            const auto* section = static_cast<const TSection*>(doc.Sections[i]);
            used = std::find(std::begin(section->HeadersFooters), std::end(section->HeadersFooters), anchor) !=
                   std::end(section->HeadersFooters);
        }
        if (!used) DeleteAnchoredStoryPart(doc, anchor);
    }
    doc.GetPostActions().Selection->Clear();
}
