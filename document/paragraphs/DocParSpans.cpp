// The runs of paragraphs that one paragraph border, or one shading, is drawn around: the layout asks for them on
// every line it measures and paints.
//
// A run stays inside the paragraph's cell, its section (a section break ends one) and its story. The walk checks
// those edges as it goes rather than looking the cell or section up first, so the cost is the run's length. A
// paragraph outside tables never joins a table paragraph, which would draw its border through the table.
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"

namespace {

// The neighbour's format joins the paragraph's run.
bool JoinsRun(const TParFormatRec& neighbour, const TParFormatRec& own, bool shading) {
    if (neighbour.BorderSet != own.BorderSet || (neighbour.InTable > 0) != (own.InTable > 0)) return false;
    if (!TwipsNearlyEqual(neighbour.LeftIndent, own.LeftIndent) ||
        !TwipsNearlyEqual(neighbour.RightIndent, own.RightIndent))
        return false;
    if (!TwipsNearlyEqual(neighbour.FirstIndent, own.FirstIndent) && (neighbour.FirstIndent < 0 || own.FirstIndent < 0))
        return false;
    return !shading || neighbour.BackColor >= 0;
}

// A cell, row or section ends with this paragraph.
bool EndsContainer(const TPar& par) {
    const int32_t n = par.GetCharCount();
    if (n == 0) return false;
    const uint8_t c = par.GetCharClass(n - 1);
    return c == kClassCellEnd || c == kClassRowEnd || c == kClassSectionBreak;
}

void GetParRun(const TDoc& doc, int32_t parIndex, bool shading, int32_t& first, int32_t& last) {
    first = last = parIndex;
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return;
    const TStory story = doc.GetStoryOfPar(parIndex);
    const int32_t storyFirst = doc.GetStoryFirstPar(story), storyLast = doc.GetStoryLastPar(story);
    const TParFormatRec& own = doc.GetPar(parIndex)->Format;
    while (first > storyFirst && !EndsContainer(*doc.GetPar(first - 1)) &&
           JoinsRun(doc.GetPar(first - 1)->Format, own, shading))
        --first;
    while (last < storyLast && !EndsContainer(*doc.GetPar(last)) &&
           JoinsRun(doc.GetPar(last + 1)->Format, own, shading))
        ++last;
}

}  // namespace

void TDoc::GetParBorderSpan(int32_t parIndex, int32_t& first, int32_t& last) const {
    GetParRun(*this, parIndex, false, first, last);
}

void TDoc::GetParShadingSpan(int32_t parIndex, int32_t& first, int32_t& last) const {
    GetParRun(*this, parIndex, true, first, last);
}
