// The document side of a search.
#include "tools/find/DocFindSubject.h"

#include "document/Doc.h"
#include "document/paragraphs/Par.h"

int32_t TDocFindSubject::ParCount() {
    return doc_.GetParCount();
}

std::wstring_view TDocFindSubject::ParText(int32_t par) {
    TPar* p = doc_.GetPar(par);
    p->UpdateWideText();
    return p->GetWideText();
}

int32_t TDocFindSubject::StoryOf(int32_t par) {
    return doc_.GetStoryOfPar(par);
}

bool TDocFindSubject::IsTablePar(int32_t par) {
    return doc_.GetPar(par)->Format.InTable > 0;
}

bool TDocFindSubject::IsWordBreak(int32_t par, int32_t chr) {
    const TPar* p = doc_.GetPar(par);
    return chr >= p->GetCharCount() || p->IsWordBreakChar(p->GetCharClass(chr), chr);
}

int TDocFindSubject::NoteStoryKind(int32_t par) {
    const TStory story = doc_.GetStoryOfPar(par);
    return story == stFootnotes ? 1 : story == stEndnotes ? 2 : 0;
}
