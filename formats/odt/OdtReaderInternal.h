// The OpenDocument reader's working state, one per call, handed to every step of its topic files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
class TXML;
class TXMLChildStream;
class TZipEntryReader;
struct TDocOpenContext;
struct TListLevel;

constexpr int16_t kUndefined16 = static_cast<int16_t>(0x8000);
constexpr int8_t kUndefined8 = static_cast<int8_t>(0x80);

// As TXML::GetAttr, without making a string of the name.
bool OdtAttr(const TXML& e, std::string_view name, std::wstring& value);
// The first attribute of the name, else empty.
std::wstring AttrOf(const TXML& e, std::string_view name);

// A content.xml or styles.xml that is there but does not parse whole: the read fails.
struct EOdtDamaged {};

// What the reader keeps of a style beside the model's style: its look-up name, its parent's and next's, its
// resolved formats and its master page.
struct TOdtStyleInfo {
    std::wstring Name, Parent, Next, MasterPage;
    TCharFormatRec Char{};
    TParFormatRec Par{};
};

// The look-up of one style list by name, kept up with the list as styles are appended: open addressing over
// the list's positions (-1 an empty slot) with their names' hashes, the table a power of two at least twice
// the styles.
struct TOdtStyleSlot {
    uint32_t Hash = 0;
    int32_t Position = -1;
};
struct TOdtStyleIndex {
    size_t Size = 0;
    std::vector<TOdtStyleSlot> Slots;
    std::vector<uint8_t> Hidden;  // per position: 1 when a later style of its name hides it
    int32_t Last = -1;            // the position found last
};

// The spaces <text:s text:c="n"/> elements may add to one paragraph, all of them together.
constexpr int kMaxSpacesPerParagraph = 65535;

struct TOdtReadState {
    explicit TOdtReadState(TDocOpenContext& ctx);
    ~TOdtReadState();
    TOdtReadState(const TOdtReadState&) = delete;
    TOdtReadState& operator=(const TOdtReadState&) = delete;

    bool Read();

    // ---- frame (OdtReader.cpp)
    // With streamText the part is read up to office:text, whose children ReadStreamedText reads one at a time.
    TXML* LoadPart(const char* name, bool mixed, bool required, bool streamText = false);
    void ReadStreamedText();
    void ReadSettings(TXML& settings);
    void ReadMeta(TXML& e, int code);
    void AppendText(std::wstring_view text);
    void FlushCharFormat();
    void DropTrailingSection();
    void LinkOutlineTargets();
    void ResolveChapterFields();
    std::wstring DateTimePicture(const std::wstring& styleName);
    const TXML* ContentAutoStyle(const char* element, const std::wstring& name);
    void IndexContentAutoStyles(size_t& texts, size_t& paragraphs);

    // ---- styles (OdtReaderStyles.cpp)
    void ReadTextProps(const TXML& props, TParFormatRec& pf, TCharFormatRec& cf);
    void ReadTabStops(const TXML& stops, TParFormatRec& pf);
    void ReadStyle(const TXML& e, bool autoStyles, bool prefix);
    // infos: DocInfo, CommonTextInfo, AutoParInfo or AutoTextInfo.
    int FindStyle(const std::vector<TOdtStyleInfo>& infos, bool prefix, const std::wstring& name) const;
    void ShiftTabs(TParFormatRec& pf);
    void ReadStylesXml();
    void ReadListStyle(const TXML& style, TAutoList& list);
    void ReadListLevelPosition(const TXML& props, TListLevel& level);
    std::wstring FontFace(const std::wstring& name) const;

    // ---- body (OdtReaderBody.cpp)
    void ReadBody(TXML& e);
    void ReadBodyChild(TXML& c);
    void ReadChildren(TXML& e);
    void ReadParagraph(TXML& p);
    void ReadList(TXML& l);
    void ReadListItem(TXML& e);
    void ReadNote(TXML& n, int story);
    void WriteNoteMark(TPar& par, bool automatic, const std::wstring& label);
    TField* StartField(uint8_t type, const std::wstring& instr);
    void ReadFieldResult(TXML& e, TField* field);
    void ReadSpan(TXML& e);
    void ReadLink(TXML& e, const std::wstring& href);
    void ReadFrame(TXML& e);
    void ReadSection(TXML& e);
    void ReadTableElement(TXML& e);
    void ReadField(TXML& e, int code);
    TPar* NewPar();
    TPar* ParBefore() const;
    int32_t ParCount() const;
    void BreakBefore(TPar* par, TSection* section);
    TSection* AppendSection(const TSection* copyOf, uint8_t breakKind);

    // ---- page styles (OdtReaderPages.cpp)
    void ReadMasterPages(const std::wstring& name, TSection& s);
    bool ReadHeaderFooter(const TXML& e, int slot, TSection& s, const TSection* previous);
    void ReadColumns(const TXML& props, TSection& s);

    // ---- pictures (OdtReaderPictures.cpp)
    TShape* PictureFromEntry(const std::wstring& href, bool ownFile);
    void ReadImageBullet(const TXML& level, TListLevel& out);

    TDocOpenContext& Ctx;
    TDoc& Doc;
    TXML* ContentRoot;
    std::unique_ptr<TZipEntryReader> ContentEntry;   // content.xml as it is inflated, for ContentStream
    std::unique_ptr<TXMLChildStream> ContentStream;  // content.xml being read, until its text is done
    int BodiesSeen = 0;                              // office:body elements of content.xml's root read so far
    TXML* StylesRoot;
    TList Trees;
    int StoryMode = 0;
    bool TabsRelative = true;
    bool InParagraph = false;
    TStyleList* DocStyles;
    TStyleList* CommonTextStyles;
    // Automatic styles live only in their records: Char and Par are their own formats until the paragraph
    // ones are resolved over their parents.
    std::vector<TOdtStyleInfo> DocInfo, CommonTextInfo, AutoParInfo, AutoTextInfo;
    std::unordered_map<std::wstring, int32_t> FontIndexes;  // by font-face name, as first looked up
    TCodePageRuns CodePageScratch;
    struct {
        int32_t RunFont = kUndefined;  // none yet
        uint32_t CodePage = 0;
        int32_t Font = -1;
    } CharsetFont;  // AppendText's last font for a character set
    TCharFormatRec ParCharFormat{}, RunCharFormat{}, Written{};
    TList* PendingMark = nullptr;  // of nothing: the mark's paragraph, whose content moves into the first one
    TPar* PendingMarkPar = nullptr;
    const TPar* SpacesPar = nullptr;  // the paragraph SpacesInPar counts for
    int SpacesInPar = 0;
    TAutoList* CurList = nullptr;
    int ListLevel = -1;
    std::vector<TXML*> Deferred;
    std::wstring PendingMaster;
    int BodyDepth = 0;
    int TocLevels = 9;
    bool ListItemStart = false, ListHeader = false;
    bool ReadingDeferred = false, InToc = false, HasChapterFields = false, InSection = false;
    TList* StoryPars = nullptr;  // the paragraph list read into; nil: the document's main text
    std::unordered_map<const TAutoList*, std::pair<std::wstring, std::wstring>> ListIds;  // xml:id, style name
    std::unordered_map<const TSection*, std::wstring> MasterNames;
    std::unordered_map<const TField*, int> LinkTocLevels;
    std::unordered_set<const TListLevel*> RelativeLevels;  // levels whose indent adds to the paragraph's
    int SpanDepth = 0;
    int RecursionDepth = 0;
    int64_t PictureBytes = 0;
    mutable TOdtStyleIndex StyleIndexes[4];  // of DocInfo, CommonTextInfo, AutoParInfo and AutoTextInfo
    // content.xml's automatic styles by element and style name, the first of a name (slots as in
    // TOdtStyleIndex, of positions among the automatic styles, with the hashes of element and name); made when
    // first asked.
    std::vector<TOdtStyleSlot> ContentAutoStyles;
};
