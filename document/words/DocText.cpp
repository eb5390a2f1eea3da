// The text of words and ranges: narrow (the class bytes, special characters mapped) and UTF-16 (text runs in
// their fonts' code pages, special characters as text, as find patterns or as display names).
#include <windows.h>

#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "document/words/WordsInternal.h"
#include "document/words/WritingToolsQueries.h"
#include "document/fonts/FontQueries.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

using namespace words_internal;

namespace {

// Turns stored paragraph content into text along two paths. GetPlainText maps class bytes one at a
// time and consults no font. The wide methods walk the content stream, where a zero byte opens a
// fixed-size record and other bytes form text runs, each converted by the code page of the font in
// force. GetTextW and GetRangeTextW share one such walk, while GetParTextW has its own, which also
// blanks, uppercases and trims. The public methods clear the output and the helpers only append,
// so several paragraphs can gather in one string.
bool ValidPar(const TDoc& doc, int32_t index) {
    return index >= 0 && index < doc.GetParCount();
}

// One unit per byte: a code page that would merge bytes is converted byte by byte.
void AppendRun(uint32_t codePage, const uint8_t* p, int32_t n, bool doubleCarets, std::wstring& out) {
    // Marks where this run begins, so the fallback can drop the first attempt and the caret pass
    // leaves earlier text alone.
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    // The buffer has n units, so a return of n is taken as one unit per byte. Two bytes merged
    // into one character give fewer and a failed call gives 0; both take the fallback.
    if (MultiByteToWideChar(codePage, MB_PRECOMPOSED, reinterpret_cast<const char*>(p), n, out.data() + at, n) != n) {
        const std::wstring w = CodePageToWide(std::string_view(reinterpret_cast<const char*>(p), n), codePage);
        out.resize(at);
        out += w;
    }
    if (!doubleCarets || !std::memchr(p, '^', static_cast<size_t>(n))) return;
    // Going backwards keeps the indexes still to be visited valid, since an insertion moves only
    // what follows it: "a^b" becomes "a^^b". The doubled caret tells a literal one from the caret
    // that opens a pattern code.
    for (size_t i = out.size(); i-- > at;)
        if (out[i] == L'^') out.insert(i, 1, L'^');
}

void AppendPattern(uint8_t code, std::wstring& out) {
    out += L'^';
    out += static_cast<wchar_t>(FindPatternLetter(code));
}

struct TTextContext {
    uint32_t flags;
    bool cellsAsTabs;  // state flag 154
    // False for the document's last paragraph; otherwise it tells the last cell of a row from the
    // cells before it.
    bool nextParEndsRow;
};

// The first rule that applies decides; the order differs from character to character.
void AppendSpecial(uint8_t cls, const TTextContext& ctx, std::wstring& out) {
    const bool plain = ctx.flags & tfPlain, pattern = ctx.flags & tfFindPattern, names = ctx.flags & tfDisplayNames;
    switch (cls) {
        case scParEnd:
            // With tfPlain and tfDisplayNames together the name is written only into an empty
            // string: "abc" stays "abc". The string holds all text gathered so far, earlier
            // paragraphs of a range included. tfDisplayNames without tfPlain gives a line end.
            if (pattern) AppendPattern(cls, out);
            else if (plain && names) { if (out.empty()) out += L"<paragraph end mark>"; }
            else if (plain) out += L' ';
            else out += L"\r\n";
            break;
        case scColumnBreak:
        case scLineBreak:
            if (pattern) AppendPattern(cls, out);
            else if (names) out += cls == scColumnBreak ? L"<column break>" : L"<line break>";
            else if (plain) out += L' ';
            else out += L"\r\n";
            break;
        case scPageBreak:
            // Names come before patterns here, the reverse of column and line breaks, so with both
            // flags set a page break is named but a line break is a pattern.
            if (names) out += L"<page break>";
            else if (pattern) AppendPattern(cls, out);
            else if (plain) out += L' ';
            else out += L'\f';
            break;
        case scTab:
            if (names) out += L"<tab character>";
            else if (pattern) AppendPattern(cls, out);
            else if (plain) out += L' ';
            else out += L'\t';
            break;
        case scNoBreakSpace:
            out += ctx.flags & tfKeepNoBreakSpaces ? L'\x00A0' : L' ';
            break;
        case scNoBreakHyphen:
            out += L'-';
            break;
        case scEmDash:
        case scEnDash:
            if (pattern) AppendPattern(cls, out);
            else out += cls == scEmDash ? L'\x2014' : L'\x2013';
            break;
        case scEnSpace:
        case scEmSpace:
        case scFourPerEmSpace:
            if (plain) out += L' ';
            else out += cls == scEnSpace ? L'\x2002' : cls == scEmSpace ? L'\x2003' : L'\x2005';
            break;
        case kClassSectionBreak:
            // tfPlain beats tfDisplayNames here: with both set a section break is a space,
            // although a page break would be named.
            if (pattern) AppendPattern(cls, out);
            else if (plain) out += L' ';
            else if (names) out += L"<section break>";
            else out += L"\r\n";
            break;
        case kClassCellEnd:
            // With cellsAsTabs, a row of cells A and B reads A, tab, B, line end: the last cell
            // closes the line and the row end adds nothing. Without it each cell gives a line end
            // and the row end gives one more.
            if (plain) out += L' ';
            else if (ctx.cellsAsTabs && !ctx.nextParEndsRow) out += L'\t';
            else out += L"\r\n";
            break;
        case kClassRowEnd:
            if (plain) out += L' ';
            else if (!ctx.cellsAsTabs) out += L"\r\n";
            break;
        case kClassAnchoredObject:
            if (pattern) AppendPattern(cls, out);
            else if (names) out += L"<picture>";
            else out += L' ';
            break;
        default:  // optional hyphens, note marks and anything unknown give nothing
            break;
    }
}

// Appends characters [first, end) of the paragraph; end at the character count includes the mark's record.
void AppendTextW(TDoc& doc, int32_t parIndex, int32_t first, int32_t end, uint32_t flags, std::wstring& out) {
    TPar* par = doc.GetPar(parIndex);
    // Comes before the count and the stream pointer are read, so that both describe the normalized
    // content.
    par->NormalizeContent();
    const int32_t n = par->GetCharCount();
    first = std::clamp(first, 0, n);
    end = std::clamp(end, first, n);
    // Past this point first is below n, so it names a real character whose format can be asked
    // for.
    if (first == end) return;
    TCharFormatRec f;
    // The record that set the font may lie before first, so the starting code page comes from the
    // character's own format. Font records met in the walk then replace it for the runs after
    // them.
    par->GetFormatOfChar(first, f);
    uint32_t codePage = TextCodePageOfFont(f[cpFont]);
    const TTextContext ctx{flags, doc.GetStateFlag(sfCellsAsTabs),
                           parIndex + 1 < doc.GetParCount() && doc.IsRowEndPar(parIndex + 1)};
    const uint8_t* p = par->Content.Data();
    const int32_t from = par->CharToStreamOffset(first);
    const int32_t to = end >= n ? par->Content.Length() : par->CharToStreamOffset(end);
    for (int32_t off = from; off < to;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, to - off);
            AppendRun(codePage, p + off, run, flags & tfFindPattern, out);
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        if (kind == cpFont)
            codePage = TextCodePageOfFont(value);
        else if (kind == ckUnicodeChar)
            out += static_cast<wchar_t>(value);
        else if (IsCharacterKind(kind))
            AppendSpecial(ClassOfRecord(kind, value), ctx, out);
        // Records that write nothing must still be stepped over whole, or their remaining bytes
        // would be read as text.
        off += kRecordSize;
    }
}

// The end of the part of a range that lies in its first paragraph, before that paragraph's mark.
int32_t EndInFirstPar(const TDoc& doc, const TDocRangeRec& range) {
    const int32_t n = doc.GetPar(range.StartPos.ParIndex)->GetCharCount();
    const int32_t end = range.EndPos.ParIndex == range.StartPos.ParIndex ? range.EndPos.CharIndex : n;
    // With five letters and the mark, n is 6, and both an end at 6 and an end in a later paragraph
    // give 5. The result can lie before the range's start, so callers hold the length at 0 or
    // more.
    return std::min(end, n - 1);
}

}  // namespace

// A class that no branch matches adds nothing, so the text can be shorter than word.Length. A
// paragraph index outside the document gives an empty text.
void TDoc::GetPlainText(const TWordRec& word, std::string& text) {
    text.clear();
    if (!ValidPar(*this, word.Pos.ParIndex)) return;
    const TPar* par = GetPar(word.Pos.ParIndex);
    const int32_t n = par->GetCharCount();
    const int32_t first = std::clamp(word.Pos.CharIndex, 0, n);
    // With n = 6, a word at 4 of length 10 is cut to characters 4 and 5; a negative length gives
    // nothing.
    const int32_t end = std::clamp(first + std::max(0, word.Length), first, n);
    text.reserve(static_cast<size_t>(end - first));
    for (int32_t i = first; i < end; ++i) {
        const uint8_t c = par->GetCharClass(i);
        // The range tests below depend on the numeric order of the sc codes. The dashes become
        // bytes 151 and 150, their places in Windows-1252.
        if (c >= 32)
            text += static_cast<char>(c);
        else if ((c >= scColumnBreak && c <= scTab) || c == scNoBreakSpace || (c >= scEnSpace && c <= scFourPerEmSpace))
            text += ' ';
        else if (c == scNoBreakHyphen)
            text += '-';
        else if (c == scEmDash)
            text += static_cast<char>(151);
        else if (c == scEnDash)
            text += static_cast<char>(150);
    }
}

void TDoc::GetTextW(const TWordRec& word, uint32_t flags, std::wstring& text) {
    text.clear();
    if (!ValidPar(*this, word.Pos.ParIndex)) return;
    // A negative start is raised before the length is added, so the length counts from 0;
    // AppendTextW cuts an end that is too far.
    const int32_t first = std::max(0, word.Pos.CharIndex);
    AppendTextW(*this, word.Pos.ParIndex, first, first + std::max(0, word.Length), flags, text);
}

// A range that reaches into later paragraphs gives only the rest of its first one, without the
// mark. A start at or after that end gives an empty text.
void TDoc::GetRangeTextInPar(const TDocRangeRec& range, std::string& text) {
    text.clear();
    if (!ValidPar(*this, range.StartPos.ParIndex)) return;
    TWordRec word{range.StartPos, 0};
    word.Length = std::max(0, EndInFirstPar(*this, range) - range.StartPos.CharIndex);
    GetPlainText(word, text);
}

void TDoc::GetRangeTextInParW(const TDocRangeRec& range, uint32_t flags, std::wstring& text) {
    text.clear();
    if (!ValidPar(*this, range.StartPos.ParIndex)) return;
    TWordRec word{range.StartPos, 0};
    word.Length = std::max(0, EndInFirstPar(*this, range) - range.StartPos.CharIndex);
    GetTextW(word, flags, text);
}

// The paragraphs between the ends are taken whole, marks included; the ends are clamped to the document.
void TDoc::GetRangeTextW(const TDocRangeRec& range, uint32_t flags, std::wstring& text) {
    text.clear();
    const int32_t last = GetParCount() - 1;
    const int32_t startPar = std::clamp(range.StartPos.ParIndex, 0, last);
    const int32_t endPar = std::clamp(range.EndPos.ParIndex, 0, last);
    if (endPar < startPar) return;
    if (startPar == endPar) {
        // An end at the character count takes the mark too, which GetRangeTextInParW would leave
        // out.
        AppendTextW(*this, startPar, range.StartPos.CharIndex, range.EndPos.CharIndex, flags, text);
        return;
    }
    // From paragraph 2, character 3 to paragraph 4, character 1, this takes paragraph 2 from
    // character 3 through its mark, all of paragraph 3 and one character of paragraph 4.
    AppendTextW(*this, startPar, range.StartPos.CharIndex, GetPar(startPar)->GetCharCount(), flags, text);
    for (int32_t i = startPar + 1; i < endPar; ++i) AppendTextW(*this, i, 0, GetPar(i)->GetCharCount(), flags, text);
    AppendTextW(*this, endPar, 0, range.EndPos.CharIndex, flags, text);
}

// What layout-free readers of a paragraph want (navigation lists, outlines): symbol-font text blanked, dashes as
// hyphens, capitals as shown, the list label in front.
void TDoc::GetParTextW(int32_t parIndex, std::wstring& text) {
    text.clear();
    if (!ValidPar(*this, parIndex)) return;
    TPar* par = GetPar(parIndex);
    par->NormalizeContent();
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    // The walk starts at offset 0, so this font holds until the first font record.
    int32_t font = DefaultCharFormat[cpFont];
    text.reserve(static_cast<size_t>(par->GetCharCount()));
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            if (FontCharset(font) == kSymbolCharset)
                text.append(static_cast<size_t>(run), L' ');
            else
                AppendRun(TextCodePageOfFont(font), p + off, run, false, text);
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        if (kind == cpFont) {
            font = value;
        } else if (kind == ckUnicodeChar) {
            text += static_cast<wchar_t>(value);
        } else if (IsCharacterKind(kind)) {
            // Character records other than ckSpecialChar get code 0 and so become a space, as do
            // tabs and breaks.
            const uint8_t code = kind == ckSpecialChar ? static_cast<uint8_t>(value) : 0;
            text += code == scNoBreakHyphen || code == scEmDash || code == scEnDash ? L'-' : L' ';
        }
        off += kRecordSize;
    }
    // The text as shown: its mark does not count.
    TDocRangeRec whole;
    SetDocRange(parIndex, 0, parIndex, std::max(0, par->GetCharCount() - 1), whole);
    TCharFormatRec common;
    GetCommonCharFormat(nullptr, whole, common);
    // Neither 0 nor kUndefined counts as on, so without one definite value for the whole text its
    // case stays as typed.
    const auto on = [](int32_t v) { return v != 0 && v != kUndefined; };
    if ((on(common[cpSmallCaps]) || on(common[cpAllCaps])) && !text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    std::wstring label;
    // Joined after the uppercasing, so the label keeps its own case, and before the trimming, so
    // spaces between label and text survive.
    par->GetListLabelText(label);
    text.insert(0, label);
    const size_t firstChar = text.find_first_not_of(L' ');
    if (firstChar == std::wstring::npos) {
        text.clear();
        return;
    }
    // The tail goes first because cutting the front would shift the positions: "  ab  " is cut to
    // 4 units, then loses the first 2.
    text.erase(text.find_last_not_of(L' ') + 1);
    text.erase(0, firstChar);
}
