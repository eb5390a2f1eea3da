// The paragraph's content stream: building it, walking it, the format at a character, wide text, symbol
// positions and the class-byte questions.
//
// Walks skip a text run with one scan for the next zero byte and step over records seven bytes at a time, so
// every query is linear in the stream and allocates nothing per character.
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "document/BuildBudget.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "document/ParLeadingText.h"
#include "document/paragraphs/ParServices.h"
#include "document/words/Words.h"
#include "document/sections/Section.h"
#include "document/words/WritingToolsQueries.h"
#include "document/fonts/FontQueries.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Heap.h"
#include "foundation/List.h"

using namespace par_internal;

uint64_t TPar::NextContentSerial() {
    // Paragraphs are built on worker threads too (previews, paste).
    static std::atomic<uint64_t> serial{0};
    return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

TPar::TPar(TDoc* doc) : Doc(doc), Format(DefaultParFormat) {
    ChargeBuiltParagraph();
}

TPar::~TPar() {
    if (Lines) {
        for (int i = 0; i < Lines->Count(); ++i) ReleaseLine(static_cast<TLine*>((*Lines)[i]));
        delete Lines;
    }
    MemFree(WidthCache);
    delete ListLabel;
    delete AnchoredObjects;
}

// ---------------------------------------------------------------- building

// Auxiliary paragraphs (line numbers, list labels) belong to the layout and a paragraph still being built is not
// yet part of the text (joining the list counts then), so only a paragraph of the document's list tells the
// document.
bool TPar::IsInDocument() const {
    return Doc && Index >= 0 && Index < Doc->GetParCount() && Doc->GetPar(Index) == this;
}

void TPar::ContentChanged() {
    Flags &= static_cast<uint16_t>(~(pfLaidOut | pfNormalized));
    if (IsInDocument()) {
        Doc->NoteContentChange();
        Doc->MarkFieldsDirty(Index, Index);
    }
}

void TPar::AppendRecord(uint8_t kind, int32_t value) {
    ChargeBuiltCharacters(1);
    AppendFormatRecord(Content, kind, value);
    if (IsCharacterKind(kind)) Classes.AppendByte(ClassOfRecord(kind, value));
    ContentChanged();
}

// Whole stretches of text bytes go in with one copy each; bytes below 32 between them are dropped.
void TPar::AppendText(std::string_view text) {
    ChargeBuiltCharacters(static_cast<int64_t>(text.size()));
    const int32_t start = Content.Length();
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && static_cast<uint8_t>(text[j]) >= 32) ++j;
        Content.AppendBuffer(text.data() + i, static_cast<int32_t>(j - i));
        i = j + 1;
    }
    Classes.AppendBuffer(Content.Data() + start, Content.Length() - start);
    ContentChanged();
}

void TPar::AppendCharProp(uint8_t prop, int32_t value) {
    if (prop <= ckLastCharProp) AppendRecord(prop, value);
}

// A code that is not a special character (0, or 32 and above) would break the class bytes' meaning.
void TPar::AppendSpecialChar(uint8_t code) {
    if (code > 0 && code < 32) AppendRecord(ckSpecialChar, code);
}

void TPar::AppendUnicodeChar(uint16_t unit) {
    if (unit >= 256) {
        AppendRecord(ckUnicodeChar, unit);
    } else {
        const char ch = static_cast<char>(unit);
        AppendText(std::string_view(&ch, 1));
    }
}

void TPar::AppendObjectChar(uint8_t kind, THandle object) {
    if (kind == ckSectionBreak || kind == ckRowEnd || kind == ckAnchoredObject)
        AppendRecord(kind, static_cast<int32_t>(object));
}

void TPar::AppendCellEnd() {
    AppendRecord(ckCellEnd, 0);
}

void TPar::AppendFieldMark(uint8_t kind, THandle field) {
    if (IsFieldMarkKind(kind)) AppendRecord(kind, static_cast<int32_t>(field));
}

// Stored and pasted streams are not trusted: the stream is cut at the first item that is not well formed (a
// record cut short or not closed by 0x01), so every walk can read records whole.
bool TPar::SetContent(const uint8_t* p, int32_t n) {
    ChargeBuiltCharacters(n);
    int32_t off = 0;
    while (off < n) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
        } else if (off + kRecordSize <= n && p[off + kRecordSize - 1] == 0x01 && p[off + 1] <= ckFieldEnd) {
            off += kRecordSize;
        } else {
            break;
        }
    }
    Content.SetData(p, off);
    RebuildClasses();
    return off == n;
}

// A record cut short by the end of the stream counts as no character.
void TPar::RebuildClasses() {
    const uint8_t* p = Content.Data();
    const int32_t n = Content.Length();
    Classes.SetSize(CountStreamChars(p, n));
    uint8_t* out = Classes.Data();
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            std::memcpy(out, p + off, run);
            out += run;
            off += run;
        } else {
            if (off + kRecordSize <= n && IsCharacterKind(p[off + 1]))
                *out++ = ClassOfRecord(p[off + 1], RecordValue(p + off));
            off += kRecordSize;
        }
    }
    ContentChanged();
}

// ---------------------------------------------------------------- walking

// Walks to a character are counted with the scanners' work: one long paragraph must not cost a walk over all of
// it per character asked for.
int32_t TPar::CharToStreamOffset(int32_t c) const {
    const int32_t count = GetCharCount();
    c = std::clamp(c, 0, count > 0 ? count - 1 : 0);
    if (c < LeadingTextBytes(*this)) return c;
    const uint8_t* p = Content.Data();
    const int32_t n = Content.Length();
    int32_t off = 0, counter = 0;
    while (off < n) {
        while (off < n && p[off] == 0 && IsZeroWidthKind(p[off + 1])) off += kRecordSize;
        if (off >= n || counter == c) break;
        if (p[off] != 0) {
            // No further than the character asked for: the run may go on to the paragraph's end.
            const int32_t run = TextRunLength(p + off, std::min(n - off, c - counter));
            const int32_t step = std::min(run, c - counter);
            off += step;
            counter += step;
        } else {
            off += kRecordSize;
            ++counter;
        }
    }
    TextScanCount() += off;
    return std::min(off, n);
}

void TPar::GetFormatOfChar(int32_t c, TCharFormatRec& f) const {
    f = DefaultCharFormat;
    const int32_t end = CharToStreamOffset(c);
    if (end <= LeadingTextBytes(*this)) return;
    TextScanCount() += end;
    const uint8_t* p = Content.Data();
    for (int32_t off = 0; off < end;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, end - off);
        } else {
            if (IsCharPropKind(p[off + 1])) f[p[off + 1]] = RecordValue(p + off);
            off += kRecordSize;
        }
    }
}

namespace {

// The code page a font's text bytes are in: the symbol character set and code pages below 1250 read as 1252.
TCodePage TextCodePage(int32_t font) {
    const uint8_t charset = FontCharset(font);
    if (charset == kSymbolCharset) return 1252;
    const TCodePage cp = CharsetToCodePage(charset);
    return cp < 1250 ? 1252 : cp;
}

// One unit per byte; a code page that would merge bytes falls back to byte-by-byte conversion.
void ConvertRun(TCodePage cp, const uint8_t* p, int32_t n, wchar_t* out) {
    if (MultiByteToWideChar(cp, MB_PRECOMPOSED, reinterpret_cast<const char*>(p), n, out, n) == n) return;
    const std::wstring w = CodePageToWide(std::string_view(reinterpret_cast<const char*>(p), n), cp);
    std::copy(w.begin(), w.end(), out);
}

}  // namespace

void TPar::UpdateWideText() {
    NormalizeContent();
    if (Flags & pfWideTextValid) return;
    WideText.resize(static_cast<size_t>(GetCharCount()));
    wchar_t* out = WideText.data();
    const uint8_t* p = Content.Data();
    const int32_t n = Content.Length();
    int32_t font = DefaultCharFormat[cpFont];
    TCodePage cp = TextCodePage(font);
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            ConvertRun(cp, p + off, run, out);
            out += run;
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        if (kind == cpFont && value != font) {
            font = value;
            cp = TextCodePage(font);
        } else if (IsCharacterKind(kind)) {
            *out++ = kind == ckSpecialChar ? static_cast<wchar_t>(value & 0xFF)
                     : kind == ckUnicodeChar ? static_cast<wchar_t>(value)
                                             : static_cast<wchar_t>(ClassOfRecord(kind, value));
        }
        off += kRecordSize;
    }
    Flags |= pfWideTextValid;
}

// Inside a symbol field every text character counts; the state before the field returns at its end mark.
void TPar::GetSymbolCharPositions(TList& out) {
    NormalizeContent();
    out.SetCount(0);
    if (!(Flags & pfSpecialContent)) return;
    const uint8_t* p = Content.Data();
    const int32_t n = Content.Length();
    bool symbolFont = FontCharset(DefaultCharFormat[cpFont]) == kSymbolCharset;
    THandle symbolField = kNoHandle;  // the outermost symbol field we are in
    int32_t c = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            if (symbolFont || symbolField != kNoHandle)
                for (int32_t i = 0; i < run; ++i) out.AddInt(c + i);
            c += run;
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        if (kind == cpFont) {
            symbolFont = FontCharset(value) == kSymbolCharset;
        } else if (kind == ckUnicodeChar) {
            out.AddInt(c++);
        } else if (IsCharacterKind(kind)) {
            ++c;
        } else if (kind == ckFieldStart && symbolField == kNoHandle) {
            const TFieldInfo info = FieldInfoOf(value);
            if (info.field && info.kind == kKindField && info.type == kTypeSymbol) symbolField = value;
        } else if (kind == ckFieldEnd && static_cast<THandle>(value) == symbolField) {
            symbolField = kNoHandle;
        }
        off += kRecordSize;
    }
}

TSection* TPar::GetEndingSection() const {
    const uint8_t* p = Content.Data();
    int32_t off = Content.Length();
    while (RecordEndsAt(p, off)) {
        const uint8_t* rec = p + off - kRecordSize;
        if (rec[1] == ckSectionBreak) return ObjectOf<TSection>(static_cast<THandle>(RecordValue(rec)));
        if (!IsZeroWidthKind(rec[1])) break;
        off -= kRecordSize;
    }
    return nullptr;
}

bool TPar::OnlyBreaksBefore(int32_t c) const {
    c = std::min(c, GetCharCount());
    for (int32_t i = 0; i < c; ++i) {
        const uint8_t cls = GetCharClass(i);
        if (cls != scColumnBreak && cls != scPageBreak) return false;
    }
    return true;
}

// A reference with a custom mark shows its own characters, not the note-reference character: its field's start
// record tells it.
bool TPar::HasNoteReference() const {
    if (FindByte(Classes.Data(), static_cast<size_t>(GetCharCount()), scNoteReference)) return true;
    const uint8_t* p = Content.Data();
    const int32_t n = Content.Length();
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
            continue;
        }
        if (p[off + 1] == ckFieldStart && FieldInfoOf(RecordValue(p + off)).kind == kKindNoteReference) return true;
        off += kRecordSize;
    }
    return false;
}

bool TPar::IsWordBreakChar(uint8_t ch, int32_t pos) const {
    if (WordSeparators[ch]) return true;
    if (!IsApostropheChar(ch, kAnyLanguage)) return false;
    TCharFormatRec f;
    GetFormatAtPos(pos, f);
    return IsApostropheChar(ch, f[cpLanguage]) && IsElisionLanguage(f[cpLanguage]);
}

// ---------------------------------------------------------------- services

int32_t SpellcheckChangeCount() {
    return Answers<TSpellcheckServices>().changeCount ? Answers<TSpellcheckServices>().changeCount() : 0;
}

int InstalledSpellcheckerCount() {
    return Answers<TSpellcheckServices>().spellcheckerCount ? Answers<TSpellcheckServices>().spellcheckerCount() : 0;
}

bool IsHorizontalLineObject(TObject* shape) {
    const auto answer = Answers<TAnchoredObjectServices>().isHorizontalLine;
    return answer ? answer(shape) : ShapeObjectIsHorizontalLine(shape);
}

TObject* AnchoredObjectOfField(TField* field) {
    const auto answer = Answers<TAnchoredObjectServices>().objectOfField;
    return answer ? answer(field) : ShapeObjectOfField(field);
}

void PlaceAnchoredObject(TObject* shape, TPar* par, int32_t charIndex, TField* field) {
    if (Answers<TAnchoredObjectServices>().placeObject)
        Answers<TAnchoredObjectServices>().placeObject(shape, par, charIndex, field);
    else
        PlaceShapeObject(shape, par, charIndex, field);
}
