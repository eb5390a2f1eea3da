// TStyle: construction, copying, the effective formats through the base chain, descriptions and roles.
#include "document/styles/Style.h"

#include <algorithm>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/formatting/FormatNamesSource.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/styles/StyleList.h"
#include "foundation/numbers/DescribeFormatting.h"
#include "foundation/strings/StyleNames.h"

namespace {

enum TParProp { ppFirstIndent = 0, ppLeftIndent = 1, ppFirstOther = 2, ppOutlineLevel = 16, ppListLevel = 19,
                ppInTable = 20, ppCollapsed = 21 };

constexpr int32_t kMaxIndent = 0x7FFF;  // -0x8000 is the undefined marker of a 16-bit property

const char* const kHotKeyLine = "\r\nHot key: ";

int32_t HoldIndent(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kMaxIndent, kMaxIndent));
}

// The chain from the style up to its root, nearest first; it ends at -1, at an index outside the list, or where
// it would visit a style a second time (a cycle in corrupt data). Real chains are short and are checked by
// looking back; a long one (a file's) switches to a mark per index, so the walk stays linear.
void CollectChain(const TStyle& style, std::vector<const TStyle*>& chain) {
    constexpr size_t kShortChain = 16;
    chain.push_back(&style);
    const TStyleList* list = style.Owner;
    if (!list) return;
    std::vector<int32_t> visited;  // the indexes of the chain's bases
    std::vector<uint8_t> seen;     // by index, once the chain is long
    for (int32_t base = style.Base; base != -1;) {
        const TStyle* s = list->StyleAt(base);
        if (!s || s == &style) break;
        if (visited.size() < kShortChain) {
            if (std::find(visited.begin(), visited.end(), base) != visited.end()) break;
        } else {
            if (seen.empty()) {
                seen.resize(static_cast<size_t>(list->Count()), 0);
                for (int32_t i : visited) seen[static_cast<size_t>(i)] = 1;
            }
            if (seen[static_cast<size_t>(base)]) break;
            seen[static_cast<size_t>(base)] = 1;
        }
        visited.push_back(base);
        chain.push_back(s);
        base = s->Base;
    }
}

}  // namespace

const char* BuiltInStyleName(int32_t id) {
    return id >= 0 && id < kBuiltInStyleCount ? kBuiltInStyleNames[id].english : nullptr;
}

// The display table holds the same texts as the name table.
const char* BuiltInStyleDisplayName(int32_t id) {
    return BuiltInStyleName(id);
}

TStyle::TStyle(TStyleList* owner) : Owner(owner), ParFormat(UndefinedParFormat) {
    ClearCharFormat(CharFormat);
}

TStyle::TStyle(TStyleList* owner, const TStyle& other) : TStyle(owner) {
    Assign(other);
}

void TStyle::Assign(const TStyle& other) {
    BuiltInId = other.BuiltInId;
    Base = other.Base;
    Next = other.Next;
    Name = other.Name;
    DisplayName = other.DisplayName;
    NameCodePage = other.NameCodePage;
    HotKey = other.HotKey;
    CharFormat = other.CharFormat;
    ParFormat = other.ParFormat;
}

std::wstring TStyle::WideName() const {
    return CodePageToWide(Name, NameCodePage);
}

std::wstring TStyle::WideDisplayName() const {
    return CodePageToWide(DisplayName, NameCodePage);
}

void TStyle::SetNames(std::wstring_view name, std::wstring_view displayName) {
    std::wstring both(name);
    both.append(displayName);
    const TCodePage ansi = DefaultCodePage();
    const TCodePage held = CodePageHoldingText(both, ansi);
    NameCodePage = held == kNoCodePage || held == ansi ? kNoCodePage : held;
    Name = WideToCodePage(name, NameCodePage);
    DisplayName = WideToCodePage(displayName, NameCodePage);
}

bool TStyle::HasBuiltInRole() const {
    return BuiltInId >= 1 && BuiltInId <= 46 && BuiltInId != bsNormalIndent && BuiltInId != 45;
}

bool TStyle::HasList() const {
    return ParFormat.AutoList != 0 && ParFormat.AutoList != kUndefined;
}

// Resolution runs from the root so that nearer styles win; the outline level and the list are the style's own
// whatever its bases say. Without efUndefinedBase the result is complete: the defaults fill what the chain
// leaves open, body text for a missing outline level and level 0 for a style without a list.
void TStyle::GetEffectiveFormats(TCharFormatRec* charFormat, TParFormatRec* parFormat, uint32_t flags) const {
    std::vector<const TStyle*> chain;
    CollectChain(*this, chain);

    TCharFormatRec cf;
    TParFormatRec pf;
    if (flags & efUndefinedBase) {
        ClearCharFormat(cf);
        pf = UndefinedParFormat;
    } else {
        cf = DefaultCharFormat;
        pf = DefaultParFormat;
        pf.WidowControl = 0;
        SetParPropUndefined(pf, ppInTable);
        SetParPropUndefined(pf, ppCollapsed);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        OverlayCharFormat(cf, (*it)->CharFormat);
        MergeStyleParFormat(pf, (*it)->ParFormat);
    }
    pf.OutlineLevel = ParFormat.OutlineLevel;
    pf.AutoList = ParFormat.AutoList;
    if (!(flags & efKeepLanguage)) cf[cpLanguage] = kUndefined;

    const bool hasList = HasList();
    if ((flags & efListIndents) && hasList) {
        if (const TAutoList* list = ObjectOf<TAutoList>(static_cast<THandle>(ParFormat.AutoList))) {
            // A level outside 0..8 (undefined, corrupt) reads level 0, as a single-level list always does.
            int level = ParFormat.ListLevel;
            if (list->Simple || level < 0 || level >= kListLevelCount) level = 0;
            pf.FirstIndent = list->Levels[level].ParFormat.FirstIndent;
            pf.LeftIndent = list->Levels[level].ParFormat.LeftIndent;
        }
    }
    if (flags & efUndefinedBase) {
        if (!hasList) SetParPropUndefined(pf, ppListLevel);
    } else {
        if (IsParPropUndefined(pf, ppOutlineLevel)) pf.OutlineLevel = kBodyTextLevel;
        if (!hasList) pf.ListLevel = 0;
    }
    if (charFormat) *charFormat = cf;
    if (parFormat) *parFormat = pf;
}

std::string TStyle::Describe(bool withBase) const {
    const TStyle* base = withBase && Owner ? Owner->StyleAt(Base) : nullptr;
    int flags = dfNoBreakSpaces;
    if (withBase && !base) flags |= dfDefaultFontAndSize;
    std::string text = DescribeFormatting(&CharFormat, &ParFormat, "; ", flags, DocFormatNames());
    if (base) text = text.empty() ? base->DisplayName : base->DisplayName + " + " + text;
    if (HotKey != 0 && Answers<TStyleServices>().hotKeyText) {
        const std::string key = Answers<TStyleServices>().hotKeyText(HotKey);
        if (!key.empty()) text += kHotKeyLine + key;
    }
    return text;
}

// The pair keeps the first line where it was: a left indent given alone keeps a hanging first line hanging by
// the same amount, and a first-line indent given alone is measured from where the first line stood.
void MergeStyleParFormat(TParFormatRec& dst, const TParFormatRec& src) {
    const bool srcFirst = !IsParPropUndefined(src, ppFirstIndent);
    const bool srcLeft = !IsParPropUndefined(src, ppLeftIndent);
    const bool dstFirst = !IsParPropUndefined(dst, ppFirstIndent);
    const bool dstLeft = !IsParPropUndefined(dst, ppLeftIndent);
    if ((srcFirst && srcLeft) || (!dstFirst && !dstLeft)) {
        dst.FirstIndent = src.FirstIndent;
        dst.LeftIndent = src.LeftIndent;
    } else if (srcLeft) {
        int64_t left = src.LeftIndent;
        if (dstFirst && dst.FirstIndent < 0) left -= dst.FirstIndent;
        dst.LeftIndent = static_cast<int16_t>(HoldIndent(left));
    } else if (srcFirst) {
        if (dstLeft && dstFirst && dst.FirstIndent < 0)
            dst.LeftIndent = static_cast<int16_t>(HoldIndent(int64_t{dst.LeftIndent} + dst.FirstIndent));
        dst.FirstIndent = src.FirstIndent;
        if (dstLeft && src.FirstIndent < 0)
            dst.LeftIndent = static_cast<int16_t>(HoldIndent(int64_t{dst.LeftIndent} - src.FirstIndent));
    }
    for (int i = ppFirstOther; i < kParPropCount; ++i)
        if (!IsParPropUndefined(src, i)) CopyParProp(dst, i, src);
}
