// The standard ranges of a document: the whole text, the main text, the editable text, the current story, the
// header or footer edited in place, every story, and the selection or the caret's paragraph.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/WordsInternal.h"

namespace {

int32_t ParLength(const TDoc& doc, int32_t index) {
    return doc.GetPar(index)->GetCharCount();
}

void StoryRange(const TDoc& doc, TStory story, TDocRangeRec& range) {
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    SetDocRange(first, 0, last, ParLength(doc, last), range);
}

}  // namespace

TCompoundFragment* TDoc::GetSelectionOrCaretPar() {
    TCompoundFragment* list = AcquireFragment();
    if (!IsFragmentEmpty(Selection)) {
        list->Assign(*Selection);
    } else {
        const int32_t par = std::clamp(CaretPos.ParIndex, 0, GetParCount() - 1);
        list->SetSingleRange(par, 0, par, ParLength(*this, par));
    }
    return list;
}

int32_t TDoc::GetSelectionStartPar() {
    return IsFragmentEmpty(Selection) ? CaretPos.ParIndex : Selection->GetRange(0)->StartPos.ParIndex;
}

void TDoc::GetWholeRange(TDocRangeRec& range) {
    const int32_t last = GetParCount() - 1;
    SetDocRange(0, 0, last, ParLength(*this, last), range);
}

void TDoc::GetMainTextRange(TDocRangeRec& range) {
    StoryRange(*this, stMain, range);
}

// Without a header or footer edited in place (or with its marks gone) the range is empty at the document start.
void TDoc::GetEditedHeaderFooterRange(TDocRangeRec& range) {
    if (!words_internal::FindFieldRange(*this, EditedHeaderFooter, range)) SetDocRange(0, 0, 0, 0, range);
}

void TDoc::GetCurrentStoryRange(TDocRangeRec& range) {
    if (EditedHeaderFooter) {
        GetEditedHeaderFooterRange(range);
        return;
    }
    StoryRange(*this, GetStoryOfPar(std::clamp(CaretPos.ParIndex, 0, GetParCount() - 1)), range);
}

// The main text with the footnotes and endnotes that follow it.
void TDoc::GetEditableTextRange(TDocRangeRec& range) {
    if (EditedHeaderFooter) {
        GetEditedHeaderFooterRange(range);
        return;
    }
    const int32_t last = GetStoryLastPar(stEndnotes);
    SetDocRange(0, 0, last, ParLength(*this, last), range);
}

// The list is emptied first, so a list that held ranges gets only the stories.
void TDoc::GetAllStoryRanges(TCompoundFragment& list) {
    list.Clear();
    if (EditedHeaderFooter) {
        GetEditedHeaderFooterRange(*list.ActiveRange());
        return;
    }
    bool first = true;
    for (TStory story : {stMain, stFootnotes, stEndnotes}) {
        if (StoryParCounts[story] == 0) continue;
        TDocRangeRec range;
        StoryRange(*this, story, range);
        if (first)
            *list.GetRange(0) = range;
        else
            list.Add(range);
        first = false;
    }
}
