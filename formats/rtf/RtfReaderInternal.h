// The RTF reader's working state, shared by its topic files (RtfReader*.cpp).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/tables/TableRow.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "formats/rtf/RtfKeywords.h"

class TDoc;
class TField;
class TPar;
class TSection;
class TShape;
class TStyle;
class TAutoList;
struct TDocOpenContext;
struct TLoadBufferRec;
struct TListLevel;
template <class TInput>
class TRtfGroupWalker;

// TRtfReader::Flags bits.
enum : uint16_t {
    rfMac = 0x0001,
    rfStyleMode = 0x0002,
    rfInNote = 0x0004,
    rfEndnoteNext = 0x0008,
    rfInHeaderFooter = 0x0010,
    rfHyperlinkFilter = 0x0040,
    rfFieldInstruction = 0x0080,
    rfListPictures = 0x0100,
    rfListOverride = 0x0200,
    rfOverrideStartAt = 0x0400,
    rfInShape = 0x0800,
    rfPictureProps = 0x1000,
    rfBordersPending = 0x2000,
    rfDropCapMade = 0x4000,
};

// Groups nested deeper than this are skipped without recursion: hostile input cannot exhaust the stack.
constexpr int kRtfMaxGroupDepth = 200;
// The largest distance in twips (22 inches) the reader takes.
constexpr int32_t kMaxTwips = 31680;

struct TRtfGroupState {
    TCharFormatRec CharFormat;
    TParFormatRec ParFormat;
    int32_t SkipCount;
    bool SkipText;
};

struct TRtfFontEntry {
    int32_t Number = 0;
    int32_t FontIndex = 0;
    std::string Name;
    std::wstring WideName;  // the name as text: its bytes in the code page of its charset, \uN exactly
    int32_t Charset = kUndefined;
};

// The four values the border words set, wherever the selected border lives.
struct TRtfBorderTarget {
    int32_t* Width = nullptr;
    int32_t* Style = nullptr;
    int32_t* Color = nullptr;
    int32_t* Distance = nullptr;
    uint8_t Done = 0;  // bits 1 width, 2 style, 4 colour, 8 distance: each acts once per side word
};

// One level of a list override: undefined values (255, kUndefined) stand for "as the list has it".
struct TRtfOverrideLevel {
    int32_t StartNumber = kUndefined;
    uint8_t NumberFormat = 255, Justification = 255, Follow = 255, NoRestart = 255;
    bool HasText = false;
    std::wstring Text;
    TCharFormatRec CharFormat;
    TParFormatRec ParFormat;
};

struct TRtfTableContext {
    TTableRow* Row;
    TTableCell CellFormat;
    int CellsRead;
};

class TRtfReader {
public:
    TRtfReader(TDocOpenContext& ctx, int32_t formatId);
    ~TRtfReader();
    TRtfReader(const TRtfReader&) = delete;
    TRtfReader& operator=(const TRtfReader&) = delete;

    bool Read();

    // ---- input (RtfReader.cpp)
    size_t Avail() const;
    const uint8_t* Cur() const;
    void Refill();       // keeps the unread tail; never loops on an input that stopped growing
    void MaybeRefill();  // when fewer than the frame's margin remain
    bool Ensure(size_t n);  // at least n bytes before End, refilling as needed; false at the input's end
    int PeekAt(size_t k);   // the byte k after the cursor, -1 beyond the input
    void Skip(size_t n) ;
    void SkipBytes(uint64_t n);  // \bin data: bounded by the input, nothing stored
    void ScanWord(TRtfTokenRec& token);  // the cursor on the backslash
    bool AtControlWord() const;           // a backslash and a letter at the cursor
    int ScanControlWord(TRtfTokenRec& token);  // scans the word at the cursor and returns its index
    void SkipSymbolOrByte(uint8_t c);     // c at the cursor: a control symbol (two bytes) or one byte
    // The cursor on a plain group's opening brace: the walk enters it with a state of its own, or passes over it
    // when it is nested too deep.
    void EnterTextGroup(TRtfGroupWalker<TRtfReader>& walk);
    // Reads to the group's closing brace, handing each control word to onWord(token, index); nested
    // destinations are read, anything else passed over.
    template <class F>
    void ReadGroupWords(F&& onWord) {
        while (Ensure(1)) {
            const uint8_t c = *In.Cur;
            if (c == '}') {
                Skip(1);
                break;
            }
            if (AtControlWord()) {
                TRtfTokenRec token;
                const int index = ScanControlWord(token);
                onWord(static_cast<const TRtfTokenRec&>(token), index);
            } else if (c == '{') {
                ReadNestedDestination();
            } else {
                SkipSymbolOrByte(c);
            }
            MaybeRefill();
        }
    }
    int LookupDestination();  // the destination word after "{\" or "{\*\" at the cursor, else -1

    // ---- core
    void ReadGroup(bool push);      // the cursor on "{"
    void ReadGroupBody(bool push);  // the cursor inside the group, after its opening word
    void SkipGroup();               // the cursor on the opening brace; through the group's "}"
    void SkipGroupFromInside();     // the cursor inside the group; through its "}"
    void ReadGroupText(std::string* narrow, std::wstring* wide, char terminator);
    void PushState();
    void PopState();
    void ReadUnicodeChar(const TRtfTokenRec& token);
    void SkipUnicodeFallback();
    bool AppendSpecialChar(uint8_t byte);
    void AppendBytes(const uint8_t* p, size_t n);  // decoded text: plain runs, specials, control bytes dropped
    void AppendPlainRun(const uint8_t* p, size_t n);
    uint32_t CurrentFontCodePage() const;
    uint32_t NameCodePage = 0;  // while a font's or style's name is read: the code page its bytes are in
    uint32_t AnsiCodePage = 0;  // the file's \ansicpg, when it names one the system knows
    // The code page of a name's bytes in a font of the charset: the file's own for a charset it leaves open.
    uint32_t NameCodePageOf(int32_t charset) const;
    void HandleWord(const TRtfTokenRec& token, int index);
    static bool IsNestingWord(const TRtfTokenRec& token, std::string_view word);
    void HandleNestingWord(const TRtfTokenRec& token);  // a word outside the table: nested-table cell ends

    // ---- control words (RtfReaderWords.cpp)
    void HandleControlWord(const TRtfTokenRec& token, int index, TCharFormatRec& cf, TParFormatRec& pf);
    bool HandleCharWord(const TRtfTokenRec& token, int index, TCharFormatRec& cf);
    bool HandleParWord(const TRtfTokenRec& token, int index, TParFormatRec& pf);
    bool HandleDocWord(const TRtfTokenRec& token, int index);
    void SetCharProp(TCharFormatRec& cf, int prop, int32_t value, bool onlyWhenChanged);
    bool IsHyperlinkStyleValue(int prop, int32_t value) const;
    void ApplyPlain(TCharFormatRec& cf);
    int32_t Color(int32_t n) const;
    size_t FindFontEntry(int32_t number) const;
    void ParagraphEnd(int index);
    void StartNewParagraph();
    void ApplyPendingParFormats(TParFormatRec& pf);
    void AddTabStop(int32_t position);
    void SelectBorder(int index);
    void AppendSpecial(uint8_t code);
    void AppendCurrentFormatRecords(TPar& par);
    void MakeDropCap();

    // ---- sections and tables (RtfReaderSections.cpp)
    bool HandleSectionWord(const TRtfTokenRec& token, int index);
    bool HandleTableWord(const TRtfTokenRec& token, int index);
    void CellEnd();
    void RowEnd();
    void SectionEnd();
    void FreeRowUnlessOwned(TTableRow* row);
    TRtfTableContext SaveTableContext();
    void RestoreTableContext(const TRtfTableContext& saved);

    // ---- destinations and tables (RtfReaderTables.cpp)
    void ReadDestination(int index);  // the cursor on "{"
    void ReadNestedDestination();
    TList* BeginStory();  // RtfReaderObjects.cpp
    void ReadStringDestination(std::string* narrow, std::wstring* wide);
    void ReadFontTable();
    void ReadFontEntry(std::vector<TRtfFontEntry>& fonts);
    void ReadColorTable();
    void ReadStyleSheet();
    void ReadStyle();
    void ReadKeycode(TStyle& style);
    void ReadListTable();
    void ReadListBody();
    void ReadListLevel();
    void ReadListOverride();
    void ReadLfoLevel();
    void ReadParNumbering(TParFormatRec& target);
    void ReadInfoDate(double& slot, bool presentWhenEmpty = true);
    void ReadOrigFormat();

    // ---- fields, bookmarks, notes, headers and footers (RtfReaderObjects.cpp)
    void ReadField();
    void ReadFieldInstruction();
    void ReadBookmarkStart();
    void ReadBookmarkEnd();
    void ReadFootnote();
    void ReadHeaderFooter(int slot);
    void ReadNoteSeparator(int index);
    void ReadIndexEntry();
    void ReadUnicodeGroup();
    void ReadUprGroup();
    void CloseFieldEnd(TField* field, int32_t startParCount, int32_t startChars);

    // ---- pictures and shapes (RtfReaderPictures.cpp)
    void ReadPict();
    bool ReadPictData(TShape& shape);
    size_t ReadHexData(std::vector<uint8_t>& out);
    void ReadShape();
    void ReadShapeValue();
    void ReadShapeText();
    bool ShapesSuppressed() const;
    bool ShapeIsCurrent() const;

    TDocOpenContext& Ctx;
    TDoc& Doc;
    TLoadBufferRec& In;
    int32_t FormatId;
    int Depth = 0;
    uint16_t Flags = 0;
    bool SkipText = false;
    int32_t SkipCount = 1;
    TCharFormatRec CharFormat;
    std::vector<TRtfGroupState> Stack;
    TPar* Par = nullptr;          // the paragraph being built (mirrored in the context's CurPar)
    TList* StoryPars = nullptr;   // a note's or header's own paragraph list; nil: the document's main text
    std::vector<TRtfFontEntry> Fonts;  // sorted by number once the table is read; the default entry first
    size_t DefaultFont = 0;
    std::vector<int32_t> Colors;
    TList PendingTabs;  // of packed tab stops
    uint8_t PendingTabKind = 0, PendingTabLeader = 0;
    TBorderSetRec PendingBorders{};
    TRtfBorderTarget Border;
    // Patterns start automatic, as after \pard and \plain: shading colours before either are taken.
    int32_t ParShading = 0, ParPattern = static_cast<int32_t>(0xFF000000u), CharShading = 0,
            CharPattern = static_cast<int32_t>(0xFF000000u);
    int32_t DropCapType = 0, DropCapLines = 0, DropCapDistance = 0, DropCapLineHeight = 0;
    TSection* Section = nullptr;
    TTableRow* Row = nullptr;
    TTableCell CellFormat;
    int CellsRead = 0;
    int32_t RowWidthUnit = 0;
    int32_t Column = 0;
    TStyle* Style = nullptr;      // the style being read (style mode)
    TAutoList* List = nullptr;    // the list being read from the list table
    int ListLevelCounter = 0;
    TListLevel* Level = nullptr;  // the list level being read
    TRtfOverrideLevel OverrideLevels[9];
    int OverrideLevelCount = 0;
    int32_t OverrideListId = kUndefined, OverrideLs = 0;
    TField* Field = nullptr;
    TShape* Shape = nullptr;
    std::string ShapePropName;
    std::vector<uint8_t> PictureData, JpegData;
    TList PictureBullets;  // of TShape
    std::string PnTextAfter, PnTextBefore;  // 8-bit, as Word 6 numbering keeps them
    std::set<std::wstring> BookmarkNames;  // the bookmarks this read created
    int32_t DateParts[6] = {};  // year, month, day, hour, minute, second
};
