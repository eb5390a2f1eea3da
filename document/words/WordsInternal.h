// Private declarations shared by the word, link, sentence and text files of the document.
#pragma once
#include <cstdint>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "foundation/List.h"

namespace words_internal {

// The web-address run around a position: every position from first to last finds this run; start and length
// are the address it holds (length 0: none).
struct TUrlRun {
    int32_t first = -1, last = -2;
    int32_t start = 0, length = 0;
};
void UrlRunAt(TPar& par, int32_t charIndex, TUrlRun& run);
// The run's address as the word at the position; false when the position is outside the address.
bool UrlOfRunAt(const TUrlRun& run, int32_t charIndex, TWordRec& word);

// A paragraph's characters as the word scanners see them: class bytes, the symbol positions (characters in
// symbol fonts, Unicode characters, symbol fields), which always separate words, and the alphanumeric test.
class TParScan {
public:
    // The paragraph is normalised first; separators is the table that stands for WordSeparators.
    TParScan(TDoc& doc, int32_t parIndex, const TByteTable& separators = WordSeparators);
    int32_t Count() const { return count_; }
    int32_t ParIndex() const { return par_->Index; }
    TPar& Par() const { return *par_; }
    // No bounds checks: 0 <= i < Count().
    uint8_t Class(int32_t i) const { return classes_[i]; }
    bool IsSymbol(int32_t i) const;
    bool IsSeparator(int32_t i) const { return (*separators_)[classes_[i]] || IsSymbol(i); }
    bool IsSeparatorNoSpace(int32_t i) const { return SeparatorsNoSpace[classes_[i]] || IsSymbol(i); }
    // Below 128 the ANSI test of the byte; from 128 the UTF-16 test of the character in its font's code page.
    bool IsAlnum(int32_t i) const;
    // The web address at a position, as TDoc::GetUrlAt finds it (word.Pos is left as it is when there is none);
    // the last run looked at is kept, so a walk through a long run scans it once.
    bool UrlAt(int32_t charIndex, TWordRec& word) const;

private:
    mutable TUrlRun url_;
    TPar* par_;
    const uint8_t* classes_;
    int32_t count_;
    const TByteTable* separators_;
    TList symbols_;  // sorted character indexes
};

// The spaces a word walk skips: 11, 18, 19, 20 and 32.
inline bool IsSpaceClass(uint8_t c) {
    return c == 32 || c == 11 || (c >= 18 && c <= 20);
}

// The words of one paragraph for a walk over many positions: one scan of the paragraph, and each run of word
// or address characters looked at once, however many positions ask for it.
class TParWords {
public:
    TParWords(TDoc& doc, int32_t parIndex, const TByteTable& separators, bool detectUrls);
    void WordAt(const TDocPosRec& pos, TWordRec& word);

private:
    TParScan scan_;
    bool urls_;
    // The last run of non-separators: every position from first to last finds it; start is after the signs
    // that do not begin a word.
    int32_t first_ = -1, last_ = -2, start_ = 0;
};

// The word at a position with a separator table of the caller's and web-address detection on or off.
void WordAt(TDoc& doc, const TDocPosRec& pos, const TByteTable& separators, bool detectUrls, TWordRec& word);
void PrevWordStart(TDoc& doc, const TDocPosRec& pos, bool detectUrls, TDocPosRec& result);
void NextWordStart(TDoc& doc, const TDocPosRec& pos, bool detectUrls, TDocPosRec& result);
// Word starts inside one paragraph, whatever the navigation range: the previous one (0 at the start) and the
// next one (the position itself at or after the mark).
int32_t PrevWordStartInParagraph(TDoc& doc, const TParScan& scan, int32_t from, bool detectUrls);
int32_t NextWordStartInParagraph(TDoc& doc, const TParScan& scan, int32_t from, bool detectUrls);

// Every paragraph is displayed until collapsed outlines and hidden notes exist.
inline bool IsParDisplayed(const TDoc&, int32_t) {
    return true;
}

// The code page a font's text bytes are read in: 1252 for the symbol character set and for code pages below 1250.
uint32_t TextCodePageOfFont(int32_t font);

// The range of a field from its start mark to its end mark; false (range untouched) when a mark is missing.
bool FindFieldRange(const TDoc& doc, const TField* field, TDocRangeRec& range);

}  // namespace words_internal
