#include "editing/sections/SectionDeletion.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/ContentStream.h"
#include "document/sections/Section.h"
#include "editing/EditPrimitives.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/SectionRecords.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

bool DeleteSectionText(TDoc& doc, TSection* section) {
    doc.RebuildSectionIndex();
    const int index = doc.Sections.IndexOf(section);
    if (index < 0 || doc.Sections.Count() < 2) return false;
    const bool last = index == doc.Sections.Count() - 1;
    const int32_t first = std::max(section->FirstPar, 0);
    int32_t lastPar = std::clamp(section->LastPar, first, doc.GetStoryLastPar(stMain));
    const int32_t lastLength = doc.GetParLength(lastPar);
    if (last) {
        if (first == 0) return false;
        // A paragraph end before the mark of the paragraph before: the break's mark then ends an empty paragraph
        // of its own, where the range now starts, and the section's paragraphs move on by one.
        TDocPosRec beforeMark;
        SetDocPos(first - 1, doc.GetParLength(first - 1) - 1, beforeMark);
        TMemory parEnd;
        AppendFormatRecord(parEnd, ckSpecialChar, kClassParEnd);
        parEnd.AppendByte(kFragmentParEnd);
        doc.InsertContent(parEnd, beforeMark, 1, stMain, ifFormatted);
        ++lastPar;
        // The section that stays is this one, without a break: it takes the settings of the one before.
        auto* exchange = new TExchangeSectFormattingOperation(&doc);
        exchange->A = section;
        exchange->B = static_cast<TSection*>(doc.Sections[index - 1]);
        exchange->Execute();
    }
    TDocPosRec start, end;
    SetDocPos(first, 0, start);
    SetDocPos(lastPar, lastLength, end);
    doc.DeleteText(nullptr, start, end, dfNoHeaderMove | dfFinalParRules);
    doc.RebuildSectionIndex();
    TDocPosRec caret;
    const int32_t caretPar = std::min(first, doc.GetStoryLastPar(stMain));
    SetDocPos(caretPar, 0, caret);
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    post.CaretPos = caret;
    return true;
}
