// The working state of one Word binary write, shared by the writer's files.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "formats/doc/DocWriterPages.h"
#include "formats/doc/DocWriterSprms.h"
#include "foundation/FormatRec.h"

class TDoc;
class TTableRow;
class TField;
class TPar;
class TSection;
class TStyle;
struct TDocSaveContext;

// FIB pairs the writer sets, each with its offset in the FIB.
enum TFibPair : uint8_t {
    fpStshf, fpPlcffndRef, fpPlcffndTxt, fpPlcfSed, fpPlcfHdd, fpPlcfBteChpx, fpPlcfBtePapx, fpSttbfFfn,
    fpPlcfFldMom, fpPlcfFldHdr, fpPlcfFldFtn, fpSttbfBkmk, fpPlcfBkf, fpPlcfBkl, fpDop, fpSttbfAssoc, fpClx,
    fpPlcSpaMom, fpPlcSpaHdr, fpPlcfendRef, fpPlcfendTxt, fpPlcfFldEdn, fpDggInfo, fpPlfLst, fpPlfLfo,
    fpPlcfBteLvc, fpSttbListNames,
    kFibPairCount
};

// The FIB's fixed values and offsets: one table.
struct TFibLayout {
    uint16_t ident, nFib, lid, flags, nFibBack, csw, cslw, cbRgFcLcb, cswNew, nFibNew;
    uint16_t pairOffset[kFibPairCount];
};
extern const TFibLayout kWriterFib;
// FibRgLw97 fields the writer sets, by offset (the reader's TFibField names fields, not offsets).
enum : uint16_t {
    lwCbMac = 0x40, lwCcpText = 0x4C, lwCcpFtn = 0x50, lwCcpHdd = 0x54, lwCcpEdn = 0x60,
    lwCpnBteChp = 0x74, lwCpnBtePap = 0x80, lwCpnBteLvc = 0x8C, fibFlagsAt = 0x0A,
};
constexpr uint16_t kFibHasPic = 0x0008;
constexpr uint32_t kTextStart = 0x600;

// Names in the model are in the Western code page.
std::wstring ModelNameToWide(const std::string& name);
// The file number of a registered font in the current write.
int32_t WriterFontNumber(int32_t font);

struct TFieldRef {
    std::vector<uint32_t> cps;
    std::vector<uint8_t> flds;  // two bytes per CP
};

struct TWordWriter {
    TWordWriter(TDocSaveContext& ctx);

    TDocSaveContext& Ctx;
    TDoc& Doc;
    TDocRangeRec Range{};
    int32_t LastPar = 0;

    // Streams, built in memory and written whole.
    std::vector<uint8_t> WordDoc, Table, Data;
    bool DataUsed = false;
    uint8_t Fib[kTextStart] = {};

    bool Unicode = false;
    TFkpBuilder Chpx{false}, Papx{true};

    // Numbers given for this write.
    std::vector<int32_t> FontNumbers;   // by registered font, -1 none
    std::vector<int32_t> FontOrder;     // registered fonts in file order
    std::vector<int32_t> StyleIstd;     // by style index
    int32_t Cstd = 15;

    // Run state.
    uint32_t RunStart = kTextStart;
    TCharFormatRec RunFormat{};
    TCharFormatRec StyleChar{};
    TParFormatRec StylePar{};
    int32_t StyleOfGroup = -1;
    int32_t CodePage = 1252;

    // Story tables.
    std::vector<std::pair<uint32_t, TSection*>> Sections;
    TFieldRef Fields[4];  // by story: main, footnotes, endnotes, headers
    int Story = 0;
    uint32_t StoryBase = 0;  // the CP at which the current story starts
    bool InNoteRef = false, NoteRefEndnote = false;
    struct TNoteRefs {
        std::vector<uint32_t> cps;
        std::vector<uint16_t> frds;
        std::vector<TField*> notes;
        std::vector<uint32_t> textCps;
    } Notes[2];
    std::vector<uint32_t> Hdd;
    uint32_t CcpFtn = 0, CcpHdd = 0, CcpEdn = 0;
    std::vector<TField*> OpenObjects;
    std::vector<std::wstring> BookmarkNames;
    std::vector<uint32_t> BookmarkStarts, BookmarkEnds;
    std::vector<uint32_t> BookmarkEndIndex;  // by bookmark: the index of its end entry
    std::map<const TField*, size_t> BookmarkIndex;
    std::map<const TField*, std::wstring> KnownBookmarks;
    std::map<std::string, uint32_t> HugePapx;
    uint32_t CcpText = 0;
    int CollapsedCounter = 0;
    bool StateMarksDone = false;
    bool FirstMarkWritten = false;
    uint32_t PendingParStart = 0;  // non-zero: where the next paragraph run starts (after trailing field ends)
    uint32_t TextEndFc = kTextStart;  // the end of all text, fixed after the text pass

    // ---- entry steps (DocWriter.cpp)
    void Write();
    uint32_t Cp(uint32_t fc) const { return Unicode ? (fc - kTextStart) / 2 : fc - kTextStart; }
    uint32_t TextEnd() const { return static_cast<uint32_t>(WordDoc.size()); }
    void SetFibPair(TFibPair pair, uint32_t fc, uint32_t lcb);
    void SetFibLong(uint16_t offset, uint32_t value);
    void SetFibWord(uint16_t offset, uint16_t value);
    uint32_t TablePos() const { return static_cast<uint32_t>(Table.size()); }
    void PadWordDoc();

    // ---- text pass (DocWriterText.cpp)
    bool NeedsUnicode();
    void WriteText();
    void WriteStyleGroup(int32_t first, int32_t startChar, int32_t last, int32_t endChar);
    void WriteParagraphRuns(int32_t parIndex, int32_t start, int32_t end);
    void PutChar(uint16_t c);
    void PutParMark(uint16_t c);
    void PutAnsi(const uint8_t* p, int32_t n);
    void PutWide(const std::wstring& s);
    void FlushRun();
    void AddOneCharRun(const TCharFormatRec& f, const TBytes& extra);
    void EncodeRun(const TCharFormatRec& f, TBytes& out);
    void WriteParEnd(TPar& par, uint32_t parStart, uint32_t end = 0);
    void WriteParProps(TPar& par);
    void WriteDropCapEnd(TPar& par, TField& dropCap, uint32_t parStart);
    void EncodeParagraph(const TParFormatRec& f, int32_t styleIndex, TBytes& out);
    void WriteTableRowProps(int32_t parIndex, TBytes& out);
    void WriteRowLook(const TTableRow& row, TBytes& out);
    void WriteFieldChars(uint8_t kind, TField* field);
    void AddPapx(uint32_t first, uint32_t end, TBytes& props);
    void SetGroupStyle(int32_t styleIndex);
    void AddEmptyBookmark(const std::wstring& name);
    void WriteStateBookmarks();
    void WriteRange(int32_t firstPar, int32_t lastPar);
    bool WriteNotes(int kind);
    bool WriteHeaders();
    void WriteBareMark();
    void WriteNoteTables();
    void WriteListTables();
    // ---- pictures (DocWriterPictures.cpp)
    void WriteInlinePicture(class TShape& shape, bool hidden = false);
    void CollectPictureBullets();
    std::vector<class TShape*> PictureBullets;
    std::map<std::pair<const void*, int>, uint32_t> BulletIndex;  // (list, level) to the bullet's index
    void WriteShapeAnchor(class TShape& shape);
    void WriteDrawingData();
    void WriteShapeTables();
    bool HasPic = false;
    struct TAnchors {
        std::vector<uint32_t> cps;
        std::vector<TShape*> shapes;
        std::vector<uint8_t> spa;  // 26 bytes per shape
    } MainShapes, HeaderShapes;
    int32_t ListFileNumber(int32_t handle) const;

    // ---- tables (DocWriterTables.cpp)
    void AssignFontNumbers();
    void AssignStyleNumbers();
    void WriteStyleSheet();
    void WriteSectionTable();
    void WritePieceTable();
    void WriteFontTable();
    void WriteDop();
    void WriteAssoc();
    void WriteBookmarkTables();
    void WriteFieldTables();
    void WritePropertyPages();
};
