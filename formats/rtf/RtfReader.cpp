// The RTF reader's entry and core: one pass of recursive descent over groups, the group-state stack, text,
// escapes and Unicode characters with their fallbacks.
//
// The input is the open frame's buffer, read through Cur and End and refilled (keeping the unread tail) while
// fewer than the frame's margin remain. No scan reads past End: a memory source has no spare tail, and a
// control word cut by a refill is resumed. Groups nest by recursion only up to kRtfMaxGroupDepth; deeper ones
// are skipped by a loop. \bin data is passed over by its count, bounded by the input.
#include "formats/rtf/RtfReader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "editing/lists/ListCommandsServices.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/rtf/RtfGroupWalker.h"
#include "formats/rtf/RtfReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

namespace {

// The raw bytes the group loop turns into special characters.
bool IsRawSpecial(uint8_t c) {
    return c == 9 || c == 10 || c == 13 || c == 150 || c == 151 || c == 160;
}

bool IsPlainByte(uint8_t c) {
    return c >= 32 && c != '\\' && c != '{' && c != '}' && c != 150 && c != 151 && c != 160;
}

}  // namespace

TRtfReader::TRtfReader(TDocOpenContext& ctx, int32_t formatId)
    : Ctx(ctx), Doc(*ctx.Doc), In(ctx.Input), FormatId(formatId) {
    InitRtfKeywords();
    CharFormat = DefaultCharFormat;
    Stack.reserve(4);
    TRtfGroupState first{CharFormat, DefaultParFormat, 1, false};
    Stack.push_back(first);
    TRtfFontEntry def;
    def.Number = 2147483647;
    def.FontIndex = DefaultCharFormat[cpFont];
    def.Name = "Times New Roman";
    def.Charset = DefaultCharset();
    Fonts.push_back(def);
    InitBorderSet(PendingBorders);
    InitCellFormat(CellFormat);
    Row = new TTableRow;
}

// Picture bullets are shapes of the document already; only the row still being defined is the reader's.
TRtfReader::~TRtfReader() {
    FreeRowUnlessOwned(Row);
}

// ---- input

size_t TRtfReader::Avail() const {
    return In.End > In.Cur ? static_cast<size_t>(In.End - In.Cur) : 0;
}

const uint8_t* TRtfReader::Cur() const {
    return In.Cur;
}

void TRtfReader::Refill() {
    if (In.AtEnd) return;
    const size_t before = Avail();
    const int32_t consumed = In.Consumed;
    FillBuffer(Ctx);
    // A source that stopped growing ends the input rather than looping.
    if (Avail() <= before && In.Consumed == consumed) In.AtEnd = true;
}

void TRtfReader::MaybeRefill() {
    if (!In.AtEnd && Avail() < static_cast<size_t>(kLoadRefillBelow)) Refill();
}

// A look-ahead never asks for more than the frame's margin: a fill keeps at most kLoadTailMax unread bytes.
bool TRtfReader::Ensure(size_t n) {
    n = std::min<size_t>(n, kLoadRefillBelow);
    while (Avail() < n && !In.AtEnd) Refill();
    return Avail() >= n;
}

int TRtfReader::PeekAt(size_t k) {
    Ensure(k + 1);
    return Avail() > k ? In.Cur[k] : -1;
}

void TRtfReader::Skip(size_t n) {
    In.Cur += std::min(n, Avail());
}

bool TRtfReader::AtControlWord() const {
    return IsRtfControlWordStart(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End)) != 0;
}

int TRtfReader::ScanControlWord(TRtfTokenRec& token) {
    ScanWord(token);
    return LookupRtfControlWord(token);
}

void TRtfReader::SkipSymbolOrByte(uint8_t c) {
    Skip(c == '\\' ? std::min<size_t>(2, Avail()) : 1);
}

// A plain group inside text gets a state of its own; one nested too deep is passed over.
void TRtfReader::EnterTextGroup(TRtfGroupWalker<TRtfReader>& walk) {
    if (walk.Depth() >= kRtfMaxGroupDepth) {
        SkipGroup();
        return;
    }
    walk.Enter();
    PushState();
}

void TRtfReader::SkipBytes(uint64_t n) {
    while (n > 0) {
        if (!Ensure(1)) return;
        const size_t step = static_cast<size_t>(std::min<uint64_t>(n, Avail()));
        In.Cur += step;
        n -= step;
    }
}

void TRtfReader::ScanWord(TRtfTokenRec& token) {
    Skip(1);
    BeginRtfToken(token);
    for (;;) {
        const char* p = reinterpret_cast<const char*>(In.Cur);
        const bool done = ScanRtfControlWord(p, reinterpret_cast<const char*>(In.End), token, In.AtEnd);
        In.Cur = reinterpret_cast<const uint8_t*>(p);
        if (done) return;
        Refill();
    }
}

// Looks ahead without consuming: "{\word" or "{\*\word".
int TRtfReader::LookupDestination() {
    Ensure(kLoadRefillBelow);
    const char* p = reinterpret_cast<const char*>(In.Cur);
    const char* end = reinterpret_cast<const char*>(In.End);
    if (end - p < 2 || p[0] != '{') return kRtfNoWord;
    ++p;
    if (IsRtfIgnorableGroup(p - 1, end)) {
        p += 2;
        while (p < end && (*p == '\r' || *p == '\n' || *p == ' ')) ++p;
    }
    if (!IsRtfControlWordStart(p, end)) return kRtfNoWord;
    ++p;
    TRtfTokenRec token;
    ScanRtfControlWord(p, end, token, true);
    const int index = LookupRtfControlWord(token);
    return IsRtfDestinationWord(index) ? index : kRtfNoWord;
}

// ---- the group-state stack

void TRtfReader::PushState() {
    if (Par) ApplyPendingParFormats(Par->Format);
    TRtfGroupState s{CharFormat, Par ? Par->Format : DefaultParFormat, SkipCount, SkipText};
    Stack.push_back(s);
}

void TRtfReader::PopState() {
    if (Stack.size() <= 1) return;
    const TRtfGroupState& s = Stack.back();
    for (int prop = kCharPropCount - 1; prop >= 0; --prop) {
        if (s.CharFormat[prop] == CharFormat[prop]) continue;
        CharFormat[prop] = s.CharFormat[prop];
        if (Par) Par->AppendCharProp(static_cast<uint8_t>(prop), CharFormat[prop]);
    }
    if (Par) Par->Format = s.ParFormat;
    SkipCount = s.SkipCount;
    SkipText = s.SkipText;
    Stack.pop_back();
}

// ---- groups

void TRtfReader::ReadGroup(bool push) {
    struct TDepth {
        int& d;
        explicit TDepth(int& depth) : d(++depth) {}
        ~TDepth() { --d; }
    } depth(Depth);
    if (Depth > kRtfMaxGroupDepth) {
        SkipGroup();
        return;
    }
    Ensure(kLoadRefillBelow);
    if (PeekAt(0) != '{') {
        ReadGroupBody(push);
        return;
    }
    if (IsRtfControlWordStart(reinterpret_cast<const char*>(In.Cur) + 1, reinterpret_cast<const char*>(In.End))) {
        const int destination = LookupDestination();
        if (destination != kRtfNoWord) {
            ReadDestination(destination);
            return;
        }
        if (push) PushState();
        Skip(1);
        TRtfTokenRec token;
        const int index = ScanControlWord(token);
        // The flat text writers add for readers without nested tables: the nested cells already separate theirs.
        if (index == kRtfNoWord && IsNestingWord(token, "nonesttables")) {
            SkipGroupFromInside();
            if (push) PopState();
            return;
        }
        HandleWord(token, index);
        ReadGroupBody(false);
        if (push) PopState();
        return;
    }
    if (IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End))) {
        ReadDestination(LookupDestination());
        return;
    }
    Skip(1);
    ReadGroupBody(push);
}

// The word in its context: the style's formats in style mode, else the current ones.
void TRtfReader::HandleWord(const TRtfTokenRec& token, int index) {
    if (IsRtfBinWord(token)) {
        if (!token.Negative) SkipBytes(token.Magnitude);
        return;
    }
    if (index == kRtfNoWord) {
        HandleNestingWord(token);
        return;
    }
    if ((Flags & rfStyleMode) && Style)
        HandleControlWord(token, index, Style->CharFormat, Style->ParFormat);
    else
        HandleControlWord(token, index, CharFormat, Par->Format);
}

// Nested tables are read flat, as the other readers read them: each nested cell's text is a paragraph of the
// outer cell. Their words lie outside the fixed word table, so they are known by name.
bool TRtfReader::IsNestingWord(const TRtfTokenRec& token, std::string_view word) {
    return token.LetterCount == word.size() && word == token.Letters;
}

void TRtfReader::HandleNestingWord(const TRtfTokenRec& token) {
    if (IsNestingWord(token, "nestcell") && !SkipText && !(Flags & rfFieldInstruction)) ParagraphEnd(rw_par);
}

void TRtfReader::ReadGroupBody(bool push) {
    if (push) PushState();
    uint8_t decoded[256];
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (IsRawSpecial(c)) {
            if (!SkipText) AppendSpecialChar(c);
            Skip(1);
        } else if (c == '\\') {
            const int next = PeekAt(1);
            if (next < 0) {
                Skip(1);
            } else if (AtControlWord()) {
                TRtfTokenRec token;
                HandleWord(token, ScanControlWord(token));
            } else if (next == '\n' || next == '\r') {
                Skip(2);
                HandleWord(MakeRtfToken(rw_par), rw_par);
            } else if (next == '\'') {
                // A run of escapes, decoded into a scratch block; a broken pair is passed over as a symbol.
                size_t n = 0;
                while (n < sizeof decoded && Ensure(4) && In.Cur[0] == '\\' && In.Cur[1] == '\'' &&
                       HexDigitValues[In.Cur[2]] != 255 && HexDigitValues[In.Cur[3]] != 255) {
                    decoded[n++] = static_cast<uint8_t>(HexDigitValues[In.Cur[2]] << 4 | HexDigitValues[In.Cur[3]]);
                    Skip(4);
                }
                if (n == 0)
                    Skip(2);
                else if (!SkipText)
                    AppendBytes(decoded, n);
            } else {
                Skip(2);
                if (SkipText) continue;
                switch (next) {
                    case '-': AppendSpecial(scOptionalHyphen); break;
                    case '_': AppendSpecial(scNoBreakHyphen); break;
                    case '~': AppendSpecial(scNoBreakSpace); break;
                    case '\\': case '{': case '}': {
                        const char ch = static_cast<char>(next);
                        Par->AppendText(std::string_view(&ch, 1));
                        break;
                    }
                    default: break;
                }
            }
        } else if (c == '{') {
            if (IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End)))
                ReadDestination(LookupDestination());
            else
                ReadGroup(true);
        } else if (c == '}') {
            Skip(1);
            break;
        } else {
            size_t n = 0;
            const size_t avail = Avail();
            while (n < avail && IsPlainByte(In.Cur[n])) ++n;
            if (n == 0) {
                Skip(1);  // another control byte
            } else {
                if (!SkipText) AppendPlainRun(In.Cur, n);
                Skip(n);
            }
        }
        MaybeRefill();
    }
    if (push) PopState();
}

void TRtfReader::SkipGroup() {
    if (PeekAt(0) == '{') Skip(1);
    SkipGroupFromInside();
}

// Iterative, so no nesting exhausts the stack.
void TRtfReader::SkipGroupFromInside() {
    TRtfGroupWalker<TRtfReader> walk(*this);
    for (;;) {
        switch (walk.Next()) {
            case giOpen: walk.Enter(); break;
            case giEnd: Skip(1); return;
            case giEndOfData: return;
            default: break;
        }
    }
}

// Text of a group into a string; the closing brace is left for the caller. Control bytes and the bytes the body
// turns into special characters are left out.
namespace {

// The characters the symbol words stand for in text read into a string.
wchar_t TextSymbolOf(int index) {
    switch (index) {
        case rw_bullet: return L'\u2022';
        case rw_lquote: return L'\u2018';
        case rw_rquote: return L'\u2019';
        case rw_ldblquote: return L'\u201C';
        case rw_rdblquote: return L'\u201D';
        case rw_emdash: return L'\u2014';
        case rw_endash: return L'\u2013';
        default: return 0;
    }
}

}  // namespace

void TRtfReader::ReadGroupText(std::string* narrow, std::wstring* wide, char terminator) {
    if (narrow) narrow->clear();
    if (wide) wide->clear();
    // Bytes wait until something else comes, so that a double-byte character written as two "\'xx" decodes.
    std::string pending;
    auto appendBytes = [&](const uint8_t* p, size_t n) {
        if (narrow) narrow->append(reinterpret_cast<const char*>(p), n);
        if (wide) pending.append(reinterpret_cast<const char*>(p), n);
    };
    auto flush = [&] {
        if (!wide || pending.empty()) return;
        wide->append(CodePageNameToWide(pending, CurrentFontCodePage()));
        pending.clear();
    };
    TRtfGroupWalker<TRtfReader> walk(*this, terminator);
    for (;;) {
        const auto item = walk.Next();
        if (item != giText && item != giByte && item != giSymbol) flush();
        switch (item) {
            case giText:
                ForEachKeptRun(walk.Text(), walk.TextLength(), IsPlainByte, appendBytes);
                if (walk.TextStopped()) {
                    flush();
                    for (int64_t i = walk.Depth(); i > 0; --i) PopState();
                    return;
                }
                break;
            case giByte: {
                const uint8_t b = walk.Byte();
                if (!SkipText) appendBytes(&b, 1);
                break;
            }
            case giSymbol: {
                const uint8_t b = walk.Byte();
                if ((b == '\\' || b == '{' || b == '}') && !SkipText) appendBytes(&b, 1);
                break;
            }
            case giWord: {
                const TRtfTokenRec& token = walk.Word();
                const int index = LookupRtfControlWord(token);
                if (index == rw_u) {
                    const uint16_t unit = static_cast<uint16_t>(RtfTokenParam(token));
                    if (!SkipText) {
                        if (wide) wide->push_back(static_cast<wchar_t>(unit));
                        if (narrow) {
                            const std::string b = WideToCodePage(std::wstring(1, static_cast<wchar_t>(unit)),
                                                                 CurrentFontCodePage());
                            narrow->append(b.empty() ? "?" : b);
                        }
                    }
                    SkipUnicodeFallback();
                } else if (index == rw_tab && (Flags & rfFieldInstruction)) {
                    if (!SkipText) appendBytes(reinterpret_cast<const uint8_t*>("\t"), 1);
                } else if (const wchar_t symbol = TextSymbolOf(index)) {
                    // A symbol word belongs to the string being read, never to the paragraph around it:
                    // "{\pntxtb\bullet}" is a label's text.
                    if (!SkipText) {
                        if (wide) wide->push_back(symbol);
                        if (narrow) {
                            const std::string b = WideToCodePage(std::wstring(1, symbol), CurrentFontCodePage());
                            narrow->append(b.empty() ? "?" : b);
                        }
                    }
                } else {
                    HandleWord(token, index);
                }
                break;
            }
            case giOpen:
                if (IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End)) ||
                    ((Flags & rfFieldInstruction) && LookupDestination() != kRtfNoWord))
                    SkipGroup();
                else
                    EnterTextGroup(walk);
                break;
            case giClose: PopState(); break;
            case giEnd: return;
            case giEndOfData:
                for (int64_t i = walk.Depth(); i > 0; --i) PopState();
                return;
        }
    }
}

// ---- text

uint32_t TRtfReader::CurrentFontCodePage() const {
    if (NameCodePage != 0) return NameCodePage;
    const uint8_t charset = FontManager().RegFontCharset(CharFormat[cpFont]);
    return charset == 2 ? 1252 : CharsetToCodePage(charset);
}

void TRtfReader::AppendSpecial(uint8_t code) {
    Par->AppendSpecialChar(code);
}

bool TRtfReader::AppendSpecialChar(uint8_t byte) {
    switch (byte) {
        case 9: AppendSpecial(scTab); return true;
        case 10: case 13: return true;  // they stand for nothing
        case 150: AppendSpecial(scEnDash); return true;
        case 151: AppendSpecial(scEmDash); return true;
        case 160: AppendSpecial(scNoBreakSpace); return true;
        default: return false;
    }
}

void TRtfReader::AppendPlainRun(const uint8_t* p, size_t n) {
    if (Flags & rfMac) {
        std::string s(reinterpret_cast<const char*>(p), n);
        for (char& ch : s) ch = static_cast<char>(kMacByteTable[static_cast<uint8_t>(ch)]);
        Par->AppendText(s);
    } else {
        Par->AppendText(std::string_view(reinterpret_cast<const char*>(p), n));
    }
}

void TRtfReader::AppendBytes(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        size_t run = 0;
        while (i + run < n && IsPlainByte(p[i + run])) ++run;
        if (run) {
            AppendPlainRun(p + i, run);
            i += run;
            continue;
        }
        if (!AppendSpecialChar(p[i]) && p[i] > 31) Par->AppendText(std::string_view(reinterpret_cast<const char*>(p + i), 1));
        ++i;
    }
}

// \uN: the character in the code page that shows it, the font switched for it when needed; then the fallback.
void TRtfReader::ReadUnicodeChar(const TRtfTokenRec& token) {
    const wchar_t unit = static_cast<wchar_t>(static_cast<uint16_t>(RtfTokenParam(token)));
    if (!SkipText) {
        const uint32_t codePage = GetCharCodePage(unit, kNoCodePage);
        if (codePage == kNoCodePage) {
            const uint8_t special = UnicodeToSpecialCode(unit);
            if (special != kNotSpecialChar)
                AppendSpecial(special);
            else
                Par->AppendUnicodeChar(static_cast<uint16_t>(unit));
        } else {
            const std::string bytes = WideToCodePage(std::wstring(1, unit), codePage);
            const uint8_t b = bytes.empty() ? '?' : static_cast<uint8_t>(bytes[0]);
            const int32_t font = CharFormat[cpFont];
            bool switched = false;
            if (!(Flags & rfStyleMode) && codePage != CurrentFontCodePage()) {
                TFontManager& fm = FontManager();
                const int32_t other = fm.GetFontIndexForCharset(fm.RegFontOf(font).faceGroup, CodePageToCharset(codePage));
                if (other >= 0 && other != font) {
                    CharFormat[cpFont] = other;
                    Par->AppendCharProp(cpFont, other);
                    switched = true;
                }
            }
            if (!AppendSpecialChar(b) && b > 31) Par->AppendText(std::string_view(reinterpret_cast<const char*>(&b), 1));
            if (switched) {
                CharFormat[cpFont] = font;
                Par->AppendCharProp(cpFont, font);
            }
        }
    }
    SkipUnicodeFallback();
}

// Skips SkipCount fallback characters. A "}" ends the skip and is left to close its group.
void TRtfReader::SkipUnicodeFallback() {
    int64_t left = SkipCount;
    while (left > 0 && Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') return;
        if (c == '{') {
            SkipGroup();
        } else if (c == '\\') {
            const int next = PeekAt(1);
            if (next < 0) {
                Skip(1);
            } else if (AtControlWord()) {
                TRtfTokenRec token;
                ScanWord(token);
                if (IsRtfBinWord(token) && !token.Negative)
                    SkipBytes(token.Magnitude);
            } else if (next == '\'') {
                Skip(std::min<size_t>(4, Avail()));
                --left;
            } else {
                Skip(2);
                left -= 2;
            }
        } else {
            Skip(1);
            if (c > 31) --left;
        }
        MaybeRefill();
    }
}

// ---- the entry

bool TRtfReader::Read() {
    if (FormatId == 4) Skip(42);
    auto* defaultList = new TAutoList;
    if (!Ctx.OwnedObjects) Ctx.OwnedObjects = new TList;
    Ctx.OwnedObjects->Add(defaultList);
    Section = static_cast<TSection*>(Doc.Sections.Last());
    Section->PageParams.NoEndnotesHere = 1;
    Par = Ctx.CurPar ? Ctx.CurPar : Doc.GetPar(Doc.GetStoryLastPar(stMain));
    Ctx.CurPar = Par;
    try {
        while (Ensure(1) && *In.Cur != '{') Skip(1);
        if (Ensure(1)) ReadGroup(false);
    } catch (const std::exception&) {
        return false;  // what was appended so far stays; the frame reports the failure
    }
    CloseOpenObjects(Ctx);
    return true;
}

bool ReadRtf(TDocOpenContext& ctx) {
    TRtfReader reader(ctx, ctx.Options.FormatId);
    return reader.Read();
}

namespace {

bool OpenRtfFromMemory(TDoc& doc, const uint8_t* data, uint32_t size) {
    if (size > 0x7FFFFFFF) return false;
    TDocOpeningOptions options;
    options.Source = 1;
    options.FormatId = ffRtf;
    options.Memory = data;
    options.MemoryLength = static_cast<int32_t>(size);
    return doc.Open(options);
}

}  // namespace

void InstallRtfReader() {
    RegisterDocReader(ffRtf, ReadRtf);
    TListGalleryServices gallery = Answers<TListGalleryServices>();
    gallery.openRtf = OpenRtfFromMemory;
    Install<TListGalleryServices>(gallery);
}
