// A paragraph: its characters and character formatting in one content stream (ContentStream.h) with one class
// byte per character, its paragraph format, its laid-out lines and a few caches.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/HandleTable.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Object.h"

class TDoc;
class TField;
class TLine;
class TList;
class TSection;
class TStyle;
struct TBandContext;

// TPar.Flags bits.
enum : uint16_t {
    pfLaidOut = 0x0001,         // Lines is valid
    pfNormalized = 0x0002,      // the content stream is canonical and the content flags below are valid
    pfLaidOutToRangeEnd = 0x0004,  // during one flow call: laid out only up to the range end
    pfAuxiliary = 0x0008,       // not in the document's paragraph list (line numbers, list labels)
    pfSpecialContent = 0x0010,  // symbol-font text, Unicode characters or a symbol field
    pfWideTextValid = 0x0020,
    pfWordListValid = 0x0040,
    pfHasOffset = 0x0080,           // some text has a non-zero vertical offset
    pfHasAnchoredObjects = 0x0100,  // anchored objects other than horizontal lines
    pfHasShapeFields = 0x0200,      // shape-anchor fields; AnchoredObjects filled
    pfBesideShape = 0x0400,         // some line runs beside a floating shape's area
    pfHasHorizontalLines = 0x0800,
    pfStartsWithDropCap = 0x1000,
    pfContentFlags = 0x1BF0,  // cleared by normalisation, which recomputes them
};

// ==== statistics and word lists: begin
// Set by the background statistics with a paragraph's counts; cleared by normalisation.
constexpr uint16_t pfStatCountsValid = 0x2000;
struct TParWordList;
struct TParWordListDeleter {
    void operator()(TParWordList* list) const;
};
// ==== statistics and word lists: end

// One marked span of the spell-check cache.
struct TSpellMark {
    int32_t start, end, kind;
};
static_assert(sizeof(TSpellMark) == 12);
constexpr int32_t kSpellMarkSpecialKind = 0x800000;
constexpr uint32_t kSpellMarkCountMask = 0x3FFFFFFF;
constexpr uint32_t kSpellMarkHasSpecial = 0x40000000;  // a mark of kind kSpellMarkSpecialKind exists
constexpr uint32_t kSpellMarkHasOther = 0x80000000;    // a mark of any other kind exists

// What a paragraph moves aside while it is laid out or changed tentatively (SaveContent / RestoreContent).
struct TParSavedContent {
    TParSavedContent() = default;
    ~TParSavedContent();  // returns lines never taken back to the pool
    TParSavedContent(const TParSavedContent&) = delete;
    TParSavedContent& operator=(const TParSavedContent&) = delete;
    TList* lines = nullptr;
    TMemory content;
    TMemory classes;
    uint16_t flags = 0;
};

class TPar : public TObject {
public:
    explicit TPar(TDoc* doc);
    ~TPar() override;

    // ---- content (ParContent.cpp)
    int32_t GetCharCount() const { return Classes.Length(); }
    // No bounds check: 0 <= c < GetCharCount().
    uint8_t GetCharClass(int32_t c) const { return Classes.Data()[c]; }
    // Builders: each appends one item, keeps the class bytes and marks the content changed. Text bytes below 32
    // are not text and are skipped; a code unit below 256 goes in as a text byte.
    void AppendText(std::string_view text);
    void AppendCharProp(uint8_t prop, int32_t value);
    void AppendSpecialChar(uint8_t code);
    void AppendUnicodeChar(uint16_t unit);
    void AppendObjectChar(uint8_t kind, THandle object);  // kinds 25, 27, 28
    void AppendCellEnd();
    void AppendFieldMark(uint8_t kind, THandle field);  // kinds 29, 30
    void AppendParEnd() { AppendSpecialChar(2); }
    // Takes a stream (copied) and rebuilds the class bytes from it; false when it had to be cut at a malformed
    // item (a record cut short, not closed by 0x01, or of an unknown kind).
    bool SetContent(const uint8_t* p, int32_t n);
    void RebuildClasses();
    // Any change to Content must be followed by this (or by ResetLayout(false)). In a paragraph of the document's
    // list it is a change of the document (TDoc::NoteContentChange); DropLayout drops only the layout.
    void ContentChanged();

    // Offset of character c's item, past the zero-width records before it; c is clamped to the characters.
    int32_t CharToStreamOffset(int32_t c) const;
    // The format of character c: DefaultCharFormat with the property records before its item applied.
    void GetFormatOfChar(int32_t c, TCharFormatRec& f) const;
    // The format at position c: that of the character before it (of character 0 at position 0).
    void GetFormatAtPos(int32_t c, TCharFormatRec& f) const { GetFormatOfChar(c > 0 ? c - 1 : 0, f); }

    // Makes the stream canonical (ParNormalize.cpp); nothing while pfNormalized is set.
    void NormalizeContent();
    // One UTF-16 unit per character, valid until the content changes.
    void UpdateWideText();
    const std::wstring& GetWideText() const { return WideText; }
    // Clears out and fills it with the indexes of the characters drawn in a symbol font.
    void GetSymbolCharPositions(TList& out);
    // The section whose break ends the paragraph, or nil.
    TSection* GetEndingSection() const;
    // True when every class byte before c is a column or page break.
    bool OnlyBreaksBefore(int32_t c) const;
    bool HasNoteReference() const;
    // A word separator, or an apostrophe in a language that elides.
    bool IsWordBreakChar(uint8_t ch, int32_t pos) const;

    // ---- the line records (ParLineList.cpp)
    int GetLineCount() const;
    TLine* GetLine(int i) const;
    // The lines go back to the pool; the list stays, empty.
    void ReleaseLines();
    // The lines go and the paragraph is no longer laid out (nor normalised).
    void DropLayout();

    // ---- line breaking (ParLines.cpp, the layout engine)
    // Drops the lines; when layOut, normalises and lays out for the width less the right indent.
    void ResetLayout(bool layOut, int32_t width);
    // As ResetLayout (true, width), but the lines before first stay: an edit after them left their part of the
    // stream as it was. From line 0, or in a drop-cap paragraph, every line is built again.
    void RebuildLinesFrom(int first, int32_t width);
    void BuildLines(int first, int32_t width, TBandContext* band);
    // The line holding character c; at a line start it may answer the previous line (the caret at the end of a
    // wrapped line) unless the hint is kLineToLookUp.
    int GetLineOfChar(int32_t c, int32_t hint, bool preferPrevious) const;
    bool IsPlaced() const;
    // Listed in its document's paragraph list at Index (not a scratch, label or line-number paragraph).
    bool IsInDocument() const;
    int32_t GetLineIndentPixels(int32_t lineStart) const;
    void SaveContent(TParSavedContent& saved);
    void RestoreContent(TParSavedContent& saved);

    // ---- lists and notes (ParLists.cpp)
    // In a list whose level (ListLevel) numbers rather than shows a bullet.
    bool IsNumbered() const;
    // The label's characters as drawn (without its follow character, with a space for a paragraph that has
    // text); empty unless numbered.
    void GetListLabelText(std::wstring& text) const;
    // Numbers the automatically numbered note references from a line on with the running counters, which it
    // advances; true when a number text changed (the notes' bodies then lose their layout).
    bool RenumberNotes(int firstLine, int32_t& footnoteNumber, int32_t& endnoteNumber);
    // In the first paragraph of an automatically numbered note body: the note's number marks take the
    // reference's number text; true when any changed.
    bool UpdateNoteMarkText();

    // ---- style (ParStyle.cpp)
    // The document's style at Format.StyleIndex; nil without a document or for an index outside its style list.
    TStyle* GetStyle() const;

    // ---- spell-check bookkeeping (ParSpell.cpp)
    void ResetSpellCache();
    void MarkSpellChecked(int32_t start, int32_t end);
    void AddSpellMark(int32_t start, int32_t end, int32_t kind);
    bool IsSpellCheckedRange(int32_t start, int32_t end) const;
    int32_t GetSpellMarkCount() const { return static_cast<int32_t>(SpellMarkCount & kSpellMarkCountMask); }

    TDoc* Doc;  // nil for a paragraph outside any document
    uint16_t Flags = 0;
    TList* Lines = nullptr;      // of TLine, owned (returned to the line pool); nil until the first layout
    void* WidthCache = nullptr;  // MemAlloc block of layout's display widths; dropped by normalisation
    int32_t Index = 0;           // in the document's paragraph list, kept current by the document
    // Twips the flow stored, which the line heights include; 0xFFFF until the flow has stored them.
    uint16_t EffSpaceBefore = 0xFFFF, EffSpaceAfter = 0xFFFF;
    TParFormatRec Format;
    // invariant: whole items; the last character, once there is one, ends the paragraph (mark, section break,
    // cell end or row end), but in an auxiliary paragraph. Checked by BrokenParInvariant (ParInvariants.h), the
    // lines by BrokenLineChainInvariant.
    TMemory Content;
    TMemory Classes;  // invariant: one class byte per character of Content
    std::wstring WideText;  // invariant while pfWideTextValid: one unit per character
    int32_t SpellStamp = 0;  // the spell-check manager's change count the cache is valid for
    int32_t CheckedStart = 0, CheckedEnd = 0;  // 0, 0 = nothing checked
    std::vector<TSpellMark> SpellMarks;
    uint32_t SpellMarkCount = 0;  // invariant: low 30 bits == SpellMarks.size(); bits 30 and 31 as above
    std::vector<int32_t> SpellArrayA, SpellArrayB;  // one entry per installed spellchecker
    TPar* ListLabel = nullptr;   // owned auxiliary paragraph with the list label's characters
    TPar* SourcePar = nullptr;   // of an auxiliary paragraph: the document paragraph it is drawn for
    TList* AnchoredObjects = nullptr;  // owned; the objects of the shape-anchor fields in the paragraph
    // ==== tables: begin
    // First paragraph of a covered cell: the first paragraph of the cell that starts its vertical merge, as the
    // table layout found it; -1 until then.
    int32_t MergeStartPar = -1;
    // ==== tables: end
    // ==== list numbering: begin
    // Kept by TDoc::RenumberLists. Of a list paragraph: the level its label was built for and its number. Of a
    // label paragraph: the number's alignment (0 left, 1 centre, 2 right), how far its line was moved left of the
    // number position (document units) and a picture bullet's scale (percent).
    int32_t UsedListLevel = 0;
    int32_t ListNumber = 0;
    uint8_t LabelAlignment = 0;
    int32_t LabelShift = 0;
    int32_t LabelPictureScale = 100;
    // ==== list numbering: end
    // ==== statistics and word lists: begin
    // Counts of the whole paragraph for the background statistics; valid while pfStatCountsValid is set.
    int32_t StatWords = 0, StatCharsWithSpaces = 0, StatCharsWithoutSpaces = 0;
    // ---- the word list of word frequencies (ParWordList.cpp); valid while pfWordListValid is set
    void BuildWordList(int32_t parIndex);
    std::unique_ptr<TParWordList, TParWordListDeleter> WordList;  // nil until first built
    // ==== statistics and word lists: end
    // Unique over the run: taken anew at construction, when the content is normalised after a change and when
    // it is restored, so a cache made from the text knows it is stale without reading the text again.
    uint64_t ContentSerial = NextContentSerial();
    static uint64_t NextContentSerial();

private:
    void AppendRecord(uint8_t kind, int32_t value);
    void MoveFieldMarksBeforeProps();
    void DropRedundantRecords();
};
