// Automatic page numbers: a page field in every header or every footer, aligned, with the page settings that
// alignments inside and outside and a first page without a number need.
#include <algorithm>
#include <vector>

#include "foundation/CommandIds.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/PageParams.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/OperationNames.h"
#include "editing/fields/FieldEditing.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/headers/HeaderFooterInternal.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/FormatRec.h"
#include "layout/boxes/Box.h"

using namespace headers_internal;

namespace {

constexpr uint8_t kPageFieldType = 33;
enum : uint8_t { paLeft = 0, paCentre = 1, paRight = 2, paInside = 3, paOutside = 4 };

const char* const kNonEmptyMessage =
    "This document contains one or more nonempty headers or footers. Page numbers cannot be inserted "
    "automatically in the existing headers/footers because this might affect the current contents of these "
    "headers or footers badly.\r\rTo insert a page number, please\r\r a) activate the \"View | Header and "
    "Footer\" mode,\r b) place the caret within the target header or footer,\r c) use the \"Insert Page Number\" "
    "button from the \"Header/Footer\" toolbar.";

TPageNumberSettings gLastSettings;

// The slots of a position: even, default, first page.
struct TPositionSlots {
    int even, normal, first;
};

TPositionSlots SlotsOf(uint8_t position) {
    return position == 0 ? TPositionSlots{hfEvenHeader, hfOddHeader, hfFirstHeader}
                         : TPositionSlots{hfEvenFooter, hfOddFooter, hfFirstFooter};
}

TSection* SectionAt(TDoc& doc, int i) {
    return static_cast<TSection*>(doc.Sections[i]);
}

// A paragraph that holds a page field from its start to its last character, marks around it aside.
bool IsPageNumberPar(TDoc& doc, int32_t parIndex) {
    const int32_t length = doc.GetParLength(parIndex);
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        if (field->Kind != fkField || field->Type != kPageFieldType) continue;
        TDocRangeRec range;
        if (!doc.GetFieldRange(field, range) || range.StartPos.ParIndex != parIndex) continue;
        if (range.StartPos.CharIndex == 0 && range.EndPos.ParIndex == parIndex &&
            range.EndPos.CharIndex >= length - 1)
            return true;
    }
    return false;
}

// Every paragraph of the existing slots of the position is empty or a page number alone.
bool SlotsHoldOnlyPageNumbers(TDoc& doc, uint8_t position) {
    const TPositionSlots slots = SlotsOf(position);
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        for (int slot : {slots.even, slots.normal, slots.first}) {
            TDocRangeRec range;
            TField* anchor = SectionAt(doc, i)->HeadersFooters[slot];
            if (!anchor || !doc.GetFieldRange(anchor, range)) continue;
            for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex && p < doc.GetParCount(); ++p)
                if (doc.GetParLength(p) > 1 && !IsPageNumberPar(doc, p)) return false;
        }
    }
    return true;
}

// Odd and even pages apart for inside and outside numbers; a first page apart when it shows no number.
void ChangeFirstSectionPages(TDoc& doc, const TPageNumberSettings& settings) {
    if (doc.Sections.Count() == 0) return;
    TSection* section = SectionAt(doc, 0);
    TPageParamsRec params = section->PageParams;
    if (settings.Alignment == paInside || settings.Alignment == paOutside) params.DifferentOddEven = 1;
    if (!settings.OnFirstPage) params.DifferentFirstPage = 1;
    if (params.DifferentOddEven == section->PageParams.DifferentOddEven &&
        params.DifferentFirstPage == section->PageParams.DifferentFirstPage)
        return;
    doc.RebuildSectionIndex();
    TDocRangeRec range;
    const int32_t last = std::clamp(section->LastPar, 0, doc.GetParCount() - 1);
    SetDocRange(std::max(section->FirstPar, 0), 0, last, doc.GetParLength(last), range);
    doc.ChangePageParams(params, range);
}

// The story's text goes, paragraph by paragraph from the last, each keeping its mark.
void EmptyStory(TDoc& doc, TField* anchor) {
    TDocRangeRec range;
    if (!anchor || !doc.GetFieldRange(anchor, range)) return;
    for (int32_t p = std::min(range.EndPos.ParIndex, doc.GetParCount() - 1); p >= range.StartPos.ParIndex; --p) {
        const int32_t length = doc.GetParLength(p);
        if (length <= 1) continue;
        TDocPosRec start{}, end{};
        SetDocPos(p, 0, start);
        SetDocPos(p, length - 1, end);
        doc.DeleteText(nullptr, start, end, 0);
    }
}

void PutPageNumber(TDoc& doc, TField* anchor, uint8_t alignment) {
    TDocRangeRec range;
    if (!anchor || !doc.GetFieldRange(anchor, range)) return;
    doc.CaretPos = range.StartPos;
    doc.CaretPos.LineIndex = 0;
    if (doc.Selection) doc.Selection->Clear();
    doc.GetCharFormatAtPos(range.StartPos, doc.CurCharFormat);
    InsertFieldCode(doc, kPageFieldType, nullptr);
    if (!doc.GetFieldRange(anchor, range)) return;
    TParFormatRec format = UndefinedParFormat;
    format.Alignment = static_cast<int8_t>(alignment);
    doc.ApplyParFormat(nullptr, &range, format);
}

// The default and the even slot get the number, inside and outside on opposite sides; the first-page slot only
// for plain alignments shown on the first page.
void FillSlots(TDoc& doc, const TPageNumberSettings& settings) {
    const TPositionSlots slots = SlotsOf(settings.Position);
    for (int i = 0; i < doc.Sections.Count(); ++i)
        for (int slot : {slots.even, slots.normal, slots.first}) EmptyStory(doc, SectionAt(doc, i)->HeadersFooters[slot]);
    uint8_t normal = settings.Alignment, even = settings.Alignment;
    const bool mirrored = settings.Alignment == paInside || settings.Alignment == paOutside;
    if (settings.Alignment == paInside) {
        normal = paLeft;
        even = paRight;
    } else if (settings.Alignment == paOutside) {
        normal = paRight;
        even = paLeft;
    }
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        TSection* section = SectionAt(doc, i);
        PutPageNumber(doc, section->HeadersFooters[slots.normal], normal);
        PutPageNumber(doc, section->HeadersFooters[slots.even], even);
        if (!mirrored && settings.OnFirstPage) PutPageNumber(doc, section->HeadersFooters[slots.first], normal);
    }
}

bool EditedIsOfPosition(TDoc& doc, uint8_t position) {
    TPage* page = doc.GetPage(doc.EditedHeaderFooterPage);
    if (!page) return true;
    return position == 0 ? doc.EditedHeaderFooter == page->HeaderField
                         : doc.EditedHeaderFooter == page->FooterField;
}

}  // namespace

void InsertPageNumbers(TDoc& doc) {
    TPageNumberSettings settings = gLastSettings;
    if (const auto dialog = Answers<THeaderFooterServices>().pageNumbersDialog)
        if (!dialog(doc, settings)) return;
    gLastSettings = settings;
    InsertPageNumbers(doc, settings);
}

bool InsertPageNumbers(TDoc& doc, const TPageNumberSettings& settings) {
    if (settings.Position > 1 || settings.Alignment > paOutside) return false;
    if (!SlotsHoldOnlyPageNumbers(doc, settings.Position)) {
        MsgBoxInfo(kNonEmptyMessage);
        return false;
    }
    // The mode's own step makes the stories; the page numbers are undone together with it.
    const TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    if (!doc.EditedHeaderFooter) RunHeaderFooterCommand(doc, kCmdHeaderAndFooter);
    bool linked = false;
    if (history.Index() > before && history.Index() >= 0) {
        history.Newest()->NameIndex = onPageNumbers;
        linked = true;
    }
    if (RunOperation(doc, onPageNumbers, linked, [&] { ChangeFirstSectionPages(doc, settings); })) linked = true;
    if (doc.EditedHeaderFooter && !EditedIsOfPosition(doc, settings.Position))
        RunHeaderFooterCommand(doc, kCmdSwitchBetweenHeaderAndFooter);
    RunOperation(doc, onPageNumbers, linked, [&] { FillSlots(doc, settings); });
    return true;
}
