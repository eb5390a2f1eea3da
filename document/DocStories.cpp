// The one paragraph list of all four stories: main text, footnotes, endnotes, headers and footers follow one
// another, and the counts per story say where each begins, so a paragraph index tells its story.
#include "document/Doc.h"
#include "document/paragraphs/Par.h"

void TDoc::AppendPar(TPar* par, TStory story) {
    InsertPar(GetStoryLastPar(story) + 1, par, story);
}

// An index outside the story is brought to its nearest end, so the story counts always add up.
void TDoc::InsertPar(int32_t index, TPar* par, TStory story) {
    if (story >= kStoryCount) story = stMain;
    const int32_t first = GetStoryFirstPar(story);
    const int32_t last = first + StoryParCounts[story];
    if (index < first) index = first;
    if (index > last) index = last;
    Pars.Insert(index, par);
    ++StoryParCounts[story];
    par->Doc = this;
    if (par->Format.Collapsed > 0) CollapsedRangesDirty = 1;
    RenumberPars(index);
    NoteContentChange();
    MarkFieldsDirty();
}

TPar* TDoc::RemovePar(int32_t index) {
    const TStory story = GetStoryOfPar(index);
    TPar* par = GetPar(index);
    Pars.Delete(index);
    --StoryParCounts[story];
    RenumberPars(index);
    NoteContentChange();
    MarkFieldsDirty();
    return par;
}

void TDoc::RenumberPars(int32_t from) {
    for (int32_t i = from < 0 ? 0 : from; i < Pars.Count(); ++i) GetPar(i)->Index = i;
}

TStory TDoc::GetStoryOfPar(int32_t index) const {
    int32_t end = 0;
    for (int story = stMain; story < stHeadersFooters; ++story) {
        end += StoryParCounts[story];
        if (index < end) return static_cast<TStory>(story);
    }
    return stHeadersFooters;
}

int32_t TDoc::GetStoryFirstPar(TStory story) const {
    int32_t first = 0;
    for (int s = 0; s < story && s < kStoryCount; ++s) first += StoryParCounts[s];
    return first;
}

int32_t TDoc::GetStoryLastPar(TStory story) const {
    return GetStoryFirstPar(story) + StoryParCounts[story < kStoryCount ? story : stMain] - 1;
}

// Headers and footers are the inactive layer while the main text is edited, and the other way round while a
// header or footer is edited in place.
bool TDoc::IsParInInactiveLayer(int32_t index) const {
    if (GetStateFlag(sfNoInactiveLayer) || PrintPreview) return false;
    const bool headerFooter = GetStoryOfPar(index) == stHeadersFooters;
    return EditedHeaderFooter ? !headerFooter : headerFooter;
}
