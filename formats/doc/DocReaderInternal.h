// The Word binary reader's working state, shared by its topic files (DocReader*.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/strings/CodePages.h"
#include "foundation/FormatRec.h"
#include "formats/doc/DocFib.h"

class TDoc;
class TField;
class TPar;
class TSection;
class TTableRow;
struct TDocOpenContext;
struct IStream;

// A row holds at most this many cells; a definition asking for more is cut.
constexpr int kWordMaxCells = 63;
// Fields nest at most this deep; deeper begins are dropped with their instruction and end.
constexpr int kWordMaxFieldDepth = 32;

struct TWordBorder {
    int32_t width = kUndefined, style = kUndefined, color = kUndefined, distance = kUndefined;
};

struct TWordCell {
    int32_t vertMerge = kUndefined, mergeRestart = kUndefined, vertAlign = kUndefined, hide = kUndefined;
    int32_t shading = kUndefined;
    int32_t patternColor = kUndefined, pattern = kUndefined;  // a percentage pattern: its colour, 1/100 percent
    int32_t margins[4] = {kUndefined, kUndefined, kUndefined, kUndefined};  // left, top, right, bottom
    TWordBorder borders[4];                                                   // top, left, bottom, right
};

// The row part of the paragraph state: all undefined until a table modifier sets it.
struct TWordRowState {
    int32_t rowEnd = kUndefined, alignment = kUndefined, gapHalf = kUndefined, height = kUndefined;
    int32_t cantSplit = kUndefined, header = kUndefined, shading = kUndefined, cellCount = kUndefined;
    int32_t width = kUndefined;
    int32_t patternColor = kUndefined, pattern = kUndefined;
    TWordBorder borders[6];  // the table's: top, left, bottom, right, inside horizontal, inside vertical
    int32_t bounds[kWordMaxCells + 1];
    TWordCell cells[kWordMaxCells];
    int32_t defaultMargins[4] = {kUndefined, kUndefined, kUndefined, kUndefined};
    TWordRowState() {
        for (int32_t& b : bounds) b = kUndefined;
    }
};

struct TWordParState {
    TParFormatRec par;
    TWordRowState row;
    int32_t dropCap = kUndefined, dropDistance = kUndefined;
};

enum TWordCharExtra { ceSpecial, ceSymbol, ceObject, ceData, ceOle, cePicLocation, ceObjLocation, ceDeleted,
                      ceEastFont, ceEastHint, kWordCharExtraCount };

struct TWordCharState {
    int32_t v[kCharPropCount];
    int32_t extra[kWordCharExtraCount];
    void Clear() {
        for (int32_t& x : v) x = kUndefined;
        for (int32_t& x : extra) x = kUndefined;
    }
};

// Section values, in the order of the section modifier table.
enum TWordSectValue {
    svOrientation, svPageWidth, svPageHeight, svLeft, svRight, svTop, svBottom, svHeader, svFooter, svTitlePage,
    svHdrKinds, svColumns, svBreak, svEvenly, svColSpacing, svLineBetween, svPgnFormat, svPgnStart, svPgnRestart,
    svFtnPos, svFtnFormat, svFtnStart, svFtnRestart, svEdnFormat, svEdnStart, svEdnRestart, svEndnoteHere,
    svLnRestart, svLnCountBy, svLnDistance, svLnStart, kWordSectValueCount
};

struct TWordSectState {
    int32_t v[kWordSectValueCount];
    int32_t colWidth[64], colSpacing[64];
};
extern const int32_t kWordSectDefaults[kWordSectValueCount];

struct TWordPiece {
    uint32_t cpStart, cpEnd;  // invariant: cpStart < cpEnd, pieces in rising order without overlap
    uint32_t fc;              // byte offset in "WordDocument"
    bool compressed;          // 8-bit text
    uint16_t prm;
};

// One property kind's page cache and current run.
struct TFkpCache {
    std::vector<uint32_t> offsets;  // n + 1 file offsets
    std::vector<uint32_t> pages;    // n page numbers
    int64_t loadedPage = -1;
    uint8_t page[512] = {};
    uint32_t runStart = 1, runEnd = 0;  // empty: no run yet
    int32_t runBlock = -2;
    bool sequential = false;
};

struct TWordFieldLevel {
    uint32_t beginCp = 0;
    std::wstring instr;
    bool inInstr = false;
    TField* field = nullptr;
    TPar* startPar = nullptr;
    int32_t startChars = 0;
};

// Boundary kinds, in the order they are handled at one CP.
enum TWordEventKind : uint8_t {
    evBookmarkEnd, evBookmarkStart, evFootnoteRef, evEndnoteRef, evFootnoteText, evEndnoteText, evHeader,
    evTextBox, evHeaderTextBox,
};

struct TWordEvent {
    uint32_t cp;
    uint8_t kind;  // TWordEventKind
    int32_t index;
};

class TWordReader {
public:
    explicit TWordReader(TDocOpenContext& ctx);
    ~TWordReader();
    TWordReader(const TWordReader&) = delete;
    TWordReader& operator=(const TWordReader&) = delete;

    bool Read();

    // ---- streams and tables (DocReader.cpp)
    bool LoadStreams();
    TByteReader Table(TFibField field) const;  // empty when its (fc, lcb) lies outside the table stream
    TByteReader WordBytes() const { return TByteReader(word_.data(), word_.size()); }
    bool ReadPieces();
    void ReadBinTable(TFibField field, TFkpCache& cache);
    bool FindRun(TFkpCache& cache, uint32_t fc, bool papx);
    bool LoadFkpRun(TFkpCache& cache, size_t pageIndex, uint32_t fc, bool papx);
    bool FindParRun(uint32_t fc);
    bool FindCharRun(uint32_t fc);
    void ResetProps(int flags);
    void ApplyEastAsianFont();
    void ResolveCharProps(const TWordCharState& state, TCharFormatRec& format);

    // ---- modifiers (DocReaderSprms.cpp)
    void ApplyGrpprl(const uint8_t* p, size_t n, int kind, bool styleMode);  // kind 1 par, 2 char, 4 section
    void ApplyParSprm(const uint8_t* p, size_t n, TWordParState& state, bool styleMode, int hugeDepth);
    void ApplyCharSprm(const uint8_t* p, size_t n, TWordCharState& state);
    void ApplySectSprm(const uint8_t* p, size_t n, TWordSectState& state);
    void ApplyPapx(const uint8_t* p, size_t n, TWordParState& state, bool styleMode);
    void ApplyChpx(const uint8_t* p, size_t n, TWordCharState& state);
    void GetSectionProps(int64_t cp, TWordSectState& state);
    void ApplySectionProps(TSection& section, int64_t cp);
    void ReadFonts();
    void ReadStyles();
    void ReadCharacterStyle(TByteReader& d, size_t upx, uint16_t istd, uint16_t istdBase, const std::wstring& name);
    void ReadLists();  // DocReaderLists.cpp
    void ApplyListToPar(TWordParState& state, uint16_t ilfo);
    void ReadDocProperties();
    void ReadSummaryInfo();
    std::wstring GetSttbString(TByteReader table, int index) const;

    // ---- text (DocReaderText.cpp)
    void ReadCharacters(uint32_t cp, uint32_t fc, uint32_t bytes, bool compressed);
    void EmitCharChanges();
    void StoreParFormat();
    void EndParagraph(bool withMark);
    bool MakeDropCap();
    void BeginParagraph(uint32_t nextFc, bool more);
    void AppendChar(uint16_t ch);
    // The code page of 8-bit text in the font (kNoCodePage: the ANSI code page), and a Macintosh byte's character.
    TCodePage EightBitCodePage(int32_t font) const;
    uint16_t MacCharacter(uint8_t byte);
    void AppendSymbolField(uint16_t code, uint16_t fontNumber);
    void ReadInlinePicture();  // DocReaderPictures.cpp
    bool ReadDrawnObject(uint32_t cp);  // true: the paragraph was ended (a text box was laid in)
    // ---- text boxes (DocReaderTextBoxes.cpp)
    void AddTextBoxEvents(TFibField table, uint8_t kind, uint32_t base);
    void CollectTextBox();
    bool InlineTextBox(int32_t number);
    void DiscardTextBoxes();
    void DiscardPars(std::vector<TPar*>& pars);
    void CellMark();
    void BuildRow();
    void SectionBreak(uint32_t cp);
    bool IsSectionEnd(uint32_t cp) const;
    void FieldBegin(uint32_t cp);
    void FieldSeparator();
    void FieldEnd();
    bool InFieldInstruction() const;
    uint8_t GetFieldType(uint32_t cp) const;
    void PrepareEvents();
    void PrepareBookmarkEvents();
    void AddNoteEvents(TFibField refs, TFibField texts, uint8_t refKind, uint8_t textKind, uint32_t textBase);
    void AddHeaderEvents(uint32_t base);
    void HandleCpEvents(uint32_t cp);
    void HandleEvent(const TWordEvent& e);
    void ReadStory(int story, uint32_t base, uint32_t length);
    TPar* PrevPar() const;
    void NoteReference(bool endnote, int32_t index);
    void NoteText(bool endnote, int32_t index);
    void CloseHeader();
    void FinishStory();

    TDocOpenContext& Ctx;
    TDoc& Doc;
    TFib Fib;
    // The code page of the file's 8-bit text and names (Word 6/95); kNoCodePage: the ANSI code page.
    TCodePage TextCodePage = kNoCodePage;
    IStream* TableStream = nullptr;
    IStream* DataStream = nullptr;
    std::vector<uint8_t> word_, table_, data_;
    std::vector<TWordPiece> Pieces;
    const uint8_t* PieceGrpprl = nullptr;
    size_t PieceGrpprlLen = 0;
    uint8_t PackedPrm[3] = {};
    std::vector<int32_t> Fonts;  // font table number -> font manager index
    TFkpCache ParCache, CharCache;
    TWordParState ParRun, ParState;
    TWordCharState CharRun, CharState;
    TCharFormatRec StyleChar{};   // the paragraph style's effective character format
    TCharFormatRec Char{}, LastChar{};
    bool PieceModifiers = false;
    int32_t ParStyleIndex = 0;
    int32_t TabBaseStyle = -1;
    bool SkipNextAnld = false;  // Word 6: a level modifier of 12 suppresses the numbering that follows  // in style mode: the style whose stops a tab change starts from (-1: none)
    TBorderSetRec Borders{};
    bool BordersChanged = false;
    std::vector<uint32_t> SedCps;
    std::vector<uint32_t> SedFcs;
    std::vector<uint32_t> FldCps;
    std::vector<uint8_t> FldTypes;
    int Story = 0;
    uint32_t StoryBase = 0;
    TPar* Par = nullptr;
    TSection* Section = nullptr;
    std::vector<TPar*> RowCells;  // the cell paragraphs of the row being read
    std::vector<TWordFieldLevel> FieldLevels;
    int DroppedFieldDepth = 0;
    std::vector<TWordEvent> Events;  // sorted by CP, then kind
    size_t NextEvent = 0;
    uint8_t ModelStory = 0;      // TStory of the paragraphs being read
    int32_t StoryFirstPar = 0;   // the story's first paragraph in the document's list
    uint32_t StoryLimit = 0;     // CPs from here on belong to the next story
    std::vector<TField*> NoteRefs[2];    // footnote and endnote references in order, nil for dropped ones
    std::vector<uint16_t> NoteAuto[2];   // their FRD values: not 0 for numbered automatically
    std::vector<TField*> NoteBodies[2];
    int32_t OpenBody = -1;
    TField* OpenHeader = nullptr;
    int32_t HeaderStartIndex = 0;
    int32_t HeaderEntries = 0;
    std::vector<std::vector<TPar*>> TextBoxes[2];  // the paragraphs of each text box: main, header
    std::vector<std::wstring> BookmarkNames;
    std::vector<TField*> Bookmarks;
    uint32_t ReadProgress = 0;
};
