// Sections of a document: defaults, copying, the page section and the column and range queries.
#include "document/sections/Section.h"

#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"

namespace {

// While set, a section's range is taken to end one paragraph before its break paragraph.
constexpr uint8_t kSectionEndsBeforeBreakFlag = 62;

}  // namespace

TSection::TSection(TDoc* doc) : Doc(doc), slot_(this) {}

TSection::~TSection() = default;

void TSection::Assign(const TSection& other) {
    Format = other.Format;
    PageParams = other.PageParams;
    PageNumbering = other.PageNumbering;
    FootnoteOptions = other.FootnoteOptions;
    EndnoteOptions = other.EndnoteOptions;
}

void TSection::SetDefaults() {
    Format = kDefaultSectionFormat;
    InitPageParams(PageParams);
    PageNumbering = {pnDecimal, {0, 0, 0}, -1};
    FootnoteOptions = {1, nfDecimal, 1, 0};
    EndnoteOptions = {3, nfLowerRoman, 1, 0};
}

// A section that follows a continuous break shares the page of the section before it, so the page
// settings come from the nearest earlier section that starts on a page of its own. The ordinal is used
// when it is current; the list is searched when the document has not re-indexed its sections yet.
const TSection* TSection::GetPageSection() const {
    if (!Doc) return this;
    const TList& sections = Doc->Sections;
    const bool ordinalCurrent = Ordinal >= 0 && Ordinal < sections.Count() && sections[Ordinal] == this;
    int k = ordinalCurrent ? Ordinal : sections.IndexOf(const_cast<TSection*>(this));
    if (k < 0) return this;
    const TSection* section = this;
    while (k > 0 && section->FirstPar > 0) {
        const TSection* before = static_cast<const TSection*>(sections[k - 1]);
        if (before->Format.BreakKind != sbContinuous) break;
        section = before;
        --k;
    }
    return section;
}

TColumnRec TSection::GetColumnBounds(int column) const {
    return ::GetColumnBounds(Format, GetPageSection()->PageParams, column);
}

// While state flag 62 is set the section counts as ending one paragraph before its break paragraph, for
// both tests: a range that reaches into the break paragraph then lies past the section's end.
bool TSection::EndsBeforePos(const TDocRangeRec& range) const {
    const TDocPosRec& end = range.EndPos;
    const int32_t last = LastPar - (Doc && Doc->GetStateFlag(kSectionEndsBeforeBreakFlag) ? 1 : 0);
    if (end.ParIndex > last) return true;
    if (end.ParIndex != last || !Doc || last < 0 || last >= Doc->GetParCount()) return false;
    return end.CharIndex == Doc->GetPar(last)->GetCharCount();
}
