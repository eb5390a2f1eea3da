// Horizontal alignment of a built line: centred and right-aligned lines move whole; a justified line spreads its
// free space over the spaces after its last tab.
//
// The free space is the line's width less the end of its text: a closing mark (paragraph, cell, row or break) and
// the trailing spaces do not count, so spaces hanging past the right edge change nothing. Justification leaves
// leading spaces and everything up to the last tab where they are; each later space's gap grows by its rounded
// share (the k-th space ends k × step after where it was), so rounding never accumulates. The paragraph's last
// visual line is not justified: its last line nor, beside a shape, any other segment of it.
#include <algorithm>
#include <cmath>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "layout/lines/LineInternal.h"

using namespace line_internal;

namespace {

// A horizontal line aligns by its own property: 0 left, 1 centre, 2 right.
int HorizontalLineAlignment(const TLine& line) {
    const TPar& par = *line.Par;
    const uint8_t* p = par.Content.Data();
    const int32_t end = std::min(line.StreamOffset + line.StreamLength, par.Content.Length());
    for (int32_t off = std::max(line.StreamOffset, 0); off + kRecordSize <= end;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, end - off);
            continue;
        }
        if (p[off + 1] == ckAnchoredObject) {
            const TShape* shape = ObjectOf<TShape>(static_cast<THandle>(RecordValue(p + off)));
            if (shape && shape->Props && shape->IsHorizontalLine()) {
                const int32_t a = shape->Props->GetProp(spAlignHR);
                return a == 1 || a == 2 ? a : 0;
            }
        }
        off += kRecordSize;
    }
    return 0;
}

// Beside floating shapes one visual line is several line objects; only the band driver knows which of them make
// up the paragraph's last one, and it flags them (lfLastVisual) before any line of the paragraph is aligned.
bool OnLastVisualLine(const TLine& line) {
    return line.Index >= line.Par->GetLineCount() - 1 || (line.Flags & lfLastVisual);
}

}  // namespace

void TLine::Align() {
    if (!Par || CharCount <= 0 || !Positions) return;
    const TPar& par = *Par;
    const int align = (Flags & lfHorizontalLine) ? HorizontalLineAlignment(*this) : par.Format.Alignment;
    if (align == 0) return;
    auto cls = [&](int32_t k) {
        const int32_t c = FirstChar + k;
        return c >= 0 && c < par.GetCharCount() ? par.GetCharClass(c) : uint8_t{0};
    };
    int32_t i = CharCount;
    const uint8_t last = cls(CharCount - 1);
    if (last >= scParEnd && last <= scPageBreak) --i;
    while (i > 0 && cls(i - 1) == ' ') --i;
    int32_t* xs = Xs();
    const int32_t extra = std::max(0, TwipsToDocUnits(par.Doc, Width) - xs[i]);
    if (align == 1 || align == 2) {
        const int32_t shift = align == 1 ? static_cast<int32_t>(static_cast<uint32_t>(extra) / 2) : extra;
        for (int32_t k = 0; k <= CharCount; ++k) xs[k] += shift;
        return;
    }
    if (OnLastVisualLine(*this)) return;
    int32_t lead = 0;
    while (lead < i && cls(lead) == ' ') ++lead;
    int32_t start = lead;
    for (int32_t k = lead; k < i; ++k)
        if (cls(k) == scTab) start = k + 1;
    int32_t spaces = 0;
    for (int32_t k = start; k <= i - 2; ++k)
        if (cls(k) == ' ') ++spaces;
    if (spaces == 0) return;
    const double step = static_cast<double>(extra) / spaces;
    const int32_t lastWidth = xs[CharCount] - xs[CharCount - 1];
    int32_t passed = 0, shift = 0;
    for (int32_t k = start + 1; k <= CharCount - 1; ++k) {
        if (cls(k - 1) == ' ' && passed < spaces) {
            ++passed;
            shift = static_cast<int32_t>(std::lround(passed * step));
        }
        xs[k] += shift;
    }
    xs[CharCount] = xs[CharCount - 1] + lastWidth;
}
