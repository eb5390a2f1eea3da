// Words in a document's text: the word at a position, the starts of the previous and next words, the range that
// word navigation moves in, and the list number at a paragraph start.
//
// A word is a run of characters that are not separators: a separator is a class byte of WordSeparators or a
// symbol position. Every walk reads the paragraph's class bytes (no stream walk per character); the symbol
// positions are only computed for paragraphs with special content, and the UTF-16 form that the alphanumeric
// test of characters from 128 up needs is the paragraph's cached wide text.
#include <windows.h>

#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "document/words/WordsInternal.h"
#include "document/fonts/FontQueries.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/numbers/NumberFormat.h"
#include "foundation/settings/Options.h"

namespace words_internal {

TParScan::TParScan(TDoc& doc, int32_t parIndex, const TByteTable& separators)
    : par_(doc.GetPar(parIndex)), separators_(&separators) {
    par_->NormalizeContent();
    par_->GetSymbolCharPositions(symbols_);
    classes_ = par_->Classes.Data();
    count_ = par_->GetCharCount();
}

bool TParScan::UrlAt(int32_t charIndex, TWordRec& word) const {
    const int32_t c = std::clamp(charIndex, 0, count_);
    if (c < url_.first || c > url_.last) UrlRunAt(*par_, c, url_);
    return UrlOfRunAt(url_, c, word);
}

bool TParScan::IsSymbol(int32_t i) const {
    return symbols_.Count() > 0 && symbols_.FindSortedInt(i) >= 0;
}

bool TParScan::IsAlnum(int32_t i) const {
    const uint8_t c = classes_[i];
    if (c < 128) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    par_->UpdateWideText();
    return IsCharAlphaNumericW(par_->GetWideText()[static_cast<size_t>(i)]) != 0;
}

uint32_t TextCodePageOfFont(int32_t font) {
    const uint8_t charset = FontCharset(font);
    if (charset == kSymbolCharset) return 1252;
    const TCodePage cp = CharsetToCodePage(charset);
    return cp < 1250 ? 1252 : cp;
}

TParWords::TParWords(TDoc& doc, int32_t parIndex, const TByteTable& separators, bool detectUrls)
    : scan_(doc, parIndex, separators), urls_(detectUrls) {}

// A position past the mark counts as the position after the paragraph's last character.
void TParWords::WordAt(const TDocPosRec& pos, TWordRec& word) {
    word.Pos = pos;
    word.Length = 0;
    const int32_t n = scan_.Count();
    const int32_t c = std::clamp(pos.CharIndex, 0, n);
    if (urls_ && scan_.UrlAt(c, word)) return;
    if (c < first_ || c > last_) {
        int32_t start = c, end = c;
        while (end < n - 1 && !scan_.IsSeparator(end)) ++end;
        while (start > 0 && !scan_.IsSeparator(start - 1)) --start;
        TextScanCount() += end - start + 1;
        first_ = start;
        last_ = end;
        // Signs from the upper half (daggers, bullets, degrees) that do not separate words still do not begin one.
        while (start < end && scan_.Class(start) >= 128 && !scan_.IsAlnum(start)) ++start;
        start_ = start;
    }
    if (start_ == last_ || c < start_) return;
    word.Pos.CharIndex = start_;
    word.Length = last_ - start_;
}

void WordAt(TDoc& doc, const TDocPosRec& pos, const TByteTable& separators, bool detectUrls, TWordRec& word) {
    word.Pos = pos;
    word.Length = 0;
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return;
    TParWords(doc, pos.ParIndex, separators, detectUrls).WordAt(pos, word);
}

namespace {

// The previous word start inside the paragraph, from a position 0 < c <= the character count.
int32_t PrevWordStartInPar(TDoc&, const TParScan& scan, int32_t from, bool detectUrls) {
    int32_t c = from - 1;
    while (c > 0 && IsSpaceClass(scan.Class(c))) --c;
    // A run of punctuation is one stop; a hard break ends it.
    const int32_t runEnd = c;
    bool metBreak = false;
    if (scan.IsSeparatorNoSpace(c)) {
        while (c > 0 && scan.IsSeparatorNoSpace(c - 1)) {
            --c;
            if (HardBreaks[scan.Class(c)]) {
                metBreak = true;
                break;
            }
        }
    }
    if (c == runEnd && !metBreak)
        while (c > 0 && !scan.IsSeparator(c) && scan.IsAlnum(c - 1)) --c;
    if (from - c > 1 && scan.IsSeparator(c) && c + 1 < scan.Count() && !scan.IsSeparator(c + 1)) ++c;
    if (detectUrls) {
        TWordRec url{};
        if (scan.UrlAt(c, url) && url.Pos.CharIndex < c) c = url.Pos.CharIndex;
    }
    return c;
}

// The next word start inside the paragraph, from a position before its mark.
int32_t NextWordStartInPar(TDoc& doc, const TParScan& scan, int32_t from, bool detectUrls) {
    const int32_t n = scan.Count();
    int32_t c = from;
    while (c < n - 1 && !scan.IsSeparator(c)) {
        ++c;
        if (!scan.IsAlnum(c - 1)) break;
    }
    if (c == from) {
        while (c < n - 1 && scan.IsSeparatorNoSpace(c)) {
            if (HardBreaks[scan.Class(c)]) {
                if (c == from) ++c;
                break;
            }
            ++c;
        }
    }
    while (c < n - 1 && IsSpaceClass(scan.Class(c))) ++c;
    if (detectUrls) {
        TWordRec url{};
        const bool found = scan.UrlAt(from, url);
        const int32_t urlEnd = url.Pos.CharIndex + url.Length;
        if (found && urlEnd > c) c = NextWordStartInPar(doc, scan, urlEnd - 1, false);
    }
    return c;
}

int32_t PrevDisplayedPar(const TDoc& doc, int32_t par, int32_t first) {
    int32_t i = par - 1;
    while (i > first && !IsParDisplayed(doc, i)) --i;
    return i;
}

// The next displayed paragraph up to last; -1 when none.
int32_t NextDisplayedPar(const TDoc& doc, int32_t par, int32_t last) {
    for (int32_t i = par + 1; i <= last; ++i)
        if (IsParDisplayed(doc, i)) return i;
    return -1;
}

}  // namespace

// At a paragraph start the previous word start is the mark of the previous displayed paragraph, unless the
// navigation range begins here.
void PrevWordStart(TDoc& doc, const TDocPosRec& pos, bool detectUrls, TDocPosRec& result) {
    result = pos;
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return;
    if (pos.CharIndex <= 0) {
        TDocRangeRec nav;
        doc.GetNavigationRange(nav);
        if (nav.StartPos.ParIndex >= pos.ParIndex) return;
        const int32_t prev = PrevDisplayedPar(doc, pos.ParIndex, nav.StartPos.ParIndex);
        SetDocPos(prev, std::max(0, doc.GetPar(prev)->GetCharCount() - 1), result);
        return;
    }
    const TParScan scan(doc, pos.ParIndex);
    const int32_t from = std::min(pos.CharIndex, scan.Count());
    SetDocPos(pos.ParIndex, from > 0 ? PrevWordStartInPar(doc, scan, from, detectUrls) : 0, result);
}

// From a paragraph's mark the next word start is the next displayed paragraph's start inside the navigation
// range, else the position after the mark; nothing moves at or after the range's end.
void NextWordStart(TDoc& doc, const TDocPosRec& pos, bool detectUrls, TDocPosRec& result) {
    result = pos;
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return;
    TDocRangeRec nav;
    doc.GetNavigationRange(nav);
    if (CompareDocPos(pos, nav.EndPos) >= 0) return;
    int32_t par = pos.ParIndex;
    int32_t c = std::max(0, pos.CharIndex);
    int32_t n = doc.GetPar(par)->GetCharCount();
    if (c >= n) {
        const int32_t next = NextDisplayedPar(doc, par, nav.EndPos.ParIndex);
        if (next < 0) return;
        par = next;
        c = 0;
        n = doc.GetPar(par)->GetCharCount();
        if (n <= 1) {
            SetDocPos(par, 0, result);
            return;
        }
    } else if (c == n - 1) {
        const int32_t next = NextDisplayedPar(doc, par, nav.EndPos.ParIndex);
        SetDocPos(next >= 0 ? next : par, next >= 0 ? 0 : n, result);
        return;
    }
    const TParScan scan(doc, par);
    SetDocPos(par, NextWordStartInPar(doc, scan, c, detectUrls), result);
}

int32_t PrevWordStartInParagraph(TDoc& doc, const TParScan& scan, int32_t from, bool detectUrls) {
    return from > 0 ? PrevWordStartInPar(doc, scan, std::min(from, scan.Count()), detectUrls) : 0;
}

int32_t NextWordStartInParagraph(TDoc& doc, const TParScan& scan, int32_t from, bool detectUrls) {
    return from < scan.Count() - 1 ? NextWordStartInPar(doc, scan, std::max(0, from), detectUrls) : from;
}

}  // namespace words_internal

using namespace words_internal;

void TDoc::GetNavigationRange(TDocRangeRec& range) {
    if (GetStateFlag(sfNavigateEditable))
        GetEditableTextRange(range);
    else
        GetCurrentStoryRange(range);
    int32_t last = range.EndPos.ParIndex;
    while (last > range.StartPos.ParIndex && !IsParDisplayed(*this, last)) --last;
    SetDocPos(last, GetPar(last)->GetCharCount(), range.EndPos);
}

// A Unicode character answers its own unit; a character outside the paragraph answers 0.
wchar_t TDoc::GetWideCharAt(int32_t parIndex, int32_t charIndex) {
    if (parIndex < 0 || parIndex >= GetParCount()) return 0;
    TPar* par = GetPar(parIndex);
    if (charIndex < 0 || charIndex >= par->GetCharCount()) return 0;
    const uint8_t cls = par->GetCharClass(charIndex);
    if (cls == kClassUnicode) {
        par->UpdateWideText();
        return par->GetWideText()[static_cast<size_t>(charIndex)];
    }
    if (cls < 128) return cls;
    TCharFormatRec f;
    par->GetFormatOfChar(charIndex, f);
    const uint8_t charset = FontCharset(f[cpFont]);
    const TCodePage cp = charset == kSymbolCharset ? 1252 : CharsetToCodePage(charset);
    const char byte = static_cast<char>(cls);
    wchar_t unit = cls;
    if (MultiByteToWideChar(cp, 0, &byte, 1, &unit, 1) != 1) unit = cls;
    return unit;
}

void TDoc::FindPrevWordStart(const TDocPosRec& pos, TDocPosRec& result) {
    PrevWordStart(*this, pos, TreatUrlsAsWords(), result);
}

void TDoc::FindNextWordStart(const TDocPosRec& pos, TDocPosRec& result) {
    NextWordStart(*this, pos, TreatUrlsAsWords(), result);
}

void TDoc::GetWordAt(const TDocPosRec& pos, TWordRec& word) {
    WordAt(*this, pos, WordSeparators, TreatUrlsAsWords(), word);
}

// The number may follow a hard break (a line break inside the paragraph) as well as stand at its start.
bool TDoc::IsNumberWord(const TWordRec& word, const std::string& text) {
    if (word.Length <= 0 || text.empty() || word.Pos.ParIndex < 0 || word.Pos.ParIndex >= GetParCount()) return false;
    const TPar* par = GetPar(word.Pos.ParIndex);
    const int32_t start = word.Pos.CharIndex, after = start + word.Length;
    if (start < 0 || after >= par->GetCharCount()) return false;
    if (start > 0 && !HardBreaks[par->GetCharClass(start - 1)]) return false;
    const bool singleLetter = text.size() == 1 && IsCharAlphaA(text[0]);
    if (!singleLetter) {
        const bool digits = std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digits && RomanToInt(LocaleUpperCase(text), -1) <= 0) return false;
    }
    return NumberEnds[par->GetCharClass(after)] != 0;
}
