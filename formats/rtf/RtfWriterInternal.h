// The RTF writer's working state, shared by its topic files (RtfWriter*.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "document/shapes/ShapeIds.h"
#include "foundation/FormatRec.h"

class TAutoList;
class TDoc;
class TField;
class TPar;
class TSection;
class TShape;
struct TBorderRec;
struct TCellBorder;
struct TDocSaveContext;
struct TListLevel;

class TRtfWriter {
public:
    explicit TRtfWriter(TDocSaveContext& ctx);
    ~TRtfWriter();
    TRtfWriter(const TRtfWriter&) = delete;
    TRtfWriter& operator=(const TRtfWriter&) = delete;

    void Write();

    // ---- output (RtfWriter.cpp). Everything goes through a local block handed to the frame when full.
    void Raw(const char* s, size_t n);
    void Raw(const char* s);
    void Raw(const std::string& s) { Raw(s.data(), s.size()); }
    void RawChar(char c);
    void Flush();
    void OpenGroup();   // "{"
    void CloseGroup();  // "}"
    void ControlWord(int index);
    void ControlWordParam(int index, int32_t value);
    void Toggle(int index, bool on);
    void GroupParam(int index, int32_t value);
    void Delimit();  // the owed space, before plain text
    void Text8(const uint8_t* p, size_t n, bool forceEscapes);
    void TextWide(const std::wstring& text);
    void HighRun(const uint8_t* p, size_t n, bool forceEscapes);
    void HexData(const uint8_t* p, size_t n);
    void TextDestination(int index, const std::wstring& text);
    void StarDestination(int index, const std::wstring& text);
    void UnicodeChar(uint16_t unit);
    void ParagraphMark();

    // ---- groups before the body (RtfWriterTables.cpp)
    void WriteFontTable();
    void WriteColorTable();
    void WriteStyleSheet();
    void WriteListTables();
    void WriteListLevel(const TListLevel& level, int pictureNumber);
    void WriteInfo();
    void WriteInfoDate(int index, double value);
    void WriteDocSettings();
    int32_t ColorIndex(int32_t color) const;
    int32_t ListNumber(int32_t handle) const;

    // ---- body (RtfWriterBody.cpp)
    void WriteBody();
    void WriteParagraph(int32_t parIndex, int32_t start, int32_t end);
    void WriteCharProps(int prop, int32_t value);
    void WriteParProps(const TParFormatRec& f, const TParFormatRec& ref);
    bool WriteParPropsFull(const TParFormatRec& f, const TParFormatRec& previous);
    void WriteBorder(const TBorderRec& border, int sideWord, bool paragraphSide);
    void WriteCellBorder(const TCellBorder& border, int sideWord);
    void WriteShading(uint32_t back, uint32_t pattern, int32_t shading, int backWord, int patternWord,
                      int shadingWord);
    void ResetFormats();
    void PushState();
    void PopState();
    bool IsLocalFormatRun(const uint8_t* p, int32_t offset, int32_t end) const;
    void WriteRowDefinition(int32_t parIndex);
    void WriteListLabel(TPar& par);
    void WriteDropCapStart(const TPar& par, const TField& dropCap);
    void WriteCharFormatChanges(const TCharFormatRec& target);
    void WriteStylePar(const TParFormatRec& f, const TParFormatRec& ref);

    // ---- sections and objects (RtfWriterObjects.cpp)
    void WriteSectionProps(const TSection& section);
    void WriteSectionBreakKind(const TSection& section);
    bool SectionEndsInRange(const TSection& section) const;
    void WriteField(uint8_t kind, TField* field, int32_t parIndex, int32_t charIndex);
    void WriteNote();
    void WriteHeaderFooter(const TSection& section, TField* field, int word, bool firstWritten);
    void WriteShape(TShape& shape, int32_t parIndex);
    void WritePicture(TShape& shape);
    bool IsOpen(const TField* field) const;
    TSection* SectionOfPar(int32_t parIndex) const;

    TDocSaveContext& Ctx;
    TDoc& Doc;
    std::string Out;  // waiting output
    bool Owed = false;       // a delimiter is owed after the last control word
    TShapeIdNumbering ShapeIds{1025};  // \shplid of the floating shapes
    bool Supercompact = false;
    bool NativePictures = false;  // PNG and JPEG written as they are, else as metafiles
    bool CaretOption = false;     // "Save cursor &position", asked once per write
    bool InStyleSheet = false, InListTable = false, InListLabel = false, InSymbolResult = false;
    bool ForceEscapes = false;
    bool RowJustEnded = false;  // the next paragraph outside a table starts with \pard  // font table and level texts: escapes even in supercompact mode
    TCharFormatRec CharFormat{};
    TParFormatRec ParFormat{};
    struct TSavedFormats {
        TCharFormatRec Char;
        TParFormatRec Par;
    };
    std::vector<TSavedFormats> Stack;
    int32_t DefaultParFontStyle = 0;  // "Default Paragraph Font"; the two note reference styles follow it
    std::vector<TField*> OpenObjects;
    TField* WaitingNote = nullptr;
    int32_t CurrentPar = -1;
    TDocRangeRec Range{};
    int32_t RangeLastPar = 0;
    TSection* FirstSection = nullptr;  // the section the range starts in
};
