// Smart spacing. The tables are per language; classification looks at one character on each side, with clock
// times, straight quotes and links over the position treated as the text they stand for.
#include "editing/commands/SmartSpacing.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "editing/EditPrimitives.h"
#include "foundation/runtime/Memory.h"

namespace {

constexpr uint8_t kDefaultLeft[] = "#$(*+-/=@[^_{~\x80\x84\x93\xAB";
constexpr uint8_t kDefaultRight[] = "!%)*+,-./:;?@]^_}~\x82\x94\xBB\x10";
constexpr uint8_t kFrenchLeft[] = "#(*+-/=@[^_{~\x84\x93";
constexpr uint8_t kFrenchRight[] = ")*+,-./;=@]^_}~\x82\x94\x10";
constexpr uint8_t kBothTables[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 18, 19, 20, 32};
constexpr int32_t kFrenchCanadian = 3084;
constexpr uint8_t kLangFrench = 0x0C;
constexpr uint8_t kNoDeletionCleanup = 141;

void Fill(uint8_t* table, const uint8_t* chars) {
    for (; *chars; ++chars) table[*chars] = 1;
    for (uint8_t c : kBothTables) table[c] = 1;
}

bool IsSpaceChar(uint8_t c) {
    return c == 32 || c == 11 || (c >= 18 && c <= 20);
}

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

bool IsSentenceEnder(uint8_t c) {
    return c == 33 || c == 46 || c == 63;
}

bool IsOpeningQuote(int32_t language, uint8_t c) {
    if (Answers<TSmartSpacingServices>().isOpeningQuoteMark)
        return Answers<TSmartSpacingServices>().isOpeningQuoteMark(language, c);
    return c == 0x84 || c == 0x91 || c == 0x93 || c == 0xAB;
}

uint8_t TimeSeparator() {
    char text[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, text, sizeof(text)) < 2) return ':';
    return static_cast<uint8_t>(text[0]);
}

// The class byte at c, 0 outside the paragraph.
uint8_t CharAt(const TPar& par, int32_t c) {
    return c >= 0 && c < par.GetCharCount() ? par.GetCharClass(c) : 0;
}

// A straight quote stands for the curly mark it would become; the single curly marks for the double ones.
uint8_t QuoteAsMark(const TPar& par, int32_t c, int32_t language, const TSpacingLangOptions& options) {
    const uint8_t ch = CharAt(par, c);
    if (ch == 0x91) return 0x93;
    if (ch == 0x92) return 0x94;
    if (ch != 34 && ch != 39) return ch;
    if (c == 0) return 0x93;
    const uint8_t before = par.GetCharClass(c - 1);
    if (before == 34 || before == 39 || before == 0x91 || IsOpeningQuote(language, before)) return 0x94;
    return IsSpaceChar(before) || options.SepL[before] ? 0x93 : 0x94;
}

}  // namespace

void DefaultSpacingOptions(int32_t language, TSpacingLangOptions& options) {
    options = TSpacingLangOptions{};
    const bool french = (language & 0xFF) == kLangFrench && language != kFrenchCanadian;
    Fill(options.SepL, french ? kFrenchLeft : kDefaultLeft);
    Fill(options.SepR, french ? kFrenchRight : kDefaultRight);
}

void GetSpacingLangOptions(int32_t language, TSpacingLangOptions& options) {
    if (Answers<TSmartSpacingServices>().langOptions)
        Answers<TSmartSpacingServices>().langOptions(language, options);
    else
        DefaultSpacingOptions(language, options);
}

void GetSpacingContext(TDoc& doc, int32_t parIndex, int32_t charIndex, TSpacingContext& context,
                       const TSpacingLangOptions* given) {
    context = TSpacingContext{};
    TPar* par = doc.GetPar(parIndex);
    if (!par) return;
    const int32_t language = doc.GetLanguageAt(parIndex, charIndex);
    TSpacingLangOptions options;
    if (given) options = *given; else GetSpacingLangOptions(language, options);
    if (options.Quotes == 2) {
        options.SepL[0x93] = options.SepL[0x94];
        options.SepR[0x93] = options.SepR[0x94];
    } else if (options.Quotes == 3) {
        std::swap(options.SepL[0xAB], options.SepL[0xBB]);
        std::swap(options.SepR[0xAB], options.SepR[0xBB]);
    }
    const int32_t count = par->GetCharCount();
    const int32_t end = count - 1;  // the paragraph mark's offset
    const uint8_t timeSeparator = TimeSeparator();
    auto inClock = [&](int32_t c) {
        return CharAt(*par, c) == timeSeparator && c > 0 && IsDigit(CharAt(*par, c - 1)) && IsDigit(CharAt(*par, c + 1));
    };

    if (charIndex > 0) {
        const uint8_t ch = QuoteAsMark(*par, charIndex - 1, language, options);
        if (IsSpaceChar(ch)) context.LeftClass = scSpace;
        else if (inClock(charIndex - 1)) context.LeftClass = scOpening;
        else if (options.SepL[ch]) context.LeftClass = scOpening;
        else if (options.SepR[ch]) context.LeftClass = scClosing;
        else context.LeftClass = scOther;
    }
    if (charIndex < end) {
        const uint8_t ch = QuoteAsMark(*par, charIndex, language, options);
        context.RightInSepL = options.SepL[ch];
        context.RightInSepR = options.SepR[ch];
        if (IsSpaceChar(ch)) context.RightClass = scSpace;
        else if (inClock(charIndex)) context.RightClass = scClosing;
        else if (options.SepR[ch]) context.RightClass = scClosing;
        else if (options.SepL[ch]) context.RightClass = scOpening;
        else context.RightClass = scOther;
    } else {
        context.RightInSepR = 1;
    }
    context.RightInNeither = !context.RightInSepL && !context.RightInSepR;

    if (context.LeftClass == scOpening && charIndex > 0) {
        TWordRec link{};
        TDocPosRec before{};
        SetDocPos(parIndex, charIndex - 1, before);
        doc.GetLinkAt(before, link);
        if (link.Length > 0 && link.Pos.ParIndex == parIndex && link.Pos.CharIndex < charIndex &&
            link.Pos.CharIndex + link.Length >= charIndex)
            context.LeftClass = scOther;
    }
}

bool IsFieldMarkAt(TDoc& doc, int32_t parIndex, int32_t charIndex) {
    TPar* par = doc.GetPar(parIndex);
    if (!par || charIndex < 0 || charIndex >= par->GetCharCount()) return false;
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    int32_t chars = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            if (charIndex < chars + run) return false;
            chars += run;
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        if (chars == charIndex && IsFieldMarkKind(kind)) return true;
        if (chars > charIndex) return false;
        if (IsCharacterKind(kind)) ++chars;
        off += kRecordSize;
    }
    return false;
}

void SmartSpaceAfterEdit(TDoc& doc, const TDocPosRec& pos, TSmartSpaceResult& result) {
    TStateFlagScope noCleanup(doc, kNoDeletionCleanup, true);
    result = TSmartSpaceResult{};
    doc.GetPostActions().CaretPos = pos;
    TPar* par = doc.GetPar(pos.ParIndex);
    if (!par) return;
    const int32_t at = pos.CharIndex;
    TSpacingContext context;
    GetSpacingContext(doc, pos.ParIndex, at, context, nullptr);
    auto wordLike = [](uint8_t left, uint8_t right) {
        return (left == scClosing || left == scOther) && (right == scOpening || right == scOther);
    };
    if (wordLike(context.LeftClass, context.RightClass)) {
        if (IsFieldMarkAt(doc, pos.ParIndex, at)) return;
        doc.UpdateTypingFormat(pos, true);
        TMemory space;
        space.AppendByte(' ');
        doc.InsertText(space, pos, 0);
        result.Inserted = 1;
        return;
    }
    const int32_t end = par->GetCharCount() - 1;
    int32_t left = 0, right = 0;
    while (at - left > 0 && par->GetCharClass(at - left - 1) == 32) ++left;
    while (at + right < end && par->GetCharClass(at + right) == 32) ++right;
    TSpacingContext start, finish;
    GetSpacingContext(doc, pos.ParIndex, at - left, start, nullptr);
    GetSpacingContext(doc, pos.ParIndex, at + right, finish, nullptr);
    if (wordLike(start.LeftClass, finish.RightClass)) {
        TSpacingLangOptions options;
        GetSpacingLangOptions(doc.GetLanguageAt(pos.ParIndex, at), options);
        if (left == 0) {
            right = right == 2 && options.TwoSentSpcs && IsSentenceEnder(CharAt(*par, at - 1)) ? 0 : right - 1;
        } else {
            left = left == 2 && options.TwoSentSpcs && IsSentenceEnder(CharAt(*par, at - 3)) ? 0 : left - 1;
        }
    }
    if (left + right <= 0 || IsFieldMarkAt(doc, pos.ParIndex, at - left) ||
        IsFieldMarkAt(doc, pos.ParIndex, at + right))
        return;
    TDocPosRec from{}, to{};
    SetDocPos(pos.ParIndex, at - left, from);
    SetDocPos(pos.ParIndex, at + right, to);
    doc.DeleteText(nullptr, from, to, 0);
    result.RemovedBefore = left;
    result.RemovedAfter = right;
}

namespace {

int32_t AdjustSmartSpacing(TDoc& doc, const TDocPosRec& pos) {
    TSmartSpaceResult result;
    SmartSpaceAfterEdit(doc, pos, result);
    return result.Inserted - result.RemovedBefore;
}

}  // namespace

void InstallSmartSpacing() {
    TEditPrimitiveServices services = Answers<TEditPrimitiveServices>();
    services.adjustSmartSpacing = AdjustSmartSpacing;
    Install<TEditPrimitiveServices>(services);
}
