// A document as the search engine reads it: its paragraphs' UTF-16 text, stories, tables and word breaks.
#pragma once
#include "tools/find/FindFormat.h"
#include "tools/find/FindMatcher.h"

class TCompoundFragment;
class TDoc;
struct TDocPosRec;

// A document position as the search engine counts it.
TFindPos FindPosOf(const TDocPosRec& p);

class TDocFindSubject : public TFindSubject {
public:
    explicit TDocFindSubject(TDoc& doc) : doc_(doc) {}
    // The criteria of a search, prepared once: the style named by the format becomes its index in the
    // document's list (a style the document lacks matches no paragraph).
    void SetCriteria(const TFindFormat& format);
    int32_t ParCount() override;
    std::wstring_view ParText(int32_t par) override;
    int32_t StoryOf(int32_t par) override;
    bool IsTablePar(int32_t par) override;
    bool IsWordBreak(int32_t par, int32_t chr) override;
    int NoteStoryKind(int32_t par) override;
    // Text under a collapsed heading (or in a covered cell) is out of reach, and so is text outside the scope
    // when one is set (a searched selection: matches never run through unselected text).
    void SetScope(const TCompoundFragment* scope) { scope_ = scope; }
    bool InScope(TFindPos after) override;
    bool HasCriteria() override { return charCriteria_ || parCriteria_; }
    bool ParMeetsCriteria(int32_t par) override;
    bool CharMeetsCriteria(int32_t par, int32_t chr) override;

private:
    TDoc& doc_;
    const TCompoundFragment* scope_ = nullptr;
    bool charCriteria_ = false, parCriteria_ = false;
    TCharFormatRec charFormat_{};
    TParFormatRec parFormat_{};
};
