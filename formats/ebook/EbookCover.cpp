// The cover rule of the book.
#include "formats/ebook/EbookCover.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "foundation/Constants.h"

namespace {

// A twip is 1/1440 inch. The division drops the fraction, so 2999 twips give 199 pixels and 3000
// give 200.
int32_t TwipsToPixels96(int64_t twips) {
    return static_cast<int32_t>(twips * 96 / 1440);
}

// A paragraph of the main text, outside tables, holding one picture and its end.
TShape* LonePicture(TDoc& doc, int32_t i) {
    // The index may come from a bookmark outside the main text, so the range is tested before the
    // paragraph is fetched.
    if (i < 0 || i > doc.GetStoryLastPar(stMain)) return nullptr;
    const TPar& par = *doc.GetPar(i);
    if (par.Format.InTable || par.GetCharCount() != 2) return nullptr;
    return dynamic_cast<TShape*>(doc.GetShapeAt(TDocPosRec{i, 0, 0, kLineToLookUp}));
}

bool IsStruckHeading(TDoc& doc, int32_t i) {
    const TPar& par = *doc.GetPar(i);
    const TStyle* style = par.GetStyle();
    if (!style || !style->IsHeading()) return false;
    // The first character after leading page breaks decides. The paragraph's end does not count,
    // so a heading holding only breaks is not struck.
    int32_t c = 0;
    while (c < par.GetCharCount() - 1 && par.GetCharClass(c) == scPageBreak) ++c;
    if (c >= par.GetCharCount() - 1) return false;
    TCharFormatRec f;
    par.GetFormatOfChar(c, f);
    return f[cpStrike] != kUndefined && f[cpStrike] != 0;
}

}  // namespace

bool IsEbookCoverCandidate(const TShape* shape) {
    if (!shape || !shape->Props || shape->IsHorizontalLine()) return false;
    const TShapeProps& p = *shape->Props;
    if (p.FitToPage) return true;
    int32_t sx = 100, sy = 100;
    shape->GetScale(sx, sy);
    // For example, a natural width of 6000 twips at 50 percent is 3000 twips, or 200 pixels, and
    // just passes.
    return TwipsToPixels96(static_cast<int64_t>(p.NaturalWidth) * sx / 100) > 199 &&
           TwipsToPixels96(static_cast<int64_t>(p.NaturalHeight) * sy / 100) > 199;
}

TField* FindEbookCoverBookmark(TDoc& doc) {
    doc.ReindexFields();
    for (int i = 0; i < doc.FieldIndex.Count(); ++i) {
        auto* f = static_cast<TField*>(doc.FieldIndex[i]);
        if (f->Kind == fkBookmark && CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, f->Instruction.c_str(), -1,
                                                    kEbookCoverBookmark, -1) == CSTR_EQUAL)
            return f;
    }
    return nullptr;
}

TShape* FindEbookCover(TDoc& doc, int32_t* par) {
    if (par) *par = -1;
    if (doc.GetParCount() == 0) return nullptr;
    int32_t at = -1;
    TShape* cover = nullptr;
    // A bookmark settles the matter alone: when its range is empty or its picture does not stand
    // alone, the automatic rule below is not tried.
    if (const TField* mark = FindEbookCoverBookmark(doc)) {
        const TDocRangeRec& r = mark->Range;
        const bool covers = r.EndPos.ParIndex > r.StartPos.ParIndex || r.EndPos.CharIndex > r.StartPos.CharIndex;
        if (covers && r.StartPos.CharIndex == 0) {
            at = r.StartPos.ParIndex;
            cover = LonePicture(doc, at);
        }
    } else {
        at = doc.GetParCount() > 1 && IsStruckHeading(doc, 0) ? 1 : 0;
        cover = LonePicture(doc, at);
        // Only the automatic choice must pass the size test; a bookmarked picture may be smaller.
        // A null picture fails here too.
        if (!IsEbookCoverCandidate(cover)) cover = nullptr;
    }
    if (cover && par) *par = at;
    return cover;
}
