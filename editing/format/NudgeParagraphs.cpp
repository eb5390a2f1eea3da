// Stepping paragraphs: the left indent, a hanging indent, the space before or after, or the list level, group
// by group of paragraphs that share the value being stepped.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/format/FormatCommandsInternal.h"

using namespace format_internal;

namespace {

enum TNudgeKind : uint8_t {
    nkLeftIndent = 0,
    nkHangingIndent = 1,
    nkSpaceBeforeLess = 2,
    nkSpaceBeforeMore = 3,
    nkSpaceAfterLess = 4,
    nkSpaceAfterMore = 5,
    nkLevelUp = 6,    // toward level 0
    nkLevelDown = 7,
};

constexpr int32_t kSpaceStep = 60;            // twips
constexpr int32_t kAutoSpaceRaised = 340;     // "automatic" spacing stepped up
constexpr int32_t kMaxSpacePercent = 40;      // of the page height
constexpr int32_t kLevelIndentStep = 360;     // between the levels of a list made multi-level
constexpr int kLastListLevel = kListLevelCount - 1;

int16_t ToInt16(int64_t v) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min() + 1, std::numeric_limits<int16_t>::max()));
}

// The paragraphs of a group share what the kind steps.
bool SameNudgedValue(uint8_t kind, const TParFormatRec& a, const TParFormatRec& b) {
    switch (kind) {
    case nkLeftIndent:
    case nkHangingIndent: return a.LeftIndent == b.LeftIndent && a.FirstIndent == b.FirstIndent;
    case nkSpaceBeforeLess:
    case nkSpaceBeforeMore: return a.SpaceBefore == b.SpaceBefore;
    case nkSpaceAfterLess:
    case nkSpaceAfterMore: return a.SpaceAfter == b.SpaceAfter;
    default: return a.AutoList == b.AutoList && a.ListLevel == b.ListLevel;
    }
}

// The page the group's text lies on: its text width and height, from the section that lays out its pages.
struct TGroupPage {
    int32_t textWidth = 9360;
    int32_t pageHeight = 15840;
};

TGroupPage PageOfPar(TDoc& doc, int32_t parIndex) {
    TGroupPage page;
    const TSection* section = doc.GetPageSectionOfPar(parIndex);
    if (!section) section = doc.GetSectionOfPar(parIndex);
    if (!section) return page;
    const TPageParamsRec& pp = section->PageParams;
    page.textWidth = std::max<int32_t>(0, pp.PageWidth - pp.LeftMargin - pp.RightMargin);
    page.pageHeight = std::max<int32_t>(0, pp.PageHeight);
    return page;
}

bool StartsSection(TDoc& doc, int32_t parIndex) {
    const TSection* section = doc.GetSectionOfPar(parIndex);
    return section && section->FirstPar == parIndex;
}

int16_t SpaceLess(int16_t value) {
    return value == kAutoParSpacing ? 0 : ToInt16(std::max(0, value - kSpaceStep));
}

int16_t SpaceMore(int16_t value, const TGroupPage& page) {
    if (value == kAutoParSpacing) return kAutoSpaceRaised;
    return ToInt16(std::min<int64_t>(int64_t{value} + kSpaceStep, int64_t{page.pageHeight} * kMaxSpacePercent / 100));
}

// Kinds 6 and 7 for one group: a style-controlled list moves to the style of the next level; any other list takes
// the level, its indents, or those every other paragraph of that level already has. A single-level list that
// gets a level below the first becomes a copy of the gallery's multi-level list of its kind first.
void NudgeListLevel(TDoc& doc, const TDocRangeRec& group, uint8_t kind) {
    const TPar& head = *doc.GetPar(group.StartPos.ParIndex);
    const int32_t handle = head.Format.AutoList;
    auto* list = handle != 0 && handle != kUndefined ? ObjectOf<TAutoList>(static_cast<THandle>(handle)) : nullptr;
    if (!list) return;
    const int level = head.Format.ListLevel;
    if ((kind == nkLevelUp && level <= 0) || (kind == nkLevelDown && level >= kLastListLevel)) return;
    const int newLevel = std::clamp(kind == nkLevelUp ? level - 1 : level + 1, 0, kLastListLevel);

    const TStyle* style = head.GetStyle();
    if (style && style->HasList()) {
        const int index = doc.GetStyles().IndexOfListStyle(style->ParFormat.AutoList, newLevel);
        if (index >= 0) doc.ApplyStyle(nullptr, &group, index, true, nullptr, nullptr);
        return;
    }
    if (list->Simple && newLevel > 0) {
        const std::unique_ptr<TAutoList> gallery(doc.GetGalleryList(list->IsBulletLevel(0) ? 1 : 0));
        if (gallery) {
            gallery->Levels[0] = list->Levels[0];
            for (int n = 1; n < kListLevelCount; ++n) {
                TParFormatRec& f = gallery->Levels[n].ParFormat;
                f.LeftIndent = ToInt16(int64_t{head.Format.LeftIndent} + int64_t{kLevelIndentStep} * n);
                f.FirstIndent = head.Format.FirstIndent;
            }
            doc.ChangeList(list, *gallery);
        }
    }
    TParFormatRec format = UndefinedParFormat;
    format.ListLevel = static_cast<int8_t>(newLevel);
    const TParFormatRec& levelFormat = list->Levels[newLevel].ParFormat;
    if (!IsParPropUndefined(levelFormat, kParFirstIndent)) format.FirstIndent = levelFormat.FirstIndent;
    if (!IsParPropUndefined(levelFormat, kParLeftIndent)) format.LeftIndent = levelFormat.LeftIndent;
    bool found = false, same = true;
    int16_t first = 0, left = 0;
    for (int32_t i = 0; i < doc.GetParCount() && same; ++i) {
        if (i >= group.StartPos.ParIndex && i <= group.EndPos.ParIndex) continue;
        const TParFormatRec& f = doc.GetPar(i)->Format;
        if (f.AutoList != handle || f.ListLevel != newLevel) continue;
        if (found && (f.FirstIndent != first || f.LeftIndent != left)) same = false;
        first = f.FirstIndent;
        left = f.LeftIndent;
        found = true;
    }
    if (found && same) {
        format.FirstIndent = first;
        format.LeftIndent = left;
    }
    doc.ApplyParFormat(nullptr, &group, format);
}

}  // namespace

// Groups never cross a section start, since the limits are those of the section's page. Kinds 0 and 1 give
// both indents, so the one-sided indent rule of the paragraph format does not move the first line a second time.
void TDoc::NudgeParagraphs(const TCompoundFragment* list, const TDocRangeRec* range, uint8_t kind, int32_t step) {
    if (kind > nkLevelDown) return;
    TOwnedRanges target = TargetCopy(*this, list, range);
    for (int i = 0; i < target->GetCount(); ++i) {
        int32_t firstPar, lastPar;
        ParsOfRange(*this, *target->GetRange(i), firstPar, lastPar);
        for (int32_t p = firstPar; p <= lastPar;) {
            int32_t end = p;
            while (end < lastPar && !StartsSection(*this, end + 1) &&
                   SameNudgedValue(kind, GetPar(end + 1)->Format, GetPar(p)->Format))
                ++end;
            TDocRangeRec group;
            SetDocRange(p, 0, end, GetPar(end)->GetCharCount(), group);
            const TParFormatRec current = GetPar(p)->Format;
            const TGroupPage page = PageOfPar(*this, p);
            TParFormatRec format = UndefinedParFormat;
            switch (kind) {
            case nkLeftIndent: {
                int64_t left = int64_t{current.LeftIndent} + step;
                if (current.FirstIndent < 0 && left < -current.FirstIndent)
                    left = -current.FirstIndent;
                else if (left < 0)
                    left = 0;
                left = std::min<int64_t>(left, page.textWidth);
                format.FirstIndent = current.FirstIndent;
                format.LeftIndent = ToInt16(left);
                break;
            }
            case nkHangingIndent: {
                const int64_t left = std::clamp<int64_t>(int64_t{current.LeftIndent} + step, 0, page.textWidth);
                format.LeftIndent = ToInt16(left);
                format.FirstIndent = ToInt16(int64_t{current.LeftIndent} + current.FirstIndent - left);
                break;
            }
            case nkSpaceBeforeLess: format.SpaceBefore = SpaceLess(current.SpaceBefore); break;
            case nkSpaceBeforeMore: format.SpaceBefore = SpaceMore(current.SpaceBefore, page); break;
            case nkSpaceAfterLess: format.SpaceAfter = SpaceLess(current.SpaceAfter); break;
            case nkSpaceAfterMore: format.SpaceAfter = SpaceMore(current.SpaceAfter, page); break;
            default: NudgeListLevel(*this, group, kind); break;
            }
            if (kind < nkLevelUp) ApplyParFormat(nullptr, &group, format);
            p = end + 1;
        }
    }
}
