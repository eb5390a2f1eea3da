// The Word Open XML writer's working state, shared by its topic files (DocxWriter*.cpp). Every part is built
// as an XML tree (the main part's body one paragraph or table at a time, see StreamMain); the parts go into the
// package in the order they were made.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/DocPos.h"
#include "document/shapes/ShapeIds.h"
#include "foundation/FormatRec.h"

class TDoc;
class TDocGraphic;
class TField;
class TSection;
class TShape;
class TXML;
class TTableRow;
class TXMLStreamWriter;
class TBackgroundDeflater;
struct TBorderRec;
struct TDocSaveContext;
struct TNoteOptionsRec;
struct TTableRow;

// The Default entries of "[Content_Types].xml".
enum TDocxExtension : int { dxEmf, dxJpeg, dxPng, dxRels, dxWmf, dxXml, kDocxExtensionCount };

struct TDocxPart {
    TXML* Root = nullptr;
    TXML* Rels = nullptr;  // its relationship part, nil until the first relationship
    std::string Name;      // in the package, "/" separated
};

// What a range of one story carries from paragraph to paragraph.
struct TDocxRangeState {
    TDocRangeRec Range{};  // what is left to write
    int32_t LastPar = 0;
    int Depth = 0;  // tables: 0 outside, 1 in a cell; -1 tables written as plain paragraphs
};

// One paragraph being written.
struct TDocxParState {
    int32_t ParIndex = 0;
    TXML* P = nullptr;
    TXML* PPr = nullptr;
    TXML* Run = nullptr;
    TXML* Text = nullptr;
    TXML* Parent = nullptr;
    TCharFormatRec Format{};
    int32_t CodePage = 1252;
    int32_t StyleIndex = 0;
    bool MarkPassed = false;
    bool LastOfRange = false;
    uint8_t Story = 0;
};

class TDocxWriteState {
public:
    explicit TDocxWriteState(TDocSaveContext& ctx);
    ~TDocxWriteState();
    TDocxWriteState(const TDocxWriteState&) = delete;
    TDocxWriteState& operator=(const TDocxWriteState&) = delete;

    // Builds every part (DocxWriter.cpp).
    void Build();
    // Zips the parts and media into the file; false when the package could not be made.
    bool Package(const std::string& target);
    // The parts' bytes in package order (name, bytes), for tests and the benchmark.
    std::vector<std::pair<std::string, std::string>> PartBytes() const;

    // ---- package (DocxWriter.cpp)
    TXML* NewPart(const std::string& name, const std::string& rootName, bool content);
    void AddDefault(TDocxExtension ext);
    void AddOverride(const std::string& partName, const std::string& contentType);
    void AddNamespaces(TXML* root);
    std::string WriteRelationships(TXML* partRoot, const std::string& type, const std::string& target);
    void WriteShading(uint32_t back, uint32_t pattern, int32_t shading, TXML* parent);
    void WriteRowLook(const TTableRow& row, TXML* parent);
    static TXML* Comment(TXML* parent, const char* name, const std::string& value);

    // ---- settings, properties, styles, numbering (DocxWriterStyles.cpp)
    void WriteSettings();
    void WriteDocProps();
    void PrepareStyles();
    void WriteNumbering();
    void WriteStyles();
    void WriteNoteOptions(const TNoteOptionsRec& options, TXML* e);
    const std::string& StyleId(int32_t index) const;
    int32_t ListNumber(int32_t handle) const;

    // ---- paragraph and run properties (DocxWriterProps.cpp)
    TXML* WriteParProps(const TParFormatRec& f, TXML* p, int32_t styleIndex);
    void WriteRunProps(const TCharFormatRec& f, TXML* parent);
    void WriteBorder(const TBorderRec& border, TXML* e);
    void WriteTabs(const TParFormatRec& f, TXML* tabs, int32_t styleIndex);
    static std::string ColorValue(int32_t color);

    // ---- body (DocxWriterBody.cpp)
    void WriteBody(const TDocRangeRec& range, TXML* partRoot, TXML* parent);
    void WriteRange(TDocxRangeState& rs, TXML* parent);
    void WriteTextRuns(int32_t parIndex, int32_t start, int32_t end, TXML* parent);
    TXML* CurrentRun(TDocxParState& ps);
    TXML* CurrentText(TDocxParState& ps);
    TXML* EnsurePPr(TDocxParState& ps);
    void EndRun(TDocxParState& ps) { ps.Run = nullptr; ps.Text = nullptr; }
    void WriteFieldStart(TField* field, TDocxParState& ps);
    void WriteFieldEnd(TField* field, TDocxParState& ps, bool force);
    void WriteNoteReference(TField* reference, TDocxParState& ps);
    TXML* WriteNotes(int kind);
    void WriteSectPr(const TSection& section, TXML* parent);
    void WriteHeadersFooters(const TSection& section, TXML* sectPr);
    const TCharFormatRec& StyleCharFormat(int32_t styleIndex);
    const TParFormatRec& StyleParFormat(int32_t styleIndex);

    // ---- tables (DocxWriterTables.cpp)
    // Writes the table whose rows start at the range's start paragraph; the range continues after it.
    void WriteTable(TDocxRangeState& rs, TXML* parent);

    // ---- pictures (DocxWriterPictures.cpp)
    std::string WriteMedia(TShape& shape);
    void WriteVmlPicture(TShape& shape, TXML* parent);
    void WriteDrawing(TShape& shape, TXML* run);

    TDocSaveContext& Ctx;
    TDoc& Doc;
    std::vector<TDocxPart> Parts;
    TXML* ContentTypesRoot = nullptr;
    TXML* DocumentRoot = nullptr;
    TXML* NumberingRoot = nullptr;
    int32_t RelCounter = 0;
    TXML* ImagePart = nullptr;
    bool DefaultWritten[kDocxExtensionCount] = {};
    TXML* FootnotesRoot = nullptr;
    TXML* EndnotesRoot = nullptr;
    int32_t FootnoteIds = 0, EndnoteIds = 0;
    int32_t HeaderCount = 1, FooterCount = 1;
    int32_t ImageCount = 0;
    std::vector<std::string> MediaNames;
    bool StylesMode = false;
    bool BorderSpace = false;
    TField* PendingDropCap = nullptr;
    TCharFormatRec DefaultCharFormat{};
    bool HasFootnoteStyle = false, HasEndnoteStyle = false;  // the reference styles are written
    bool InFieldCode = false, FootnoteMark = false, EndnoteMark = false;
    // Per story written (WriteBody nests: notes and headers are written from inside the body).
    std::vector<TField*> OpenObjects;
    std::vector<TField*> Carried;  // field and bookmark ends owed to the next paragraph
    int32_t StoryLastPar = 0;      // the last paragraph of the story's range
    bool MainStory = false;
    TShapeIdNumbering DocPrIds{1};  // drawing ids, unique in the package
    std::unordered_map<const void*, int32_t> FieldIds;  // the bookmark ids: places in the field list

    // Style ids by style index; the two reference styles after them.
    std::vector<std::string> StyleIds;
    std::string FootnoteRefId, EndnoteRefId;
    // Resolved formats of the styles, by index (filled on first use).
    std::vector<TCharFormatRec> ResolvedChar;
    std::vector<TParFormatRec> ResolvedPar;
    std::vector<uint8_t> Resolved;
    // Media: the source (a picture file, or empty for bytes) and the bytes of pictures without one.
    struct TMedia {
        std::string Name;    // "image%d.ext"
        std::string Source;  // a file the zip step reads, or empty
        std::string Bytes;   // the picture's bytes when there is no source file
        const TDocGraphic* Graphic = nullptr;
        int64_t Size = -1;          // of the source file
        std::vector<uint8_t> SourceBytes;  // the source file's bytes, kept to compare later pictures with (small ones)
        bool SourceBytesTried = false;
    };
    int64_t KeptSourceBytes = 0;  // the SourceBytes of Media together
    void LoadSmallFile(TMedia& m);
    std::vector<TMedia> Media;
    bool SourceReported = false;  // the zip step told the user that a picture's file could not be read

    // The main part is written while it is built: each finished paragraph or table of the body goes out as
    // text and back to the pool, so the part never lives whole as a tree. Off, the tree is written whole.
    bool StreamMain = true;
    std::unique_ptr<TXMLStreamWriter> MainStream;
    // Packaging also deflates the streamed text on a worker thread as it comes (MainBytes then stays empty).
    bool DeflateMain = false;
    std::unique_ptr<TBackgroundDeflater> MainDeflater;
    std::string MainBytes;  // the main part's text once Build is done, when streamed
    bool MainStreamed = false;
    double StreamSeconds = 0;  // spent writing text during Build
    void FlushMain(TXML* parent);
    std::string PartText(const TDocxPart& part, size_t hint) const;

    // A body paragraph of text and formats only goes out as markup made here, not as a tree of its runs: the same
    // bytes for a small part of the work (DocxWriterBody.cpp).
    bool CanWriteRunsAsText(const TDocxParState& ps, const TXML* parent, const uint8_t* content, int32_t at,
                            int32_t stop, TCharFormatRec& lastFormat, bool& anyRun) const;
    void WriteParagraphAsText(TDocxParState& ps, const uint8_t* content, int32_t at, int32_t stop, bool anyRun);
    const std::string& RunPropsMarkup(const TCharFormatRec& format, int32_t styleIndex);
    void WriteMarkProps(TDocxParState& ps, const TCharFormatRec& format);
    struct TRunPropsCache;
    std::unique_ptr<TRunPropsCache> RunProps;  // the w:rPr markup of each run format met
    std::wstring RunText;                      // the text of the w:t being written as markup
};

// Tests and the benchmark: the parts of the package the writer would make, without zipping.
// streamMain off builds the main part's tree whole before writing it (the bytes are the same).
std::vector<std::pair<std::string, std::string>> BuildDocxParts(TDocSaveContext& ctx, bool streamMain = true);
