// The OpenDocument reader: text and paragraph properties, common, default and automatic styles, the notes
// configuration, and list and outline styles.
#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/odt/OdtNames.h"
#include "formats/odt/OdtReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/NameHash.h"
#include "foundation/strings/LanguageTags.h"
#include "foundation/xml/Xml.h"

namespace {

// Turns the styles of styles.xml and content.xml into the program's character, paragraph and list
// formats. ReadStylesXml drives the work: note options, defaults, common styles through ReadStyle,
// their parents, automatic styles, and the outline list last. ReadTextProps translates attributes
// for styles and list levels alike and writes just what it finds, so a field still undefined means
// "take the parent's". FindStyle connects styles by name over the growing records. The order
// matters: automatic styles are resolved against common ones that are already complete.
constexpr int16_t kIndentLimit = 31680;
// Stands for a colour left to the system. Transparent backgrounds, "font-color" underlines and
// values without a leading # end up here.
constexpr int32_t kAutomaticColor = static_cast<int32_t>(0xFF000000u);

// Limits before narrowing, so a large length cannot wrap round. As the limit is 31680, the result
// also cannot be -32768, which is kUndefined16 and would make a given value look absent.
int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -kIndentLimit, kIndentLimit));
}

// The first child of the name, else the shared empty element.
const TXML& ChildOf(const TXML& e, std::string_view name) {
    for (int i = 0; i < e.Count(); ++i)
        if (e.Child(i)->Name() == name) return *e.Child(i);
    // Has no attributes and no children, so callers can read from it without testing for null.
    return *XMLEmpty();
}

// The properties ReadTextProps knows, by their codes in the name table.
const int kBackgroundColor = OdtNameCode("fo:background-color"), kBreakBefore = OdtNameCode("fo:break-before"),
          kColor = OdtNameCode("fo:color"), kFontSize = OdtNameCode("fo:font-size"),
          kFontStyle = OdtNameCode("fo:font-style"), kFontVariant = OdtNameCode("fo:font-variant"),
          kFontWeight = OdtNameCode("fo:font-weight"), kHyphenate = OdtNameCode("fo:hyphenate"),
          kKeepTogether = OdtNameCode("fo:keep-together"), kKeepWithNext = OdtNameCode("fo:keep-with-next"),
          kLanguage = OdtNameCode("fo:language"), kLetterSpacing = OdtNameCode("fo:letter-spacing"),
          kLineHeight = OdtNameCode("fo:line-height"), kMarginBottom = OdtNameCode("fo:margin-bottom"),
          kMarginTop = OdtNameCode("fo:margin-top"), kMarginLeft = OdtNameCode("fo:margin-left"),
          kMarginRight = OdtNameCode("fo:margin-right"), kOrphans = OdtNameCode("fo:orphans"),
          kWidows = OdtNameCode("fo:widows"), kTextAlign = OdtNameCode("fo:text-align"),
          kTextIndent = OdtNameCode("fo:text-indent"), kTextShadow = OdtNameCode("fo:text-shadow"),
          kTextTransform = OdtNameCode("fo:text-transform"), kFontName = OdtNameCode("style:font-name"),
          kFontRelief = OdtNameCode("style:font-relief"), kLetterKerning = OdtNameCode("style:letter-kerning"),
          kLineHeightAtLeast = OdtNameCode("style:line-height-at-least"),
          kLineSpacing = OdtNameCode("style:line-spacing"), kTabStopDistance = OdtNameCode("style:tab-stop-distance"),
          kLineThroughStyle = OdtNameCode("style:text-line-through-style"),
          kLineThroughType = OdtNameCode("style:text-line-through-type"),
          kTextOutline = OdtNameCode("style:text-outline"), kTextPosition = OdtNameCode("style:text-position"),
          kTextScale = OdtNameCode("style:text-scale"), kUnderlineColor = OdtNameCode("style:text-underline-color"),
          kUnderlineStyle = OdtNameCode("style:text-underline-style"),
          kWindowFontColor = OdtNameCode("style:use-window-font-color");

int32_t HexAttr(const std::wstring& v) {
    return v.size() > 1 && v[0] == L'#' ? OdtParseHexColor(std::wstring_view(v).substr(1)) : kAutomaticColor;
}

// The whole value has to be a number: "12px", an empty string and a number beyond int all give
// def.
int ToInt(const std::wstring& v, int def) {
    try {
        size_t used = 0;
        const int n = std::stoi(v, &used);
        return used == v.size() ? n : def;
    } catch (...) {
        return def;
    }
}

}  // namespace

// Resolves a declared face name to a family name. content.xml is asked before styles.xml, and the
// first declaration found decides, even if its family is empty; then, as when there is no
// declaration, the name itself is used.
std::wstring TOdtReadState::FontFace(const std::wstring& name) const {
    for (const TXML* root : {ContentRoot, StylesRoot}) {
        const TXML* face = root->FindChild("office:font-face-decls")->FindChildWithAttr("style:font-face", "style:name", name);
        if (face->IsEmpty()) continue;
        std::wstring family = AttrOf(*face, "svg:font-family");
        // The attribute may be a quoted list of families in order of preference, of which the
        // first is taken: "'My Face', serif" gives My Face.
        family.erase(std::remove(family.begin(), family.end(), L'\''), family.end());
        family = family.substr(0, family.find(L','));
        while (!family.empty() && family.back() == L' ') family.pop_back();
        while (!family.empty() && family.front() == L' ') family.erase(0, 1);
        return family.empty() ? name : family;
    }
    return name;
}

// Collects the usable stops in Ctx.TabScratch and stores the index of the matching table. The
// scratch list is shared with ShiftTabs, so it is cleared first and holds nothing of use
// afterwards.
void TOdtReadState::ReadTabStops(const TXML& stops, TParFormatRec& pf) {
    TList& scratch = *Ctx.TabScratch;
    scratch.Clear();
    for (int i = 0; i < stops.Count(); ++i) {
        const TXML& t = *stops.Child(i);
        if (t.Name() != "style:tab-stop") continue;
        const int32_t pos = OdtLengthToTwips(AttrOf(t, "style:position"));
        // Drops stops at or left of the zero position, among them a stop whose position yields no
        // positive length.
        if (pos <= 0) continue;
        const std::wstring type = AttrOf(t, "style:type");
        const int kind = type == L"center" ? 1 : type == L"char" ? 3 : type == L"right" ? 2 : 0;
        const std::wstring lead = AttrOf(t, "style:leader-text");
        // The first character of the leader text picks the leader; one that is not a dot, hyphen
        // or underscore gives none.
        const int leader = lead.empty() ? 0 : lead[0] == L'-' ? 2 : lead[0] == L'.' ? 1 : lead[0] == L'_' ? 3 : 0;
        AddTabStop(scratch, PackTabStop(std::min(pos, kMaxTabPosition), kind, leader));
    }
    SortTabStops(scratch);
    pf.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(scratch));
}

// Goes through the attributes once, in the order they stand in the element, and sets the matching
// field of pf or cf. Both records are passed because paragraph and text properties share this
// code. Where two attributes write the same field, the later one wins; fields without an attribute
// keep what the caller put there.
void TOdtReadState::ReadTextProps(const TXML& props, TParFormatRec& pf, TCharFormatRec& cf) {
    for (int k = 0; k < props.AttrCount(); ++k) {
        const std::string& name = props.AttrName(k);
        const std::wstring& v = props.AttrValue(k);
        const int code = OdtNameCode(name);
        // Code 0 is a name the table does not know.
        if (code == 0) continue;
        // The value as bytes to compare with the names it may be: ASCII as is, anything else as a byte no name
        // holds, and a long value cut where no name reaches; equal to a name exactly when its UTF-8 would be.
        char narrow[32];
        const size_t length = std::min(v.size(), sizeof narrow);
        for (size_t i = 0; i < length; ++i) narrow[i] = v[i] < 128 ? static_cast<char>(v[i]) : '\xFF';
        const std::string_view vv(narrow, length);
        auto is = [code](int c) { return code == c; };
        const auto twips = [&v] { return OdtLengthToTwips(v); };
        // There is one field for both kinds of background, so a paragraph's background becomes the
        // highlight of its characters.
        if (is(kBackgroundColor)) cf[cpHighlight] = v == L"transparent" ? kAutomaticColor : HexAttr(v);
        else if (is(kBreakBefore)) pf.PageBreakBefore = vv == "page";
        else if (is(kColor)) cf[cpColor] = HexAttr(v);
        else if (is(kFontSize)) {
            int unit;
            const double num = OdtParseNumberUnit(v, unit);
            // Points are kept as half-points, so 10.5pt becomes 21. A percentage is kept as a
            // negative number, 80% as -80, until ReadStylesXml can measure it against a parent's
            // size. Other units leave the size undefined.
            if (unit == ouPt) cf[cpSize] = std::clamp(static_cast<int32_t>(std::lround(num * 2)), 2, 2000);
            else if (unit == ouPercent) cf[cpSize] = -std::clamp(static_cast<int32_t>(num), 1, 100000);
        } else if (is(kFontStyle)) cf[cpItalic] = vv != "normal";
        else if (is(kFontVariant)) {
            cf[cpSmallCaps] = vv == "small-caps";
            // Small capitals and all capitals exclude each other, so switching one on clears the
            // other; switching one off leaves the other alone. Shadow and outline are handled in
            // the same way below.
            if (cf[cpSmallCaps]) cf[cpAllCaps] = 0;
        } else if (is(kFontWeight)) {
            // Numeric weights are bold from 700 up.
            if (vv == "normal") cf[cpBold] = 0;
            else if (vv == "bold") cf[cpBold] = 1;
            else cf[cpBold] = ToInt(v, 400) >= 700;
        } else if (is(kHyphenate)) pf.NoHyphenation = vv != "true";
        else if (is(kKeepTogether)) pf.KeepTogether = vv == "always";
        else if (is(kKeepWithNext)) pf.KeepWithNext = vv == "always";
        else if (is(kLanguage)) {
            // "zxx" is the standard tag for text in no language.
            if (vv == "zxx") cf[cpLanguage] = 1024;
            else {
                std::wstring country;
                // The language is looked up together with its country, as in "en-US". Without a
                // country, or with a pair that is not known, it stays undefined and is inherited.
                if (props.GetAttr("fo:country", country)) {
                    const int id = LanguageTagToId(WideToUtf8(v) + "-" + WideToUtf8(country));
                    if (id > 0) cf[cpLanguage] = id;
                }
            }
        } else if (is(kLetterSpacing)) cf[cpSpacing] = vv == "normal" ? 0 : std::clamp(twips(), -31680, 31680);
        else if (is(kLineHeight)) {
            int unit;
            const double num = OdtParseNumberUnit(v, unit);
            if (unit == ouPercent) {
                // 240 is a single line, so 150% becomes 360 with the multiple flag set.
                pf.LineSpacing = Clamp16(static_cast<int32_t>(std::lround(240 * num / 100)));
                pf.LineSpacingMultiple = 1;
            } else {
                // A fixed height is stored as a negative number, which sets it apart from the
                // positive "at least" height further down: 12pt gives -240 here and 240 there.
                pf.LineSpacing = Clamp16(-twips());
                pf.LineSpacingMultiple = 0;
            }
        } else if (is(kMarginBottom)) pf.SpaceAfter = Clamp16(twips());
        else if (is(kMarginTop)) pf.SpaceBefore = Clamp16(twips());
        else if (is(kMarginLeft)) pf.LeftIndent = Clamp16(twips());
        else if (is(kMarginRight)) pf.RightIndent = Clamp16(twips());
        else if (is(kOrphans) || is(kWidows)) pf.WidowControl = ToInt(v, 0) != 0;
        else if (is(kTextAlign)) pf.Alignment = static_cast<int8_t>(vv == "center" ? 1 : (vv == "end" || vv == "right") ? 2 : vv == "justify" ? 3 : 0);
        else if (is(kTextIndent)) pf.FirstIndent = Clamp16(twips());
        else if (is(kTextShadow)) {
            cf[cpShadow] = vv != "none";
            if (cf[cpShadow]) cf[cpOutline] = 0;
        } else if (is(kTextTransform)) {
            cf[cpAllCaps] = vv == "uppercase";
            if (cf[cpAllCaps]) cf[cpSmallCaps] = 0;
        } else if (is(kFontName)) {
            const auto font = FontIndexes.try_emplace(v, 0);
            // The declarations and the font list are searched at the first use of a name; later
            // uses take the index from FontIndexes.
            if (font.second) font.first->second = FontManager().GetFontIndexW(FontFace(v), 1, true);
            cf[cpFont] = font.first->second;
        } else if (is(kFontRelief)) {
            cf[cpEmboss] = vv == "embossed";
            cf[cpEngrave] = vv == "engraved";
        } else if (is(kLetterKerning)) cf[cpKerning] = vv == "true" ? 20 : 0;
        else if (is(kLineHeightAtLeast)) {
            pf.LineSpacing = Clamp16(twips());
            pf.LineSpacingMultiple = 0;
        } else if (is(kLineSpacing)) {
            // The attribute gives the space between lines, to which a single line of 240 is added:
            // 2pt is 40 twips and gives 280.
            pf.LineSpacing = Clamp16(twips() + 240);
            pf.LineSpacingMultiple = 0;
        } else if (is(kTabStopDistance)) {
            // The model has one default tab distance for the document, so each style that gives a
            // positive one replaces the last.
            if (twips() > 0) Doc.DefaultTab = std::clamp(twips(), 15, 31680);
        } else if (is(kLineThroughStyle)) {
            cf[cpStrike] = vv != "none";
            if (vv == "none") cf[cpDoubleStrike] = 0;
        } else if (is(kLineThroughType)) {
            // A double line takes the place of the single one, not a place beside it.
            cf[cpStrike] = vv != "double" && vv != "none";
            cf[cpDoubleStrike] = vv == "double";
        } else if (is(kTextOutline)) {
            cf[cpOutline] = vv == "true";
            if (cf[cpOutline]) cf[cpShadow] = 0;
        } else if (is(kTextPosition)) cf[cpVertPos] = vv.rfind("super", 0) == 0 ? 1 : vv.rfind("sub", 0) == 0 ? 2 : 0;
        else if (is(kTextScale)) {
            int unit;
            cf[cpScale] = std::clamp(static_cast<int32_t>(std::lround(OdtParseNumberUnit(v, unit))), 1, 600);
        } else if (is(kUnderlineColor)) cf[cpUnderlineColor] = v == L"font-color" ? kAutomaticColor : HexAttr(v);
        else if (is(kUnderlineStyle)) {
            // Width, type and mode are fetched here, with the style, because the code depends on
            // their combination and they may stand before or after it in the element.
            const bool bold = AttrOf(props, "style:text-underline-width") == L"bold";
            const bool dbl = AttrOf(props, "style:text-underline-type") == L"double";
            const bool words = AttrOf(props, "style:text-line-through-mode") == L"skip-white-space" ||
                               AttrOf(props, "style:text-underline-mode") == L"skip-white-space";
            // For a solid line, words-only goes before double and double before bold, so a solid
            // line both double and bold gives 3. The other patterns take no account of words-only,
            // and just the wave has a double form.
            if (vv == "solid") cf[cpUnderline] = words ? 2 : dbl ? 3 : bold ? 6 : 1;
            else if (vv == "dotted") cf[cpUnderline] = bold ? 20 : 4;
            else if (vv == "dash") cf[cpUnderline] = bold ? 23 : 7;
            else if (vv == "long-dash") cf[cpUnderline] = bold ? 55 : 39;
            else if (vv == "dot-dash") cf[cpUnderline] = bold ? 25 : 9;
            else if (vv == "dot-dot-dash") cf[cpUnderline] = bold ? 26 : 10;
            else if (vv == "wave") cf[cpUnderline] = dbl ? 43 : bold ? 27 : 11;
            else if (vv == "none") cf[cpUnderline] = 0;
        } else if (is(kWindowFontColor)) {
            if (vv == "true") cf[cpColor] = kAutomaticColor;
        }
    }
    // Tab stops are a child element, not an attribute, so they are read after the loop. Without
    // that element the table stays undefined and the parent's can be taken.
    const TXML& stops = ChildOf(props, "style:tab-stops");
    if (!stops.IsEmpty()) ReadTabStops(stops, pf);
}

// Moves tab stops that are measured from the left indent so that they count from the margin: with
// an indent of 720, a stop at 1440 goes to 2160. The indent must be resolved before the call, as
// an undefined one leaves the stops where they are. Calling it twice on the same format would add
// the indent twice.
void TOdtReadState::ShiftTabs(TParFormatRec& pf) {
    if (!TabsRelative || pf.TabTable == kUndefined16 || pf.TabTable <= 0) return;
    if (pf.LeftIndent == kUndefined16 || pf.LeftIndent == 0) return;
    const TTabTable* table = TabManager().GetTable(pf.TabTable);
    if (!table) return;
    TList& scratch = *Ctx.TabScratch;
    scratch.Clear();
    for (int i = 0; i < table->Count(); ++i) {
        const TTabStop s = UnpackTabStop(table->IntAt(i));
        // Adding one amount to every position and limiting it keeps the sorted order, so no new
        // sort is needed.
        AddTabStop(scratch, PackTabStop(std::clamp<int32_t>(s.position + pf.LeftIndent, 0, kMaxTabPosition), s.kind, s.leader));
    }
    // The moved stops get a table index of their own; the old table is left as it was, since other
    // formats may refer to it.
    pf.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(scratch));
}

// Returns the position of the last style of that name, or -1. It first brings the list's index up
// to date, then tries two likely positions, then the hash table. A name must not change once it
// has been indexed, since its slot was chosen by the old name's hash.
int TOdtReadState::FindStyle(const std::vector<TOdtStyleInfo>& infos, bool prefix, const std::wstring& name) const {
    if (name.empty()) return -1;
    // Styles are only ever appended: the index takes the new ones, a later style of a name hiding an earlier.
    const std::vector<TOdtStyleInfo>* const lists[] = {&DocInfo, &CommonTextInfo, &AutoParInfo, &AutoTextInfo};
    // The list is recognised by its address, so infos must be one of the reader's four members; a
    // copy would find nothing.
    const auto which = std::find(std::begin(lists), std::end(lists), &infos) - std::begin(lists);
    if (which >= 4) return -1;
    TOdtStyleIndex& index = StyleIndexes[which];
    // A list shorter than its index has been emptied or replaced, so the index is built again from
    // the start.
    if (index.Size > infos.size()) index = {};
    if (index.Size < infos.size() && index.Slots.size() < infos.size() * 2) {
        // Grows by doubling: 100 styles need at least 200 slots and get 256. Setting Size to 0
        // makes the loop below enter every style again, because slots depend on the table's size.
        size_t slots = 64;
        while (slots < infos.size() * 2) slots *= 2;
        index.Slots.assign(slots, TOdtStyleSlot{});
        index.Hidden.clear();
        index.Size = 0;
    }
    // The slot count is a power of two, so this mask does the work of a remainder.
    const size_t mask = index.Slots.size() - 1;
    const auto hashOf = [](const std::wstring& n) {
        return HashName(reinterpret_cast<const char*>(n.data()), n.size() * sizeof(wchar_t));
    };
    index.Hidden.resize(infos.size(), 0);
    for (; index.Size < infos.size(); ++index.Size) {
        const std::wstring& n = infos[index.Size].Name;
        const uint32_t h = hashOf(n);
        size_t at = h & mask;
        // Stops at a free slot or at the slot of an earlier style with the same name. That slot is
        // then overwritten with the later position, and the earlier style is marked so that the
        // guesses below pass over it too.
        for (; index.Slots[at].Position >= 0; at = (at + 1) & mask) {
            const TOdtStyleSlot& slot = index.Slots[at];
            if (slot.Hash == h && infos[static_cast<size_t>(slot.Position)].Name == n) {
                index.Hidden[static_cast<size_t>(slot.Position)] = 1;
                break;
            }
        }
        index.Slots[at] = {h, static_cast<int32_t>(index.Size)};
    }
    if (index.Slots.empty()) return -1;
    // While a header or footer is read, the name gets the prefix under which ReadStyle stored the
    // automatic styles of styles.xml. So "P1" in a header and "P1" in the main text can be
    // different styles.
    const std::wstring prefixed = prefix && StoryMode == 3 ? L"_vmq_" + name : std::wstring();
    const std::wstring& key = prefix && StoryMode == 3 ? prefixed : name;
    // Automatic styles are written in the order the text first uses them: the style after the one found last is
    // asked for next more often than not, and it costs no probe of a table too large to stay in the cache.
    for (const int32_t guess : {index.Last + 1, index.Last}) {
        const auto at = static_cast<size_t>(guess);
        if (guess >= 0 && at < index.Size && !index.Hidden[at] && infos[at].Name == key) return index.Last = guess;
    }
    const uint32_t h = hashOf(key);
    // Must reach a free slot, as at least half the table is free; an unknown name therefore ends
    // the loop.
    for (size_t at = h & mask; index.Slots[at].Position >= 0; at = (at + 1) & mask) {
        const TOdtStyleSlot& slot = index.Slots[at];
        if (slot.Hash == h && infos[static_cast<size_t>(slot.Position)].Name == key) return index.Last = slot.Position;
    }
    return -1;
}

// Reads one paragraph or text style; other families and styles without a name are passed over.
// With autoStyles the result stays a record, otherwise it also becomes a style of the model. With
// prefix the record's name is changed so that it cannot hide a style of content.xml.
void TOdtReadState::ReadStyle(const TXML& e, bool autoStyles, bool prefix) {
    const std::wstring* nameAttr = e.FindAttr("style:name");
    const std::wstring* family = e.FindAttr("style:family");
    if (!nameAttr || nameAttr->empty() || !family || (*family != L"paragraph" && *family != L"text")) return;
    const std::wstring& name = *nameAttr;
    const bool paragraph = *family == L"paragraph";
    TStyleList* owner = paragraph ? DocStyles : CommonTextStyles;
    if (!owner) return;
    // An automatic style is read straight into its record; only a common one becomes a style of the model.
    TOdtStyleInfo common;
    // The reference points into the vector, so nothing may be appended to that vector until this
    // style is read.
    TOdtStyleInfo& info = autoStyles ? (paragraph ? AutoParInfo : AutoTextInfo).emplace_back() : common;
    info.Name = prefix ? L"_vmq_" + name : name;
    info.Parent = AttrOf(e, "style:parent-style-name");
    info.Next = AttrOf(e, "style:next-style-name");
    info.MasterPage = AttrOf(e, "style:master-page-name");
    // Starts from undefined fields, so that the record shows just what the style itself says and
    // inheritance can fill the rest.
    ClearCharFormat(info.Char);
    info.Par = UndefinedParFormat;
    ReadTextProps(ChildOf(e, "style:paragraph-properties"), info.Par, info.Char);
    ReadTextProps(ChildOf(e, "style:text-properties"), info.Par, info.Char);
    std::wstring level;
    // The file counts heading levels from 1, the model from 0, and 9 means no heading: "1" gives
    // 0, while a missing or unreadable level gives 9.
    info.Par.OutlineLevel = static_cast<int8_t>(
        OdtAttr(e, "style:default-outline-level", level) ? std::min(9, std::max(0, ToInt(level, 10) - 1)) : 9);
    if (autoStyles) return;
    auto* style = new TStyle(owner);
    const std::wstring display = AttrOf(e, "style:display-name");
    // The model shows the display name, while references within the package use the plain name
    // kept in the record.
    style->SetNames(name, display.empty() ? name : display);
    style->CharFormat = info.Char;
    style->ParFormat = info.Par;
    // The document's first style (a new document has one) takes the package's first paragraph style.
    if (paragraph && DocInfo.empty() && owner->Count() > 0) {
        // Assign copies the style's contents into the existing first one, so the temporary style
        // is deleted.
        owner->GetStyle(0)->Assign(*style);
        delete style;
    } else if (owner->AddStyle(style) < 0) {
        return;
    }
    (paragraph ? DocInfo : CommonTextInfo).resize(static_cast<size_t>(owner->Count()));
    (paragraph ? DocInfo : CommonTextInfo).back() = std::move(common);
}

// Handles both ways a level can state its position. With label alignment the indents are given
// outright. Otherwise they are added up from the space before and the label's size. LevelText and
// any indent from the text style must be in the level already, because the choice of Follow looks
// at them.
void TOdtReadState::ReadListLevelPosition(const TXML& props, TListLevel& level) {
    if (AttrOf(props, "text:list-level-position-and-space-mode") == L"label-alignment") {
        const TXML& a = *props.FindChild("style:list-level-label-alignment");
        const std::wstring follow = AttrOf(a, "text:label-followed-by");
        if (follow == L"space") level.Follow = 1;
        else if (follow == L"nothing") level.Follow = 2;
        const std::wstring align = AttrOf(a, "text:label-alignment");
        if (align == L"center") level.Justification = 1;
        else if (align == L"right") level.Justification = 2;
        std::wstring v;
        if (a.GetAttr("fo:margin-left", v)) level.ParFormat.LeftIndent = Clamp16(OdtLengthToTwips(v));
        if (a.GetAttr("fo:text-indent", v)) level.ParFormat.FirstIndent = Clamp16(OdtLengthToTwips(v));
        return;
    }
    // The label's width and distance count just for labels aligned at the end. A space before of
    // 360, a width of 240 and a distance of 120 then give an indent of 720; with another alignment
    // it is 360.
    int32_t a = 0;
    if (AttrOf(props, "fo:text-align") == L"end")
        a = OdtLengthToTwips(AttrOf(props, "text:min-label-width")) + OdtLengthToTwips(AttrOf(props, "text:min-label-distance"));
    const int32_t c = OdtLengthToTwips(AttrOf(props, "text:space-before"));
    if (a != 0 || c != 0) {
        level.ParFormat.LeftIndent = Clamp16(a + c);
        // Remembered by address, so the level must stay where it is in memory while the document
        // is read.
        RelativeLevels.insert(&level);
    }
    // Without an indent, a label that is empty or already ends in a space needs nothing after it;
    // any other label is followed by a space.
    if (level.ParFormat.LeftIndent != kUndefined16) level.Follow = 1;
    else level.Follow = (level.LevelText.empty() || level.LevelText.back() == L' ') ? 2 : 1;
}

// Fills the levels of a list from a list or outline style. Each level is built in layers: the
// named text style, then the label text and number format, then the level's own text properties,
// then its position. Later layers overwrite earlier ones, so their order matters.
void TOdtReadState::ReadListStyle(const TXML& style, TAutoList& list) {
    for (int i = 0; i < style.Count(); ++i) {
        const TXML& c = *style.Child(i);
        const std::string_view n = c.Name();
        const bool bullet = n == "text:list-level-style-bullet", image = n == "text:list-level-style-image";
        const bool number = n == "text:list-level-style-number" || n == "text:outline-level-style";
        if (!bullet && !image && !number) continue;
        const int levelNumber = ToInt(AttrOf(c, "text:level"), 0);
        // The model has nine levels. A level outside 1 to 9, or without a readable number, is
        // skipped and leaves the list's own values.
        if (levelNumber < 1 || levelNumber > 9) continue;
        const int L = levelNumber - 1;
        TListLevel& level = list.Levels[L];
        // An automatic text style goes before a common one of the same name. The pointers lead
        // into AutoTextInfo or the model's style and are used at once, before either can grow.
        const int s = FindStyle(AutoTextInfo, true, AttrOf(c, "text:style-name"));
        const TParFormatRec* textPar = s >= 0 ? &AutoTextInfo[static_cast<size_t>(s)].Par : nullptr;
        const TCharFormatRec* textChar = s >= 0 ? &AutoTextInfo[static_cast<size_t>(s)].Char : nullptr;
        if (!textPar) {
            const int k = FindStyle(CommonTextInfo, false, AttrOf(c, "text:style-name"));
            const TStyle* textStyle = k >= 0 && CommonTextStyles ? CommonTextStyles->StyleAt(k) : nullptr;
            if (textStyle) {
                textPar = &textStyle->ParFormat;
                textChar = &textStyle->CharFormat;
            }
        }
        if (textPar) {
            level.ParFormat = *textPar;
            level.CharFormat = *textChar;
            if (level.CharFormat[cpColor] != kUndefined && level.CharFormat[cpHighlight] != kUndefined)
                level.CharFormat[cpColor] = kUndefined;
        }
        if (bullet) {
            level.LevelText = AttrOf(c, "text:bullet-char");
            level.NumberFormat = 23;
        } else if (image) {
            // The text is one character whose code is the level itself, the same placeholder
            // numbered levels use for their number.
            level.LevelText = std::wstring(1, wchar_t(L));
            level.NumberFormat = 23;
        } else {
            const std::wstring f = AttrOf(c, "style:num-format");
            if (f.empty()) {
                // No number format means that no number is shown; a prefix and suffix are still
                // added below.
                level.NumberFormat = 255;
                level.LevelText.clear();
            } else {
                level.NumberFormat = f == L"a" ? 4 : f == L"A" ? 3 : f == L"i" ? 2 : f == L"I" ? 1 : 0;
                std::wstring text;
                const int k = std::clamp(ToInt(AttrOf(c, "text:display-levels"), 1), 1, 9);
                // Characters with the codes 0 to 8 stand for the numbers of the levels. At the
                // third level, where L is 2, two display levels give code 1, a dot and code 2,
                // which shows as "1.1". Asking for more levels than lie above starts at the first.
                for (int above = std::max(0, L - k + 1); above < L; ++above) {
                    text.push_back(static_cast<wchar_t>(above));
                    text.push_back(L'.');
                }
                text.push_back(static_cast<wchar_t>(L));
                level.LevelText = text;
            }
            level.LevelText = AttrOf(c, "style:num-prefix") + level.LevelText + AttrOf(c, "style:num-suffix");
            const int start = ToInt(AttrOf(c, "text:start-value"), 1);
            level.StartNumber = start < 0 ? 1 : start;
        }
        // Comes after the text style was copied, so the level's own properties win.
        ReadTextProps(*c.FindChild("style:text-properties"), level.ParFormat, level.CharFormat);
        ReadListLevelPosition(*c.FindChild("style:list-level-properties"), level);
        // Last, because it picks a font size to suit the picture, which the text properties would
        // otherwise overwrite.
        if (image) ReadImageBullet(c, level);
    }
}

// Must run before the body is read, which looks up its styles in the records made here. Afterwards
// the paragraph records are complete formats, while the automatic text records still hold just
// their own properties, to be laid over the paragraph they occur in.
void TOdtReadState::ReadStylesXml() {
    const TXML* office = StylesRoot->FindChild("office:styles");
    TSection* first = Doc.Sections.Count() > 0 ? static_cast<TSection*>(Doc.Sections[0]) : nullptr;
    // Note options go to the first section, once for footnotes and once for endnotes; an attribute
    // that is absent leaves the section's value.
    for (int k = 0; k < 2 && first; ++k) {
        const TXML* cfg = office->FindChildWithAttr("text:notes-configuration", "text:note-class",
                                                    k == 0 ? L"footnote" : L"endnote");
        if (cfg->IsEmpty()) continue;
        TNoteOptionsRec& o = k == 0 ? first->FootnoteOptions : first->EndnoteOptions;
        std::wstring v;
        if (cfg->GetAttr("style:num-format", v) && !v.empty())
            o.NumberFormat = v[0] == L'A' ? 3 : v[0] == L'I' ? 1 : v[0] == L'a' ? 4 : v[0] == L'i' ? 2 : 0;
        if (cfg->GetAttr("text:footnotes-position", v))
            o.Position = v == L"document" ? 3 : v == L"page" ? 1 : v == L"section" ? 0 : v == L"text" ? 2 : o.Position;
        if (cfg->GetAttr("text:start-numbering-at", v))
            o.Restart = static_cast<uint8_t>(v == L"chapter" ? 1 : v == L"page" ? 2 : 0);
        // The file's value counts from 0 and the model's from 1, so 0 or an unreadable value gives
        // 1. The limit keeps the sum at 32767 or below.
        if (cfg->GetAttr("text:start-value", v)) o.StartNumber = std::clamp(ToInt(v, 0), 0, 32766) + 1;
    }
    for (int i = 0; i < office->Count(); ++i) {
        const TXML& e = *office->Child(i);
        if (e.Name() == "style:default-style" && AttrOf(e, "style:family") == L"paragraph") {
            // The default style goes straight into the context's formats, which end every chain of
            // parents below.
            ReadTextProps(*e.FindChild("style:paragraph-properties"), Ctx.ParFormat, Ctx.CharFormat);
            ReadTextProps(*e.FindChild("style:text-properties"), Ctx.ParFormat, Ctx.CharFormat);
            ShiftTabs(Ctx.ParFormat);
        } else if (e.Name() == "style:style") {
            ReadStyle(e, false, false);
        }
    }
    FillUndefinedCharFormat(Ctx.CharFormat, DefaultCharFormat);
    // A percentage has nothing to refer to in the default style, so the program's default size is
    // used.
    if (Ctx.CharFormat[cpSize] < 0) Ctx.CharFormat[cpSize] = DefaultCharFormat[cpSize];
    FillUndefinedParFormat(Ctx.ParFormat, DefaultParFormat);
    const int n = static_cast<int>(DocInfo.size());
    // Parents are linked in a pass of their own because a style may name one that stands later in
    // the file. An unknown parent gives -1, and a style without a known next style is followed by
    // itself. Positions in DocInfo and DocStyles must agree here.
    for (int i = 0; i < n; ++i) {
        TStyle* s = DocStyles->GetStyle(i);
        s->Base = FindStyle(DocInfo, false, DocInfo[static_cast<size_t>(i)].Parent);
        const int next = FindStyle(DocInfo, false, DocInfo[static_cast<size_t>(i)].Next);
        s->Next = next >= 0 ? next : i;
        s->ParFormat.StyleIndex = static_cast<int16_t>(i);
        DocInfo[static_cast<size_t>(i)].Par.StyleIndex = static_cast<int16_t>(i);
    }
    FinishImportedStyles(Ctx);
    // Works out each common style's complete format on copies. The model's style keeps its own
    // properties, so that it goes on inheriting; just a percentage size and its tab stops are
    // replaced by final values. The record receives the complete format.
    for (int i = n - 1; i >= 0; --i) {
        TStyle* s = DocStyles->GetStyle(i);
        TOdtStyleInfo& info = DocInfo[static_cast<size_t>(i)];
        TCharFormatRec cf = s->CharFormat;
        TParFormatRec pf = s->ParFormat;
        int base = s->Base;
        // The chain is walked at most once round, whatever the parents say.
        for (int steps = 0; base >= 0 && base < n && steps < n; ++steps) {
            const TStyle* b = DocStyles->GetStyle(base);
            const int32_t own = b->CharFormat[cpSize];
            // Multiplies percentages up the chain until a real size is met. A style of 50% under
            // one of 80% under 24 half-points becomes -40 and then 9. A parent without a size is
            // passed over.
            if (cf[cpSize] != kUndefined && cf[cpSize] < 0 && own != kUndefined) {
                const int64_t pct = -int64_t(cf[cpSize]);
                cf[cpSize] = own < 0 ? -static_cast<int32_t>(std::min<int64_t>(pct * -own / 100, 100000))
                                     : static_cast<int32_t>(std::clamp<int64_t>(own * pct / 100, 2, 2000));
            }
            // Filled after the size step: a percentage taken over from this parent then refers to
            // the parent's own parents, not to the parent itself.
            FillUndefinedCharFormat(cf, b->CharFormat);
            FillUndefinedParFormat(pf, b->ParFormat);
            base = b->Base;
        }
        // The chain ended without a real size, so the percentage refers to the document's default
        // size.
        if (cf[cpSize] != kUndefined && cf[cpSize] < 0)
            cf[cpSize] = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Ctx.CharFormat[cpSize]) * -int64_t(cf[cpSize]) / 100, 2, 2000));
        FillUndefinedCharFormat(cf, Ctx.CharFormat);
        FillUndefinedParFormat(pf, Ctx.ParFormat);
        if (s->CharFormat[cpSize] != kUndefined && s->CharFormat[cpSize] < 0) s->CharFormat[cpSize] = cf[cpSize];
        pf.StyleIndex = static_cast<int16_t>(i);
        // Just stops the style defines itself are moved, by the complete indent, which may come
        // from a parent.
        if (s->ParFormat.TabTable != kUndefined16 && s->ParFormat.TabTable > 0) {
            ShiftTabs(pf);
            s->ParFormat.TabTable = pf.TabTable;
        }
        info.Char = cf;
        info.Par = pf;
    }
    // Without paragraph styles in the package the program's own set is used, with a record for
    // each so that positions in both lists still agree.
    if (DocInfo.empty()) {
        StyleManager().CopyStylesTo(*DocStyles);
        DocInfo.resize(static_cast<size_t>(DocStyles->Count()));
        for (int i = 0; i < DocStyles->Count(); ++i) {
            TOdtStyleInfo& info = DocInfo[static_cast<size_t>(i)];
            info.Name = DocStyles->GetStyle(i)->WideName();
            info.Char = DefaultCharFormat;
            info.Par = DefaultParFormat;
            info.Par.StyleIndex = static_cast<int16_t>(i);
        }
    }
    const TXML* contentAutos = ContentRoot->FindChild("office:automatic-styles");
    const TXML* stylesAutos = StylesRoot->FindChild("office:automatic-styles");
    // The records are large and there may be one per formatted span: counted first, they are never moved.
    size_t texts = 0, paragraphs = 0;
    IndexContentAutoStyles(texts, paragraphs);
    // Adds the automatic styles of styles.xml to the counts taken from content.xml, so that the
    // reserve below covers both parts.
    for (int i = 0; i < stylesAutos->Count(); ++i) {
        const TXML& e = *stylesAutos->Child(i);
        if (e.Name() != "style:style") continue;
        const std::wstring* family = e.FindAttr("style:family");
        texts += family && *family == L"text";
        paragraphs += family && *family == L"paragraph";
    }
    AutoTextInfo.reserve(texts);
    AutoParInfo.reserve(paragraphs);
    for (int i = 0; i < contentAutos->Count(); ++i)
        if (contentAutos->Child(i)->Name() == "style:style") ReadStyle(*contentAutos->Child(i), true, false);
    // Stored under prefixed names, since both parts may use the same names for different styles.
    for (int i = 0; i < stylesAutos->Count(); ++i)
        if (stylesAutos->Child(i)->Name() == "style:style") ReadStyle(*stylesAutos->Child(i), true, true);
    // One step to the parent is enough here, as the common records are complete by now. A parent
    // of 24 half-points and a size of 150% give 36. Without a known parent the document's defaults
    // are used, with style 0.
    for (int i = static_cast<int>(AutoParInfo.size()) - 1; i >= 0; --i) {
        TOdtStyleInfo& info = AutoParInfo[static_cast<size_t>(i)];
        const int base = FindStyle(DocInfo, false, info.Parent);
        TCharFormatRec cf = info.Char;
        TParFormatRec pf = info.Par;
        const TCharFormatRec& bc = base >= 0 ? DocInfo[static_cast<size_t>(base)].Char : Ctx.CharFormat;
        if (cf[cpSize] != kUndefined && cf[cpSize] < 0)
            cf[cpSize] = static_cast<int32_t>(std::clamp<int64_t>(int64_t(bc[cpSize]) * -int64_t(cf[cpSize]) / 100, 2, 2000));
        FillUndefinedCharFormat(cf, bc);
        FillUndefinedParFormat(pf, base >= 0 ? DocInfo[static_cast<size_t>(base)].Par : Ctx.ParFormat);
        pf.StyleIndex = static_cast<int16_t>(base >= 0 ? base : 0);
        // The test is on the style's own record, so stops taken from the parent are not moved
        // here.
        if (info.Par.TabTable != kUndefined16) ShiftTabs(pf);
        // A master page named by the common style also applies to paragraphs that use it through
        // an automatic style.
        if (info.MasterPage.empty() && base >= 0) info.MasterPage = DocInfo[static_cast<size_t>(base)].MasterPage;
        info.Char = cf;
        info.Par = pf;
    }
    const TXML* outline = office->FindChild("text:outline-style");
    // Read after the automatic styles, because its levels may name one of them for their text, and
    // after the common records were completed, so that the level's indents replace those worked
    // out above.
    if (!outline->IsEmpty()) {
        auto* list = new TAutoList;
        ReadListStyle(*outline, *list);
        Doc.AutoLists.Add(list);
        for (size_t i = 0; i < DocInfo.size(); ++i) {
            TOdtStyleInfo& info = DocInfo[i];
            const int level = DocStyles->GetStyle(static_cast<int>(i))->ParFormat.OutlineLevel;
            // Levels 0 to 8 are headings; 9 and an undefined level get no list.
            if (level < 0 || level > 8) continue;
            DocStyles->GetStyle(static_cast<int>(i))->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
            DocStyles->GetStyle(static_cast<int>(i))->ParFormat.ListLevel = static_cast<int8_t>(level);
            info.Par.AutoList = static_cast<int32_t>(list->Handle());
            info.Par.ListLevel = static_cast<int8_t>(level);
            const TParFormatRec& lf = list->Levels[level].ParFormat;
            // The indents go to the record alone; the model's style gets just the list and level.
            // An indent the level leaves undefined keeps the style's value.
            if (lf.FirstIndent != kUndefined16) info.Par.FirstIndent = lf.FirstIndent;
            if (lf.LeftIndent != kUndefined16) info.Par.LeftIndent = lf.LeftIndent;
        }
    }
}
