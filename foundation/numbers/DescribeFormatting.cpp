// Describing formats in words.
//
// One phrase per defined property, character properties first, each in property order. Flags
// shape the text for its reader: style descriptions keep "12 pt" and "Times New Roman" on one
// line (non-breaking spaces) and mark colours so that a panel can draw a swatch before the name.
#include "foundation/numbers/DescribeFormatting.h"

#include <cstdlib>

#include "foundation/strings/CompareLocale.h"
#include "foundation/numbers/Format.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/strings/StrUtils.h"
#include "foundation/numbers/Units.h"

namespace {

// Collects the phrases of one call in text_. It keeps separator_ and names_ without copying what
// they refer to, so both must outlive the object; DescribeFormatting uses it within a single call.
class TDescriber {
public:
    TDescriber(std::string_view separator, int flags, const TFormatNames& names)
        : separator_(separator), flags_(flags), names_(names) {}

    void DescribeChar(const TCharFormatRec& cf);
    void DescribePar(const TParFormatRec& pf);
    std::string Text() const { return text_; }

private:
    std::string_view separator_;
    int flags_;
    const TFormatNames& names_;
    std::string text_;
    // Tracked apart from text_, so that even an empty first phrase is followed by a separator.
    bool empty_ = true;

    bool Has(int flag) const { return (flags_ & flag) != 0; }

    void Add(std::string_view phrase) {
        if (!empty_) text_ += separator_;
        text_ += phrase;
        empty_ = false;
    }

    void AddChoice(int32_t v, const char* on, const char* off) { Add(v != 0 ? on : off); }

    // Works on its own copy and swaps each space byte for A0 in place; without dfNoBreakSpaces the
    // text comes back unchanged.
    std::string NoBreak(std::string s) const {
        if (Has(dfNoBreakSpaces))
            for (char& c : s)
                if (c == ' ') c = '\xA0';
        return s;
    }

    std::string Length(int32_t twips) const { return NoBreak(FormatLengthInUnit(twips)); }
    std::string PointSuffix() const { return NoBreak(UnitSuffix(muPoints)); }
    // A point is 20 twips, so 30 twips give 1.5.
    static std::string Points(int32_t twips) { return FloatToStrG(twips / 20.0); }

    // lower is set for the font, underline and highlight colours; borders and shading keep the
    // name's own case. The name is lower-cased and its spaces replaced before dfColorNumbers wraps
    // it, so the template's own text is left as it stands.
    std::string ColorText(int32_t color, bool lower) const {
        std::string name = names_.ColorName(static_cast<TColorRef>(color));
        if (lower) name = LocaleLowerCase(name);
        name = NoBreak(name);
        return Has(dfColorNumbers) ? Format(txt::kDescColorWithNumber, {color, name}) : name;
    }

    std::string BorderText(const TBorderDesc& b) const {
        if (!b.present) return txt::kDescNoBorder;
        return Format(NoBreak(txt::kDescBorder), {Points(b.width), ColorText(static_cast<int32_t>(b.color), false)});
    }
};

// A property left at kUndefined adds nothing, apart from the font and size defaults below; block
// order is phrase order.
void TDescriber::DescribeChar(const TCharFormatRec& cf) {
    auto defined = [&](int i) { return cf[i] != kUndefined; };

    int32_t font = cf[cpFont];
    if (font == kUndefined && Has(dfDefaultFontAndSize)) font = names_.DefaultCharFormat()[cpFont];
    if (font != kUndefined) Add(Format(txt::kDescFont, {NoBreak(names_.FontName(font))}));

    int32_t size = cf[cpSize];
    if (size == kUndefined && Has(dfDefaultFontAndSize)) size = names_.DefaultCharFormat()[cpSize];
    // Sizes are half points: 23 reads as 11.5.
    if (size != kUndefined) Add(Format(txt::kDescFontSize, {size / 2.0, PointSuffix()}));

    if (defined(cpBold)) AddChoice(cf[cpBold], txt::kDescBold, txt::kDescNotBold);
    if (defined(cpItalic)) AddChoice(cf[cpItalic], txt::kDescItalic, txt::kDescNotItalic);
    // "not strike" goes without saying when the text is double struck.
    if (defined(cpStrike)) {
        // Only 1 counts as struck. With both strike properties 0 and no dfNegativeStates, one "not
        // strike" phrase stands for both, because the double-strike block stays silent for 0
        // without the flag.
        if (cf[cpStrike] == 1)
            Add(txt::kDescStrike);
        else if (cf[cpDoubleStrike] == 0 || Has(dfNegativeStates))
            Add(txt::kDescNotStrike);
    }
    if (defined(cpDoubleStrike)) {
        if (cf[cpDoubleStrike] == 1)
            Add(txt::kDescDoubleStrike);
        else if (Has(dfNegativeStates))
            Add(txt::kDescNotDoubleStrike);
    }
    // An underline code no style has (read from a foreign file) has no name to show.
    if (defined(cpUnderline)) {
        const int index = FindUnderlineIndex(cf[cpUnderline]);
        if (index >= 0) Add(txt::kUnderlineNames[index]);
    }
    if (defined(cpUnderlineColor)) Add(Format(txt::kDescUnderlineColor, {ColorText(cf[cpUnderlineColor], true)}));

    struct TChoice {
        int prop;
        const char* on;
        const char* off;
    };
    // One row per on/off effect, described in row order; a new effect needs its two texts and a
    // row here.
    static const TChoice kEffects[] = {
        {cpSmallCaps, txt::kDescSmallCaps, txt::kDescNoSmallCaps}, {cpAllCaps, txt::kDescAllCaps, txt::kDescNoAllCaps},
        {cpShadow, txt::kDescShadow, txt::kDescNoShadow},          {cpOutline, txt::kDescOutline, txt::kDescNoOutline},
        {cpEmboss, txt::kDescEmboss, txt::kDescNoEmboss},          {cpEngrave, txt::kDescEngrave, txt::kDescNoEngrave},
    };
    for (const TChoice& e : kEffects)
        if (defined(e.prop)) AddChoice(cf[e.prop], e.on, e.off);

    if (defined(cpColor)) Add(Format(txt::kDescFontColor, {ColorText(cf[cpColor], true)}));
    if (defined(cpHighlight)) {
        const TColorRef c = static_cast<TColorRef>(cf[cpHighlight]);
        // The two special values are tested before ColorText, which would otherwise look them up
        // as colours; the automatic one means no highlight.
        const std::string name = c == kAnyColor    ? std::string(txt::kDescAnyColor)
                                 : c == kAutoColor ? std::string(txt::kDescNoColor)
                                                   : ColorText(cf[cpHighlight], true);
        Add(Format(txt::kDescHighlightColor, {name}));
    }
    if (defined(cpVertPos)) {
        switch (cf[cpVertPos]) {
            case 0: Add(txt::kDescNoScripts); break;
            case 1: Add(txt::kDescSuperscript); break;
            case 2: Add(txt::kDescSubscript); break;
            default: break;
        }
    }
    if (defined(cpScale))
        Add(cf[cpScale] == 100 ? std::string(txt::kDescNoScaling) : Format(txt::kDescScale, {cf[cpScale]}));
    if (defined(cpSpacing)) {
        // The sign stays in the number here, so one template serves positive and negative spacing.
        if (cf[cpSpacing] == 0)
            Add(txt::kDescNormalSpacing);
        else
            Add(Format(txt::kDescSpacing, {FloatToStrG(TwipsToHundredthsPt(cf[cpSpacing]) / 100.0), PointSuffix()}));
    }
    if (defined(cpOffset)) {
        // Offsets are shown as whole points without conversion: 3 reads as up 3 and -3 as down 3,
        // the direction coming from the template.
        const int32_t v = cf[cpOffset];
        if (v == 0)
            Add(txt::kDescNoOffset);
        else
            Add(Format(v > 0 ? txt::kDescOffsetUp : txt::kDescOffsetDown, {std::abs(v), PointSuffix()}));
    }
    if (defined(cpKerning)) {
        if (cf[cpKerning] == 0)
            Add(txt::kDescNoKerning);
        else
            Add(Format(txt::kDescKerning, {cf[cpKerning] / 2, PointSuffix()}));
    }
}

void TDescriber::DescribePar(const TParFormatRec& pf) {
    auto prop = [&](int i) { return GetParProp(pf, i); };
    auto defined = [&](int i) { return GetParProp(pf, i) != kUndefined; };

    const int32_t first = prop(0);
    // The sign picks the phrase and the length is shown without it: -360 is an outdent of 360
    // twips.
    if (first != kUndefined) {
        if (first == 0)
            Add(txt::kDescNoFirstIndent);
        else
            Add(Format(first > 0 ? txt::kDescFirstIndent : txt::kDescFirstOutdent, {Length(std::abs(first))}));
    }
    // A hanging first line is stored relative to the left indent; the reader thinks of the
    // left edge of the body lines.
    if (defined(1)) {
        const int32_t hanging = first != kUndefined && first < 0 ? first : 0;
        Add(Format(txt::kDescLeftIndent, {Length(prop(1) + hanging)}));
    }
    // Property 3 decides how property 2 is read, so both must be defined. When it is 0 the value
    // is in twips, negative for an exact height: -240 reads as exactly 12 pt, 240 as at least 12
    // pt. Otherwise 240 is one line, so 276 gives a multiple of 1.15.
    if (defined(2) && defined(3)) {
        const int32_t spacing = prop(2);
        if (prop(3) == 0)
            Add(Format(spacing <= 0 ? txt::kDescLineSpacingExactly : txt::kDescLineSpacingAtLeast,
                       {Points(std::abs(spacing)), PointSuffix()}));
        else if (spacing == 240)
            Add(txt::kDescSingleSpacing);
        else if (spacing == 360)
            Add(txt::kDescOneAndHalfSpacing);
        else if (spacing == 480)
            Add(txt::kDescDoubleSpacing);
        else
            Add(Format(txt::kDescSpacingMultiple, {FloatToStrG(spacing / 240.0)}));
    }
    if (defined(4)) Add(Format(txt::kDescRightIndent, {Length(prop(4))}));
    if (defined(5)) {
        const int32_t a = prop(5);
        // Values outside 0 to 2 read as justified, which also keeps the index inside the array.
        Add(txt::kDescAlignments[a >= 0 && a <= 2 ? a : 3]);
    }
    if (defined(6)) AddChoice(prop(6), txt::kDescKeepWithNext, txt::kDescNoKeepWithNext);
    if (defined(7)) AddChoice(prop(7), txt::kDescKeepTogether, txt::kDescNoKeepTogether);
    if (defined(8)) AddChoice(prop(8), txt::kDescPageBreakBefore, txt::kDescNoPageBreakBefore);
    if (defined(9)) AddChoice(prop(9), txt::kDescWidowControl, txt::kDescNoWidowControl);
    // Nonzero here means the feature is off, the reverse of the four above; property 14 works
    // alike.
    if (defined(10)) AddChoice(prop(10), txt::kDescNoHyphenation, txt::kDescNoHyphenationOff);
    const char* const spaceTexts[2] = {txt::kDescSpaceBefore, txt::kDescSpaceAfter};
    for (int i = 11; i <= 12; ++i) {
        if (!defined(i)) continue;
        const int32_t v = prop(i);
        // -20 is a mark for automatic spacing, not a length, and must be caught before Points
        // turns it into -1. No unit follows it.
        if (v == -20)
            Add(Format(spaceTexts[i - 11], {txt::kDescAutoSpace, ""}));
        else
            Add(Format(spaceTexts[i - 11], {Points(v), PointSuffix()}));
    }
    if (defined(13)) AddChoice(prop(13), txt::kDescContextualSpacing, txt::kDescContextualSpacingOff);
    if (defined(14)) AddChoice(prop(14), txt::kDescNoLineNumbers, txt::kDescLineNumbers);
    if (defined(16)) {
        const int32_t level = prop(16);
        // Levels are stored from 0 and shown from 1: 0 reads as 1 and 8 as 9, while 9 is body
        // text.
        Add(Format(txt::kDescOutlineLevel, {level == 9 ? std::string(txt::kDescBodyText) : Format("%d", {level + 1})}));
    }
    // A tab table without stops reads like no tab table, not as "tab stops: " with nothing after it.
    if (defined(17)) {
        const std::vector<TTabStopDesc> stops =
            prop(17) != 0 ? names_.TabStops(prop(17)) : std::vector<TTabStopDesc>();
        if (!stops.empty()) {
            std::string list;
            for (const TTabStopDesc& s : stops) {
                if (!list.empty()) list += ", ";
                // An unknown kind reads as left, which keeps the index within the five names.
                list += Format(txt::kDescTabKinds[s.kind >= 0 && s.kind <= 4 ? s.kind : 0], {Length(s.position)});
            }
            Add(Format(txt::kDescTabStops, {list}));
        } else if (Has(dfNegativeStates))
            Add(txt::kDescNoTabStops);
    }
    // 0 means no list and adds nothing, even with dfNegativeStates.
    if (defined(18) && prop(18) != 0) {
        switch (names_.ListKind(prop(18))) {
            case lkBulleted: Add(txt::kDescBulletedList); break;
            case lkNumbered: Add(txt::kDescNumberedList); break;
            // The list level is stored from 0; an undefined one counts as the first.
            case lkOutline: Add(Format(txt::kDescOutlineList, {defined(19) ? prop(19) + 1 : 1})); break;
            case lkNone: break;
        }
    }
    if (defined(22)) {
        TBorderDesc b[5];
        if (prop(22) != 0 && names_.Borders(prop(22), b))
            Add(Format(txt::kDescBorders,
                       {BorderText(b[0]), BorderText(b[1]), BorderText(b[2]), BorderText(b[3]), BorderText(b[4])}));
        else
            Add(txt::kDescNoBorders);
    }
    if (defined(23)) {
        // A negative value means no shading, so it is tested before the value is used as a colour.
        const int32_t back = prop(23);
        Add(back < 0 ? std::string(txt::kDescNoShading) : Format(txt::kDescShading, {ColorText(back, false)}));
    }
}

}  // namespace

std::string DescribeFormatting(const TCharFormatRec* charFormat, const TParFormatRec* parFormat,
                               std::string_view separator, int flags, const TFormatNames& names) {
    // One describer serves both formats, so the separator also joins the last character phrase to
    // the first paragraph phrase. A null format is skipped; with both null the result is empty.
    TDescriber d(separator, flags, names);
    if (charFormat) d.DescribeChar(*charFormat);
    if (parFormat) d.DescribePar(*parFormat);
    return d.Text();
}
