// Heading levels for the document map: a heading style gives way to the heading style of the new level, a style
// numbered by level to its sibling of that level, anything else takes the level as paragraph format.
#include "editing/fields/OutlineLevel.h"

#include <algorithm>
#include <string>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/fields/StyleAvailability.h"

namespace {

constexpr int32_t kBodyText = 9;
constexpr int kOutlineLevelProp = 16;  // of TParFormatRec

void SetOwnLevel(TDoc& doc, int32_t parIndex, int32_t level) {
    // Only the level is defined in this change; the paragraph's other properties stay out of it.
    TParFormatRec change = UndefinedParFormat;
    change.OutlineLevel = static_cast<int8_t>(level);
    TDocRangeRec range;
    SetDocRange(parIndex, 0, parIndex, 0, range);
    doc.ApplyParFormat(nullptr, &range, change);
}

void ApplyStyleTo(TDoc& doc, int32_t parIndex, int32_t styleIndex) {
    TDocRangeRec range;
    SetDocRange(parIndex, 0, parIndex, 0, range);
    doc.ApplyStyle(nullptr, &range, styleIndex, true, nullptr, nullptr);
}

int32_t OwnLevel(const TPar& par) {
    // An undefined level counts as body text, so callers can compare plain numbers.
    return IsParPropUndefined(par.Format, kOutlineLevelProp) ? kBodyText : par.Format.OutlineLevel;
}

void SetParLevel(TDoc& doc, int32_t parIndex, int32_t level) {
    const TPar* par = doc.GetPar(parIndex);
    const TStyle* style = par->GetStyle();
    if (level == kBodyText) {
        // A style that brings a level of its own goes first. The paragraph is then read again,
        // since the change of style may already have left it at body text, and then no direct
        // level is needed.
        if (style && !IsParPropUndefined(style->ParFormat, kOutlineLevelProp) &&
            style->ParFormat.OutlineLevel != kBodyText)
            ApplyStyleTo(doc, parIndex, 0);
        if (OwnLevel(*doc.GetPar(parIndex)) != kBodyText) SetOwnLevel(doc, parIndex, kBodyText);
        return;
    }
    if (style && style->IsHeading()) {
        // Level 0 gives the first heading style and level 8 the ninth. When the style can't be
        // made, the paragraph keeps what it has.
        const int32_t index = EnsureStyle(doc, bsHeading1 + level, true);
        if (index >= 0) ApplyStyleTo(doc, parIndex, index);
        return;
    }
    const int32_t current = OwnLevel(*par);
    if (current == kBodyText || !style) {
        SetOwnLevel(doc, parIndex, level);
        return;
    }
    // "Outline 2" becomes "Outline 3" when that style stands for the new level.
    const std::string& name = style->Name;
    // Levels count from 0 but names from 1: at level 1 "Outline 2" ends in '1' + 1, and new level
    // 2 looks for "Outline 3". The sibling is used only if it defines exactly the new level;
    // otherwise the level goes on the paragraph itself.
    if (current >= 0 && current < 9 && !name.empty() && name.back() == static_cast<char>('1' + current)) {
        const std::string sibling = name.substr(0, name.size() - 1) + static_cast<char>('1' + level);
        const TStyleList& styles = doc.GetStyles();
        const TStyle* other = styles.StyleAt(styles.IndexOfName(sibling));
        if (other && !IsParPropUndefined(other->ParFormat, kOutlineLevelProp) &&
            other->ParFormat.OutlineLevel == level) {
            ApplyStyleTo(doc, parIndex, other->Index());
            return;
        }
    }
    SetOwnLevel(doc, parIndex, level);
}

}  // namespace

void SetOutlineLevel(TDoc& doc, int32_t first, int32_t last, int32_t level) {
    level = std::clamp(level, 0, kBodyText);
    // Indexes outside the document are cut off, and a range left empty changes nothing.
    first = std::max(first, 0);
    last = std::min(last, doc.GetParCount() - 1);
    for (int32_t p = first; p <= last; ++p) SetParLevel(doc, p, level);
}
