// The OpenDocument reader's names and value conversions.
#include "formats/odt/OdtNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/strings/NameHash.h"
#include "foundation/xml/Xml.h"

namespace {

// A name's code is its position, so inserting one renumbers all that follow and kOdtNameCount has
// to grow with the table. The last two entries sit at kOdtFootnote and kOdtEndnote, beyond the
// part that is hashed: they can be read through OdtNames(), but OdtNameCode("footnote") answers 0.
const char* const kNames[kOdtNameCount + 2] = {
    "", "always", "center", "chapter", "char", "content:vmq", "dash", "dc:creator", "dc:date", "dc:description",
    "dc:subject", "dc:title", "document", "dot-dash", "dot-dot-dash", "dotted", "double", "draw:a", "draw:frame",
    "draw:g", "embossed", "end", "engraved", "fo:background-color", "fo:break-before", "fo:color", "fo:font-size",
    "fo:font-style", "fo:font-variant", "fo:font-weight", "fo:hyphenate", "fo:keep-together", "fo:keep-with-next",
    "fo:language", "fo:letter-spacing", "fo:line-height", "fo:margin-bottom", "fo:margin-left", "fo:margin-right",
    "fo:margin-top", "fo:orphans", "fo:page-height", "fo:page-width", "fo:text-align", "fo:text-indent",
    "fo:text-shadow", "fo:text-transform", "fo:widows", "justify", "long-dash", "meta:creation-date",
    "meta:initial-creator", "meta:keyword", "meta:print-date", "none", "normal", "nothing", "number:am-pm",
    "number:day", "number:day-of-week", "number:hours", "number:minutes", "number:month", "number:seconds",
    "number:text", "number:year", "page", "portrait", "right", "section", "small-caps", "solid", "space",
    "style:column", "style:column-sep", "style:columns", "style:default-style", "style:font-name",
    "style:font-relief", "style:letter-kerning", "style:line-height-at-least", "style:line-spacing",
    "style:num-format", "style:print-orientation", "style:style", "style:tab-stop", "style:tab-stop-distance",
    "style:tab-stops", "style:text-line-through-style", "style:text-line-through-type", "style:text-outline",
    "style:text-position", "style:text-scale", "style:text-underline-color", "style:text-underline-style",
    "style:use-window-font-color", "table:table", "table:table-cell", "table:table-column",
    "table:table-header-rows", "table:table-row", "text", "text:a", "text:alphabetical-index",
    "text:author-initials", "text:author-name", "text:bibliography", "text:bibliography-mark", "text:bookmark",
    "text:bookmark-end", "text:bookmark-ref", "text:bookmark-start", "text:chapter", "text:character-count",
    "text:conditional-text", "text:creation-date", "text:creation-time", "text:creator", "text:date",
    "text:description", "text:drop-down", "text:editing-cycles", "text:editing-duration", "text:expression",
    "text:file-name", "text:footnotes-position", "text:h", "text:illustration-index", "text:image-count",
    "text:index-body", "text:index-title", "text:initial-creator", "text:keywords", "text:line-break", "text:list",
    "text:list-header", "text:list-item", "text:list-level-style-bullet", "text:list-level-style-image",
    "text:list-level-style-number", "text:modification-date", "text:modification-time", "text:note",
    "text:note-ref", "text:numbered-paragraph", "text:object-count", "text:object-index",
    "text:outline-level-style", "text:p", "text:page-continuation", "text:page-count", "text:page-number",
    "text:paragraph-count", "text:print-date", "text:print-time", "text:printed-by", "text:reference-ref", "text:s",
    "text:section", "text:sender-city", "text:sender-company", "text:sender-country", "text:sender-email",
    "text:sender-fax", "text:sender-firstname", "text:sender-initials", "text:sender-lastname",
    "text:sender-phone-private", "text:sender-phone-work", "text:sender-position", "text:sender-postal-code",
    "text:sender-state-or-province", "text:sender-street", "text:sender-title", "text:sequence",
    "text:sequence-ref", "text:span", "text:start-numbering-at", "text:start-value", "text:subject", "text:tab",
    "text:table-count", "text:table-index", "text:table-of-content", "text:template-name", "text:text-input",
    "text:time", "text:title", "text:user-defined", "text:user-field-get", "text:user-index", "text:variable-get",
    "text:variable-set", "text:word-count", "true", "uppercase", "wave", "zxx", "footnote", "endnote"};

}  // namespace

const char* const* OdtNames() {
    return kNames;
}

// Every element and attribute the reader meets is looked up: one probe of a hash of the names instead of a
// binary search that measured each name it compared.
int OdtNameCode(std::string_view name) {
    // Built once, on the first call, and only read afterwards. The 197 names fill less than a
    // fifth of the 1024 slots, so every probe sequence reaches a free slot and the loops end.
    static const auto table = [] {
        struct TTable {
            // A slot of 0 is free, which works because code 0 is not stored: the filling loop
            // starts at 1.
            uint16_t slots[1024] = {};
            uint8_t lengths[kOdtNameCount] = {};
        } t;
        for (int i = 1; i < kOdtNameCount; ++i) {
            const size_t length = std::strlen(kNames[i]);
            t.lengths[i] = static_cast<uint8_t>(length);
            // On a collision the name moves to the next slot, wrapping from 1023 to 0. The lookup
            // below must use the same hash, mask and step or it would miss names.
            size_t s = HashName(kNames[i], length) & 1023;
            while (t.slots[s]) s = (s + 1) & 1023;
            t.slots[s] = static_cast<uint16_t>(i);
        }
        return t;
    }();
    // Lengths are kept in a byte, so a longer name cannot be in the table.
    if (name.empty() || name.size() > 255) return 0;
    for (size_t s = HashName(name.data(), name.size()) & 1023; table.slots[s]; s = (s + 1) & 1023) {
        const int i = table.slots[s];
        // Comparing lengths first spares most text comparisons when a probe passes another name's
        // slot.
        if (table.lengths[i] == name.size() && SameName(kNames[i], name.data(), name.size())) return i;
    }
    return 0;
}

// The number is the longest run of "-", "." and digits at the start, and all of it must convert:
// "12.5pt" gives 12.5 and ouPt, while "1-2cm" gives 0 but still ouCm. Units are matched in lower
// case and in full, so "PT" or a space before the unit gives ouNone.
double OdtParseNumberUnit(std::wstring_view text, int& unit) {
    size_t n = 0;
    while (n < text.size() && (text[n] == L'-' || text[n] == L'.' || (text[n] >= L'0' && text[n] <= L'9'))) ++n;
    std::string number(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    char* end = nullptr;
    double v = number.empty() ? 0 : std::strtod(number.c_str(), &end);
    // A run of digits too large for a double converts to infinity and counts as 0 too.
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(v)) v = 0;
    const std::wstring_view u = text.substr(n);
    unit = u.empty() ? ouNone : u == L"pt" ? ouPt : u == L"in" ? ouIn : u == L"cm" ? ouCm : u == L"%" ? ouPercent
         : u == L"mm" ? ouMm : u == L"pc" ? ouPc : u == L"px" ? ouPx : ouNone;
    return v;
}

// Points, inches and centimetres are first rounded to hundredths of their unit, so fine fractions
// are lost on purpose of that step: "0.125in" becomes 13 hundredths, then 187.2, then 187 twips,
// where exact arithmetic would give 180. "12.5pt" gives 1250 / 5 = 250 and "2.54cm" gives 1440.
int32_t OdtLengthToTwips(std::wstring_view text) {
    int unit;
    const double v = OdtParseNumberUnit(text, unit);
    double twips;
    switch (unit) {
        case ouPt: twips = std::round(v * 100) / 5; break;   // hundredths of a point
        case ouIn: twips = std::round(v * 100) * 14.4; break;
        case ouCm: twips = std::round(v * 100) * 1440 / 254; break;
        case ouMm: twips = v * 1440 / 25.4; break;
        case ouPc: twips = v * 240; break;
        case ouPx: twips = v * 15; break;
        // Percentages come here as well as bare numbers: "50%" gives 50, so a caller that accepts
        // percentages has to check the unit itself.
        default: twips = v; break;
    }
    twips = std::round(twips);
    // The clamp comes before the cast, because converting a double outside the 32-bit range is
    // undefined.
    return static_cast<int32_t>(std::clamp(twips, -2147483647.0, 2147483647.0));
}

// The digits are read with red highest and returned with red lowest: "FF8000" is read as 0xFF8000
// and returned as 0x000080FF. Either letter case is accepted.
int32_t OdtParseHexColor(std::wstring_view text) {
    if (text.size() != 6) return static_cast<int32_t>(0xFF000000u);
    uint32_t v = 0;
    for (wchar_t c : text) {
        const int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10
                    : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
        if (d < 0) return static_cast<int32_t>(0xFF000000u);
        v = v << 4 | static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

// Only the first character counts, so a longer text gives the code of its first letter; "1" and an
// empty text both give 0.
int OdtNumFormatCode(std::wstring_view text) {
    if (text.empty()) return 0;
    switch (text[0]) {
        case L'a': return 1;
        case L'A': return 2;
        case L'i': return 3;
        case L'I': return 4;
        default: return 0;
    }
}

// The children are translated in order and joined: a long day, the text ".", a long month, the
// text "." and a long year give "dd.MM.yyyy". Children of other names add nothing.
std::wstring OdtDateTimePicture(const TXML& style) {
    std::wstring out;
    bool amPm = false;
    // Looked for beforehand, since the hours usually come before the am/pm element and need to
    // know whether to use "h" or "H".
    for (int i = 0; i < style.Count(); ++i) amPm = amPm || style.Child(i)->Name() == "number:am-pm";
    for (int i = 0; i < style.Count(); ++i) {
        const TXML& c = *style.Child(i);
        std::wstring v;
        const bool isShort = c.GetAttr("number:style", v) && v == L"short";
        const std::string_view n = c.Name();
        if (n == "number:day") out += isShort ? L"d" : L"dd";
        else if (n == "number:day-of-week") out += isShort ? L"ddd" : L"dddd";
        else if (n == "number:month") {
            // This overwrites v, which is why isShort was settled above.
            const bool textual = c.GetAttr("number:textual", v) && v == L"true";
            out += textual ? (isShort ? L"MMM" : L"MMMM") : (isShort ? L"M" : L"MM");
        } else if (n == "number:year") out += isShort ? L"yy" : L"yyyy";
        else if (n == "number:hours") out += amPm ? (isShort ? L"h" : L"hh") : (isShort ? L"H" : L"HH");
        else if (n == "number:minutes") out += isShort ? L"m" : L"mm";
        else if (n == "number:seconds") out += isShort ? L"s" : L"ss";
        else if (n == "number:am-pm") out += L"tt";
        else if (n == "number:text") {
            // The parser may keep the literal as a child element or as the element's own text, so
            // both places are tried.
            const TXML* t = c.FindChild("content:vmq");
            out += t->IsEmpty() ? c.Text() : t->Text();
        }
    }
    return out;
}

// Each gap is taken half from the column on either side. Relative widths 1 and 2 over 9000 twips
// with a gap of 200 give 3000 - 100 = 2900 and 6000 - 100 = 5900, which with the gap add up to
// 9000 again.
void OdtColumnWidths(const int32_t* rel, const int32_t* spacing, int count, int32_t textWidth, int32_t* widths) {
    int64_t total = 0;
    for (int i = 0; i < count; ++i) total += std::max<int32_t>(0, rel[i]);
    for (int i = 0; i < count; ++i) {
        // The product is formed in 64 bits, as two 32-bit factors can overflow. Negative relative
        // widths count as zero here just as in the total.
        int64_t w = total > 0 ? int64_t(std::max<int32_t>(0, rel[i])) * textWidth / total : int64_t(textWidth) / count;
        if (i < count - 1) w -= spacing[i] / 2;
        if (i > 0) w -= spacing[i - 1] / 2;
        // A gap wider than its columns would leave a negative width, so it stops at 0; the upper
        // bound is 31680.
        widths[i] = static_cast<int32_t>(std::clamp<int64_t>(w, 0, 31680));
    }
}
