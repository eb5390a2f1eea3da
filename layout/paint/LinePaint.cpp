// TLine::Paint: one laid-out line into a device context, in the order background, list label and line number,
// highlight and field shading, selection rectangles, marks, text, bar tabs, underlines, spell marks, borders.
//
// Design. The painter of one call (TLinePainter) is the paint state the decorations see, plus the pending run.
// Text is drawn from a copy of the line's class bytes in a buffer of the painter's own, where marks get their
// display substitutes and a note reference its number, so the paragraph is never written to: an exception from
// any step (a picture, a decoration, a hook) leaves the document as it was. Everything a paint sets for its
// length (the painting flag, the view options, the device context's state, the highlight pass, the state flag of
// the selection, the stand-in lines of a list label and a line number) is put back by a guard.
//
// Positions come from the paragraph's display widths (DisplayWidths.cpp), made valid once before anything is
// drawn; each run is one device call with the cached widths as its dx array, so painting measures nothing.
#include "layout/paint/LinePaint.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Heap.h"
#include "foundation/settings/Options.h"
#include "graphics/DrawUtils.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/lines/LineInternal.h"
#include "layout/paint/LinePaintInternal.h"
#include "layout/paint/Painting.h"

namespace {

bool gOutlineButtonsHidden = false;

// One set of buffers per nesting level; a paint takes the level's set for its length.
std::vector<std::unique_ptr<line_paint::TPaintBuffers>>& BufferLevels() {
    static std::vector<std::unique_ptr<line_paint::TPaintBuffers>> levels;
    return levels;
}
size_t gDepth = 0;

class TPaintLevel {
public:
    TPaintLevel() {
        auto& levels = BufferLevels();
        if (levels.size() <= gDepth) levels.push_back(std::make_unique<line_paint::TPaintBuffers>());
        buffers_ = levels[gDepth].get();
        ++gDepth;
    }
    ~TPaintLevel() { --gDepth; }
    TPaintLevel(const TPaintLevel&) = delete;
    TPaintLevel& operator=(const TPaintLevel&) = delete;
    line_paint::TPaintBuffers& Buffers() { return *buffers_; }

private:
    line_paint::TPaintBuffers* buffers_;
};

// Flag 0x00002 for the length of the call: a list-label line then receives its owner's space above.
class TLinePaintingFlag {
public:
    explicit TLinePaintingFlag(TLine& line) : line_(line) { line.Flags |= lfPainting; }
    ~TLinePaintingFlag() { line_.Flags &= ~static_cast<uint32_t>(lfPainting); }
    TLinePaintingFlag(const TLinePaintingFlag&) = delete;
    TLinePaintingFlag& operator=(const TLinePaintingFlag&) = delete;

private:
    TLine& line_;
};

// The view options of the call: print preview shows no formatting marks. Restored early by Restore or at the end.
class TViewOptionsScope {
public:
    explicit TViewOptionsScope(bool printPreview) : saved_(Options().viewFlags) {
        if (printPreview) Options().viewFlags &= ~static_cast<uint32_t>(vfFormattingMarks);
    }
    ~TViewOptionsScope() { Restore(); }
    void Restore() { Options().viewFlags = saved_; }
    TViewOptionsScope(const TViewOptionsScope&) = delete;
    TViewOptionsScope& operator=(const TViewOptionsScope&) = delete;

private:
    uint32_t saved_;
};

// Text colour, background mode and alignment of the device context: text is drawn transparently from its top-left
// corner whatever the caller left, and the caller gets its own state back.
class TDcTextState {
public:
    explicit TDcTextState(HDC dc) : dc_(dc), color_(GetTextColor(dc)), mode_(GetBkMode(dc)), align_(GetTextAlign(dc)) {
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }
    ~TDcTextState() {
        SetTextColor(dc_, color_);
        SetBkMode(dc_, mode_);
        SetTextAlign(dc_, align_);
    }
    TDcTextState(const TDcTextState&) = delete;
    TDcTextState& operator=(const TDcTextState&) = delete;

private:
    HDC dc_;
    COLORREF color_;
    int mode_;
    UINT align_;
};

// How special characters show without formatting marks: special spaces as spaces, the no-break hyphen as "-",
// the dashes as themselves.
uint8_t PlainDisplay(uint8_t c) {
    switch (c) {
        case scNoBreakSpace:
        case scEnSpace:
        case scEmSpace:
        case scFourPerEmSpace: return ' ';
        case scNoBreakHyphen: return '-';
        case scEmDash: return 151;
        case scEnDash: return 150;
        default: return c;
    }
}

}  // namespace

bool OutlineButtonsHidden() {
    return gOutlineButtonsHidden;
}

void SetOutlineButtonsHidden(bool hidden) {
    gOutlineButtonsHidden = hidden;
}

// A line outside any document (or without its paragraph) has nothing to paint with: no zoom, no formats.
void TLine::Paint(HDC__* dc, int32_t x, int32_t y) {
    if (!dc || !Par || !Par->Doc) return;
    // Segments left by an earlier paint of this line (or of a freed line at this address) that was interrupted.
    DropUnderlineSegments(this);
    TLinePaintingFlag painting(*this);
    TPaintLevel level;
    line_paint::TLinePainter painter(*this, dc, x, y, level.Buffers());
    painter.Paint();
}

namespace line_paint {

uint8_t MarkSubstitute(uint8_t code, bool spacesMark) {
    switch (code) {
        case scParEnd: return 182;
        case scCellEnd:
        case scRowEnd: return 164;
        case scNoBreakSpace: return 176;
        case scNoBreakHyphen:
        case scEnDash: return 150;
        case scEmDash: return 151;
        case scOptionalHyphen: return '-';
        case ' ': return spacesMark ? 183 : ' ';
        case scEnSpace:
        case scEmSpace:
        case scFourPerEmSpace: return spacesMark ? 149 : ' ';
        default: return code;
    }
}

TLinePainter::TLinePainter(TLine& l, HDC__* d, int32_t px, int32_t py, TPaintBuffers& buffers) : buf_(buffers) {
    line = &l;
    par = l.Par;
    doc = par->Doc;
    dc = d;
    x = px;
    y = py;
    onScreen = doc->Printing == 0;
    // Decorations write the service bitmap's pixels directly only when it is the context painted into.
    bitmap = onScreen && dc == ServiceBitmap().DC() ? &ServiceBitmap() : nullptr;
    box = l.Box;
    boxOffset = box ? box->ViewInsets.left : 0;
    boxWidth = box ? box->ViewBounds.right - box->ViewBounds.left : 0;
    labelPar = line_internal::IsListLabelPar(*par);
    docPar = labelPar ? par->SourcePar : par;
    zoom_ = doc->zoom > 0 ? doc->zoom : 100;
    const int32_t start = std::clamp(l.StreamOffset, 0, par->Content.Length());
    items = par->Content.Data() + start;
    itemsLength = std::clamp(l.StreamLength, 0, par->Content.Length() - start);
}

void TLinePainter::Paint() {
    TLine& l = *line;
    // 1, 2: the painting flag is set by the caller; lines outside what must be painted are skipped unmeasured.
    pixelHeight = l.GetPixelHeight();
    if (onScreen && OutsideInvalidRegion()) return;
    // 3
    TViewOptionsScope viewOptions(doc->PrintPreview != 0);
    marksShown = (Options().viewFlags & vfFormattingMarks) != 0;
    markKinds = Options().markKinds;
    TDcTextState dcState(dc);
    // 4
    ComputeBoundaries();
    spaceAbove = l.GetSpaceAbove();
    CopyText();
    // 5
    DetermineLook();
    // 6
    if (par->Format.BackColor >= 0 && !labelPar && !(l.Flags & lfDropCap) && !LaterBandSegment())
        PaintParShading(*this);
    // 7, 8
    if (l.HasListLabel()) PaintListLabel();
    if (l.LineNumber > 0) PaintLineNumber();
    // 9
    doc->GetCharFormatByIndex(l.FormatIndex, format);
    SetTextColorOfFormat();
    SelectRunFont();
    // 10
    if (l.Flags & lfHighlight) PaintHighlight(*this);
    PaintFieldShading(*this);
    // 11, 12
    if (onScreen) {
        AddSelectionRects();
        if (marksShown) {
            PaintPaginationMarker(*this);
            SubstituteMarks();
        }
        if (!OutlineButtonsHidden()) PaintOutlineButton(*this);
    }
    // 13
    SetTextColor(dc, textColor);
    PaintItems();
    FlushRun();
    // 14, 15, 16 (the text bytes were never changed: nothing to put back)
    PaintBarTabs();
    PaintUnderlines(*this);
    if (onScreen) PaintSpellMarks(*this);
    // 17
    viewOptions.Restore();
    if (par->Format.BorderSet > 0 && !labelPar && !(l.Flags & lfDropCap)) PaintParBorders(*this);
    // 18
    if (HeapAboveCeiling() && l.Index == par->GetLineCount() - 1) {
        MemFree(par->WidthCache);
        par->WidthCache = nullptr;
    }
}

int32_t TLinePainter::CharCount() const {
    return std::max(line->CharCount, 0);
}

bool TLinePainter::InDocument() const {
    return docPar && docPar->IsInDocument();
}

bool TLinePainter::LaterBandSegment() const {
    return (line->Flags & lfInBand) && !(line->Flags & lfFirstSegment);
}

bool TLinePainter::OutsideInvalidRegion() const {
    auto* invalid = reinterpret_cast<HRGN>(doc->View().Regions.Invalid);
    if (!invalid) return false;
    const RECT r{x - 5, y - 5, x - 5 + boxWidth + 10, y - 5 + pixelHeight + 10};
    return !RectInRegion(invalid, &r);
}

// The x of every boundary at once, with the rounding of TLine::GetCharX (which sums the widths before each
// boundary and would make a long line quadratic).
void TLinePainter::ComputeBoundaries() {
    TLine& l = *line;
    l.CalcDisplayWidths();
    const int32_t n = CharCount();
    const uint16_t* widths = CachedDisplayWidths(*par);
    widthsValid_ = widths && l.Positions && (l.Flags & lfDisplayWidthsValid);
    buf_.xs.resize(static_cast<size_t>(n) + 1);
    int64_t sum = 0;
    for (int32_t k = 0; k <= n; ++k) {
        if (k > 0 && widthsValid_) sum += widths[l.FirstChar + k - 1];
        int64_t v = sum;
        if (zoom_ != 100) {
            const int64_t scaled = sum * 100;
            v = scaled / zoom_ + (2 * (scaled % zoom_) >= zoom_ ? 1 : 0);
        }
        buf_.xs[static_cast<size_t>(k)] = doc->ScaleByZoomY(l.Left + static_cast<int32_t>(v));
    }
}

int32_t TLinePainter::BoundaryX(int32_t n) const {
    return buf_.xs[static_cast<size_t>(std::clamp(n, 0, CharCount()))];
}

int32_t TLinePainter::CellWidth(int32_t i) const {
    if (i < 0 || i >= CharCount()) return 0;
    if (widthsValid_) return CachedDisplayWidths(*par)[line->FirstChar + i];
    return BoundaryX(i + 1) - BoundaryX(i);
}

// The copy the text is drawn from, as shown without formatting marks; a line that claims more characters than
// its paragraph holds draws spaces for the rest.
void TLinePainter::CopyText() {
    const int32_t n = CharCount();
    buf_.text.assign(static_cast<size_t>(n) + 1, ' ');
    const int32_t available = std::clamp(par->GetCharCount() - line->FirstChar, 0, n);
    for (int32_t k = 0; k < available; ++k)
        buf_.text[static_cast<size_t>(k)] = PlainDisplay(par->GetCharClass(line->FirstChar + k));
    text = buf_.text.data();
}

// Formatting marks on screen: marks and, with the spaces mark, spaces show their display substitutes.
void TLinePainter::SubstituteMarks() {
    const bool spaces = (markKinds & mkSpaces) != 0;
    const int32_t available = std::clamp(par->GetCharCount() - line->FirstChar, 0, CharCount());
    for (int32_t k = 0; k < available; ++k)
        buf_.text[static_cast<size_t>(k)] = MarkSubstitute(par->GetCharClass(line->FirstChar + k), spaces);
}

// Dimmed: the layer not being edited, or outside the spotlight range. The scheme's symbol colour draws the marks
// of lines that are not dimmed. The background is the paragraph's shading, else its table cell's.
void TLinePainter::DetermineLook() {
    dimmed = false;
    if (InDocument()) {
        const int32_t index = docPar->Index;
        dimmed = doc->IsParInInactiveLayer(index);
        const bool suspended =
            Answers<TDocPaintServices>().spotlightSuspended && Answers<TDocPaintServices>().spotlightSuspended();
        if (!dimmed && doc->IsSpotlightActive() && !suspended) {
            const TLine* owner = line;
            if (labelPar && line->Index >= 0 && line->Index < docPar->GetLineCount())
                owner = docPar->GetLine(line->Index);
            const int32_t first = owner->FirstChar, end = owner->FirstChar + owner->CharCount;
            const TDocRangeRec& r = doc->SpotlightRange;
            dimmed = index < r.StartPos.ParIndex || index > r.EndPos.ParIndex ||
                     (index == r.StartPos.ParIndex && end <= r.StartPos.CharIndex) ||
                     (index == r.EndPos.ParIndex && first >= r.EndPos.CharIndex);
        }
    }
    schemeColors = !ColorManager().UsesBuiltInPalette() && CurrentInterfaceScheme().IsSet(seSpecialSymbol) && !dimmed;
    if (par->Format.BackColor >= 0)
        background = static_cast<uint32_t>(par->Format.BackColor);
    else if (par->Format.InTable > 0 && box)
        background = box->GetCellShading();
    else
        background = kAutoColor;
}

uint32_t TLinePainter::TextColor() {
    if (dimmed) return ColorManager().AdjustToBackground(0xC0C0C0);
    const int32_t color = format[cpColor];
    if (color != static_cast<int32_t>(kAutoColor) && color != kUndefined) return static_cast<uint32_t>(color);
    if (background != kAutoColor) return EnsureContrast(0, background);
    return ColorManager().CurrentPalette().Color(seAutoText);
}

uint32_t TLinePainter::MarkColor() {
    return schemeColors ? ColorManager().CurrentPalette().Color(seSpecialSymbol) : textColor;
}

// Four passes, each into its own region: the selection, the locked ranges, the instances of the selected text and
// the find panel's matches. A line of a header or footer shows them only while that header or footer is edited;
// a cell selected as a whole is added by the box painter instead.
void TLinePainter::AddSelectionRects() {
    if (labelPar || !InDocument()) return;
    const int32_t index = docPar->Index;
    if (doc->GetStoryOfPar(index) == stHeadersFooters) {
        if (!doc->EditedHeaderFooter) return;
        TDocRangeRec edited{};
        doc->GetEditedHeaderFooterRange(edited);
        if (index < edited.StartPos.ParIndex || index > edited.EndPos.ParIndex) return;
    }
    const bool labelSelection =
        Answers<TLayoutWindowServices>().listLabelSelection && Answers<TLayoutWindowServices>().listLabelSelection(*doc);
    TDocRangeRec span{};
    SetDocRange(index, line->FirstChar, index, line->FirstChar + line->CharCount, span);
    for (int pass = hpSelection; pass < kHighlightPasses; ++pass) {
        if (!HighlightPassShown(*doc, pass) || (pass == hpSelection && labelSelection)) continue;
        THighlightPassScope swap(*doc, pass);
        if (!doc->HasSelection()) continue;
        if (pass == hpSelection && line->HoldsSelectedShape()) continue;
        if (box && box->IsCellSelected()) continue;
        TStateFlagScope ignoreFieldBounds(*doc, sfIgnoreFieldBounds, true);
        int first = 0, last = -1;
        if (!line->GetSelectionRanges(first, last)) continue;
        for (int r = first; r <= last; ++r) {
            TDocRangeRec part{};
            if (!IntersectDocRanges(&part, span, *doc->Selection->GetRange(r))) continue;
            const int32_t from = part.StartPos.CharIndex - line->FirstChar,
                          to = part.EndPos.CharIndex - line->FirstChar;
            const int32_t left = x + boxOffset + BoundaryX(from);
            const int32_t right = std::max(x + boxOffset + BoundaryX(to), left + 2);
            AddSelectionRect(*doc, TRect{left, y, right, y + pixelHeight});
        }
    }
}

void TLinePainter::PaintBarTabs() {
    if (par->Format.TabTable <= 0 || labelPar || LaterBandSegment()) return;
    const TTabTable* table = TabManager().GetTable(par->Format.TabTable);
    if (!table) return;
    const int32_t width = std::max(1, doc->TwipsToPixelsX(20));
    for (int i = 0; i < table->Count(); ++i) {
        const TTabStop stop = UnpackTabStop(table->IntAt(i));
        if (stop.kind != tkBar) continue;
        const int32_t left = x + boxOffset + doc->TwipsToPixelsX(stop.position);
        const RECT r{left, y, left + width, y + pixelHeight};
        InvertRect(dc, &r);
    }
}

}  // namespace line_paint
