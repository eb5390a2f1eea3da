// Sentences: whether a position starts one, the bounds of the sentence around a position, and the title that
// a document's first sentence gives.
//
// A sentence starts at a paragraph start, after a bullet, and after white space that follows a sentence end
// ("!", "." or "?") unless the word before is an abbreviation ("e.g.", or one of the language's list) or an
// ellipsis. A list number at a paragraph start ("1.", "b)", "iv.") belongs to the sentence after it.
#include <windows.h>

#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "document/words/WordsInternal.h"
#include "document/words/WritingToolsQueries.h"
#include "document/fonts/FontQueries.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"

using namespace words_internal;

namespace {

constexpr int32_t kLangEnglish = 9;

bool IsPrimaryLanguage(int32_t language, int32_t primary) {
    return language != kUndefined && (language & 0x3FF) == primary;
}

// Inside a sentence word "-", "." and the no-break hyphen do not separate: "e.g.", "U.S.", "well-known".
const TByteTable& SentenceWordSeparators() {
    static TByteTable table;
    table = WordSeparators;  // follows the apostrophe switches of the moment
    table['-'] = table['.'] = table[scNoBreakHyphen] = 0;
    return table;
}

bool IsLetter(char c) {
    return IsCharAlphaA(c) != 0;
}

// Single letters each followed by a period, at least two of them: "e.g.", "U.S.A.".
bool IsLetterPeriodAbbreviation(const std::string& text) {
    if (text.size() < 4 || text.size() % 2 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 2)
        if (!IsLetter(text[i]) || text[i + 1] != '.') return false;
    return true;
}

// A bullet: "*", a private-use character or a symbol-font character, then a tab or a space.
bool StartsWithBullet(TDoc& doc, const TParScan& scan) {
    if (scan.Count() < 2) return false;
    const uint8_t second = scan.Class(1);
    if (second != scTab && !IsSpaceClass(second)) return false;
    const uint8_t first = scan.Class(0);
    if (first == '*') return true;
    const wchar_t unit = doc.GetWideCharAt(scan.ParIndex(), 0);
    if (first == kClassUnicode && unit >= 0xE000 && unit <= 0xF8FF) return true;
    TStateFlagScope ignoreFields(doc, sfIgnoreFieldBounds, true);
    TCharFormatRec f;
    doc.GetCharFormatInPar(scan.ParIndex(), 0, f);
    return FontCharset(f[cpFont]) == kSymbolCharset;
}

TDocPosRec PosIn(int32_t par, int32_t c) {
    TDocPosRec pos{};
    SetDocPos(par, c, pos);
    return pos;
}

}  // namespace

bool TDoc::IsSentenceStart(const TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= GetParCount()) return false;
    const int32_t pi = pos.ParIndex;
    const TParScan scan(*this, pi);
    const int32_t n = scan.Count();
    int32_t c = std::clamp(pos.CharIndex, 0, n);
    // Opening quotes (and in Spanish the inverted marks) belong to the sentence they open.
    int32_t spanish = -1;
    const auto isSpanish = [&] {
        if (spanish < 0) spanish = IsPrimaryLanguage(GetLanguageAt(pi, pos.CharIndex), kLangSpanish) ? 1 : 0;
        return spanish == 1;
    };
    while (c > 0 && (QuoteChars[scan.Class(c - 1)] || (InvertedMarks[scan.Class(c - 1)] && isSpanish()))) --c;
    if (c == 0) return true;
    if (c == 2 && StartsWithBullet(*this, scan)) return true;
    if (!WhiteChars[scan.Class(c - 1)]) return false;
    while (c > 0 && (WhiteChars[scan.Class(c - 1)] || QuoteChars[scan.Class(c - 1)])) --c;
    if (c == 0) return true;
    const int32_t runStart = c;  // the white run (with its quotes) begins here

    const bool urls = TreatUrlsAsWords();
    const int32_t prev = PrevWordStartInParagraph(*this, scan, c, urls);
    TWordRec word;
    WordAt(*this, PosIn(pi, prev), SentenceWordSeparators(), urls, word);
    const int32_t start = word.Pos.CharIndex;
    int32_t end = start + word.Length;
    while (end < n && !WhiteChars[scan.Class(end)] && !SentenceEnds[scan.Class(end)]) ++end;
    while (end < n && SentenceEnds[scan.Class(end)]) ++end;
    if (end == start) return true;

    std::string text;
    GetPlainText(word, text);
    if (IsNumberWord(word, text)) return true;
    if (start == 0 && scan.Class(0) == scNoteReference) return true;  // the text of a note, after its mark

    const uint8_t before = scan.Class(runStart - 1);
    if (!SentenceEnds[before]) return false;
    if (end < n && QuoteChars[scan.Class(end)] && scan.Class(end - 1) != '.') return false;
    const auto classAt = [&](int32_t i) { return i >= 0 ? scan.Class(i) : uint8_t{0}; };
    if (before == '.' && classAt(runStart - 2) == '.' && classAt(runStart - 3) == '.') return false;
    if (before == '.' && classAt(runStart - 2) == ' ' && classAt(runStart - 3) == '.' &&
        classAt(runStart - 4) == ' ' && classAt(runStart - 5) == '.' &&
        IsPrimaryLanguage(GetLanguageAt(pi, runStart), kLangEnglish))
        return false;

    TWordRec extended{word.Pos, end - start};
    GetPlainText(extended, text);
    if (IsLetterPeriodAbbreviation(text)) return false;
    if ((start == 0 || WhiteChars[scan.Class(start - 1)]) && IsListedAbbreviation(GetLanguageAt(pi, start + 1), text))
        return false;
    return true;
}

// The sentence never takes its paragraph's mark; its end steps back over trailing white space.
void TDoc::GetSentenceRange(const TDocPosRec& pos, TDocRangeRec& range) {
    range.StartPos = range.EndPos = pos;
    if (pos.ParIndex < 0 || pos.ParIndex >= GetParCount()) return;
    const int32_t pi = pos.ParIndex;
    const TParScan scan(*this, pi);
    const int32_t n = scan.Count();
    const bool urls = TreatUrlsAsWords();
    std::string text;

    TWordRec word;
    GetWordAt(pos, word);
    if (word.Length > 0) {
        GetPlainText(word, text);
        if (IsNumberWord(word, text)) {
            const int32_t next = NextWordStartInParagraph(*this, scan, word.Pos.CharIndex + word.Length, urls);
            GetWordAt(PosIn(pi, next), word);
        }
    }
    int32_t start, end;
    if (word.Length == 0) {
        const int32_t from = std::clamp(pos.CharIndex, 0, n);
        start = std::min(NextWordStartInParagraph(*this, scan, from, urls), std::max(0, n - 1));
        end = start + 1;
    } else {
        start = word.Pos.CharIndex;
        end = start + word.Length;
    }

    while (start > 0 && !IsSentenceStart(PosIn(pi, start))) {
        const int32_t prev = PrevWordStartInParagraph(*this, scan, start, urls);
        if (prev >= start) break;
        start = prev;
    }
    if (start > 0) {
        GetWordAt(PosIn(pi, PrevWordStartInParagraph(*this, scan, start, urls)), word);
        GetPlainText(word, text);
        if (word.Length > 0 && word.Pos.CharIndex < start && IsNumberWord(word, text)) start = word.Pos.CharIndex;
    }
    end = std::max(end, start + 1);

    const bool spanish = IsPrimaryLanguage(GetLanguageAt(pi, start + 1), kLangSpanish);
    const auto opens = [&](uint8_t cls) { return QuoteChars[cls] || (spanish && InvertedMarks[cls]); };
    while (start > 0 && opens(scan.Class(start - 1))) --start;
    while (end < n - 1 && opens(scan.Class(end))) ++end;

    while (end < n - 1 && !IsSentenceStart(PosIn(pi, end))) {
        const int32_t next = NextWordStartInParagraph(*this, scan, end, urls);
        end = next > end ? std::min(next, n - 1) : n - 1;
    }
    end = std::min(end, n);
    while (end > start && WhiteChars[scan.Class(end - 1)]) --end;
    SetDocRange(pi, start, pi, end, range);
}

// Texts that clean to nothing (only spaces and control characters) do not count as the first sentence.
void TDoc::GetTitleFromText(const std::string& defaultName, bool forTitle, std::string& result) {
    const int32_t last = GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last; ++i) {
        if (GetPar(i)->GetCharCount() <= 1) continue;
        TDocRangeRec sentence;
        GetSentenceRange(PosIn(i, 0), sentence);
        std::string text;
        GetRangeTextInPar(sentence, text);
        while (!text.empty() && SentenceEnds[static_cast<uint8_t>(text.back())]) text.pop_back();
        std::string cleaned = text;
        CleanTitleText(cleaned, forTitle);
        if (cleaned.empty()) continue;
        result = TitleFromSentence(text, defaultName, forTitle);
        return;
    }
    result = defaultName;
}
