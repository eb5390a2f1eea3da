// The style computation of the clipboard HTML reader: the declarations on the stack (ancestors first, then the
// element's own) give the element's character format, the current paragraph's format and the cell's borders,
// shading and alignment.
#include <algorithm>
#include <cmath>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/xml/Xml.h"

namespace {

// Computes an element's formatting by replaying CSS declarations. HtmlParseStyle starts from the
// parent's stored result or the base format and feeds declarations to TStyleRun::Apply, which
// fills the character format and background. For a new paragraph a second pass through
// TStyleRun::Box handles borders, margins, padding, alignment and indent; list, table and heading
// settings follow. Apply has to run first, because Box measures em lengths with the size it leaves
// behind. Paragraph and cell are written through the shared read state, so both must be current
// before the call.
constexpr int64_t kScale = 1024;  // the size is carried in 1/1024 half-points while declarations apply
// With its top byte set, this differs from the 24-bit colours HtmlParseColor packs. It serves as
// automatic text or border colour and as the mark for no background.
constexpr uint32_t kAuto = 0xFF000000u;

struct TSizeKeyword {
    const wchar_t* name;
    int32_t halfPoints;
};
// Ascending order matters: "smaller" and "larger" step to the neighbouring entry.
constexpr TSizeKeyword kSizeKeywords[] = {{L"xx-small", 15}, {L"x-small", 20}, {L"small", 24}, {L"medium", 27},
                                          {L"large", 36},    {L"x-large", 48}, {L"xx-large", 72}};
// Bounds the neighbour lookups in FontSize, so it must follow the length of the table.
constexpr int kSizeKeywordCount = 7;

// Saturates instead of wrapping: 40000 twips become 32767, where a plain cast would give a
// negative value.
int16_t Clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32767, 32767));
}

// The state of one replay. S and E are changed in place; Size is kept apart from E.Format until
// HtmlParseStyle copies it into StackSize and cpSize.
struct TStyleRun {
    THtmlReadState& S;
    THtmlElemState& E;
    // The fraction matters in nested elements: 50% of 27 is 13.5, and 200% of that returns to 27,
    // where whole half-points would give 26.
    int64_t Size;  // 1/1024 half-points

    int32_t HalfPoints() const { return static_cast<int32_t>(Size / kScale); }

    // A size word; false when the word is no size.
    bool FontSize(const std::wstring& word) {
        for (const TSizeKeyword& k : kSizeKeywords)
            if (word == k.name) {
                Size = int64_t(k.halfPoints) * kScale;
                return true;
            }
        if (word == L"smaller" || word == L"larger") {
            // Finds the entry nearest to the current size; <= lets the larger one win a tie. At 30
            // half-points the nearest is 27, so "larger" adds 36 - 27 and gives 39, while
            // "smaller" takes off 27 - 24 and gives 27.
            int nearest = 0;
            for (int k = 1; k < kSizeKeywordCount; ++k) {
                const int64_t d = std::llabs(int64_t(kSizeKeywords[k].halfPoints) * kScale - Size);
                const int64_t best = std::llabs(int64_t(kSizeKeywords[nearest].halfPoints) * kScale - Size);
                if (d <= best) nearest = k;
            }
            if (word == L"smaller") {
                // The ends of the table have no neighbour to step to, so the size changes by a
                // factor there.
                if (nearest == 0) Size = Size * 3 / 4;
                else Size -= int64_t(kSizeKeywords[nearest].halfPoints - kSizeKeywords[nearest - 1].halfPoints) * kScale;
            } else {
                if (nearest == kSizeKeywordCount - 1) Size = Size * 133 / 100;
                else Size += int64_t(kSizeKeywords[nearest + 1].halfPoints - kSizeKeywords[nearest].halfPoints) * kScale;
            }
            return true;
        }
        const TCssLength l = HtmlParseLengthIn(S, word, HalfPoints());
        // Zero, negative and non-numeric words are refused, which lets Font go on looking for the
        // size in the words after them.
        if (!l.Valid || l.Number <= 0) return false;
        const long double n = std::min<long double>(l.Number, 100000);
        switch (l.Unit) {
            // Percent and em are relative to Size as it stands, that is, to the result of the
            // declarations replayed so far.
            case cuPercent: Size = static_cast<int64_t>(Size * n / 100); break;
            case cuEm: Size = static_cast<int64_t>(Size * n); break;
            case cuPt: Size = static_cast<int64_t>(n * 2 * kScale); break;
            // A pixel is 3/4 point and so 1.5 half-points: 16px gives 24.
            case cuPx: Size = static_cast<int64_t>(n * 1.5L * kScale); break;
            case cuRem: Size = static_cast<int64_t>(n * S.BaseFormat[cpSize] * kScale); break;
            default: break;
        }
        // The cap keeps nested percentages and em values within int64_t: 2^40 times the largest
        // factor, 100000, is about 1.1e17. Divided by kScale it is 2^30, which fits the 32 bits of
        // HalfPoints.
        Size = std::clamp<int64_t>(Size, 0, int64_t(1) << 40);
        return true;
    }

    // Falls back to the base font unless the list has "monospace" or "courier new" somewhere, so
    // "consolas, monospace" selects Courier New too. The comparison is in lower case, which works
    // because Apply passes the lower-cased value.
    void FontFamily(const std::wstring& value) {
        E.Format[cpFont] = S.BaseFormat[cpFont];
        std::wstring joined;
        for (const std::wstring& w : HtmlSplitCssWords(value)) joined += (joined.empty() ? L"" : L" ") + w;
        size_t at = 0;
        for (;;) {
            const size_t comma = joined.find(L',', at);
            std::wstring entry = joined.substr(at, comma == std::wstring::npos ? std::wstring::npos : comma - at);
            const size_t a = entry.find_first_not_of(L' '), b = entry.find_last_not_of(L' ');
            entry = a == std::wstring::npos ? L"" : entry.substr(a, b - a + 1);
            // HtmlSplitCssWords strips quotes round a whole word, but in "'courier new',serif" the
            // word runs on past the closing quote, so the quotes are still here.
            if (entry.size() > 2 && (entry[0] == '"' || entry[0] == '\'') && entry.back() == entry[0])
                entry = entry.substr(1, entry.size() - 2);
            if (entry == L"monospace" || entry == L"courier new") {
                E.Format[cpFont] = FontManager().GetFontIndex("Courier New", kUndefined, false);
                return;
            }
            if (comma == std::wstring::npos) return;
            at = comma + 1;
        }
    }

    // Like FontVariant and FontWeight, this sets but does not clear; callers zero the property
    // first, so that "normal" turns it off. The result tells Font whether the word is used up.
    bool FontStyle(const std::wstring& w) {
        if (w == L"italic" || w == L"oblique") return E.Format[cpItalic] = 1, true;
        return false;
    }
    bool FontVariant(const std::wstring& w) {
        if (w == L"small-caps") return E.Format[cpSmallCaps] = 1, true;
        return false;
    }
    // A number is used up even below 700, where it sets nothing. "bolder" counts as bold through
    // its first four letters.
    bool FontWeight(const std::wstring& w) {
        long double n;
        if (HtmlParseNumber(w, n)) {
            if (n >= 700) E.Format[cpBold] = 1;
            return true;
        }
        if (w.compare(0, 4, L"bold") == 0) return E.Format[cpBold] = 1, true;
        return false;
    }

    // Writes to the current paragraph rather than the element. A plain number or percentage is a
    // multiple of 240, the single line: "1.5" and "150%" both store 360. Other lengths are stored
    // in twips with LineSpacingMultiple 0.
    void LineHeight(const std::wstring& text) {
        const TCssLength l = HtmlParseLengthIn(S, text == L"normal" ? L"1" : text, HalfPoints());
        if (!l.Valid || l.Number <= 0) return;
        TParFormatRec& f = S.Ctx.CurPar->Format;
        if (l.UnitText.empty() || l.Unit == cuPercent) {
            const long double n = l.Unit == cuPercent ? l.Number / 100 : l.Number;
            f.LineSpacingMultiple = 1;
            // The limit is applied before rounding, since llround gives no defined result for a
            // number beyond its range.
            f.LineSpacing = Clamp16(std::llround(static_cast<double>(std::min<long double>(240 * n, 32767))));
        } else if (l.Twips != kUndefined && l.Twips > 0) {
            f.LineSpacingMultiple = 0;
            f.LineSpacing = Clamp16(l.Twips);
        }
    }

    // Resets family, style, variant and weight, then reads words up to the first that FontSize
    // accepts; the rest is the family. In "italic 700 12px/1.5 arial" two words set flags,
    // "12px/1.5" gives spacing and size, and "arial" goes to FontFamily. Without a size word the
    // family is not read.
    void Font(const std::wstring& value) {
        E.Format[cpFont] = S.BaseFormat[cpFont];
        E.Format[cpItalic] = E.Format[cpSmallCaps] = E.Format[cpBold] = 0;
        const std::vector<std::wstring> words = HtmlSplitCssWords(value);
        for (size_t k = 0; k < words.size(); ++k) {
            std::wstring w = words[k];
            const size_t slash = w.find(L'/');
            if (slash != std::wstring::npos) {
                LineHeight(w.substr(slash + 1));
                w = w.substr(0, slash);
            }
            // The order of the tests matters: FontWeight has to see the bare number in "400 12px
            // arial" first, because FontSize would read it as 400 pixels.
            if (FontStyle(w) || FontVariant(w) || FontWeight(w) || !FontSize(w)) continue;
            std::wstring family;
            for (size_t f = k + 1; f < words.size(); ++f) family += (family.empty() ? L"" : L" ") + words[f];
            if (!family.empty()) FontFamily(family);
            return;
        }
    }

    // reset is true for the properties that name the lines, and false for the colour and style
    // longhands, which must keep the lines already set.
    void Decoration(const std::wstring& value, bool reset) {
        const std::vector<std::wstring> words = HtmlSplitCssWords(value);
        if (reset) {
            if (std::find(words.begin(), words.end(), L"inherit") != words.end()) return;
            E.Format[cpUnderline] = 0;
            E.Format[cpStrike] = 0;
        }
        for (const std::wstring& w : words) {
            if (w == L"underline") E.Format[cpUnderline] = 1;
            else if (w == L"line-through") E.Format[cpStrike] = 1;
            else if (E.Format[cpUnderline] != 0 && E.Format[cpUnderline] != kUndefined) {
                if (w == L"solid") E.Format[cpUnderline] = 1;
                else if (w == L"double") E.Format[cpUnderline] = 3;
                else if (w == L"dotted") E.Format[cpUnderline] = 4;
                else if (w == L"dashed") E.Format[cpUnderline] = 7;
                else if (w == L"wavy") E.Format[cpUnderline] = 11;
                uint32_t c;
                if (HtmlParseColor(w, c)) E.Format[cpUnderlineColor] = static_cast<int32_t>(c);
            }
        }
    }

    // Collects the strings between pairs of double quotes and stops at a quote left open. It gets
    // d.Value, not the lower-cased copy, because the strings are text whose case counts.
    void Quotes(const std::wstring& value) {
        size_t at = 0;
        for (;;) {
            const size_t open = value.find(L'"', at);
            if (open == std::wstring::npos) return;
            const size_t close = value.find(L'"', open + 1);
            if (close == std::wstring::npos) return;
            E.Quotes.push_back(value.substr(open + 1, close - open - 1));
            at = close + 1;
        }
    }

    void Apply(const THtmlDecl& d) {
        const std::wstring& v = d.Lower;
        switch (d.Prop) {
            case cssBackground: {
                const std::vector<std::wstring> words = HtmlSplitCssWords(v);
                // Runs from the last word to the first, so that the first colour in the list is
                // written last and stays.
                for (size_t k = words.size(); k-- > 0;) HtmlParseColor(words[k], E.Background);
                break;
            }
            case cssBackgroundColor: HtmlParseColor(v, E.Background); break;
            case cssColor: {
                uint32_t c;
                if (HtmlParseColor(v, c)) E.Format[cpColor] = static_cast<int32_t>(c);
                break;
            }
            case cssFont: Font(v); break;
            case cssFontFamily: FontFamily(v); break;
            case cssFontSize: FontSize(v); break;
            case cssFontStyle: E.Format[cpItalic] = 0, FontStyle(v); break;
            case cssFontVariant: E.Format[cpSmallCaps] = 0, FontVariant(v); break;
            case cssFontWeight: E.Format[cpBold] = 0, FontWeight(v); break;
            case cssLineHeight: LineHeight(v); break;
            case cssQuotes: Quotes(d.Value); break;
            case cssTextDecoration: case cssTextDecorationLine: Decoration(v, true); break;
            case cssTextDecorationColor: case cssTextDecorationStyle: Decoration(v, false); break;
            case cssTextTransform: E.Format[cpAllCaps] = v == L"uppercase" ? 1 : 0; break;
            default: break;
        }
    }

    // ---- box properties of a new paragraph

    bool IsCell() const { return (E.Tag == htTd || E.Tag == htTh) && (E.Flags & hfTakesPart) && S.CurCell; }

    // A border word for one side: a style name, a colour or a length.
    void BorderWord(int side, const std::wstring& w) {
        // The word is tried as keyword, then colour, then length, so "1px solid red" works in
        // whatever order its words come.
        TCellBorder& b = S.CurCell->Borders[side];
        static const wchar_t* const kLines[] = {L"dotted", L"dashed", L"solid", L"double",
                                                L"groove", L"ridge",  L"inset", L"outset"};
        for (const wchar_t* n : kLines)
            if (w == n) {
                b.Style = 1;
                return;
            }
        if (w == L"none" || w == L"hidden" || w == L"initial") {
            b.Style = 255;
            return;
        }
        uint32_t c;
        if (HtmlParseColor(w, c)) {
            // Black is stored as the automatic colour.
            b.Color = static_cast<int32_t>(c == 0 ? kAuto : c);
            return;
        }
        const TCssLength l = HtmlParseLengthIn(S, w, HalfPoints());
        if (l.Valid && l.Twips != kUndefined && l.Twips > 0) b.Width = l.Twips;
    }

    // Sides in CSS order (top, right, bottom, left) as indexes of left, top, right, bottom.
    static constexpr int kTop = 1, kRight = 2, kBottom = 3, kLeft = 0;

    // 1 to 4 words onto the four sides as CSS expands them; more words: nothing.
    template <typename F>
    static void FourSides(const std::vector<std::wstring>& words, F set) {
        const size_t n = words.size();
        if (n < 1 || n > 4) return;
        const std::wstring& top = words[0];
        // "1px 2px" gives 1px at top and bottom and 2px at right and left; with three words the
        // left side repeats the right.
        const std::wstring& right = n > 1 ? words[1] : top;
        const std::wstring& bottom = n > 2 ? words[2] : top;
        const std::wstring& left = n > 3 ? words[3] : right;
        set(kTop, top);
        set(kRight, right);
        set(kBottom, bottom);
        set(kLeft, left);
    }

    // ownOfE and ownOfB tell whether the declaration belongs to the element or to its nearest
    // block. Borders, vertical alignment, margins and padding do not inherit and need one of them;
    // text-align and text-indent do inherit and are taken from the whole stack, the last one
    // winning.
    void Box(const THtmlDecl& d, bool ownOfE, bool ownOfB) {
        const std::wstring& v = d.Lower;
        const int p = d.Prop;
        auto sideOf = [](int prop, int top, int right, int bottom, int left) {
            return prop == top ? kTop : prop == right ? kRight : prop == bottom ? kBottom : prop == left ? kLeft : -1;
        };
        if (ownOfE && IsCell()) {
            if (p == cssBorder) {
                for (const std::wstring& w : HtmlSplitCssWords(v))
                    for (int side = 0; side < 4; ++side) BorderWord(side, w);
                return;
            }
            const int whole = sideOf(p, cssBorderTop, cssBorderRight, cssBorderBottom, cssBorderLeft);
            if (whole >= 0) {
                for (const std::wstring& w : HtmlSplitCssWords(v)) BorderWord(whole, w);
                return;
            }
            if (p == cssBorderColor || p == cssBorderStyle || p == cssBorderWidth) {
                FourSides(HtmlSplitCssWords(v), [&](int side, const std::wstring& w) { BorderWord(side, w); });
                return;
            }
            // A per-side longhand sets its own side.
            const int side = std::max({sideOf(p, cssBorderTopColor, cssBorderRightColor, cssBorderBottomColor,
                                              cssBorderLeftColor),
                                       sideOf(p, cssBorderTopStyle, cssBorderRightStyle, cssBorderBottomStyle,
                                              cssBorderLeftStyle),
                                       sideOf(p, cssBorderTopWidth, cssBorderRightWidth, cssBorderBottomWidth,
                                              cssBorderLeftWidth)});
            // A property equals at most one of the twelve constants, so the maximum is its side,
            // or -1 if it is none of them.
            if (side >= 0) {
                const std::vector<std::wstring> words = HtmlSplitCssWords(v);
                if (words.size() == 1) BorderWord(side, words[0]);
                return;
            }
            if (p == cssVerticalAlign) {
                if (v == L"top") S.CurCell->VertAlign = 0;
                else if (v == L"middle") S.CurCell->VertAlign = 1;
                else if (v == L"bottom") S.CurCell->VertAlign = 2;
                return;
            }
        }
        if (ownOfB && (p == cssMargin || p == cssPadding || (p >= cssMarginBottom && p <= cssMarginTop) ||
                       (p >= cssPaddingBottom && p <= cssPaddingTop))) {
            // Relies on the order of the css constants: cssMargin and its sides must stand
            // together, ending with cssMarginTop, with no padding constant between them.
            const bool margin = p >= cssMargin && p <= cssMarginTop;
            int32_t* box = margin ? S.Margins : S.Paddings;
            auto store = [&](int side, const std::wstring& w) {
                const TCssLength l = HtmlParseLengthIn(S, w, HalfPoints());
                // A word such as "auto" or a negative length leaves the side as it was.
                if (l.Valid && l.Twips != kUndefined && l.Twips >= 0) box[side] = l.Twips;
            };
            const std::vector<std::wstring> words = HtmlSplitCssWords(v);
            const int side = margin ? sideOf(p, cssMarginTop, cssMarginRight, cssMarginBottom, cssMarginLeft)
                                    : sideOf(p, cssPaddingTop, cssPaddingRight, cssPaddingBottom, cssPaddingLeft);
            if (side < 0) FourSides(words, store);
            else if (words.size() == 1) store(side, words[0]);  // a side's own form sets that side
            return;
        }
        TParFormatRec& f = S.Ctx.CurPar->Format;
        if (p == cssTextAlign) {
            if (v == L"left") f.Alignment = 0;
            else if (v == L"center") f.Alignment = 1;
            else if (v == L"right") f.Alignment = 2;
            else if (v == L"justify") f.Alignment = 3;
        } else if (p == cssTextIndent) {
            const TCssLength l = HtmlParseLengthIn(S, v, HalfPoints());
            if (!l.Valid) return;
            // A percentage refers to the available width: 10% of 9000 twips is 900. Capping it at
            // 1000 percent bounds the product before Clamp16 cuts it to 16 bits.
            if (l.Unit == cuPercent) {
                if (l.Number >= 0)
                    f.FirstIndent = Clamp16(static_cast<int64_t>(std::min<long double>(l.Number, 1000) * S.AvailWidth / 100));
            } else if (l.Twips != kUndefined) {
                f.FirstIndent = Clamp16(l.Twips);
            }
        }
    }
};

}  // namespace

// FirstDecl and LastDecl bound the element's own declarations, both ends included; they must be
// set, and the declarations pushed, before the call. parent may be null.
void HtmlParseStyle(THtmlReadState& s, THtmlElemState& e, const THtmlElemState* parent) {
    TPar* par = s.Ctx.CurPar;
    // The parent's snapshot can stand in for the lower part of the stack if it is complete, e's
    // declarations lie directly above the parent's, and nothing lies above e's. Otherwise the
    // replay starts at declaration 0 from the base format.
    const bool inherit = parent && parent->StackInheritable && e.FirstDecl == parent->LastDecl + 1 &&
                         s.DeclCount == e.LastDecl + 1;
    e.Format = inherit ? parent->StackFormat : s.BaseFormat;
    e.Background = inherit ? parent->StackBackground : kAuto;
    TStyleRun run{s, e, inherit ? parent->StackSize : int64_t(s.BaseFormat[cpSize]) * kScale};
    const bool newPar = ((e.Flags & hfBlock) && !(e.Flags & hfLineBreak)) || par->GetCharCount() == 0;
    // Has to precede the replay, because LineHeight writes the line spacing into this format.
    if (newPar) par->Format = DefaultParFormat;
    bool inheritable = true;
    for (int32_t k = inherit ? e.FirstDecl : 0; k < s.DeclCount; ++k) {
        const THtmlDecl& d = s.Decls[static_cast<size_t>(k)];
        // Line spacing goes to the paragraph and quotes to E.Quotes, neither of which is in the
        // snapshot, so descendants must replay these declarations. cssFont is among them because
        // its size word may carry a line height.
        if (d.Prop == cssLineHeight || d.Prop == cssFont || d.Prop == cssQuotes) inheritable = false;
        run.Apply(d);
    }
    // Taken before the adjustments below: a child must start from the plain CSS result, not from a
    // highlight, vertical position or limited size worked out for this element.
    e.StackFormat = e.Format;
    e.StackSize = run.Size;
    e.StackBackground = e.Background;
    e.StackInheritable = inheritable;
    // Limits the size to 1 through 1000 points, while StackSize keeps the exact value for
    // children.
    e.Format[cpSize] = static_cast<int32_t>(std::clamp<int64_t>(run.Size / kScale, 2, 2000));

    const bool cell = run.IsCell();
    if (cell) {
        s.CurCell->BackColor = e.Background;
    } else if (s.CurRow && s.CurCell) {
        // The background passes down the stack, so text in a shaded cell carries the cell's own
        // colour; it is highlighted when its background differs from that shading.
        if (e.Background != s.CurCell->BackColor) e.Format[cpHighlight] = static_cast<int32_t>(e.Background);
    } else {
        e.Format[cpHighlight] = static_cast<int32_t>(e.Background);
    }
    // Follows the tags, not CSS: the nearest sub or sup decides, the element itself included, so a
    // sup within a sub gets 1.
    for (TXML* p = s.MayHold(htSub) || s.MayHold(htSup) ? e.Elem : nullptr; p; p = s.ParentOf(p))
        if (p->Tag() == htSub || p->Tag() == htSup) {
            e.Format[cpVertPos] = p->Tag() == htSub ? 2 : 1;
            break;
        }
    // White text on a white or absent background could not be seen on a white page, so it takes
    // the automatic colour.
    if (static_cast<uint32_t>(e.Format[cpColor]) == 0xFFFFFFu && (e.Background == kAuto || e.Background == 0xFFFFFFu))
        e.Format[cpColor] = static_cast<int32_t>(kAuto);
    if (!newPar) return;

    // An inline element may open the paragraph, so the margins are taken from the block around it.
    // Without such a block the climb stops at the topmost element.
    TXML* b = e.Elem;
    while (b && !(b->Tag() >= 0 && HtmlIsBlock(b->Tag())) && s.ParentOf(b)) b = s.ParentOf(b);
    // First 1 and last 0 make an empty range, so a block without a record contributes no margins
    // or padding.
    int32_t bFirst = 1, bLast = 0;
    if (const THtmlNodeInfo* info = s.Nodes.Find(b)) bFirst = info->FirstDecl, bLast = info->LastDecl;
    for (int side = 0; side < 4; ++side) s.Margins[side] = s.Paddings[side] = kUndefined;
    // Goes through the whole stack even when the first pass was shortened, because alignment and
    // indent belong to the paragraph and are not in the snapshot.
    for (int32_t k = 0; k < s.DeclCount; ++k)
        run.Box(s.Decls[static_cast<size_t>(k)], k >= e.FirstDecl && k <= e.LastDecl, k >= bFirst && k <= bLast);

    TParFormatRec& f = par->Format;
    // This test and the max calls below need kUndefined to be negative, so that an unset side
    // counts as no margin.
    if (s.Margins[0] >= 0) f.LeftIndent = Clamp16(s.Margins[0]);
    // Margin and padding add up: 10px and 5px give 150 + 75 = 225 twips. The 64-bit sum lets
    // Clamp16 see the true total.
    f.SpaceBefore = Clamp16(int64_t(std::max(0, s.Margins[1])) + std::max(0, s.Paddings[1]));
    f.SpaceAfter = Clamp16(int64_t(std::max(0, s.Margins[3])) + std::max(0, s.Paddings[3]));
    f.AutoList = s.CurList ? static_cast<int32_t>(s.CurList->Handle()) : 0;
    // Levels run from 0 to 8; deeper nesting shares the last one, here and in the Levels lookup
    // below.
    f.ListLevel = static_cast<int8_t>(std::min(8, s.ListDepth));
    f.InTable = s.CurRow ? 1 : 0;
    // Must come after the margins and text-indent, because the indents of the list level replace
    // them.
    if (s.CurList) {
        const TListLevel& level = s.CurList->Levels[std::min(8, s.ListDepth)];
        f.LeftIndent = level.ParFormat.LeftIndent;
        f.FirstIndent = level.ParFormat.FirstIndent;
    }
    if (TXML* h = s.NearestAncestorOrSelf(e.Elem, htH1, htH9)) {
        // Needs the heading tags and the style ids to be consecutive in the same order: the tag
        // two after htH1 maps to bsHeading1 + 2. A negative index leaves the paragraph's style
        // unchanged.
        const int index = s.Doc.GetStyles().IndexOfId(bsHeading1 + h->Tag() - htH1);
        if (index >= 0) f.StyleIndex = static_cast<int16_t>(index);
    }
}
