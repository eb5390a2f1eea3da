// Spotlight viewing: the band of the spotlight range stays as painted, everything else in the window turns grey
// (darker by the dim level, smeared sideways with blur); the band can ask the view to centre it first.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/settings/Options.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/paint/SpotlightDim.h"
#include "layout/view/DocView.h"

namespace {
constexpr int kBlurReach = 5;       // pixels summed on each side
constexpr int kWhiteSum = 3 * 255;  // r + g + b of white: what a position beyond the row counts as
}  // namespace

namespace docpaint {

namespace {

constexpr uint32_t kSpotlightBlur = 0x01;
constexpr uint32_t kSpotlightFollowCaret = 0x20;
constexpr uint32_t kSpotlightCentre = 0x40;

TLine* PlacedLine(const TPar& par, int index) {
    TLine* line = index >= 0 && index < par.GetLineCount() ? par.GetLine(index) : nullptr;
    return line && line->Box ? line : nullptr;
}

// The line holding a character, when its paragraph is laid out and the character lies within its lines.
TLine* LineOfChar(TDoc& doc, int32_t parIndex, int32_t charIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount() || charIndex < 0) return nullptr;
    const TPar& par = *doc.GetPar(parIndex);
    const int n = par.GetLineCount();
    if (!(par.Flags & pfLaidOut) || n == 0) return nullptr;
    const TLine* last = par.GetLine(n - 1);
    if (!last || charIndex >= last->FirstChar + last->CharCount) return nullptr;
    return PlacedLine(par, par.GetLineOfChar(charIndex, kLineToLookUp, false));
}

// The range is half-open: its end is the line of its last character (a range ending at a paragraph's start
// ends with the previous paragraph's mark).
TLine* LineOfRangeEnd(TDoc& doc, const TDocPosRec& end, const TDocPosRec& start) {
    if (end.CharIndex > 0 || end.ParIndex <= start.ParIndex) return LineOfChar(doc, end.ParIndex, end.CharIndex - 1);
    const int32_t par = end.ParIndex - 1;
    return par >= 0 && par < doc.GetParCount() ? LineOfChar(doc, par, doc.GetPar(par)->GetCharCount() - 1) : nullptr;
}

// The line the caret stands on: the one it was located on, else the one holding its character.
TLine* LineOfCaret(TDoc& doc, const TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    const TPar& par = *doc.GetPar(pos.ParIndex);
    if (!(par.Flags & pfLaidOut) || par.GetLineCount() == 0) return nullptr;
    if (pos.LineIndex >= 0 && pos.LineIndex < par.GetLineCount()) return PlacedLine(par, pos.LineIndex);
    return PlacedLine(par, par.GetLineOfChar(pos.CharIndex, kLineToLookUp, false));
}

const TBox* BodyOf(const TLine& line) {
    return line.Box->GetBodyBox();
}

// The box whose sides bound the band: the header or footer being edited, the cell of a table paragraph, else
// the body (column) box.
TBox* EdgeBox(TDoc& doc, const TLine& line) {
    TBox* box = line.Box;
    if (doc.EditedHeaderFooter) {
        TPage* page = box->RootPage();
        for (TBox* edited : {page->HeaderBox, page->FooterBox})
            if (edited && (box == edited || box->IsDescendantOf(edited))) return edited;
    }
    if (line.Par && line.Par->Format.InTable > 0)
        if (TBox* cell = box->GetCellBox()) return cell;
    if (TBox* body = box->GetBodyBox()) return body;
    return box;
}

int32_t WindowX(const TPaintFrame& frame, int32_t viewX) {
    return viewX - frame.scrollX + frame.client.left;
}

int32_t WindowY(const TPaintFrame& frame, int32_t viewY) {
    return viewY - frame.scrollY + frame.client.top;
}

int32_t LineTop(TDoc& doc, const TPaintFrame& frame, const TLine& line) {
    const TBox& box = *line.Box;
    return WindowY(frame, box.PointToView(TPoint32{0, 0}).y + box.ViewInsets.top + doc.TwipsToPixelsY(line.Top));
}

const TTableBox* TableOf(const TLine& line) {
    if (!line.Par || line.Par->Format.InTable <= 0) return nullptr;
    const TBox* table = line.Box->GetTableBox();
    return table && table->ClassIndex == bcTable ? static_cast<const TTableBox*>(table) : nullptr;
}

// A paragraph split over columns or pages: the band takes its lines in the body box of the selection's end (of
// the caret), when the selection does not itself cross body boxes.
bool FollowCaret(TDoc& doc, int32_t parIndex, TLine*& first, TLine*& last) {
    TLine* anchor = nullptr;
    if (doc.HasSelection()) {
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        TLine* from = LineOfChar(doc, span.StartPos.ParIndex, span.StartPos.CharIndex);
        anchor = LineOfRangeEnd(doc, span.EndPos, span.StartPos);
        if (!from || !anchor || BodyOf(*from) != BodyOf(*anchor)) return false;
    } else {
        anchor = LineOfCaret(doc, doc.CaretPos);
    }
    if (!anchor) return false;
    const TBox* body = BodyOf(*anchor);
    const TPar& par = *doc.GetPar(parIndex);
    first = last = nullptr;
    for (int i = 0; i < par.GetLineCount(); ++i) {
        TLine* line = PlacedLine(par, i);
        if (!line || BodyOf(*line) != body) continue;
        if (!first) first = line;
        last = line;
    }
    return first != nullptr;
}

}  // namespace

bool GetSpotlightBand(TDoc& doc, const TPaintFrame& frame, TRect& band) {
    const TDocRangeRec& range = doc.SpotlightRange;
    TLine* first = LineOfChar(doc, range.StartPos.ParIndex, range.StartPos.CharIndex);
    TLine* last = LineOfRangeEnd(doc, range.EndPos, range.StartPos);
    if (!first || !last) return false;
    const bool normal = doc.ViewMode != vmPageLayout;
    const bool sameStory = doc.GetStoryOfPar(first->Par->Index) == doc.GetStoryOfPar(last->Par->Index);
    TDocView& view = doc.View();
    view.SpotlightFollowsCaret = 0;
    if (!(first == last || normal || (sameStory && BodyOf(*first) == BodyOf(*last)))) {
        const bool onePar = range.StartPos.ParIndex == last->Par->Index;
        if (!sameStory || !onePar || !(Options().spotlightFlags & kSpotlightFollowCaret)) return false;
        if (!FollowCaret(doc, last->Par->Index, first, last)) return false;
        view.SpotlightFollowsCaret = 1;
    }

    const TBox* left = EdgeBox(doc, *first);
    const TBox* right = EdgeBox(doc, *last);
    band.left = WindowX(frame, left->PointToView(TPoint32{0, 0}).x);
    band.right = WindowX(frame, right->PointToView(TPoint32{0, 0}).x + right->ViewBounds.Width());
    band.top = LineTop(doc, frame, *first);
    band.bottom = LineTop(doc, frame, *last) + last->GetPixelHeight();
    const TTableBox* firstTable = TableOf(*first);
    const TTableBox* lastTable = TableOf(*last);
    const bool tablesDiffer = (firstTable == nullptr) != (lastTable == nullptr) ||
                              (firstTable && lastTable && firstTable->FirstPar != lastTable->FirstPar);
    if (normal || tablesDiffer) {
        band.left = frame.client.left;
        band.right = frame.client.right;
    }
    // A range that takes a whole row reaches down to the bottom of the row's cells.
    if (!doc.EditedHeaderFooter && doc.IsRowEndPar(last->Par->Index))
        if (const TBox* cell = last->Box->GetCellBox())
            band.bottom = WindowY(frame, cell->PointToView(TPoint32{0, 0}).y + cell->ViewBounds.Height());
    band.top -= 1;
    band.bottom += 1;
    const int32_t minimum = Options().spotlightMinBand;
    if (minimum > 0 && band.bottom - band.top < minimum) {
        band.top -= (minimum - (band.bottom - band.top)) / 2;
        band.bottom = band.top + minimum;
    }
    return true;
}

void DimOutsideBand(TServiceBitmap& bitmap, const TPaintFrame& frame, const TRect& band, int level, bool blur) {
    if (!bitmap.Bits()) return;
    const TRect area{std::max<int32_t>(frame.client.left, 0), std::max<int32_t>(frame.rows.top, 0),
                     std::min<int32_t>(frame.client.right, bitmap.Width()),
                     std::min<int32_t>(frame.rows.bottom, bitmap.Height())};
    if (area.left >= area.right || area.top >= area.bottom) return;
    GdiFlush();
    const int32_t width = bitmap.Width();
    DimOutsideSpotlightBand(
        [&](int32_t y) { return bitmap.Bits() + static_cast<size_t>(y) * static_cast<size_t>(width); }, area, band,
        level, blur);
}

bool PaintSpotlight(TDoc& doc, TServiceBitmap& bitmap, const TPaintFrame& frame) {
    TRect band;
    if (!GetSpotlightBand(doc, frame, band)) return false;
    const uint32_t flags = Options().spotlightFlags;
    if (doc.GetStateFlag(sfCentreSpotlight) && (flags & kSpotlightCentre)) {
        doc.SetStateFlag(sfCentreSpotlight, false);
        const int32_t offset = (band.top + band.bottom) / 2 - (frame.client.top + frame.client.bottom) / 2;
        TDocView& view = doc.View();
        const int32_t before = view.ScrollY;
        if (offset != 0) {
            TStateFlagScope storeOnly(doc, sfScrollStoreOnly, true);
            doc.SetScrollTop(before + offset);
        }
        // A view that cannot scroll that far (the document's top or end) is dimmed where it stands.
        if (view.ScrollY != before) return true;
    }
    DimOutsideBand(bitmap, frame, band, SpotlightDimLevel(flags), (flags & kSpotlightBlur) != 0);
    return false;
}

}  // namespace docpaint

int SpotlightDimLevel(uint32_t spotlightFlags) {
    if (spotlightFlags & 0x10) return 4;
    if (spotlightFlags & 0x08) return 3;
    if (spotlightFlags & 0x04) return 2;
    if (spotlightFlags & 0x02) return 1;
    return 0;
}

// Grey from the channel sum: (6 - v) / 18 of it, or (6 - v) / 198 of the sum over eleven neighbours with blur.
void DimOutsideSpotlightBand(const std::function<uint32_t*(int32_t y)>& rowOf, const TRect& area, const TRect& band,
                             int level, bool blur) {
    const int32_t left = area.left, right = area.right, top = area.top, bottom = area.bottom;
    if (left >= right || top >= bottom) return;
    const int factor = 6 - level;
    std::vector<int> sums;
    if (blur) sums.resize(static_cast<size_t>(right - left));
    uint32_t lastIn = 0, lastOut = 0;
    bool cached = false;
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* row = rowOf(y);
        const bool bandRow = y >= band.top && y < band.bottom;
        // Pixels of [keepLeft, keepRight) stay.
        const int32_t keepLeft = bandRow ? std::clamp(band.left, left, right) : right;
        const int32_t keepRight = bandRow ? std::clamp(band.right, keepLeft, right) : right;
        if (blur) {
            auto value = [&](int32_t x) {
                if (x < left || x >= right) return kWhiteSum;
                const uint32_t p = row[x];
                return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
            };
            int s = 0;
            for (int32_t x = left - kBlurReach; x <= left + kBlurReach; ++x) s += value(x);
            for (int32_t x = left; x < right; ++x) {
                sums[static_cast<size_t>(x - left)] = s;
                s += value(x + kBlurReach + 1) - value(x - kBlurReach);
            }
        }
        for (int32_t x = left; x < right; ++x) {
            if (x == keepLeft) x = keepRight;
            if (x >= right) break;
            int grey;
            if (blur) {
                grey = sums[static_cast<size_t>(x - left)] * factor / 198;
            } else {
                const uint32_t p = row[x];
                if (cached && p == lastIn) {
                    row[x] = lastOut;
                    continue;
                }
                grey = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) * factor / 18;
                lastIn = p;
                cached = true;
            }
            grey = std::clamp(grey, 0, 255);
            const uint32_t out = static_cast<uint32_t>(grey) * 0x010101u;
            if (!blur) lastOut = out;
            row[x] = out;
        }
    }
}
