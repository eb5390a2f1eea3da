// A document as the search engine reads it: its paragraphs' UTF-16 text, stories, tables and word breaks.
#pragma once
#include "tools/find/FindMatcher.h"

class TDoc;

class TDocFindSubject : public TFindSubject {
public:
    explicit TDocFindSubject(TDoc& doc) : doc_(doc) {}
    int32_t ParCount() override;
    std::wstring_view ParText(int32_t par) override;
    int32_t StoryOf(int32_t par) override;
    bool IsTablePar(int32_t par) override;
    bool IsWordBreak(int32_t par, int32_t chr) override;
    int NoteStoryKind(int32_t par) override;

private:
    TDoc& doc_;
};
