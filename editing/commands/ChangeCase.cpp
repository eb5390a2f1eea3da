// Change case. Each paragraph piece is rewritten in place: the characters keep their count and kinds, so one
// record per paragraph exchanges its content stream whole. Bytes are mapped through a table per code page and
// language, so a long document costs a table lookup per character.
#include "editing/commands/ChangeCase.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/services/DocWatcher.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "document/fonts/FontManager.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/undo/FormatRecords.h"
#include "editing/undo/Operation.h"
#include "editing/undo/ParContentRecord.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/FormatRec.h"
#include "foundation/settings/Options.h"

namespace {

constexpr uint8_t kNoCaseRestore = 122;
constexpr int32_t kEnglish = 0x409;
constexpr uint8_t kLangFrench = 0x0C, kLangItalian = 0x10;

// Per code page and language: each byte's upper and lower case and what kind of character it is.
struct TCaseTable {
    uint8_t upper[256], lower[256];
    uint8_t alnum[256], isUpper[256], isLower[256];
    TCodePage codePage;
};

// Tables are built on first use and kept in the static map for the rest of the run. TItem holds
// bare pointers to them, and the unique_ptr keeps each address fixed while the map grows, so an
// entry must not be erased or rebuilt.
const TCaseTable& CaseTable(TCodePage codePage, LCID lcid) {
    static std::map<std::pair<TCodePage, LCID>, std::unique_ptr<TCaseTable>> tables;
    auto& slot = tables[{codePage, lcid}];
    if (slot) return *slot;
    slot = std::make_unique<TCaseTable>();
    TCaseTable& t = *slot;
    t.codePage = codePage;
    for (int b = 0; b < 256; ++b) {
        t.upper[b] = t.lower[b] = static_cast<uint8_t>(b);
        t.alnum[b] = t.isUpper[b] = t.isLower[b] = 0;
        // Control bytes keep the defaults set just above: they map to themselves and count as
        // neither letter nor digit.
        if (b < 32) continue;
        const char in = static_cast<char>(b);
        wchar_t w = 0;
        // A byte that is no character by itself in this code page, such as the lead byte of a
        // double-byte pair, fails here and keeps the identity mapping, so changing case cannot
        // alter it.
        if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, &w, 1) != 1) continue;
        t.alnum[b] = IsCharAlphaNumericW(w) ? 1 : 0;
        t.isUpper[b] = IsCharUpperW(w) ? 1 : 0;
        t.isLower[b] = IsCharLowerW(w) ? 1 : 0;
        for (int k = 0; k < 2; ++k) {
            wchar_t mapped = w;
            LCMapStringW(lcid, k == 0 ? LCMAP_UPPERCASE : LCMAP_LOWERCASE, &w, 1, &mapped, 1);
            char out = 0;
            BOOL lossy = FALSE;
            // The other case is taken only when the code page holds that exact character. Without
            // the no-best-fit flag and the lossy check, a missing capital could come back as a
            // similar letter or a question mark.
            if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &mapped, 1, &out, 1, nullptr, &lossy) == 1 &&
                !lossy)
                (k == 0 ? t.upper : t.lower)[b] = static_cast<uint8_t>(out);
        }
    }
    return t;
}

// Maps a single UTF-16 unit to a single unit. If the system call fails, the unit comes back
// unchanged.
wchar_t MapWide(LCID lcid, DWORD how, wchar_t w) {
    wchar_t mapped = w;
    LCMapStringW(lcid, how, &w, 1, &mapped, 1);
    return mapped;
}

// One character of a paragraph as the rewrite sees it.
struct TItem {
    int32_t off = 0;        // stream offset of its item
    uint8_t type = 2;       // 0 text byte, 1 Unicode record, 2 anything else
    uint16_t code = 0;      // the byte or the UTF-16 unit
    const TCaseTable* table = nullptr;
    LCID lcid = kEnglish;
    int32_t font = 0;
    uint16_t result = 0;    // the rewritten byte or unit
};

// Falls back to 1252 when the font's character set has no code page of its own, so CaseTable
// always gets a definite one.
TCodePage CodePageOfFont(int32_t font) {
    const TCodePage cp = CharsetToCodePage(FontManager().RegFontCharset(font));
    return cp == kNoCodePage || cp == 0 ? 1252 : cp;
}

// The paragraph's characters before its mark, with the font and language in effect at each.
void ReadParagraph(TDoc& doc, const TPar& par, std::vector<TItem>& items) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    const int32_t count = par.GetCharCount() - 1;
    items.clear();
    items.reserve(static_cast<size_t>(std::max(0, count)));
    // Text ahead of the first font or language record is read with the program-wide defaults.
    int32_t font = DefaultCharFormat[cpFont];
    int32_t language = DefaultCharFormat[cpLanguage];
    const int32_t docLanguage = doc.DocDefaultCharFormat[cpLanguage];
    // The language falls back in two steps: the character's own, then the document default, then
    // English. Only the low 16 bits go into the LCID, which is also part of the key in CaseTable.
    auto lcidOf = [&](int32_t lang) -> LCID {
        if (lang == kUndefined || lang <= 0) lang = docLanguage == kUndefined || docLanguage <= 0 ? kEnglish : docLanguage;
        return static_cast<LCID>(lang & 0xFFFF);
    };
    LCID lcid = lcidOf(language);
    const TCaseTable* table = &CaseTable(CodePageOfFont(font), lcid);
    // In the stream a nonzero byte is text, and a zero byte opens a record of kRecordSize bytes
    // with its kind in the second byte. Each character yields one item, so items[i] is character i
    // of the paragraph while off is its place in the stream. For "ab", a font record and "c", the
    // offsets are 0, 1 and 2 + kRecordSize.
    for (int32_t off = 0; off < n && static_cast<int32_t>(items.size()) < count;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            for (int32_t k = 0; k < run && static_cast<int32_t>(items.size()) < count; ++k) {
                TItem item;
                item.off = off + k;
                item.type = 0;
                item.code = p[off + k];
                item.table = table;
                item.lcid = lcid;
                item.font = font;
                items.push_back(item);
            }
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        // Font and language records are no characters. They switch the table and LCID for the
        // items after them, so one paragraph can mix code pages.
        if (kind == cpFont || kind == cpLanguage) {
            (kind == cpFont ? font : language) = value;
            lcid = lcidOf(language);
            table = &CaseTable(CodePageOfFont(font), lcid);
        } else if (IsCharacterKind(kind)) {
            TItem item;
            item.off = off;
            item.type = kind == ckUnicodeChar ? 1 : 2;
            item.code = static_cast<uint16_t>(value);
            item.table = table;
            item.lcid = lcid;
            item.font = font;
            items.push_back(item);
        }
        off += kRecordSize;
    }
}

// Text bytes are looked up in the item's own table because the same byte differs by code page:
// 0xE9 is é in 1252 and й in 1251. Items of type 2 are never letters or digits, so they end a word
// in Analyse.
bool IsAlnum(const TItem& i) {
    return i.type == 0 ? i.table->alnum[i.code] != 0 : i.type == 1 && IsCharAlphaNumericW(i.code);
}
bool IsUpper(const TItem& i) {
    return i.type == 0 ? i.table->isUpper[i.code] != 0 : i.type == 1 && IsCharUpperW(i.code);
}
bool IsLower(const TItem& i) {
    return i.type == 0 ? i.table->isLower[i.code] != 0 : i.type == 1 && IsCharLowerW(i.code);
}
uint16_t Upper(const TItem& i) {
    return i.type == 0 ? i.table->upper[i.code] : i.type == 1 ? MapWide(i.lcid, LCMAP_UPPERCASE, i.code) : i.code;
}
uint16_t LowerItem(const TItem& i) {
    return i.type == 0 ? i.table->lower[i.code] : i.type == 1 ? MapWide(i.lcid, LCMAP_LOWERCASE, i.code) : i.code;
}
bool IsSpaceItem(const TItem& i) {
    return (i.type == 0 && i.code == ' ') || (i.type == 2 && (i.code == 11 || (i.code >= 18 && i.code <= 20) ||
                                                              i.code == 9 || i.code == 7));
}
bool IsSentenceEnd(const TItem& i) {
    return i.type == 0 && (i.code == '.' || i.code == '!' || i.code == '?');
}
// Only text bytes count as apostrophes; one stored as a Unicode record ends the word instead. 145
// and 146 are the curly single quotes of the Windows code pages.
bool IsApostrophe(const TItem& i) {
    return i.type == 0 && (i.code == 39 || i.code == 96 || i.code == 145 || i.code == 146);
}
// The low byte of the LCID is enough to tell the language whatever the country: 0x40C and 0xC0C
// are both French. There the apostrophe splits words, so heading case makes "l'eau" into "L'Eau",
// while the English "don't" stays one word.
bool ApostropheSeparates(LCID lcid) {
    const uint8_t primary = lcid & 0xFF;
    return primary == kLangFrench || primary == kLangItalian;
}

// Sentence and word structure of the paragraph, for sentence and heading case.
struct TStructure {
    std::vector<int32_t> sentence, word;       // index per item, -1 outside words
    std::vector<uint8_t> sentenceCaps;          // the sentence has letters, none of them lower case
    std::vector<int32_t> sentenceFirstLetter;   // item index, -1 for none
    std::vector<uint8_t> wordCaps;
    std::vector<int32_t> wordStart;
};

void Analyse(const std::vector<TItem>& items, TStructure& s) {
    const auto n = static_cast<int32_t>(items.size());
    s.sentence.assign(n, 0);
    s.word.assign(n, -1);
    int32_t current = 0;
    bool ended = false;
    s.sentenceCaps.push_back(1);
    s.sentenceFirstLetter.push_back(-1);
    std::vector<uint8_t> hasLetter{0};
    for (int32_t i = 0; i < n; ++i) {
        const TItem& it = items[i];
        // A new sentence opens at the first item that is neither a space nor another end mark, so
        // the spaces after a full stop still belong to the sentence before. In "Wait... what" the
        // second sentence starts at the w.
        if (ended && !IsSpaceItem(it) && !IsSentenceEnd(it)) {
            ++current;
            s.sentenceCaps.push_back(1);
            s.sentenceFirstLetter.push_back(-1);
            hasLetter.push_back(0);
            ended = false;
        }
        // An end mark counts only with a space item right after it, which keeps "3.14" in one
        // sentence.
        if (IsSentenceEnd(it) && i + 1 < n && IsSpaceItem(items[i + 1])) ended = true;
        s.sentence[i] = current;
        // A digit qualifies as the first letter too. In "3 dogs" the 3 takes that place, and
        // sentence case leaves the d small.
        if (IsAlnum(it) && s.sentenceFirstLetter[current] < 0) s.sentenceFirstLetter[current] = i;
        if (IsLower(it)) s.sentenceCaps[current] = 0;
        if (IsUpper(it)) hasLetter[current] = 1;
        const bool wordChar = IsAlnum(it) || (IsApostrophe(it) && !ApostropheSeparates(it.lcid));
        if (!wordChar) continue;
        if (i == 0 || s.word[i - 1] < 0) {
            s.wordStart.push_back(i);
            s.wordCaps.push_back(0);
        }
        s.word[i] = static_cast<int32_t>(s.wordStart.size()) - 1;
    }
    // Until here the flag says only that no lower-case letter was seen. Combining it with
    // hasLetter clears it for sentences without capitals, such as "123 456".
    for (size_t k = 0; k < s.sentenceCaps.size(); ++k) s.sentenceCaps[k] = s.sentenceCaps[k] && hasLetter[k];
    std::vector<uint8_t> wordHasUpper(s.wordStart.size(), 0), wordHasLower(s.wordStart.size(), 0);
    for (int32_t i = 0; i < n; ++i) {
        if (s.word[i] < 0) continue;
        if (IsUpper(items[i])) wordHasUpper[s.word[i]] = 1;
        if (IsLower(items[i])) wordHasLower[s.word[i]] = 1;
    }
    // A word is in capitals when it has at least one upper-case and no lower-case letter, so "3D"
    // and a lone "A" qualify.
    for (size_t w = 0; w < s.wordStart.size(); ++w) s.wordCaps[w] = wordHasUpper[w] && !wordHasLower[w];
}

// The running state of one command.
struct TCaseRun {
    uint8_t kind = ckUpper;
    int fromLayout = 0, toLayout = 0;
    int32_t targetCharset = 0;
    TCodePage targetCodePage = 1252;
};

const TKeyboardLayoutServices& Layouts();

// The character the same key gives in the target layout, as a byte of the target code page; the byte itself
// when there is none.
uint8_t ConvertByLayout(const TItem& item, const TCaseRun& run) {
    // The byte is decoded in its own code page, moved to the other layout, then encoded in the
    // target code page. From a US to a Russian layout, g (0x67) becomes п, 0xEF in 1251. That byte
    // reads correctly only in a font of the target character set, which is why
    // TransformParagraphText moves the fonts in the same record.
    const char in = static_cast<char>(item.code);
    wchar_t w = 0;
    if (MultiByteToWideChar(item.table->codePage, 0, &in, 1, &w, 1) != 1) return static_cast<uint8_t>(item.code);
    const wchar_t target = Layouts().keyToChar(w, run.fromLayout, run.toLayout);
    if (!target) return static_cast<uint8_t>(item.code);
    char out = 0;
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(run.targetCodePage, WC_NO_BEST_FIT_CHARS, &target, 1, &out, 1, nullptr, &lossy) != 1 ||
        lossy)
        return static_cast<uint8_t>(item.code);
    return static_cast<uint8_t>(out);
}

// Looks for the same face group in the other character set. When there is none the index is
// negative and the old font stays.
int32_t FontInCharset(int32_t font, int32_t charset) {
    TFontManager& fonts = FontManager();
    const int32_t moved = fonts.GetFontIndexForCharset(fonts.RegFontOf(font).faceGroup, charset);
    return moved < 0 ? font : moved;
}

// Rewrites the characters start..end of the paragraph; true when a record was made.
bool TransformParagraphText(TDoc& doc, int32_t parIndex, int32_t start, int32_t end, const TCaseRun& run) {
    TPar* par = doc.GetPar(parIndex);
    par->NormalizeContent();
    std::vector<TItem> items;
    ReadParagraph(doc, *par, items);
    // ReadParagraph leaves out the paragraph mark, so this limit keeps the mark out of the rewrite
    // whatever end was passed.
    end = std::min<int32_t>(end, static_cast<int32_t>(items.size()));
    if (start >= end) return false;
    TStructure s;
    // The whole paragraph is analysed, not just start..end. A range that begins in mid-sentence
    // therefore gets no false capital, and words cut by its edges are judged as a whole.
    if (run.kind == ckSentence || run.kind == ckHeading) Analyse(items, s);
    bool changed = false, capitalSet = false, passCapital = false;
    for (int32_t i = start; i < end; ++i) {
        TItem& it = items[i];
        it.result = it.code;
        if (it.type == 2) continue;
        switch (run.kind) {
        case ckUpper: it.result = Upper(it); break;
        case ckLower: it.result = LowerItem(it); break;
        case ckInvert: {
            const uint16_t lower = LowerItem(it);
            // If lowering changes the character it was a capital; otherwise the upper case is
            // tried. Characters without case come out the same from both.
            it.result = lower != it.code ? lower : Upper(it);
            break;
        }
        case ckSentence: {
            const int32_t sentence = s.sentence[i];
            // The first letter goes up. A sentence all in capitals is lowered throughout; in
            // others, only letters inside mixed-case words are, so initials and all-capital words
            // survive. "he met NASA in PAris" becomes "He met NASA in Paris", and "HELLO THERE."
            // becomes "Hello there."
            const bool first = s.sentenceFirstLetter[sentence] == i;
            const int32_t w = s.word[i];
            if (first) it.result = Upper(it);
            else if (s.sentenceCaps[sentence]) it.result = LowerItem(it);
            else if (w >= 0 && s.wordStart[w] != i && !s.wordCaps[w]) it.result = LowerItem(it);
            break;
        }
        case ckHeading: {
            const int32_t w = s.word[i];
            // A word in capitals is left alone unless its whole sentence is in capitals. "NASA
            // report" becomes "NASA Report", but "NASA REPORT" becomes "Nasa Report".
            if (w < 0 || (s.wordCaps[w] && !s.sentenceCaps[s.sentence[i]])) break;
            const bool wordFirst = s.wordStart[w] == i;
            if (wordFirst && IsAlnum(it)) {
                it.result = Upper(it);
                capitalSet = true;
            } else if (wordFirst) {
                passCapital = !capitalSet;
            } else if (passCapital && IsAlnum(it)) {
                it.result = Upper(it);
                capitalSet = true;
                passCapital = false;
            } else {
                it.result = LowerItem(it);
            }
            break;
        }
        case ckLayout:
            if (it.type == 0) it.result = ConvertByLayout(it, run);
            break;
        default: break;
        }
        // For example, lowering a Ÿ record (U+0178) would give U+00FF, which is below 256, so the
        // Ÿ is kept.
        if (it.type == 1 && it.result < 256) it.result = it.code;  // a Unicode character stays one
        if (it.result != it.code) changed = true;
    }
    // Layout and character-set conversions also rewrite fonts, so they make a record even when no
    // character changes.
    const bool fonts = run.kind == ckLayout || run.kind == ckCharset;
    if (!changed && !fonts) return false;

    auto* record = new TSwapParContentOperation(&doc);
    record->ParIndex = parIndex;
    TMemory& out = record->Content;
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    if (!fonts) {
        // Here nothing is inserted or removed, so the offsets collected from the old stream are
        // valid in the copy as well.
        out.Assign(par->Content);
        uint8_t* q = out.Data();
        for (int32_t i = start; i < end; ++i) {
            const TItem& it = items[i];
            if (it.result == it.code) continue;
            if (it.type == 0) q[it.off] = static_cast<uint8_t>(it.result);
            else SetRecordValue(q + it.off, it.result);
        }
    } else {
        // The piece's fonts move to the target character set; the text after it keeps the font it had.
        const int32_t startOff = items[start].off;
        // -1 means the piece runs up to the paragraph mark, so there is no following character
        // whose font must be restored.
        const int32_t endOff = end < static_cast<int32_t>(items.size()) ? items[end].off : -1;
        int32_t i = 0;
        for (int32_t off = 0; off < n;) {
            // The output grows by the inserted font records, so off, startOff and endOff all count
            // in the old stream. Text is copied byte by byte so that a piece can begin or end
            // inside a text run. With "abcd" and the piece "bc", the output is a, the target font,
            // the two rewritten bytes, the old font, d.
            if (off == startOff) AppendFormatRecord(out, cpFont, FontInCharset(items[start].font, run.targetCharset));
            if (off == endOff) AppendFormatRecord(out, cpFont, items[end].font);
            if (p[off] != 0) {
                while (i < static_cast<int32_t>(items.size()) && items[i].off < off) ++i;
                const bool inPiece = i >= start && i < end && items[i].off == off;
                out.AppendByte(inPiece ? static_cast<uint8_t>(items[i].result) : p[off]);
                ++off;
                continue;
            }
            // A font record inside the piece is converted too, or it would switch back to the old
            // character set halfway. One before startOff is copied as it stands, since the record
            // inserted at startOff overrides it.
            const bool inPiece = off > startOff && (endOff < 0 || off < endOff);
            if (inPiece && p[off + 1] == cpFont) {
                AppendFormatRecord(out, cpFont, FontInCharset(RecordValue(p + off), run.targetCharset));
            } else {
                out.AppendBuffer(p + off, kRecordSize);
            }
            off += kRecordSize;
        }
    }
    record->Execute();
    return true;
}

// A range never ends on or after a paragraph mark.
void TrimParagraphMarks(TDoc& doc, TDocRangeRec& r) {
    // One step can lead to another, hence the loop. An end at the start of paragraph 5 moves to
    // the mark of paragraph 4; if that is empty, its mark is character 0 and the end moves on to
    // paragraph 3. The loop stops once the range is empty.
    while (CompareDocPos(r.StartPos, r.EndPos) < 0) {
        TPar* par = doc.GetPar(r.EndPos.ParIndex);
        if (r.EndPos.CharIndex >= par->GetCharCount()) {
            r.EndPos.CharIndex = par->GetCharCount() - 1;
        } else if (r.EndPos.CharIndex == 0 && r.EndPos.ParIndex > 0) {
            --r.EndPos.ParIndex;
            r.EndPos.CharIndex = doc.GetPar(r.EndPos.ParIndex)->GetCharCount() - 1;
        } else {
            break;
        }
    }
}

// ---- the system's keyboard layouts, until the layout manager answers

std::vector<HKL> SystemLayouts() {
    // The first call only asks for the count. The list is read anew each time, and a layout index
    // is simply a position in it, so an index may mean another layout after the installed ones
    // change.
    const int n = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> list(static_cast<size_t>(std::max(0, n)));
    if (n > 0) GetKeyboardLayoutList(n, list.data());
    return list;
}
int SystemCount() {
    return static_cast<int>(SystemLayouts().size());
}
int SystemCurrent() {
    const auto list = SystemLayouts();
    const HKL current = GetKeyboardLayout(0);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == current) return static_cast<int>(i);
    return 0;
}
int SystemIndexOfLanguage(int32_t language) {
    const auto list = SystemLayouts();
    // The low word of a layout handle is its language. Searching from the back picks the last of
    // several layouts for one language; with none, the current layout is returned.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if ((reinterpret_cast<uintptr_t>(list[i]) & 0xFFFF) == static_cast<uintptr_t>(language & 0xFFFF)) return i;
    return SystemCurrent();
}
wchar_t SystemKeyToChar(wchar_t ch, int from, int to) {
    const auto list = SystemLayouts();
    if (from < 0 || to < 0 || from >= static_cast<int>(list.size()) || to >= static_cast<int>(list.size())) return 0;
    // The low byte of the result is the virtual key; the high byte tells which of Shift, Ctrl and
    // Alt to hold. "A" on a US layout gives 0x141, key 0x41 with Shift, which a Russian layout
    // turns into Ф. A character the source layout cannot type gives -1.
    const SHORT key = VkKeyScanExW(ch, list[from]);
    if (key == -1) return 0;
    BYTE state[256] = {};
    if (key & 0x100) state[VK_SHIFT] = 0x80;
    if (key & 0x200) state[VK_CONTROL] = 0x80;
    if (key & 0x400) state[VK_MENU] = 0x80;
    const UINT vk = key & 0xFF;
    wchar_t out[4] = {};
    const int n = ToUnicodeEx(vk, MapVirtualKeyExW(vk, 0, list[to]), state, out, 4, 0, list[to]);
    // Only a single finished character counts. A dead key gives a negative number and a key
    // producing several characters a larger one; both return 0, and ConvertByLayout keeps the
    // byte.
    return n == 1 ? out[0] : 0;
}
uint32_t SystemLayoutId(int index) {
    const auto list = SystemLayouts();
    return index >= 0 && index < static_cast<int>(list.size())
               ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list[index]))
               : 0;
}
void SystemActivate(int index) {
    const auto list = SystemLayouts();
    if (index >= 0 && index < static_cast<int>(list.size())) ActivateKeyboardLayout(list[index], 0);
}

const TKeyboardLayoutServices& Layouts() {
    // One shared table, filled again on every call, so services installed later are picked up.
    // References handed out earlier see the new entries too. Only confirm may stay null, and
    // PickLayouts checks for that.
    static TKeyboardLayoutServices effective;
    const TKeyboardLayoutServices& s = Answers<TKeyboardLayoutServices>();
    effective.count = s.count ? s.count : SystemCount;
    effective.current = s.current ? s.current : SystemCurrent;
    effective.indexOfLanguage = s.indexOfLanguage ? s.indexOfLanguage : SystemIndexOfLanguage;
    effective.keyToChar = s.keyToChar ? s.keyToChar : SystemKeyToChar;
    effective.layoutId = s.layoutId ? s.layoutId : SystemLayoutId;
    effective.activate = s.activate ? s.activate : SystemActivate;
    effective.confirm = s.confirm;
    return effective;
}

// Picks the layouts of a conversion; false when the command stops.
bool PickLayouts(TDoc& doc, int32_t param, TCaseRun& run) {
    const TKeyboardLayoutServices& layouts = Layouts();
    const int count = layouts.count();
    if (count < 2) {
        MsgBoxWarning("The \"convert between keyboard layouts\" operation requires at least two keyboard layouts to "
                      "be installed.");
        return false;
    }
    const uint8_t mode = param & 0xFF;
    // The previous layout wraps around: with three layouts, 0 leads to 2.
    auto previous = [&](int i) { return i > 0 ? i - 1 : count - 1; };
    // The indices are unpacked as LayoutConversionParam packs them: mode 2 from 0 to 1 is 0x10002.
    if (mode == 2) {
        run.fromLayout = (param >> 8) & 0xFF;
        run.toLayout = (param >> 16) & 0xFF;
    } else if (mode == 1) {
        const int32_t language = doc.TypingFormat[cpLanguage];
        run.fromLayout = language == kUndefined ? layouts.current() : layouts.indexOfLanguage(language);
        run.toLayout = previous(run.fromLayout);
        if (layouts.confirm && !layouts.confirm(run.fromLayout, run.toLayout)) return false;
        if (!layouts.confirm) return false;  // no dialog to confirm with: nothing is converted unasked
    } else {
        run.fromLayout = layouts.current();
        run.toLayout = previous(run.fromLayout);
    }
    // Mode 2 takes its indices from the caller and the dialog may change both, so they are checked
    // before use.
    if (run.fromLayout < 0 || run.fromLayout >= count || run.toLayout < 0 || run.toLayout >= count) return false;
    const LCID target = layouts.layoutId(run.toLayout) & 0xFFFF;
    run.targetCharset = GetLocaleCharset(target, true);
    // The code page comes from the default font moved to the target character set. If that font
    // has no such variant, it is the default font's own code page.
    run.targetCodePage = CodePageOfFont(FontInCharset(DefaultCharFormat[cpFont], run.targetCharset));
    return true;
}

intptr_t ChangeCaseRoutine(TDoc& doc, const TChangeCaseArgs& args) {
    doc.SetStateFlag(kNoCaseRestore, false);
    ChangeCase(doc, args.ranges, args.range, args.param, args.flags, args.kind);
    return 0;
}

intptr_t DefaultLanguageRoutine(TDoc& doc, const TChangeDefaultLanguageArgs& args) {
    SetDefaultLanguage(doc, args.language);
    return 0;
}

}  // namespace

void ChangeCase(TDoc& doc, const TCompoundFragment* list, const TDocRangeRec* range, int32_t param, int32_t flags,
                uint8_t kind) {
    if (kind > ckCharset) return;
    // The ranges are copied because they are widened and trimmed below, which must not reach the
    // caller's list. A non-empty list takes precedence over the single range.
    std::vector<TDocRangeRec> ranges;
    if (list && !IsFragmentEmpty(list)) {
        for (int i = 0; i < list->GetCount(); ++i) ranges.push_back(*list->GetRange(i));
    } else if (range) {
        ranges.push_back(*range);
    }
    const TDocPosRec caret = doc.CaretPos;
    // The fragment is given back at the end of the function, so a cancelled conversion leaves the
    // loop through stopped instead of returning early.
    TCompoundFragment* selection = AcquireFragment();
    if (doc.Selection) selection->Assign(*doc.Selection);
    TCaseRun run;
    run.kind = kind;
    bool stopped = false;
    for (size_t r = 0; r < ranges.size() && !stopped; ++r) {
        TDocRangeRec& current = ranges[r];
        if ((Options().optionFlags & ofFormatWithoutSelection) && CompareDocPos(current.StartPos, current.EndPos) == 0) {
            TDocRangeRec around{};
            if (kind == ckSentence) {
                // The sentence is looked up one character before the caret, except at the start of
                // a paragraph.
                TDocPosRec before = current.StartPos;
                if (before.CharIndex > 0) --before.CharIndex;
                doc.GetSentenceRange(before, around);
            } else {
                TWordRec word{};
                doc.GetWordAt(current.StartPos, word);
                SetDocRange(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.ParIndex, word.Pos.CharIndex + word.Length,
                            around);
            }
            // Only a non-empty find replaces the range. It also switches off restoring the
            // selection, for the whole command.
            if (CompareDocPos(around.StartPos, around.EndPos) < 0) {
                current = around;
                flags &= ~ccRestoreSelection;
            }
        }
        // The target is chosen once and serves all ranges, so the user is asked at most once. This
        // comes before the empty-range test so that run is filled even when the first range is
        // skipped.
        if (r == 0) {
            if (kind == ckLayout && !PickLayouts(doc, param, run)) {
                stopped = true;
                break;
            }
            // A negative param is a code page, so -1251 means 1251; any other value is a locale.
            if (kind == ckCharset)
                run.targetCharset = param < 0 ? CodePageToCharset(static_cast<TCodePage>(-param))
                                              : GetLocaleCharset(static_cast<LCID32>(param), true);
        }
        TrimParagraphMarks(doc, current);
        if (CompareDocPos(current.StartPos, current.EndPos) >= 0) continue;
        {
            TStateFlagScope replacing(doc, sfNoReplacementLift, true);
            for (int32_t p = current.StartPos.ParIndex; p <= current.EndPos.ParIndex; ++p) {
                // The first paragraph starts at the range's start and the last stops at its end;
                // those between are taken whole, up to their marks.
                const int32_t from = p == current.StartPos.ParIndex ? current.StartPos.CharIndex : 0;
                const int32_t to = p == current.EndPos.ParIndex ? current.EndPos.CharIndex
                                                                 : doc.GetPar(p)->GetCharCount() - 1;
                TransformParagraphText(doc, p, from, to, run);
            }
        }
        if (kind == ckLayout) {
            // The converted text also gets the target layout's language. The range still fits,
            // because the rewrite keeps the number of characters.
            TCharFormatRec language = UndefinedCharFormat;
            language[cpLanguage] = static_cast<int32_t>(Layouts().layoutId(run.toLayout) & 0xFFFF);
            doc.ApplyCharFormat(nullptr, &current, language, 0);
            Layouts().activate(run.toLayout);
        }
    }
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = caret;
    // The rewrite can change character widths and so the line breaks, so the old line number is
    // not carried over.
    post.CaretPos.LineIndex = 0;
    if (!stopped && (flags & ccRestoreSelection)) post.Selection->Assign(*selection);
    ReleaseFragment(selection);
}

void SetDefaultLanguage(TDoc& doc, int32_t language) {
    // The change is recorded for undo and so needs an open operation; without one the call does
    // nothing.
    if (language == doc.DocDefaultCharFormat[cpLanguage] || doc.UndoHistory().OpenCount() == 0) return;
    auto* record = new TChangeDefLangOperation(&doc);
    record->Language = language;
    record->Execute();
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

void GoToLastEdit(TDoc& doc) {
    const TDispatchServices& services = Answers<TDispatchServices>();
    // The marker is switched on here and off at the end. All three branches in between run through
    // to that point, and a return added there would leave it on.
    if (services.setCaretMarker) services.setCaretMarker(true);
    TDoc* other = nullptr;
    TCompoundFragment* ranges = nullptr;
    int32_t parIndex = 0, charIndex = 0;
    // The place offered by the service comes first and may lie in another document. Without it,
    // the undo history of this document decides.
    if (services.takeLastEdit && services.takeLastEdit(other, ranges, parIndex, charIndex) && other) {
        ActivateDoc(other);
        {
            TStateFlagScope placing(*other, sfNoCaretScroll, true);
            TDocPosRec pos{};
            SetDocPos(parIndex, charIndex, pos);
            other->SetCaretPos(pos, 4);
        }
        if (ranges && other->Selection) other->Selection->Assign(*ranges);
        {
            // Scrolling waits until both the caret and the selection are in place.
            TStateFlagScope scrolling(*other, sfScrollStoreOnly, true);
            other->ScrollCaretIntoView(1);
        }
        Tell(&TDocWatcher::InterfaceStale, false);
    } else if (doc.UndoHistory().Count() == 0) {
        doc.SetCaretPos(doc.CaretPos, 4);
    } else {
        const TUndoHistory& history = doc.UndoHistory();
        const TOperation* op = history.At(std::max(history.Index(), 0));
        // Index is the last operation still applied. At 1 the caret goes where operation 1 left
        // it; at -1 all are undone, and it goes where it stood before operation 0.
        const TDocPosRec target = history.Index() < 0 ? op->CaretBefore : op->CaretAfter;
        // The recorded paragraph may be gone by now or belong to another story; the caret then
        // stays where it is.
        if (target.ParIndex >= 0 && target.ParIndex < doc.GetParCount() &&
            doc.GetStoryOfPar(target.ParIndex) == doc.GetStoryOfPar(doc.CaretPos.ParIndex))
            doc.MoveCaretTo(target.ParIndex, target.CharIndex, target.LineIndex, 4);
    }
    if (services.setCaretMarker) services.setCaretMarker(false);
    if (services.caretMoved) services.caretMoved();
}

const TKeyboardLayoutServices& KeyboardLayouts() {
    return Layouts();
}

void InstallChangeCase() {
    RegisterEditRoutine<TChangeCaseArgs, ChangeCaseRoutine>();
    RegisterEditRoutine<TChangeDefaultLanguageArgs, DefaultLanguageRoutine>();
}
