// The Word Open XML reader's working state, shared by its topic files (DocxReader*.cpp): one reader per call
// beside the open frame's context, and one block frame per block of content (the body, a header or footer part,
// a note, a text box) handed explicitly to the steps that read content.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/CodePageRuns.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"

class TAutoList;
class TDoc;
class TField;
class TPar;
class TSection;
class TShape;
class TStyle;
class TStyleList;
class TTableRow;
class TXML;
class TXMLChildStream;
class TZipEntryReader;
struct TBorderRec;
struct TCellBorder;
struct TDocOpenContext;
struct TNoteOptionsRec;
struct TTableCell;

// Hostile packages: what one open may extract and parse.
constexpr int64_t kDocxMaxXmlPart = int64_t(256) << 20;
constexpr int64_t kDocxMaxExtracted = int64_t(1) << 30;
constexpr int kDocxMaxFieldDepth = 16;  // nesting levels with an instruction of their own
constexpr int kDocxMaxGridExtra = 63;   // columns a span or a count may reach past the grid
constexpr int kDocxMaxColumns = 64;

// A package that would take more than the limits above: the reader ends with the frame's message.
struct EDocxTooLarge {};
// The main part, read as it was inflated, proved damaged at its end.
struct EDocxDamaged {};

// What a table row carries beside the model's row: the table's borders and shading, which its cells take where
// they set none, its indent and the grid columns before its first cell.
struct TDocxRowExtra {
    int32_t Borders[6][4];  // left, top, right, bottom, inside horizontal, inside vertical: width, style, colour, distance
    int32_t Shading;
    int32_t Indent;
    int32_t GridBefore;
    TDocxRowExtra();
};

// Paragraph formats: fills the undefined properties of the target from the source, uniting the tab stops.
void MergeParFormat(TParFormatRec& target, const TParFormatRec& source);
// Drops the stops of kind 5 (clearing an inherited stop) from the format's tab set.
void RemoveClearTabs(TParFormatRec& f);

// Per block of content.
struct TDocxBlock {
    TCharFormatRec Run;      // the run's format
    TCharFormatRec Base;     // the paragraph style's, filled from the document defaults
    TCharFormatRec Written;  // the last format written to the paragraph
    int FieldDepth = 0;
    int TableDepth = 0;
};

// A style of the package: the ids the model's styles do not keep.
struct TDocxStyleIds {
    std::wstring Id, BaseId, NextId;
};

class TDocxReader {
public:
    explicit TDocxReader(TDocOpenContext& ctx);
    ~TDocxReader();
    TDocxReader(const TDocxReader&) = delete;
    TDocxReader& operator=(const TDocxReader&) = delete;

    bool Read();

    // ---- parts (DocxReader.cpp)
    // The part whose content type is prefix + kind (default prefix the office-document one), or the empty element.
    TXML* FindPart(const char* prefix, const std::string& kind, bool content, bool streamBody = false);
    // The target of the relationship id of CurrentPart, read as a part; the empty element when missing.
    TXML* ReadRelatedPart(const std::wstring& id, bool content);
    // A part by its path in the package ("word/document.xml"), with its relationship part; empty when missing.
    // With streamBody the part is read up to its body, whose children ReadStreamedBody reads one at a time.
    TXML* LoadPart(const std::string& path, bool content, bool streamBody = false);
    // The relationship of CurrentPart with that id: its target and whether it lies outside the package.
    bool FindRelationship(const std::wstring& id, std::string& target, bool& external) const;
    // The package path a relationship target of the part names ("" when it leaves the package).
    std::string ResolveTarget(const TXML* part, const std::string& target) const;
    std::string PartPath(const TXML* part) const;
    // The entry's path in the unpacked folder.
    std::string EntryPath(const std::string& packagePath) const;
    // Extracts an entry's bytes within the limits; false when it is missing or damaged.
    bool ExtractEntry(const std::string& packagePath, std::string& bytes, int64_t limit);
    // As ExtractEntry, for an entry read as it is inflated; nil where ExtractEntry gives false.
    std::unique_ptr<TZipEntryReader> OpenEntry(const std::string& packagePath, int64_t limit);
    // The archive's name of a part about to be read, its recorded size counted against the limits (throws
    // EDocxTooLarge past them); empty for a part the archive does not hold.
    std::string ClaimEntry(const std::string& packagePath, int64_t limit);
    // With releaseRead each child's tree goes as soon as it is read: the document grows while the part's tree
    // shrinks, instead of both being held whole at the end.
    void ReadBlock(TXML* element, bool progress, bool releaseRead = false);
    // The main part's body, its children read from the bytes and dropped one by one; the rest of the part after.
    void ReadStreamedBody(bool progress);

    // ---- properties (DocxReaderProps.cpp)
    void ReadParProps(TParFormatRec& f, const TXML& pPr, bool applyList);
    void ReadRunProps(TCharFormatRec& f, const TXML& rPr);
    void ReadSectPr(const TXML& sectPr);
    void ReadNoteOptions(TNoteOptionsRec& options, const TXML& e);
    void ReadBorder(const TXML& e, TBorderRec& border);
    void ReadCellBorder(const TXML& e, TCellBorder& border);
    void ReadTabs(const TXML& tabs, TParFormatRec& f);
    void ReadWidth(const TXML& e, int32_t& out);
    void ReadCellProps(const TXML& tcPr, TTableCell& cell, int32_t& gridSpan);
    void ReadRowProps(const TXML& trPr, TTableRow& row, TDocxRowExtra& extra);
    void ReadTableProps(const TXML& tblPr, TTableRow& row, TDocxRowExtra& extra);
    int FindStyleById(const TStyleList& styles, const std::vector<TDocxStyleIds>& ids, const std::wstring& id) const;

    // ---- settings, properties, numbering, styles (DocxReaderStyles.cpp)
    void ReadSettings();
    void ReadDocProperties();
    void ReadNumbering();
    void ReadListLevel(TAutoList& list, const TXML& lvl);
    void ReadStyles();
    const TParFormatRec& ResolvedParFormat(int style) const;
    const TCharFormatRec& ResolvedCharFormat(int style) const;

    // ---- body (DocxReaderBody.cpp)
    void ReadBody(TXML& e, TDocxBlock& b);
    void ReadChildren(TXML& e, TDocxBlock& b);
    void ReadParagraph(TXML& e, TDocxBlock& b);
    void ReadRun(TXML& e, TDocxBlock& b);
    void ReadText(std::wstring_view text, TDocxBlock& b);
    void EmitRunFormat(TDocxBlock& b);
    void ReadHyperlink(TXML& e, TDocxBlock& b);
    void ReadSimpleField(TXML& e, TDocxBlock& b);
    void ReadFieldChar(TXML& e, TDocxBlock& b);
    void ReadInstrText(TXML& e, TDocxBlock& b);
    void EndField(TField* field, TDocxBlock& b);
    void ReadBookmarkStart(TXML& e);
    void ReadBookmarkEnd(TXML& e);
    void HandOverOpenBookmarks();
    void ReadNote(TXML& reference, int kind);
    void ReadHeaderFooter(int slot, const std::wstring& id);
    void ReadTextBox(TXML& content);
    void ReadRunChild(TXML& c, TDocxBlock& b);
    // Frees the story's last paragraph when nothing was put in it; otherwise ends it, so nothing is lost.
    void DropUnusedLastPar(TList& pars);
    void MakeDropCap();
    void ClosePendingMark();
    // Whether ASCII text keeps the font (its face in the ASCII code page's character set is the font itself).
    bool AsciiKeepsFont(int32_t font);
    int32_t AsciiFont = kUndefined;
    bool AsciiFontKept = false;
    // The registered font for a face name in the default character set. A long document names a few faces
    // thousands of times, and each lookup compares names in the locale; answers are kept while the registered
    // fonts stay as they were, since a new entry can change which one a name finds.
    int32_t FontIndexOf(const std::wstring& name);
    std::unordered_map<std::wstring, int32_t> FontIndexes;
    int FontIndexesRegCount = -1;
    void AppendDefaultFormatRecords(TPar& par);
    TList* BeginStory();  // a fresh paragraph list in place of the document's, with a new CurPar
    void EndStory(TList* saved);
    TPar* NewPar();       // appended to the current paragraph list, becoming CurPar
    int32_t ParCount() const;
    TPar* ParBeforeCurrent() const;
    void RemoveOpenObject(TField* field);

    // ---- tables (DocxReaderTables.cpp)
    void ReadTable(TXML& e, TDocxBlock& b);
    void ReadRow(TXML& e, TDocxBlock& b);
    void ReadCell(TXML& e, TDocxBlock& b);
    void ApplyTableStyle(const std::wstring& id, TTableRow& row, TDocxRowExtra& extra);
    void MergeCnfStyle(const TXML& e);
    void MergeCnfBits(const std::string& v);
    void MergeLookedCnf(const TXML& own, bool firstRow, bool lastRow, bool firstCol, bool lastCol);
    std::vector<TXML*> GetTableStyleParts() const;
    void ApplyStyleParParts(TParFormatRec& f);
    void ApplyStyleRunParts(TCharFormatRec& f);

    // ---- pictures (DocxReaderPictures.cpp)
    TShape* PictureFromBlip(TXML& e);
    TShape* ReadVmlPicture(TXML& e);
    void ReadDrawing(TXML& e);
    // VML lengths of a style attribute, in EMU: the first "width" and "height"; 0 when not given.
    int64_t VmlWidth = 0, VmlHeight = 0;

    TDocOpenContext& Ctx;
    TDoc& Doc;
    TXML* ContentTypes = nullptr;
    TList LoadedTrees;
    struct TPartInfo {
        std::string Path;  // in the package, "/" separated, no leading "/"
        TXML* Rels = nullptr;
    };
    std::unordered_map<const TXML*, TPartInfo> Parts;
    int64_t Extracted = 0;  // bytes extracted so far
    TXML* MainPart = nullptr;
    std::unique_ptr<TZipEntryReader> BodyEntry;   // the main part as it is inflated, for BodyStream
    std::unique_ptr<TXMLChildStream> BodyStream;  // the main part being read, until its body is done
    std::vector<TXML*> BodyPath;                  // the root to the body
    bool MacroEnabled = false;  // the main part is of a macro-enabled document or template
    bool HasMacroProject() const;
    TXML* CurrentPart = nullptr;
    TXML* StylesPart = nullptr;
    TXML* NumberingPart = nullptr;
    TXML* FootnotesPart = nullptr;
    TXML* EndnotesPart = nullptr;
    std::unique_ptr<TStyleList> NumberingStyles;
    std::vector<TDocxStyleIds> StyleIds, CharStyleIds, NumberingStyleIds;
    std::vector<TCharFormatRec> ResolvedChar;
    std::vector<TParFormatRec> ResolvedPar;
    std::unordered_map<const TAutoList*, std::wstring> ListStyleLinks;
    TNoteOptionsRec* FootnoteOptions;
    TNoteOptionsRec* EndnoteOptions;
    std::wstring MinorFont, MajorFont, EastAsiaFont;
    bool StyleToggles = false;
    bool ParagraphStylesRead = false;
    bool InBodyParProps = false;
    bool InParagraph = false;
    bool InHeaderFooter = false;
    bool InNote = false;
    int BlockDepth = 0;
    struct {  // as read; the drop-cap record takes them into its ranges
        int32_t Kind = 0, Lines = 0, Distance = 0, LineHeight = 0;
    } DropCap;
    TField* PendingMarkNote = nullptr;
    std::vector<TField*> FieldStack;
    struct TFieldStart {
        TField* Field;
        TPar* Par;
        int32_t Chars;
    };
    std::vector<TFieldStart> FieldStarts;  // where the fields of FieldStack began
    // Bookmarks begun and not ended, by w:id (the last begun first); handed to the frame's open objects at the end.
    std::unordered_map<int32_t, std::vector<TField*>> OpenBookmarks;
    std::unordered_set<std::wstring> BookmarkNames;
    // Notes by w:id, built once per notes part; a note read once is not read again for another reference.
    std::unordered_map<std::wstring, TXML*> NoteIndex[2];
    bool NoteIndexBuilt[2] = {false, false};
    std::unordered_set<const TXML*> NotesRead;
    // Table styles by w:styleId (the first of an id), built on first use.
    std::unordered_map<std::wstring, TXML*> TableStyles;
    bool TableStylesIndexed = false;
    std::wstring Instructions[kDocxMaxFieldDepth + 1];
    bool InInstruction[kDocxMaxFieldDepth + 1] = {};
    std::string CnfStyle;
    std::vector<TXML*> TableStyleChain;
    std::vector<int32_t> Grid;
    int GridColumn = 0;
    TTableRow* Row = nullptr;
    TTableRow* TemplateRow = nullptr;
    TDocxRowExtra TemplateExtra, RowExtra;
    int RowsInTable = 0;
    // The table's w:tblLook: which conditional parts of its style apply where the rows and cells carry no
    // cnfStyle of their own; and the counts of rows and of the current row's cells that "last" refers to.
    uint16_t TableLook = 0;
    int RowsInTableXml = 0, CellsInRowXml = 0, CellsReadXml = 0;
    TPar* LastCellPar = nullptr;  // the paragraph holding the current row's last cell end
    std::vector<uint8_t> RightBorderSet;  // per cell of the row: its right border came from its own properties
    bool ApplyingTableStyle = false;
    std::vector<TXML*> AppliedTableStyles;  // of the style chain being applied, against basedOn cycles
    TXML* DefaultTableStyle = nullptr;
    bool DefaultTableStyleLooked = false;
    TList* StoryPars = nullptr;  // the paragraph list being read into; nil: the document's
    TCodePageRuns CodePageScratch;
};
