// Replacing a range with text or with a content fragment: the range goes, then the new content takes its place
// in the format the range began with.
#include <algorithm>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/TextCommands.h"

namespace {

// The story's final mark stays out of a replaced range unless the caller asks for it (0x100) and the range may
// take it: it must not start the story, start inside a paragraph, or start a section of several.
TDocPosRec ReplacedRangeEnd(TDoc& doc, const TDocPosRec& start, const TDocPosRec& end, int32_t flags) {
    TDocPosRec result = end;
    const TStory story = doc.GetStoryOfPar(start.ParIndex);
    const int32_t length = doc.GetPar(end.ParIndex)->GetCharCount();
    if (end.ParIndex != doc.GetStoryLastPar(story) || end.CharIndex < length) return result;
    bool mayTake = (flags & ifKeepFinalMark) != 0;
    if (mayTake) {
        const TSection* section = doc.GetSectionOfPar(start.ParIndex);
        const bool startsSection = doc.Sections.Count() > 1 && section && section->FirstPar == start.ParIndex;
        mayTake = doc.GetStoryFirstPar(story) != start.ParIndex && start.CharIndex == 0 && !startsSection;
    }
    if (!mayTake) result.CharIndex = std::max(0, length - 1);
    return result;
}

// Where the new content goes: the start, unless the deletion took the paragraphs it stood in.
TDocPosRec InsertionPoint(TDoc& doc, const TDocPosRec& start) {
    if (start.ParIndex < doc.GetParCount() && start.CharIndex < doc.GetPar(start.ParIndex)->GetCharCount())
        return start;
    TDocPosRec pos = doc.GetPostActions().CaretPos;
    pos.LineIndex = 0;
    return pos;
}

}  // namespace

void TDoc::ReplaceWithContent(const TDocPosRec& start, const TDocPosRec& end, const TMemory& fragment,
                              int32_t parBreaks, int32_t flags) {
    const TDocPosRec last = ReplacedRangeEnd(*this, start, end, flags);
    DeleteText(nullptr, start, last, flags & ~ifSmartSpacing);
    if (start.CharIndex == 0) FormatBeforeCaret = RangeEndFormat;
    FormatAfterCaret = RangeEndFormat;
    const TDocPosRec at = InsertionPoint(*this, start);
    {
        TStateFlagScope lifted(*this, sfSpanMarksLifted, true);
        InsertContent(fragment, at, parBreaks, GetStoryOfPar(at.ParIndex), flags);
    }
    GetPostActions().Selection->Clear();
}

void TDoc::ReplaceRange(const TDocPosRec& start, const TDocPosRec& end, const TMemory& text, int32_t flags) {
    const TDocPosRec last = ReplacedRangeEnd(*this, start, end, flags);
    if (!GetStateFlag(sfKeepHyperlinkOnReplace)) {
        // Replacing a hyperlink's whole text leaves plain text.
        TDocRangeRec linkRange;
        TField* link = GetFieldAt(start, &linkRange, nullptr, ftHyperlink, fkField);
        if (link && CompareDocPos(linkRange.StartPos, start) == 0 && CompareDocPos(linkRange.EndPos, last) == 0)
            RemoveFieldRecorded(*this, link);
    }
    UpdateTypingFormat(start, true);
    // The highlight typed with stays whatever the replaced text had.
    const int32_t highlight = TypingFormat[cpHighlight];
    DeleteText(nullptr, start, last, flags & ~ifSmartSpacing);
    FormatBeforeCaret = RangeEndFormat;
    FormatAfterCaret = RangeEndFormat;
    if (!GetStateFlag(sfTypeParEndFormat)) {
        TypingFormat = RangeStartFormat;
        TypingFormat[cpHighlight] = highlight;
    }
    const TDocPosRec at = InsertionPoint(*this, start);
    {
        TStateFlagScope lifted(*this, sfSpanMarksLifted, true);
        InsertText(text, at, flags);
    }
    GetPostActions().Selection->Clear();
}
