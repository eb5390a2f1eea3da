// The name tables of the clipboard HTML reader.
#include "formats/html/HtmlNames.h"

#include <algorithm>
#include <cstring>

#include "document/colors/ColorNames.h"
#include "formats/html/HtmlReadState.h"

// Translates the words of a pasted page into small integers and colours that the rest of the
// reader can compare cheaply. A name's position in its table is its code, so the order carries
// meaning twice: the attribute and property lookups binary-search it, and the element sets below
// hold bare positions. Adding or moving a tag therefore shifts the numbers in those sets and the
// heading range. Tags go through a per-object map that also numbers unknown names, while
// attributes and properties outside their tables give -1. Colour keywords come from a map built on
// first use.
const char* const kHtmlTagNames[kHtmlTagCount] = {
    "a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "audio", "b", "base", "basefont", "bdi",
    "bdo", "big", "blockquote", "body", "br", "button", "canvas", "caption", "center", "cite", "code", "col",
    "colgroup", "data", "datalist", "dd", "del", "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em", "embed",
    "fieldset", "figcaption", "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5",
    "h6", "h7", "h8", "h9", "head", "header", "hr", "html", "i", "iframe", "img", "input", "ins", "kbd", "label",
    "legend", "li", "link", "main", "map", "mark", "meta", "meter", "nav", "noframes", "noscript", "object", "ol",
    "optgroup", "option", "output", "p", "param", "picture", "pre", "progress", "q", "rp", "rt", "ruby", "s", "samp",
    "script", "section", "select", "small", "source", "span", "strike", "strong", "style", "sub", "summary", "sup",
    "svg", "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "time", "title", "tr", "track",
    "tt", "u", "ul", "var", "video", "wbr",
};

// Must stay in strcmp order and in step with THtmlAttr, whose values are positions here: "align"
// is 0 and haAlign is 0, "width" is 20 and haWidth is 20.
const char* const kHtmlAttrNames[kHtmlAttrCount] = {
    "align", "bgcolor", "border", "class", "color", "colspan", "content", "dir", "face", "height", "href",
    "id", "lang", "rel", "rowspan", "src", "start", "style", "title", "value", "width",
};

// Sorted by byte value for Find. A shorter name precedes its own extensions, and '-' sorts before
// the letters, so "border-width" comes before "color".
const char* const kHtmlCssNames[kHtmlCssPropCount] = {
    "background", "background-color", "border", "border-bottom", "border-bottom-color", "border-bottom-style",
    "border-bottom-width", "border-color", "border-left", "border-left-color", "border-left-style",
    "border-left-width", "border-right", "border-right-color", "border-right-style", "border-right-width",
    "border-style", "border-top", "border-top-color", "border-top-style", "border-top-width", "border-width", "color",
    "float", "font", "font-family", "font-size", "font-style", "font-variant", "font-weight", "height", "line-height",
    "list-style", "list-style-type", "margin", "margin-bottom", "margin-left", "margin-right", "margin-top",
    "padding", "padding-bottom", "padding-left", "padding-right", "padding-top", "quotes", "text-align",
    "text-decoration", "text-decoration-color", "text-decoration-line", "text-decoration-style", "text-indent",
    "text-transform", "vertical-align", "width",
};

namespace {

// Changes ASCII letters only, independent of the locale, so bytes of a multi-byte character pass
// through untouched.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

// Binary search of a sorted table of lower-case names; the key is lower-cased ASCII.
int32_t Find(const char* const* table, int count, const std::string& key) {
    const char* const* end = table + count;
    const char* const* at =
        std::lower_bound(table, end, key, [](const char* a, const std::string& b) { return std::strcmp(a, b.c_str()) < 0; });
    // lower_bound gives the first name not less than the key, which may be a different name or the
    // end, hence both tests before the position is taken as the code.
    return at != end && key == *at ? static_cast<int32_t>(at - table) : -1;
}

bool InList(int32_t tag, std::initializer_list<int32_t> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Relies on h1 to h9 standing together in the tag table, at positions 47 to 55.
bool IsHeading(int32_t tag) {
    return tag >= htH1 && tag <= htH9;
}

}  // namespace

THtmlTagCodes::THtmlTagCodes() : next_(kHtmlFirstNewTag) {
    // Room for the 125 known names and a good number of new ones before the map has to rehash.
    codes_.reserve(256);
    for (int i = 0; i < kHtmlTagCount; ++i) codes_.emplace(kHtmlTagNames[i], i);
}

// An unknown name keeps the code it got at its first appearance in this object: the first one gets
// kHtmlFirstNewTag, the next one more. Such codes depend on the order of the page, so they can't
// be compared between two objects.
int32_t THtmlTagCodes::Code(std::string_view name) {
    std::string key = Lower(name);
    const auto found = codes_.find(key);
    if (found != codes_.end()) return found->second;
    codes_.emplace(std::move(key), next_);
    return next_++;
}

int32_t HtmlAttrCode(std::string_view name) {
    return Find(kHtmlAttrNames, kHtmlAttrCount, Lower(name));
}

int32_t HtmlCssCode(std::wstring_view name) {
    std::string key;
    key.reserve(name.size());
    for (wchar_t c : name) {
        // The table is pure ASCII, so a wider character rules out a match; leaving here also keeps
        // the cast to char below from folding it into some other letter.
        if (c > 127) return -1;
        key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return Find(kHtmlCssNames, kHtmlCssPropCount, key);
}

// Codes are positions in kHtmlTagNames: 5 is "area", 124 is "wbr". Names numbered at run time are
// in none of these sets.
bool HtmlIsVoid(int32_t tag) {
    // area, base, br, col, embed, hr, img, input, link, meta, param, source, track, wbr
    return InList(tag, {5, 10, 17, 24, 38, 58, 62, 63, 69, 73, 84, 98, 118, 124});
}

bool HtmlIsBlock(int32_t tag) {
    // address, article, aside, blockquote, body, canvas, dd, div, dl, dt, fieldset, figcaption, figure, footer,
    // form, header, hr, li, main, nav, noscript, ol, p, pre, section, table, td, tfoot, th, thead, tr, ul, video
    return IsHeading(tag) || InList(tag, {3, 6, 7, 15, 16, 19, 28, 34, 35, 36, 39, 40, 41, 43, 44, 57, 58, 68, 70, 75,
                                          77, 79, 83, 86, 95, 107, 109, 112, 113, 114, 117, 121, 123});
}

bool HtmlClosesP(int32_t tag) {
    // address, article, aside, blockquote, details, div, dl, fieldset, figcaption, figure, footer, form, header,
    // hr, main, nav, ol, p, pre, section, table, ul
    return IsHeading(tag) || InList(tag, {3, 6, 7, 15, 30, 34, 35, 39, 40, 41, 43, 44, 57, 58, 70, 75, 79, 83, 86, 95,
                                          107, 121});
}

// Needs kHtmlEntities sorted by byte value, upper case before lower. The name is compared as it
// stands, because references such as "Auml" and "auml" differ only in case.
int32_t HtmlEntityCode(std::string_view name) {
    const THtmlEntity* end = kHtmlEntities + kHtmlEntityCount;
    const THtmlEntity* at = std::lower_bound(kHtmlEntities, end, name, [](const THtmlEntity& e, std::string_view n) {
        return std::string_view(e.name) < n;
    });
    return at != end && name == at->name ? at->code : -1;
}

namespace {

// The named-colour table keyed as CSS writes its keywords: lower case, no spaces.
const std::unordered_map<std::wstring, uint32_t>& ColorKeywords() {
    static const std::unordered_map<std::wstring, uint32_t> map = [] {
        std::unordered_map<std::wstring, uint32_t> m;
        for (const TNamedColor& c : kNamedColors) {
            std::wstring key;
            for (const char* p = c.name; *p; ++p)
                if (*p != ' ') key += static_cast<wchar_t>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
            // emplace leaves an existing key alone, so when two table names reduce to the same
            // keyword the first one stands.
            m.emplace(key, c.color);
            // CSS gives both spellings; the table keeps one.
            const size_t gray = key.find(L"gray");
            // Replaces the four letters wherever they occur in the name: "Dark Gray" is stored as
            // "darkgray" and again as "darkgrey".
            if (gray != std::wstring::npos) m.emplace(key.substr(0, gray) + L"grey" + key.substr(gray + 4), c.color);
        }
        // Colours hold red in the low byte and blue in the high one, so cyan, green plus blue, is
        // 0xFFFF00.
        m.emplace(L"cyan", 0xFFFF00u);
        m.emplace(L"fuchsia", 0xFF00FFu);
        return m;
    }();
    return map;
}

}  // namespace

// The match is exact: the name must already be lower case and free of spaces. On false, color
// keeps the value it had.
bool HtmlColorByName(std::wstring_view name, uint32_t& color) {
    const auto& map = ColorKeywords();
    const auto it = map.find(std::wstring(name));
    if (it == map.end()) return false;
    color = it->second;
    return true;
}
