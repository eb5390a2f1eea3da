// Replacing a range with text or with a content fragment: the range goes, then the new content takes its place
// in the format the range began with, or, when asked, each new paragraph in the formats of the one it replaces.
#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/text/TextCommands.h"
#include "editing/text/TextCommandsInternal.h"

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

// Where the new content goes: the start, unless the deletion took the paragraphs it stood in; never into a
// row-end paragraph, which holds its row end alone (a range of row ends only is not deleted): the content goes
// to the next paragraph's start, where typing at a row end goes.
TDocPosRec InsertionPoint(TDoc& doc, const TDocPosRec& start) {
    TDocPosRec pos = start;
    if (start.ParIndex >= doc.GetParCount() || start.CharIndex >= doc.GetPar(start.ParIndex)->GetCharCount()) {
        pos = doc.GetPostActions().CaretPos;
        pos.LineIndex = 0;
    }
    if (doc.IsRowEndPar(pos.ParIndex) && pos.ParIndex + 1 < doc.GetParCount()) SetDocPos(pos.ParIndex + 1, 0, pos);
    return pos;
}

// The formats of one paragraph of a replaced range, for the paragraph that takes its place.
struct TParFormats {
    TParFormatRec par;
    TCharFormatRec chars;
};

bool HasParBreak(const TMemory& text, int32_t flags) {
    const uint8_t* p = text.Data();
    if (flags & ifUnicode) {
        for (int32_t i = 0; i + 1 < text.Length(); i += 2)
            if (p[i] == 13 && p[i + 1] == 0) return true;
        return false;
    }
    return std::find(p, p + text.Length(), 13) != p + text.Length();
}

// Each paragraph of the range (with the one after an end that takes the paragraph mark), when there are
// several: its paragraph format and the character format its text ends in.
void SaveParFormats(TDoc& doc, const TDocPosRec& start, const TDocPosRec& end, std::vector<TParFormats>& kept) {
    int32_t last = std::min(end.ParIndex, doc.GetParCount() - 1);
    if (end.CharIndex >= doc.GetPar(last)->GetCharCount() && last + 1 < doc.GetParCount()) ++last;
    if (last <= start.ParIndex) return;
    for (int32_t p = start.ParIndex; p <= last; ++p) {
        TParFormats formats;
        formats.par = doc.GetPar(p)->Format;
        doc.GetCharFormatInPar(p, doc.GetPar(p)->GetCharCount() - 1, formats.chars);
        kept.push_back(formats);
    }
}

// The new paragraphs from the start to the caret's take the saved formats in order, the last saved ones for any
// further paragraph; the character format covers only the new text, so what stood around the range keeps its.
void RestoreParFormats(TDoc& doc, const TDocPosRec& start, const std::vector<TParFormats>& kept) {
    TPostActions& post = doc.GetPostActions();
    const TDocPosRec caret = post.CaretPos;
    const int32_t lastPar = std::min(caret.ParIndex, doc.GetParCount() - 1);
    for (int32_t p = start.ParIndex; p <= lastPar; ++p) {
        const TParFormats& formats = kept[std::min<size_t>(static_cast<size_t>(p - start.ParIndex), kept.size() - 1)];
        TDocRangeRec range{};
        SetDocRange(p, 0, p, 0, range);
        doc.ApplyParFormat(nullptr, &range, formats.par);
        const int32_t from = p == start.ParIndex ? start.CharIndex : 0;
        const int32_t to = p == lastPar ? caret.CharIndex : doc.GetPar(p)->GetCharCount();
        if (to <= from) continue;
        SetDocRange(p, from, p, to, range);
        doc.ApplyCharFormat(nullptr, &range, formats.chars, 1);
    }
    post.CaretPos = caret;
}

// The marks of a replaced range wait while it goes and the new content comes in: those that stood at its
// start go back there, the others after the new content, so a bookmark or link around replaced text keeps
// surrounding it.
class TReplacedRangeMarks {
public:
    TReplacedRangeMarks(TDoc& doc, const TDocPosRec& start, const TDocPosRec& end)
        : doc_(doc), held_(doc, sfReplacementLifted, true), lift_(!doc.GetStateFlag(sfNoReplacementLift)) {
        if (lift_) CollectRangeMarks(doc, start, end, false);
    }
    void PutBack(const TDocPosRec& start) {
        if (!lift_) return;
        lift_ = false;
        TPostActions& post = doc_.GetPostActions();
        const TDocPosRec caret = post.CaretPos;  // after the new content, where the command leaves it
        TDocPosRec end = caret;
        end.LineIndex = 0;
        RestoreRangeMarks(doc_, start, end);
        post.CaretPos = caret;
    }
    TReplacedRangeMarks(const TReplacedRangeMarks&) = delete;
    TReplacedRangeMarks& operator=(const TReplacedRangeMarks&) = delete;

private:
    TDoc& doc_;
    TStateFlagScope held_;
    bool lift_;
};

}  // namespace

void TDoc::ReplaceWithContent(const TDocPosRec& start, const TDocPosRec& end, const TMemory& fragment,
                              int32_t parBreaks, int32_t flags) {
    const TDocPosRec last = ReplacedRangeEnd(*this, start, end, flags);
    TReplacedRangeMarks marks(*this, start, last);
    DeleteText(nullptr, start, last, flags & ~ifSmartSpacing);
    if (start.CharIndex == 0) FormatBeforeCaret = RangeEndFormat;
    FormatAfterCaret = RangeEndFormat;
    const TDocPosRec at = InsertionPoint(*this, start);
    TMemory fitted;
    fitted.Assign(fragment);
    FitFragmentToPlace(*this, at, fitted);
    {
        TStateFlagScope lifted(*this, sfSpanMarksLifted, true);
        InsertContent(fitted, at, parBreaks, GetStoryOfPar(at.ParIndex), flags);
    }
    marks.PutBack(at);
    GetPostActions().Selection->Clear();
}

void TDoc::ReplaceRange(const TDocPosRec& start, const TDocPosRec& end, const TMemory& text, int32_t flags) {
    const auto& services = Answers<TTextCommandServices>();
    if (services.suspendDropCap) services.suspendDropCap(*this, start);
    const TDocPosRec last = ReplacedRangeEnd(*this, start, end, flags);
    std::vector<TParFormats> kept;
    if (GetStateFlag(sfKeepParFormatsOnReplace) && HasParBreak(text, flags)) SaveParFormats(*this, start, end, kept);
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
    TReplacedRangeMarks marks(*this, start, last);
    DeleteText(nullptr, start, last, flags & ~ifSmartSpacing);
    FormatBeforeCaret = RangeEndFormat;
    FormatAfterCaret = RangeEndFormat;
    if (!GetStateFlag(sfTypeParEndFormat)) {
        TypingFormat = RangeStartFormat;
        TypingFormat[cpHighlight] = highlight;
        int32_t language = TypingFormat[cpLanguage], font = TypingFormat[cpFont];
        GetInputLanguageAndFont(TypingFormat[cpFont], language, font);
        TypingFormat[cpLanguage] = language;
        TypingFormat[cpFont] = font;
    }
    const TDocPosRec at = InsertionPoint(*this, start);
    {
        TStateFlagScope lifted(*this, sfSpanMarksLifted, true);
        InsertText(text, at, flags);
    }
    marks.PutBack(at);
    if (!kept.empty()) RestoreParFormats(*this, at, kept);
    if (services.resumeDropCap) services.resumeDropCap(*this);
    GetPostActions().Selection->Clear();
}
