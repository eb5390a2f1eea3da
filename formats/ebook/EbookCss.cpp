// The e-book style sheet's declarations.
#include "formats/ebook/EbookCss.h"

#include <cstdlib>

#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/formatting/BorderSet.h"
#include "document/formatting/FormatOps.h"
#include "formats/ColorText.h"
#include "foundation/numbers/Format.h"

// The product is formed in 64 bits, then the truncated quotient moves one step away from zero when
// the remainder is at least half the divisor. For -7 × 1 / 2 the quotient is -3 and the remainder
// -1, which gives -4.
int32_t EbookMulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c;
    const int64_t r = p % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<int64_t>(c) : c)) q += ((p < 0) == (c < 0)) ? 1 : -1;
    return static_cast<int32_t>(q);
}

// A half-point is 10 twips, hence the factor 0.1: 720 twips at a base of 24 half-points are "3em".
// A base of zero or less is taken as 22, which is 11 points.
std::string TwipsToEm(int32_t twips, int32_t baseHalfPoints) {
    if (baseHalfPoints <= 0) baseHalfPoints = 22;
    const double value = static_cast<double>(twips) / baseHalfPoints * 0.1;
    // Three decimals from 1 upwards, three significant digits below 1.
    int digits = 0;
    // Counts the digits before the decimal point, none below 1. With two of them the number is
    // written with five significant digits.
    for (long long whole = std::llabs(static_cast<long long>(value)); whole > 0; whole /= 10) ++digits;
    std::string s = FloatToStrGeneral(value, 3 + digits);
    // The locale's separator never reaches a style sheet.
    for (char& c : s)
        if (c != '-' && (c < '0' || c > '9')) c = '.';
    if (s == "0") return s;
    // Drops the zero before the point, behind a minus sign if there is one: "0.5" becomes ".5" and
    // "-0.5" becomes "-.5".
    if (s.size() > 2) {
        const size_t at = s[0] == '-' ? 1 : 0;
        if (s.compare(at, 2, "0.") == 0) s.erase(at, 1);
    }
    return s + "em";
}

namespace {
// The paragraph properties a rule takes, by their index in the record.
enum : int { kFirstIndent = 0, kLeftIndent = 1, kLineSpacing = 2, kRightIndent = 4, kAlignment = 5, kKeepWithNext = 6,
             kKeepTogether = 7, kWidowControl = 9, kSpaceBefore = 11, kSpaceAfter = 12 };
}  // namespace

// An undefined property writes nothing, so the rule leaves it to whatever else applies to the
// element. Defined ones are written even when zero, because a zero may have to override another
// rule.
std::string ParFormatToCss(const TParFormatRec& f, int32_t base) {
    std::string css;
    auto em = [&](const char* name, int32_t twips) { css += std::string(name) + ":" + TwipsToEm(twips, base) + ";"; };
    if (!IsParPropUndefined(f, kFirstIndent)) em("text-indent", f.FirstIndent);
    if (!IsParPropUndefined(f, kLeftIndent)) em("margin-left", f.LeftIndent);
    if (!IsParPropUndefined(f, kLineSpacing)) {
        // Multiple spacing is in 240ths of a line, so 360 becomes 150%. Exact spacing is a length
        // in twips, and any other rule becomes a plain 1.
        const TLineSpacing spacing = GetLineSpacing(f);
        if (spacing.rule == TLineSpacingRule::Multiple)
            css += "line-height:" + std::to_string(EbookMulDiv(spacing.value, 100, 240)) + "%;";
        else if (spacing.rule == TLineSpacingRule::Exactly)
            em("line-height", spacing.value);
        else
            css += "line-height:1;";
    }
    if (!IsParPropUndefined(f, kRightIndent)) em("margin-right", f.RightIndent);
    if (!IsParPropUndefined(f, kAlignment)) {
        // The order of the names is the order of the alignment values; a value outside 0 to 3 is
        // written as left.
        static const char* const kAlign[4] = {"left", "center", "right", "justify"};
        css += std::string("text-align:") + kAlign[f.Alignment >= 0 && f.Alignment < 4 ? f.Alignment : 0] + ";";
    }
    if (!IsParPropUndefined(f, kKeepWithNext)) css += std::string("page-break-after:") + (f.KeepWithNext ? "avoid;" : "auto;");
    if (!IsParPropUndefined(f, kKeepTogether)) css += std::string("page-break-inside:") + (f.KeepTogether ? "avoid;" : "auto;");
    if (!IsParPropUndefined(f, kWidowControl)) {
        // Control switched on (1) asks for two lines and switched off (0) for one. Off has to be
        // written out, since the CSS default for both properties is 2.
        const std::string n = std::to_string(f.WidowControl + 1);
        css += "widows:" + n + ";orphans:" + n + ";";
    }
    if (!IsParPropUndefined(f, kSpaceBefore)) em("margin-top", f.SpaceBefore);
    if (!IsParPropUndefined(f, kSpaceAfter)) em("margin-bottom", f.SpaceAfter);
    return css;
}

// The name is filled in even for a font without a match. Pitch and charset are read only after the
// family index is checked against the family count; otherwise they keep their defaults, and no
// generic family follows the name.
TCssFont CssFontOf(int32_t font) {
    TCssFont out;
    TFontManager& fm = FontManager();
    const TRegFont& reg = fm.RegFontOf(font);
    out.family = fm.GetFontEntryName(font);
    out.installed = reg.matched && reg.family >= 0 && reg.family < fm.FamilyCount();
    if (out.installed) {
        const TFontFamily& family = fm.Family(reg.family);
        out.pitchAndFamily = family.pitchAndFamily;
        out.symbol = family.charset == kSymbolCharset;
    }
    return out;
}

namespace {

// The high four bits hold the Windows font family (roman, swiss, modern, script, decorative); the
// mask removes the pitch bits. The comma is part of the result, so an unknown family adds nothing
// at all.
const char* GenericFamily(int32_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return ",serif";
    case 0x20: return ",sans-serif";
    case 0x30: return ",monospace";
    case 0x40: return ",cursive";
    case 0x50: return ",fantasy";
    default: return "";
    }
}

// A family name as a rule may carry it: nothing that ends a declaration, a rule or a quoted name.
std::string CleanFamily(const std::string& name) {
    // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative and
    // be dropped with the control characters.
    std::string out;
    for (char c : name)
        if (c != ';' && c != '{' && c != '}' && c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out;
}

std::string HtmlColorOrBlack(int32_t color) {
    return ColorToHtml(color == kAutoColorValue ? 0 : color);
}

}  // namespace

// Sizes come in half-points and are worked out in twips first, because spacing and offset below
// depend on the run's final size. A run without a size of its own counts as having the base size.
std::string CharFormatToCss(const TCharFormatRec& f, bool percentSizes, int32_t base, int32_t lineHeight,
                            TCssFont (*fontOf)(int32_t)) {
    auto defined = [&](int prop) { return f[prop] != kUndefined; };
    const bool raised = defined(cpVertPos) && (f[cpVertPos] == 1 || f[cpVertPos] == 2);
    int32_t runTwips = (defined(cpSize) ? f[cpSize] : base) * 10;
    // Raised and lowered text is set at 65 percent: 24 half-points are 240 twips and shrink to
    // 156, which is ".65em" at a base of 24.
    if (raised) runTwips = EbookMulDiv(runTwips, 65, 100);
    // An em in letter-spacing or vertical-align refers to the element's own font size, not to the
    // base. At least 1 is kept, because TwipsToEm would replace 0 with 22.
    const int32_t runHalfPoints = runTwips / 10 > 0 ? runTwips / 10 : 1;
    std::string css;
    if (defined(cpFont)) {
        const TCssFont font = fontOf(f[cpFont]);
        const std::string family = CleanFamily(font.family);
        // A name with a space is quoted; CleanFamily has already removed any quote that could end
        // it early. Symbol fonts and unmatched ones get no generic family.
        css += "font-family:" + (family.find(' ') != std::string::npos ? "\"" + family + "\"" : family);
        if (font.installed && !font.symbol) css += GenericFamily(font.pitchAndFamily);
        css += ";";
    }
    // The percent form uses the size as set, without the 65 percent reduction. The line height is
    // written only together with a size.
    if (defined(cpSize)) {
        if (percentSizes)
            css += "font-size:" + std::to_string(EbookMulDiv(f[cpSize], 100, 22)) + "%;";
        else
            css += "font-size:" + TwipsToEm(runTwips, base) + ";";
        if (lineHeight != kUndefined) css += "line-height:" + std::to_string(EbookMulDiv(lineHeight, 100, 240)) + "%;";
    }
    if (defined(cpBold)) css += f[cpBold] ? "font-weight:bold;" : "font-weight:normal;";
    if (defined(cpItalic)) css += f[cpItalic] ? "font-style:italic;" : "font-style:normal;";
    if (defined(cpColor)) css += "color:" + HtmlColorOrBlack(f[cpColor]) + ";";
    // An automatic highlight means no background, unlike an automatic text colour, which becomes
    // black.
    if (defined(cpHighlight))
        css += "background:" + (f[cpHighlight] == kAutoColorValue ? std::string("transparent") : ColorToHtml(f[cpHighlight])) +
               ";";
    if (defined(cpVertPos))
        css += f[cpVertPos] == 0 ? "vertical-align:baseline;" : f[cpVertPos] == 1 ? "vertical-align:super;"
                                                                                 : "vertical-align:sub;";
    if (defined(cpSpacing)) css += "letter-spacing:" + TwipsToEm(f[cpSpacing], runHalfPoints) + ";";
    // A zero offset says nothing more: a second vertical-align would undo the raise written above.
    if (defined(cpOffset) && f[cpOffset] != 0)
        css += "vertical-align:" + TwipsToEm(f[cpOffset] * 20, runHalfPoints) + ";";
    // Both lines share one CSS property, and a second declaration would replace the first, so they
    // are combined. If only one of them is defined, the other counts as off.
    if (defined(cpStrike) || defined(cpUnderline)) {
        const bool strike = defined(cpStrike) && f[cpStrike] != 0;
        const bool under = defined(cpUnderline) && f[cpUnderline] != 0;
        css += !strike && !under ? "text-decoration:none;"
               : strike && !under ? "text-decoration:line-through;"
               : !strike          ? "text-decoration:underline;"
                                  : "text-decoration:underline line-through;";
    }
    return css;
}

std::string BorderToCss(const TBorderRec& border, const char* name) {
    const int32_t t = border.Style;
    if (t == kNoBorderLine || t == kUndefinedBorderStyle) return std::string(name) + ":none;";
    // Line styles not listed below stay solid.
    const char* style = "solid";
    if (t == 3 || t == 10 || t == 21) style = "double";
    else if (t == 6 || t == 9) style = "dotted";
    else if (t == 7 || t == 8 || (t >= 11 && t <= 19) || t == 22 || t == 23) style = "dashed";
    else if (t == 24) style = "ridge";
    else if (t == 25) style = "groove";
    else if (t == 26) style = "outset";
    else if (t == 27) style = "inset";
    // Without a width a reader draws "medium", three pixels for a hairline.
    std::string css = std::string(name) + ":" + style + " " + TwipsToEm(border.Width > 0 ? border.Width : 1, 22);
    // With an automatic colour none is written, and CSS then draws the border in the element's
    // text colour.
    if (border.Color != kAutoColorValue) css += " " + ColorToHtml(border.Color);
    return css + ";";
}

namespace {
// Distance is compared although BorderToCss does not write it; borders that differ only there are
// written as four sides.
bool SameBorder(const TBorderRec& a, const TBorderRec& b) {
    return a.Width == b.Width && a.Style == b.Style && a.Color == b.Color && a.Distance == b.Distance;
}
}  // namespace

std::string BordersToCss(const TBorderRec& left, const TBorderRec& right, const TBorderRec& top,
                         const TBorderRec& bottom) {
    if (SameBorder(left, right) && SameBorder(left, top) && SameBorder(left, bottom)) return BorderToCss(left, "border");
    return BorderToCss(left, "border-left") + BorderToCss(right, "border-right") + BorderToCss(top, "border-top") +
           BorderToCss(bottom, "border-bottom");
}

// The shorthand goes top, right, bottom, left, unlike the parameters. Left and right of 220 with
// top and bottom of 0 give "padding:0 1em 0 1em;".
std::string PaddingToCss(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    if (left == right && left == top && left == bottom) return "padding:" + TwipsToEm(left, 22) + ";";
    return "padding:" + TwipsToEm(top, 22) + " " + TwipsToEm(right, 22) + " " + TwipsToEm(bottom, 22) + " " +
           TwipsToEm(left, 22) + ";";
}

std::string EbookPageRule(const std::string& top, const std::string& right, const std::string& bottom,
                          const std::string& left, int32_t unit) {
    static const char* const kUnits[6] = {"%", "in", "cm", "em", "pt", "px"};
    // A unit index outside 0 to 5 falls back to centimetres.
    const char* u = kUnits[unit >= 0 && unit < 6 ? unit : 2];
    // The text is passed on as typed apart from the comma: "1,5" with unit 2 becomes "1.5cm".
    auto side = [&](const std::string& text) {
        std::string s = text;
        for (char& c : s)
            if (c == ',') c = '.';
        return s + u;
    };
    return "@page{margin:" + side(top) + " " + side(right) + " " + side(bottom) + " " + side(left) + "}";
}
