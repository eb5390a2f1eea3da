// CSS of the clipboard HTML reader: the head's style sheets, simple selectors, declaration lists, words, numbers,
// lengths and colours. The cascade is our own small one: rules in sheet order, then the element's attributes, no
// specificity; inheritance comes from re-applying the ancestors' declarations (the declaration stack).
#include <cmath>

#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/xml/Xml.h"

namespace {

// Turns CSS text into rules and declarations, and value strings into words, numbers, twips and
// packed colours. HtmlReadStyleSheet stores rules in the read state; HtmlApplyStyleRules tests
// them against an element and sends the blocks that match through HtmlParseDeclarations onto the
// declaration stack. A sheet therefore has to be read before the elements it styles. The tag
// helpers of the read state cut ancestor searches short when a tag was not noted. The value
// parsers report bad input by returning false or leaving Valid false.
bool IsSpace(wchar_t c) {
    return c <= 0x20;
}

// Works for narrow and wide strings alike; the cast to unsigned keeps a negative char from
// counting as a blank.
template <typename S>
S Trim(const S& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned>(s[a]) <= 0x20) ++a;
    while (b > a && static_cast<unsigned>(s[b - 1]) <= 0x20) --b;
    return s.substr(a, b - a);
}

bool EqualNoCase(std::string_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        // Going through unsigned char keeps 0x80 to 0xFF positive, so a narrow 0xE9 equals the
        // wide 0xE9 instead of a sign-extended value.
        wchar_t x = static_cast<unsigned char>(a[k]), y = b[k];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        char x = a[k], y = b[k];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

bool AttrOf(const TXML& e, const char* name, std::wstring& value) {
    for (int k = 0; k < e.AttrCount(); ++k)
        if (e.AttrName(k) == name) {
            value = e.AttrValue(k);
            return true;
        }
    return false;
}

// Tests one simple selector. For "p.note" dot is 1, so the tag must equal "p" and one word of the
// class attribute must equal "note"; ".note" has dot 0 and skips the tag test.
bool Matches(const std::string& sel, const TXML& e) {
    if (sel == "*") return true;
    if (sel[0] == '#') {
        std::wstring id;
        return sel.size() > 1 && AttrOf(e, "id", id) && EqualNoCase(std::string_view(sel).substr(1), id);
    }
    const size_t dot = sel.find('.');
    if (dot == std::string::npos) return EqualNoCase(sel, e.Name());
    if (e.AttrCount() == 0) return false;
    if (dot > 0 && !EqualNoCase(std::string_view(sel).substr(0, dot), e.Name())) return false;
    std::wstring cls;
    if (!AttrOf(e, "class", cls)) return false;
    const std::string_view want = std::string_view(sel).substr(dot + 1);
    size_t at = 0;
    // Walks the words of the class attribute; end > at skips the empty words between doubled
    // spaces. In "big note" the first pass compares "big", then at becomes 4 and "note" is
    // compared.
    while (at <= cls.size()) {
        size_t end = cls.find(L' ', at);
        if (end == std::wstring::npos) end = cls.size();
        if (end > at && EqualNoCase(want, std::wstring_view(cls).substr(at, end - at))) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

// DeclCount, not Decls.size(), is the height of the stack: entries above it are leftovers whose
// slots are reused here, so lowering DeclCount is enough to drop declarations.
void THtmlReadState::PushDeclaration(int32_t prop, const std::wstring& value) {
    if (static_cast<size_t>(DeclCount) >= Decls.size()) Decls.emplace_back();
    THtmlDecl& d = Decls[static_cast<size_t>(DeclCount)];
    d.Prop = prop;
    d.Value = value;
    d.Lower = value;
    for (wchar_t& c : d.Lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<wchar_t>(c + 32);
    ++DeclCount;
}

// MayHold relies on this call having been made for an element before its descendants search for
// it; a missed call would make them overlook a real ancestor.
void THtmlReadState::NoteTag(int32_t tag) {
    if (tag >= 0 && tag < static_cast<int32_t>(TagsMade.size())) TagsMade[static_cast<size_t>(tag)] = true;
}

// True means perhaps, false means no such element was noted. An empty table or a tag outside it
// answers true, so lack of knowledge costs a walk up the tree but loses no match.
bool THtmlReadState::MayHold(int32_t tag) const {
    return TagsMade.empty() || tag < 0 || tag >= static_cast<int32_t>(TagsMade.size()) ||
           TagsMade[static_cast<size_t>(tag)];
}

// Counting starts at the parent, so e is left out even when it has the tag itself.
int32_t THtmlReadState::CountAncestors(const TXML* e, int32_t tag) const {
    if (!MayHold(tag)) return 0;
    int32_t n = 0;
    for (const TXML* p = ParentOf(e); p; p = ParentOf(p))
        if (p->Tag() == tag) ++n;
    return n;
}

// The range includes both ends. One tag in it that may exist is enough to make the walk
// worthwhile.
TXML* THtmlReadState::NearestAncestorOrSelf(TXML* e, int32_t first, int32_t last) const {
    bool may = false;
    for (int32_t tag = first; tag <= last && !may; ++tag) may = MayHold(tag);
    if (!may) return nullptr;
    for (TXML* p = e; p; p = ParentOf(p))
        if (p->Tag() >= first && p->Tag() <= last) return p;
    return nullptr;
}

namespace {

// The sheet without its comments and the "<!--" and "-->" that hide a sheet from old browsers.
std::wstring WithoutComments(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size();) {
        if (text.compare(k, 2, L"/*") == 0) {
            const size_t end = text.find(L"*/", k + 2);
            k = end == std::wstring::npos ? text.size() : end + 2;
            out += L' ';
        } else if (text.compare(k, 4, L"<!--") == 0) {
            k += 4;
        } else if (text.compare(k, 3, L"-->") == 0) {
            k += 3;
        } else {
            out += text[k++];
        }
    }
    return out;
}

}  // namespace

// Rules in order; an at-rule (its selector starts with "@") is skipped with any blocks nested in it, so that the
// rules of a media query or a font face do not apply as if they stood alone.
void HtmlReadStyleSheet(THtmlReadState& s, const std::wstring& sheet) {
    const std::wstring text = WithoutComments(sheet);
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find(L'{', at);
        if (open == std::wstring::npos) return;
        std::string selector;
        // The replacement by "?" avoids cutting a wide character down to an unrelated letter:
        // 0x141 would turn into 0x41, "A".
        for (wchar_t c : Trim(text.substr(at, open - at))) selector += c < 256 ? static_cast<char>(c) : '?';
        if (!selector.empty() && selector[0] == '@') {
            // Depth 1 stands for the brace at open. In "@media print{p{color:red}}h1{" it runs 1,
            // 2, 1, 0 and reading goes on at "h1"; an unclosed block ends with the text.
            int depth = 1;
            size_t k = open + 1;
            for (; k < text.size() && depth > 0; ++k) {
                if (text[k] == '{') ++depth;
                else if (text[k] == '}') --depth;
            }
            at = k;
            continue;
        }
        size_t close = text.find(L'}', open + 1);
        if (close == std::wstring::npos) close = text.size();
        const std::wstring block = Trim(text.substr(open + 1, close - open - 1));
        if (!selector.empty() && !block.empty()) {
            std::vector<std::string> matchers;
            size_t from = selector.size();
            // Splits the selector list from its end. For "h1, h2" from is 6, the comma is at 2 and
            // "h2" is cut; then from is 2, no comma is left and "h1" ends the loop. The reversed
            // order does not matter, as the matchers of a rule share one block.
            for (;;) {
                // With a leading comma from reaches 0; from - 1 would wrap round, rfind would find
                // the same comma again and the loop would not end.
                const size_t comma = from == 0 ? std::string::npos : selector.rfind(',', from - 1);
                const size_t start = comma == std::string::npos ? 0 : comma + 1;
                const std::string one = Trim(selector.substr(start, from - start));
                // A selector with a space in it, such as "div p", gets no matcher, because Matches
                // looks at a single element and not at its ancestors.
                if (!one.empty() && one.find(' ') == std::string::npos) matchers.push_back(one);
                if (comma == std::string::npos) break;
                from = comma;
            }
            // The three lists are parallel: index r means the same rule in all three, so they must
            // grow together, even for a rule without matchers.
            s.RuleSelectors.push_back(std::move(selector));
            s.RuleBlocks.push_back(block);
            s.RuleMatchers.push_back(std::move(matchers));
        }
        at = close + 1;
    }
}

// Matching blocks are pushed in sheet order, so that a later rule overrides an earlier one when
// the stack is replayed.
void HtmlApplyStyleRules(THtmlReadState& s, THtmlElemState& e) {
    for (size_t r = 0; r < s.RuleMatchers.size(); ++r)
        for (const std::string& sel : s.RuleMatchers[r])
            if (Matches(sel, *e.Elem)) HtmlParseDeclarations(s, s.RuleBlocks[r]);
}

// Pushes declarations in text order. In "color : red ;" the name is "color", the blanks round the
// colon are skipped, and valueEnd moves back over the space to leave "red". A pass ends one past
// the semicolon, so an empty piece still makes progress.
void HtmlParseDeclarations(THtmlReadState& s, const std::wstring& text) {
    const size_t n = text.size();
    size_t at = 0;
    while (at < n) {
        while (at < n && text[at] < 0x21) ++at;
        if (at >= n) return;
        const size_t nameStart = at;
        while (at < n && text[at] != ' ' && text[at] != ':' && text[at] != ';' && text[at] <= 0xFF) ++at;
        const std::wstring_view name = std::wstring_view(text).substr(nameStart, at - nameStart);
        while (at < n && text[at] < 0x21) ++at;
        if (at < n && text[at] == ':') ++at;
        while (at < n && text[at] < 0x21) ++at;
        size_t end = text.find(L';', at);
        if (end == std::wstring::npos) end = n;
        size_t valueEnd = end;
        while (valueEnd > at && IsSpace(text[valueEnd - 1])) --valueEnd;
        const int32_t code = HtmlCssCode(name);
        if (code >= 0) s.PushDeclaration(code, text.substr(at, valueEnd - at));
        at = end + 1;
    }
}

// Splits at spaces outside quotes and brackets: "rgb(1, 2, 3) solid" gives two words. Quotes go
// when they enclose the whole word; "'a b',serif" stays one word and keeps them.
std::vector<std::wstring> HtmlSplitCssWords(const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstring word;
    int parens = 0;
    wchar_t quote = 0;
    auto flush = [&] {
        if (word.size() > 2 && (word.front() == '"' || word.front() == '\'') && word.back() == word.front())
            word = word.substr(1, word.size() - 2);
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (wchar_t c : text) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++parens;
        } else if (c == ')') {
            // A stray closing bracket must not take the count below zero, or later spaces would no
            // longer split.
            if (parens > 0) --parens;
        } else if (c == ' ' && parens == 0) {
            flush();
            continue;
        }
        word += c;
    }
    flush();
    return words;
}

// The whole text has to be used up: "-.5" and "5." pass, while "+5", "." and "1e3" fail. On
// failure number is left untouched.
bool HtmlParseNumber(std::wstring_view text, long double& number) {
    size_t k = 0;
    bool negative = false;
    if (k < text.size() && text[k] == '-') negative = true, ++k;
    long double v = 0;
    int digits = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k, ++digits) v = v * 10 + (text[k] - '0');
    if (k < text.size() && text[k] == '.') {
        ++k;
        long double scale = 1;
        for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k, ++digits) {
            scale /= 10;
            v += scale * (text[k] - '0');
        }
    }
    if (digits == 0 || k != text.size() || !std::isfinite(static_cast<double>(v))) return false;
    number = negative ? -v : v;
    return true;
}

// Converts to twips, 1/20 point: "1.5em" at 24 half-points gives 1.5 * 24 * 10 = 360. A percentage
// or an unknown unit returns early with Valid set but Twips not computed, so callers check Unit or
// Twips before use.
TCssLength HtmlParseLengthIn(const THtmlReadState& s, const std::wstring& text, int32_t sizeHalfPoints) {
    // The index in this table is stored as the unit, so its order has to match the cu constants.
    static const char* const kUnits[] = {"%", "cm", "em", "in", "mm", "pc", "pt", "px", "rem"};
    TCssLength r;
    size_t k = 0;
    while (k < text.size() && (text[k] == '-' || text[k] == '.' || (text[k] >= '0' && text[k] <= '9'))) ++k;
    r.Valid = HtmlParseNumber(std::wstring_view(text).substr(0, k), r.Number);
    for (size_t i = k; i < text.size(); ++i) {
        const wchar_t c = text[i];
        r.UnitText += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c < 128 ? static_cast<char>(c) : '?';
    }
    // A bare number counts as pixels; the empty UnitText still lets LineHeight tell "1.5" from
    // "1.5px".
    r.Unit = r.UnitText.empty() ? cuPx : cuOther;
    for (uint8_t u = 0; u < 9; ++u)
        if (r.UnitText == kUnits[u]) r.Unit = u;
    if (!r.Valid) return r;
    long double t;
    switch (r.Unit) {
        case cuCm: t = r.Number * 1440 / 2.54L; break;
        case cuEm: t = r.Number * sizeHalfPoints * 10; break;
        case cuIn: t = r.Number * 1440; break;
        case cuMm: t = r.Number * 144 / 2.54L; break;
        case cuPc: t = r.Number * 240; break;
        case cuPt: t = r.Number * 20; break;
        // At 96 pixels to the inch, a pixel is 1440 / 96 = 15 twips.
        case cuPx: t = r.Number * 15; break;
        case cuRem: t = r.Number * s.BaseFormat[cpSize] * 10; break;
        default: return r;
    }
    // Lengths from markup stay in a sane range, whatever the page wrote.
    if (t > 1e8L) t = 1e8L;
    if (t < -1e8L) t = -1e8L;
    r.Twips = static_cast<int32_t>(std::llround(static_cast<double>(t)));
    return r;
}

// e may be null; then, as with an undefined size, em is measured against the base size.
TCssLength HtmlParseLength(const THtmlReadState& s, const std::wstring& text, const THtmlElemState* e) {
    const int32_t size = e && e->Format[cpSize] != kUndefined ? e->Format[cpSize] : s.BaseFormat[cpSize];
    return HtmlParseLengthIn(s, text, size);
}

// Red goes into the lowest byte: "#ff8000" becomes 0x0080FF. The "rgb(" prefix is matched in lower
// case, so callers pass lower-cased text.
bool HtmlParseColor(const std::wstring& text, uint32_t& color) {
    auto hex = [](const std::wstring& digits, uint32_t& v) {
        if (digits.empty() || digits.size() > 8) return false;
        v = 0;
        for (wchar_t c : digits) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return true;
    };
    auto rgb = [&](uint32_t r, uint32_t g, uint32_t b) {
        color = r | (g << 8) | (b << 16);
        return true;
    };
    if (text.size() > 6 && text[0] == '#') {
        uint32_t v;
        if (!hex(text.substr(1), v)) return false;
        return rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    if (text.size() == 4 && text[0] == '#') {
        // "#rgb" stands for "#rrggbb".
        uint32_t v;
        if (!hex(text.substr(1), v)) return false;
        const uint32_t r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
        // Multiplying by 17 doubles a hex digit: "#f80" gives 255, 136 and 0.
        return rgb(r * 17, g * 17, b * 17);
    }
    if (text.size() > 9 && text.compare(0, 4, L"rgb(") == 0 && text.back() == ')') {
        std::wstring inside;
        for (size_t k = 4; k + 1 < text.size(); ++k)
            if (text[k] != ' ') inside += text[k];
        int32_t parts[3];
        int count = 0;
        size_t at = 0;
        for (;;) {
            const size_t comma = inside.find(L',', at);
            std::wstring part = inside.substr(at, comma == std::wstring::npos ? std::wstring::npos : comma - at);
            // A fourth part has to be refused before it is written past the end of parts.
            if (count == 3) return false;
            const bool percent = !part.empty() && part.back() == '%';
            if (percent) part.pop_back();
            int32_t v = -1;
            // The limit of six digits keeps std::stoi in range. A part that is empty or not a
            // plain number stays -1, and the range check below then rejects the colour.
            if (!part.empty() && part.size() <= 6 && part.find_first_not_of(L"0123456789") == std::wstring::npos)
                v = std::stoi(part);
            // Rounds to the nearest step: 50% gives (12750 + 50) / 100 = 128.
            if (percent) v = v >= 0 && v <= 100 ? (v * 255 + 50) / 100 : -1;
            parts[count++] = v;
            if (comma == std::wstring::npos) break;
            at = comma + 1;
        }
        if (count != 3) return false;
        for (int32_t v : parts)
            if (v < 0 || v > 255) return false;
        return rgb(static_cast<uint32_t>(parts[0]), static_cast<uint32_t>(parts[1]), static_cast<uint32_t>(parts[2]));
    }
    return HtmlColorByName(text, color);
}
