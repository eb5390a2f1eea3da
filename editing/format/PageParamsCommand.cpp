// Page settings of the sections of a range: one margin or distance, the whole record, or the orientation
// switched, recorded section by section.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/undo/PageRecords.h"
#include "foundation/List.h"

namespace {

constexpr int32_t kMinTextExtent = 180;  // twips of text area a margin must leave
constexpr int32_t kMaxDistancePercent = 40;

// Which change the defined fields ask for: the whole record needs all four margins; otherwise the first
// defined field of left, right, top, bottom margin, header and footer distance; none of them switches the
// orientation.
uint8_t PageParamsKind(const TPageParamsRec& p) {
    if (p.LeftMargin != kUndefined) {
        const bool whole = p.RightMargin != kUndefined && p.TopMargin != kUndefined && p.BottomMargin != kUndefined;
        return whole ? ppWhole : ppLeftMargin;
    }
    if (p.RightMargin != kUndefined) return ppRightMargin;
    if (p.TopMargin != kUndefined) return ppTopMargin;
    if (p.BottomMargin != kUndefined) return ppBottomMargin;
    if (p.HeaderDistance != kUndefined) return ppHeaderDistance;
    if (p.FooterDistance != kUndefined) return ppFooterDistance;
    return ppOrientation;
}

template <class TRec>
auto& KindField(TRec& p, uint8_t kind) {
    switch (kind) {
    case ppLeftMargin: return p.LeftMargin;
    case ppRightMargin: return p.RightMargin;
    case ppTopMargin: return p.TopMargin;
    case ppBottomMargin: return p.BottomMargin;
    case ppHeaderDistance: return p.HeaderDistance;
    default: return p.FooterDistance;
    }
}

// The most a field may be on the section's page: a margin leaves 180 twips of text beside the opposite one, a
// distance stays within 40 % of the page height. Never below 0, so that a page whose other margin already
// takes everything gets no negative margin.
int32_t FieldLimit(const TPageParamsRec& page, uint8_t kind) {
    int64_t limit;
    switch (kind) {
    case ppLeftMargin: limit = int64_t{page.PageWidth} - page.RightMargin - kMinTextExtent; break;
    case ppRightMargin: limit = int64_t{page.PageWidth} - page.LeftMargin - kMinTextExtent; break;
    case ppTopMargin: limit = int64_t{page.PageHeight} - page.BottomMargin - kMinTextExtent; break;
    case ppBottomMargin: limit = int64_t{page.PageHeight} - page.TopMargin - kMinTextExtent; break;
    default: limit = int64_t{page.PageHeight} * kMaxDistancePercent / 100; break;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(limit, 0, std::numeric_limits<int32_t>::max()));
}

// The settings of a record without the metrics cached from them.
bool SameSettings(const TPageParamsRec& a, const TPageParamsRec& b) {
    constexpr size_t kSizeEnd = offsetof(TPageParamsRec, TextHeightPx);
    constexpr size_t kMarginsStart = offsetof(TPageParamsRec, LeftMargin);
    constexpr size_t kMarginsEnd = offsetof(TPageParamsRec, ScreenMetrics);
    constexpr size_t kNumbering = offsetof(TPageParamsRec, LineNumbering);
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    return std::memcmp(pa, pb, kSizeEnd) == 0 &&
           std::memcmp(pa + kMarginsStart, pb + kMarginsStart, kMarginsEnd - kMarginsStart) == 0 &&
           std::memcmp(pa + kNumbering, pb + kNumbering, sizeof(TLineNumberingRec)) == 0;
}

}  // namespace

// One slot per section of the range: the new whole record (brought into range, as every page record is), the
// section's record with the one field changed and limited by the page it lies on, or for the orientation the
// section's record as it is (the record switches it itself). Nothing is recorded when no section would change.
void TDoc::ChangePageParams(const TPageParamsRec& params, const TDocRangeRec& range) {
    const uint8_t kind = PageParamsKind(params);
    TPooledList sections;
    {
        TList* list = GetSectionsOfRange(range);
        sections->Assign(*list);
        ReleaseList(list);
    }
    if (sections->Count() == 0) return;
    TPageParamsRec whole = params;
    if (kind == ppWhole) ClampPageParams(whole);
    auto* record = new TChangePageParamsOperation(this);
    bool changes = kind == ppOrientation;
    for (int i = 0; i < sections->Count(); ++i) {
        auto* section = static_cast<TSection*>((*sections)[i]);
        TPageParamsRec slot = section->PageParams;
        if (kind == ppWhole) {
            slot = whole;
            changes = changes || !SameSettings(slot, section->PageParams);
        } else if (kind != ppOrientation) {
            const TSection* pageSection = GetPageSectionOfPar(section->FirstPar);
            const TPageParamsRec& page = pageSection ? pageSection->PageParams : section->PageParams;
            int32_t& field = KindField(slot, kind);
            field = std::clamp(KindField(params, kind), 0, FieldLimit(page, kind));
            changes = changes || field != KindField(section->PageParams, kind);
        }
        record->Images.AppendBuffer(&slot, sizeof slot);
    }
    if (kind == ppWhole) {
        for (int i = 0; i < Sections.Count() && !changes; ++i) {
            const TPageParamsRec& p = static_cast<TSection*>(Sections[i])->PageParams;
            changes = p.MirrorMargins != whole.MirrorMargins || p.DifferentOddEven != whole.DifferentOddEven;
        }
    }
    if (!changes) {
        delete record;
        return;
    }
    record->Range = range;
    record->Kind = kind;
    record->Execute();
    TPostActions& post = GetPostActions();
    post.CaretPos = CaretPos;
    post.CaretPos.LineIndex = 0;
}
