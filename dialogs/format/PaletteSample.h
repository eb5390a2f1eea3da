// A format's sample as the document window would show it: the text goes into the first paragraph of a private
// document, the layout engine lays it out and its first line is painted by the line painter. The Format
// Palette's items and the Styles pane's rows are drawn this way, so a sample shows exactly what the format does
// in a document (fonts, effects, borders, shading, tabs, indents).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "foundation/FormatRec.h"
#include "graphics/GraphicsTypes.h"

class TAutoList;
class TDoc;
class TLine;
class TShape;
struct HDC__;

// Puts text (UTF-8) into doc's first paragraph with the formats applied directly (no undo, nothing marked
// changed) and lays the document out again. The paragraph's first line, or nil when none could be built.
TLine* LayOutSample(TDoc& doc, const std::string& text, const TCharFormatRec& chars, const TParFormatRec& pars);
// A piece of a sample in its own character format; nil chars: the base format. U+00A0 goes in as a no-break space.
struct TSampleRun {
    std::string text;  // UTF-8
    const TCharFormatRec* chars = nullptr;
};
// As LayOutSample, with each run in its own format.
TLine* LayOutSampleRuns(TDoc& doc, std::initializer_list<TSampleRun> runs, const TParFormatRec& pars);
// The sample's first line, or nil when none is laid out.
TLine* SampleLine(TDoc& doc);
// Pixels from the sample's first line's top to its last line's bottom; 0 without a laid-out sample.
int32_t SampleHeight(TDoc& doc);
// Pixels from the sample's text area's left edge to its first character (the indent), less the width of a list
// label that precedes the text.
int32_t SampleTextX(TDoc& doc);
// Paints the sample's first line with its text area's left edge at left, vertically centred in rect, clipped to
// clip: transparently, with half-tone stretching, without formatting marks or dimming.
void PaintSampleLine(TDoc& doc, HDC__* dc, int32_t left, const TRect& rect, const TRect& clip);
// The same with the line's top at top.
void PaintSampleLineAt(TDoc& doc, HDC__* dc, int32_t left, int32_t top, const TRect& clip);
// Lays the document out again from its first page, after its paragraphs or rows were changed in place.
void RelayOutSample(TDoc& doc);
// Paints the document's first page with its top-left corner at (x, y), as PaintSampleLine paints a line.
void PaintSamplePage(TDoc& doc, HDC__* dc, int32_t x, int32_t y);
// Empties the first paragraph again, so that the document holds no sample when it is saved.
void ClearSample(TDoc& doc);

// For as long as it lives, the list pars names (another document's) is lent to the sample document as a copy,
// and pars names the copy: the sample shows the list's number or bullet, while the lender's own numbering is
// left alone. Picture bullets are painted as the sample document's. At the end the sample paragraph leaves the
// list, the copy goes and the bullets return to their document.
class TSampleListLoan {
public:
    TSampleListLoan(TDoc& sample, TParFormatRec& pars);
    ~TSampleListLoan();
    TSampleListLoan(const TSampleListLoan&) = delete;
    TSampleListLoan& operator=(const TSampleListLoan&) = delete;

private:
    static constexpr int kLevels = 9;
    TDoc& sample_;
    TAutoList* copy_ = nullptr;
    TShape* bullets_[kLevels] = {};
    TDoc* bulletOwners_[kLevels] = {};
};

// The frames around a drawn sample (rect is the whole item): inset 1 in the ruler background, red triple frames
// for a match with the Format Brush, or the selection's blue frame at selectedInset; else the outer frame in
// the page background.
void FrameSample(HDC__* dc, const TRect& rect, bool matchesBrush, bool selected, int32_t selectedInset);
// Fills rect inset by 2 with the page background.
void FillSampleBackground(HDC__* dc, const TRect& rect);
