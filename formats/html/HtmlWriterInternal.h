// The HTML writer's working state, shared by its topic files (HtmlWriter*.cpp): the frame and encodings, the
// paragraphs and runs, the pictures and glyph images, the tables.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/FormatRec.h"

class TDoc;
class TField;
class TPar;
class TShape;
struct TBorderRec;
struct TDocSaveContext;
struct THtmlPageOptions;

// A rendered symbol-font glyph: the format reduced to font, size, bold, italic and colour, the code and the file.
struct TSymbolGlyph {
    int32_t Font = 0, Size = 0, Bold = 0, Italic = 0, Color = 0;
    uint32_t Code = 0;
    std::string Name;  // relative to the page's folder
};

// The glyph's character drawn in its font, size, weight and colour on white, exactly its text extent, saved as
// a PNG file at path; EAbort when it cannot be drawn. Shared by the page and the e-book writers.
void RenderSymbolGlyph(const TSymbolGlyph& glyph, const std::string& path);

class THtmlWriteState {
public:
    THtmlWriteState(TDocSaveContext& ctx, const THtmlPageOptions& page);

    // ---- frame (HtmlWriter.cpp)
    void Write();
    void CollectBaseFormats();
    void WriteHead();
    void WriteBody();
    void WriteStory(int32_t first, int32_t last);
    int32_t AutoTextColor(int32_t color, int32_t parIndex);
    std::string ResolveLinkTarget(const std::wstring& target) const;
    std::string WriteParCss(const TParFormatRec& f) const;
    // The paragraph's format with its laid-out spacing in place of the stored one.
    TParFormatRec SpacedFormat(int32_t parIndex) const;
    void Emit(const std::string& s) { Out += s; }
    void Emit(const char* s) { Out += s; }
    void FlushOut();

    // ---- paragraphs, runs, links (HtmlWriterPars.cpp)
    void WriteParagraphs(int32_t last);
    void WriteParagraph();
    void FlushRun();
    void WriteRunCss(const TCharFormatRec& f, std::string& open, std::string& close, bool cssMode) const;
    void WriteLinkStart(TField* field);
    void WriteLinkEnd(TField* field);
    void WriteTab(int32_t charIndex, const TPar& par, int32_t leader);
    std::string NoteNumberText(const TField* reference) const;
    void SetFormatProp(int prop, int32_t value);
    std::string BorderCss(const char* name, const TBorderRec& border) const;
    std::string BordersCss(const TBorderRec& left, const TBorderRec& top, const TBorderRec& right,
                           const TBorderRec& bottom) const;
    std::string PaddingCss(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    // ---- pictures and glyphs (HtmlWriterPictures.cpp)
    void WritePicture(TShape& shape);
    void WriteHorizontalLine(TShape& shape);
    void WriteSymbolGlyph(uint32_t code);
    std::string NewPictureName(const std::string& ext);
    std::string PictureName(TShape& shape);
    std::string PictureSource(const std::string& name) const;  // src value, UTF-8, unescaped
    std::string PageFolder() const;

    // ---- tables (HtmlWriterTables.cpp)
    void WriteTable();

    TDocSaveContext& Ctx;
    TDoc& Doc;
    const THtmlPageOptions& Page;
    std::string Out;  // written to the save frame's output in blocks

    TParFormatRec BasePar{};
    TCharFormatRec BaseChar{};
    std::string BaseCss;
    int32_t CurrentPar = 0;  // the paragraph the writer is at
    int32_t RangeLastPar = 0;
    std::unordered_map<const TField*, int32_t> Anchors;       // field-list index of each object
    std::unordered_map<const TField*, int32_t> NoteNumbers;   // automatically numbered references
    std::vector<TSymbolGlyph> Glyphs;
    int32_t GlyphCounter = 0;
    int32_t PictureCounter = 0;
    std::unordered_map<const TShape*, std::string> PictureNames;
    std::unordered_map<std::string, int32_t> FillerWidths;  // tab fillers measured, by font and filler

    // One paragraph being written.
    TCharFormatRec Cur{};
    bool CurDirty = true;
    std::string CurOpen, CurClose;
    int32_t CodePage = 1252;
    std::string Pending;
    TField* OpenLink = nullptr;
    TField* SymbolField = nullptr;
    TField* NoteBody = nullptr;  // the note whose text is being written
    bool InToc = false;
    int32_t ParIndex = 0;
    bool ParLaidOut = false;
    int32_t LabelScale = 0;        // while a list label's picture is written: its scale
    std::string ParTag;            // the open tag of the paragraph being written
    wchar_t HighSurrogate = 0;     // the first unit of a pair waiting for its second
    bool BorderOpen = false;       // a border div waits for the last paragraph of its span
    int32_t ParagraphsLast = 0;    // the last paragraph of the current WriteParagraphs call
};
