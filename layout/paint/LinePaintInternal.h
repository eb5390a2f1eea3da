// Private declarations of the line painter's files: the painter of one TLine::Paint call, which is the paint
// state the decorations see plus the pending run and the walk's own state, and its process-wide buffers.
// LinePaint.cpp: the steps of a paint, colours, selection rectangles, mark substitutes, bar tabs.
// LinePaintRuns.cpp: fonts, baseline, runs and their device calls.
// LinePaintItems.cpp: the walk over the line's items, note numbers, inline shapes, list label, line number.
#pragma once
#include <cstdint>
#include <vector>

#include "layout/paint/LinePaintState.h"

class TSharedFont;
class TShape;

namespace line_paint {

// Buffers of one nesting level of TLine::Paint (a list label and a line number are painted from inside their
// line's paint). They only grow.
struct TPaintBuffers {
    std::vector<uint8_t> text;   // the line's characters as drawn
    std::vector<int32_t> xs;     // ScaleByZoomY of GetCharX of each boundary 0 .. CharCount
    std::vector<int> dx;         // the dx array of a device call
    std::vector<wchar_t> units;  // the UTF-16 units of the pending Unicode run
    std::vector<wchar_t> wide;   // 8-bit text of a wide font as UTF-16
    std::vector<char> upper;     // 8-bit text upper-cased for capitals
};

// The display substitute of a mark character (paragraph, cell and row marks, special spaces and dashes); the
// code itself for others.
uint8_t MarkSubstitute(uint8_t code, bool spacesMark);
// The Normal style's effective character format (sizes in half-points); the default format without styles.
TCharFormatRec NormalCharFormat(const TDoc& doc);

class TLinePainter : public TLinePaintState {
public:
    TLinePainter(TLine& line, HDC__* dc, int32_t x, int32_t y, TPaintBuffers& buffers);
    TLinePainter(const TLinePainter&) = delete;
    TLinePainter& operator=(const TLinePainter&) = delete;

    // ---- LinePaint.cpp
    void Paint();  // the steps after the painting flag is set
    uint32_t TextColor();
    uint32_t MarkColor();
    int32_t CharCount() const;
    // Device x of boundary n relative to x and the box offset (ScaleByZoomY of GetCharX), n clamped.
    int32_t BoundaryX(int32_t n) const;
    int32_t CellWidth(int32_t i) const;  // the cached display width of character i (pixels)
    // The paragraph the line belongs to in the document: the owner of a list label or line number.
    TPar* DocPar() const { return docPar; }
    bool InDocument() const;

    // ---- LinePaintRuns.cpp
    // Selects the font of the current format (full size: small capitals cleared) and takes its metrics and the
    // text top. The pointer is good until the next shared font is made.
    TSharedFont* SelectRunFont(bool fullSize = false);
    int32_t Baseline();                              // pixels below the line's top
    int32_t TextTop();                               // device y where text of the selected font starts
    void AppendToRun(int32_t first, int32_t count);  // 8-bit characters
    void AppendUnit(int32_t index, wchar_t unit);    // a Unicode character
    void FlushRun();
    void DrawRun(int32_t dx, int32_t dy, uint32_t color);
    // One device call for characters [first, first + length) of the run; bytes nil for the Unicode run.
    void TextOutRun(int32_t first, int32_t length, const uint8_t* bytes, int32_t dx, int32_t dy);
    void EnsureMarkFont(uint8_t code);
    // Character i alone as a run, in a colour (kCurrentColor: the context's).
    void DrawOneChar(int32_t i, uint32_t color);
    void SetTextColorOfFormat();  // the resolved colours after the format changed

    // ---- LinePaintItems.cpp
    void PaintItems();
    void PaintListLabel();
    void PaintLineNumber();

private:
    // LinePaint.cpp
    bool OutsideInvalidRegion() const;
    void ComputeBoundaries();
    void CopyText();
    void SubstituteMarks();
    void DetermineLook();
    void AddSelectionRects();
    void PaintBarTabs();
    bool LaterBandSegment() const;

    // LinePaintItems.cpp
    void PaintPlainBytes(const uint8_t* bytes, int32_t count, int32_t first);
    void PaintSpecial(uint8_t code, int32_t i, const uint8_t* record, int32_t offset);
    void PaintUnicode(int32_t unit, int32_t i);
    void PaintInlineShape(int32_t handle, int32_t i);
    void PaintFieldMark(uint8_t kind, int32_t handle, int32_t i);
    void PaintNoteNumber(int32_t i, int32_t offset);
    void DrawMark(int32_t i, uint8_t code);
    void ApplyProp(uint8_t kind, int32_t value);
    void EndSymbolOverride();

    TPaintBuffers& buf_;
    TPar* docPar = nullptr;
    int32_t zoom_ = 100;
    bool widthsValid_ = false;  // the paragraph's display widths hold this line

    // What the last SelectRunFont left.
    int32_t fontLineHeight_ = 0;
    int32_t fontDescentWithLeading_ = 0;
    int32_t hyphenWidth_ = 0;
    bool selectedSmallCaps_ = false;

    // The pending run: characters [runStart_, runStart_ + runLength_) of the line.
    int32_t runStart_ = 0;
    int32_t runLength_ = 0;
    bool runUnicode_ = false;  // UTF-16 units in buf_.units
    bool runObject_ = false;   // an inline object: nothing to draw but its underline

    // A SYMBOL field's font, for the next character only; then the font to restore.
    bool symbolOverride_ = false;
    int32_t symbolSavedFont_ = 0;
};

}  // namespace line_paint
