// The Word Open XML reader: paragraph, run, section, note and table properties into the model's records. Only
// what an element states is set; everything else keeps its value.
#include <algorithm>

#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/LanguageTags.h"
#include "foundation/xml/Xml.h"

namespace {

// Stands for "not stated" in the 16-bit fields. As an int16_t, 0x8000 is -32768, a value Clamp16
// cannot return.
constexpr int16_t kUndefined16 = static_cast<int16_t>(0x8000);

// The lower bound is -32767, not -32768, so that a clamped measure can never be taken for
// kUndefined16. An indent of 40000 becomes 32767 and one of -40000 becomes -32767.
int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32767, 32767));
}

// The paragraph flags are one byte wide. ToggleToParFlag maps the 32-bit toggle first, since a
// bare cast would just keep its low eight bits.
int8_t ParFlag(int32_t v) {
    return static_cast<int8_t>(ToggleToParFlag(v));
}

// The id is a w:numId: ReadNumbering stores that number in each list it adds to the document. The
// first match wins, and null tells ReadParProps that the paragraph has no list, so numbering has
// to be read before the paragraphs and styles that refer to it.
TAutoList* FindListById(TDoc& doc, int32_t id) {
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        if (list->ListNumber == id) return list;
    }
    return nullptr;
}

// "start" and "end" stand for left and right in a left-to-right paragraph.
int Alignment(const std::string& v) {
    // Distributed text has no value of its own here and is treated as justified.
    if (v == "both" || v == "distribute") return 3;
    if (v == "center") return 1;
    if (v == "left" || v == "start") return 0;
    if (v == "right" || v == "end") return 2;
    // An unknown word gives -1, which the callers test for so that they keep the alignment they
    // had.
    return -1;
}

}  // namespace

// Each border entry holds width, style, colour and distance, in the order in which ReadTableProps
// copies them to and from a TBorderRec. Everything gets a value here because the table reader
// changes only what an element states.
TDocxRowExtra::TDocxRowExtra() {
    for (auto& b : Borders) {
        b[0] = 10;
        b[1] = 255;
        b[2] = static_cast<int32_t>(0xFF000000u);
        b[3] = 0;
    }
    Shading = static_cast<int32_t>(0xFF000000u);
    Indent = 0;
    GridBefore = 0;
}

// Fills the gaps in the target from the source; what the target already states wins. Tab stops are
// the exception, as both sets are joined. It serves for a list level under a paragraph and for a
// base style under a derived one, so calls must go from the nearest source to the farthest.
void MergeParFormat(TParFormatRec& target, const TParFormatRec& source) {
    // With no tabs of its own the target shares the source's table by index, and stays undefined
    // if the source is undefined too.
    if (target.TabTable == kUndefined16) {
        target.TabTable = source.TabTable;
    } else if (source.TabTable > 0 && source.TabTable != kUndefined16 && target.TabTable != source.TabTable) {
        // Tables are read through const pointers and named by index, so the union is built in a
        // separate list and then looked up as a table of its own.
        TList stops;
        if (const TTabTable* own = TabManager().GetTable(target.TabTable))
            for (int i = 0; i < own->Count(); ++i) stops.AddInt(own->IntAt(i));
        // Only the position decides whether a stop is a duplicate. With 720 and 1440 in the target
        // and 1440 and 2880 in the source, the result is 720, 1440 and 2880, and 1440 keeps the
        // target's kind and leader. A "clear" stop in the target therefore also keeps the source's
        // stop at that position out.
        if (const TTabTable* more = TabManager().GetTable(source.TabTable))
            for (int i = 0; i < more->Count(); ++i)
                if (!HasTabStopAt(stops, TabStopPosition(more->IntAt(i)))) AddTabStop(stops, more->IntAt(i));
        // AddTabStop is followed by a sort wherever a table is made from a list here and in
        // ReadTabs, so that the same stops are looked up in the same order.
        SortTabStops(stops);
        target.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
    }
    FillUndefinedParFormat(target, source);
}

// Takes out the stops of kind 5, which serve only to cancel inherited ones. It has to run after
// the last MergeParFormat: if a style clears 720 and its base sets 720, the merge needs the clear
// stop to block the base's, and removing it earlier would let that stop back in.
void RemoveClearTabs(TParFormatRec& f) {
    // Covers both 0 and kUndefined16, which is negative.
    if (f.TabTable < 1) return;
    const TTabTable* table = TabManager().GetTable(f.TabTable);
    if (!table) return;
    bool any = false;
    TList kept;
    for (int i = 0; i < table->Count(); ++i) {
        if (UnpackTabStop(table->IntAt(i)).kind == 5)
            any = true;
        else
            kept.AddInt(table->IntAt(i));
    }
    // The index changes only if a stop was dropped. The kept stops are copied in table order, so
    // they need no new sort.
    if (any) f.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(kept));
}

// Entry i of the ids belongs to style i of the list. The search runs from the back, so among
// styles with the same id the last one wins, and the comparison is exact, including case.
int TDocxReader::FindStyleById(const TStyleList& styles, const std::vector<TDocxStyleIds>& ids,
                               const std::wstring& id) const {
    // Entries of styles that came with no id would otherwise match a reference that is missing,
    // and a style without w:basedOn would get a base.
    if (id.empty()) return -1;
    // The shorter of the two lengths bounds the search, so an index found here is valid in both
    // the list and the ids.
    const int n = std::min<int>(styles.Count(), static_cast<int>(ids.size()));
    for (int i = n - 1; i >= 0; --i)
        if (ids[i].Id == id) return i;
    return -1;
}

// Replaces the whole tab table of the format with the element's stops; joining them with inherited
// ones is left to MergeParFormat. The working list belongs to the shared context, and its content
// lasts only until the next call.
void TDocxReader::ReadTabs(const TXML& tabs, TParFormatRec& f) {
    TList& scratch = *Ctx.TabScratch;
    scratch.Clear();
    bool added = false;
    for (int i = 0; i < tabs.Count(); ++i) {
        const TXML& tab = *tabs.Child(i);
        // A stop without a position cannot be placed, so it is passed over instead of landing at
        // 0.
        if (tab.Name() != "w:tab" || !HasAttr(tab, "w:pos")) continue;
        const std::string val = ReadVal(tab);
        int kind;
        // "clear" is kept as a stop of kind 5 and not acted on here, because the stop it cancels
        // may sit in a base style or list level that is merged later. Values not named here drop
        // the stop.
        if (val == "left" || val == "start") kind = 0;
        else if (val == "center") kind = 1;
        else if (val == "right" || val == "end") kind = 2;
        else if (val == "decimal") kind = 3;
        else if (val == "bar") kind = 4;
        else if (val == "clear") kind = 5;
        else continue;
        std::string leaderName;
        tab.GetWordAttr("leader", leaderName);
        int leader = 0;
        // Leaders the model lacks take the nearest one it has: a middle dot becomes dots and a
        // heavy line an underscore. The rest give no leader.
        if (leaderName == "dot" || leaderName == "middleDot") leader = 1;
        else if (leaderName == "hyphen") leader = 2;
        else if (leaderName == "underscore" || leaderName == "heavy") leader = 3;
        // The position is bounded before packing because position, kind and leader share one
        // integer. A negative position becomes 0.
        const int32_t pos = std::clamp(WordIntAttr(tab, "pos", 0), 0, kMaxTabPosition);
        AddTabStop(scratch, PackTabStop(pos, kind, leader));
        added = true;
    }
    if (added) {
        SortTabStops(scratch);
        f.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(scratch));
    } else {
        // With no usable stop the table is left undefined, not empty, so that a later merge can
        // still bring in inherited stops.
        f.TabTable = kUndefined16;
    }
}

// Reads over the values the border already has, so the caller chooses the defaults by filling the
// record first. An attribute that is absent, or a style name without a code, leaves its field
// alone.
void TDocxReader::ReadBorder(const TXML& e, TBorderRec& border) {
    std::string v;
    if (e.GetWordAttr("val", v)) {
        const int32_t style = BorderStyleCode(v);
        if (style >= 0) border.Style = style;
    }
    // w:sz counts eighths of a point and the model twips, 20 to a point. A size of 4, half a
    // point, gives 4 * 20 / 8 = 10, and the integer division turns 5 into 12.
    if (HasAttr(e, "w:sz")) border.Width = WordIntAttr(e, "sz", 4) * 20 / 8;
    if (e.GetWordAttr("color", v)) border.Color = ParseDocxColor(v);
    // w:space is in points. The limit of 1584 points is 31680 twips, the bound used for most
    // measures here.
    if (HasAttr(e, "w:space")) border.Distance = std::clamp(WordIntAttr(e, "space", 0), 0, 1584) * 20;
}

// Cell borders have their own record type, so the current values go into a TBorderRec, are read
// over and come back. Starting from them is what keeps the unstated fields.
void TDocxReader::ReadCellBorder(const TXML& e, TCellBorder& border) {
    TBorderRec b{border.Width, border.Style, border.Color, border.Distance};
    ReadBorder(e, b);
    // ReadBorder puts no bound on the width, so it is done on the way back.
    border.Width = std::clamp(b.Width, 0, 31680);
    border.Style = b.Style;
    border.Color = b.Color;
    border.Distance = b.Distance;
}

// Serves document defaults, styles and list levels as well as paragraphs. Children are taken in
// document order, so a repeated element overrides the earlier one. StyleToggles must be set while
// a style is read, as it changes how toggles and a missing w:numId are understood. With applyList
// the list level's format fills what is still undefined at the end.
void TDocxReader::ReadParProps(TParFormatRec& f, const TXML& pPr, bool applyList) {
    for (int i = 0; i < pPr.Count(); ++i) {
        const TXML& c = *pPr.Child(i);
        switch (DocxElementCode(c)) {
            case deContextualSpacing: f.ContextualSpacing = ParFlag(ReadDocxBool(c, StyleToggles)); break;
            // The drop cap goes into the reader's own DropCap, not into the format. A frame
            // without one resets the kind to 0 but leaves the old line count and distance, so they
            // count only when Kind is not 0.
            case deFramePr: {
                std::string kind;
                c.GetWordAttr("dropCap", kind);
                DropCap.Kind = kind == "drop" ? 1 : kind == "margin" ? 2 : 0;
                if (DropCap.Kind) {
                    DropCap.Lines = WordIntAttr(c, "lines", 0);
                    DropCap.Distance = WordIntAttr(c, "hSpace", 0);
                }
                break;
            }
            case deInd:
                // "start" and "end" are looked at only when "left" and "right" are absent. Testing
                // for the attribute keeps a stated 0, which cancels an inherited indent, apart
                // from no statement at all.
                if (HasAttr(c, "w:left")) f.LeftIndent = Clamp16(WordIntAttr(c, "left", 0));
                else if (HasAttr(c, "w:start")) f.LeftIndent = Clamp16(WordIntAttr(c, "start", 0));
                if (HasAttr(c, "w:right")) f.RightIndent = Clamp16(WordIntAttr(c, "right", 0));
                else if (HasAttr(c, "w:end")) f.RightIndent = Clamp16(WordIntAttr(c, "end", 0));
                if (HasAttr(c, "w:firstLine")) f.FirstIndent = Clamp16(WordIntAttr(c, "firstLine", 0));
                // A hanging indent is a negative first-line indent: hanging 360 is stored as -360.
                // It is read after w:firstLine, so it wins when both are present.
                if (HasAttr(c, "w:hanging")) f.FirstIndent = Clamp16(-WordIntAttr(c, "hanging", 0));
                break;
            case deJc: {
                const int a = Alignment(ReadVal(c));
                if (a >= 0) f.Alignment = static_cast<int8_t>(a);
                break;
            }
            case deKeepLines: f.KeepTogether = ParFlag(ReadDocxBool(c, StyleToggles)); break;
            case deKeepNext: f.KeepWithNext = ParFlag(ReadDocxBool(c, StyleToggles)); break;
            case dePageBreakBefore: f.PageBreakBefore = ParFlag(ReadDocxBool(c, StyleToggles)); break;
            case deSuppressAutoHyphens: f.NoHyphenation = ParFlag(ReadDocxBool(c, StyleToggles)); break;
            case deSuppressLineNumbers: f.NoLineNumbers = ParFlag(ReadDocxBool(c, StyleToggles)); break;
            // A toggle in a one-byte property: mapped like the others, so a style's value survives.
            case deWidowControl: f.WidowControl = ParFlag(ReadDocxBool(c, StyleToggles)); break;
            case deNumPr: {
                // FindChild is relied on to give an element even when the child is missing;
                // IsEmpty tells the two cases apart.
                const TXML* numId = c.FindChild("w:numId");
                int32_t level = 0;
                ParseDocxInt(ReadVal(*c.FindChild("w:ilvl")), level);
                level = std::clamp(level, 0, 8);
                // A style may state only a level. Its list then stays undefined, so that the base
                // style's list can fill it in.
                if (StyleToggles && numId->IsEmpty()) {
                    f.AutoList = kUndefined;
                } else {
                    // Outside a style a missing w:numId counts as 0, like a stated one: the
                    // paragraph is in no list, even if its style has one. An id without a list
                    // gives the same result. The format keeps the list's handle, not a pointer.
                    int32_t id = 0;
                    ParseDocxInt(ReadVal(*numId), id);
                    TAutoList* list = id ? FindListById(Doc, id) : nullptr;
                    f.AutoList = list ? static_cast<int32_t>(list->Handle()) : 0;
                }
                f.ListLevel = static_cast<int8_t>(level);
                break;
            }
            case deOutlineLvl: {
                int32_t n = 0;
                ParseDocxInt(ReadVal(c), n);
                // The format numbers outline levels from 0, and 9 stands for body text.
                f.OutlineLevel = static_cast<int8_t>(std::clamp(n, 0, 9));
                break;
            }
            case dePBdr: {
                // Starts from a fresh set, so the element replaces all borders of the paragraph at
                // once and sides it leaves out are not inherited. The order of kSides must match
                // the indexes of set.Borders.
                TBorderSetRec set;
                InitBorderSet(set);
                static const char* const kSides[] = {"w:left", "w:top", "w:right", "w:bottom", "w:between"};
                for (int s = 0; s < kBorderSideCount; ++s) {
                    const TXML* side = c.FindChild(kSides[s]);
                    if (!side->IsEmpty()) ReadBorder(*side, set.Borders[s]);
                }
                f.BorderSet = static_cast<int16_t>(InternBorderSet(set));
                break;
            }
            case dePStyle: {
                std::wstring id;
                c.GetWordAttrW("val", id);
                const int index = FindStyleById(Doc.GetStyles(), StyleIds, id);
                // An unknown id falls back to style 0, the place where ReadStyles puts the default
                // paragraph style.
                f.StyleIndex = static_cast<int16_t>(index < 0 ? 0 : index);
                break;
            }
            case deShd: ReadShading(c, f.BackColor); break;
            case deSpacing: {
                bool autoSpace = false;
                // Automatic spacing is stored as -20 and wins over a w:before given beside it;
                // w:after below works the same way.
                if (ReadWordBoolAttr(c, "beforeAutospacing", autoSpace) && autoSpace)
                    f.SpaceBefore = -20;
                else if (HasAttr(c, "w:before"))
                    f.SpaceBefore = Clamp16(WordIntAttr(c, "before", 0));
                autoSpace = false;
                if (ReadWordBoolAttr(c, "afterAutospacing", autoSpace) && autoSpace)
                    f.SpaceAfter = -20;
                else if (HasAttr(c, "w:after"))
                    f.SpaceAfter = Clamp16(WordIntAttr(c, "after", 0));
                if (HasAttr(c, "w:line")) {
                    int32_t line = WordIntAttr(c, "line", 0);
                    // A line value of 0 is taken as 240, which is single spacing when the rule is
                    // "auto".
                    if (line == 0) line = 240;
                    line = std::clamp(line, -31680, 31680);
                    std::string rule;
                    // Under "auto" the value counts 240ths of a line, so 360 means one and a half
                    // lines. Under the other rules it is in twips, and the sign tells them apart:
                    // "exact" 280 is stored as -280, "atLeast" 280 as 280. The clamp to 31680
                    // above lets the value fit in an int16_t.
                    if (c.GetWordAttr("lineRule", rule) && rule != "auto") {
                        f.LineSpacingMultiple = 0;
                        if (rule == "exact") line = -std::abs(line);
                    } else {
                        f.LineSpacingMultiple = 1;
                    }
                    f.LineSpacing = static_cast<int16_t>(line);
                }
                break;
            }
            case deTabs: ReadTabs(c, f); break;
            default:
                // The element's presence alone marks the heading as collapsed. It counts only for
                // a paragraph's own properties in the main text outside tables; the document flag
                // records that there is at least one.
                if (InBodyParProps && !Doc.GetStateFlag(sfReadOutsideMain) && !Doc.GetStateFlag(sfReadInTable) &&
                    c.Name() == "w15:collapsed") {
                    f.Collapsed = 1;
                    Doc.SetStateFlag(sfHasCollapsedHeadings, true);
                }
                break;
        }
    }
    // Done after the loop because the list, the level and the direct indents may come in any
    // order. Merging fills only undefined fields, so direct formatting wins over the list level.
    if (applyList && f.AutoList != 0 && f.AutoList != kUndefined && f.ListLevel >= 0 && f.ListLevel < 9) {
        if (auto* list = ObjectOf<TAutoList>(static_cast<THandle>(f.AutoList)))
            MergeParFormat(f, list->Levels[f.ListLevel].ParFormat);
    }
}

// Works like ReadParProps, for run properties. The toggles are stored as ReadDocxBool returns
// them, without the mapping the one-byte paragraph flags need.
void TDocxReader::ReadRunProps(TCharFormatRec& f, const TXML& rPr) {
    for (int i = 0; i < rPr.Count(); ++i) {
        const TXML& c = *rPr.Child(i);
        const int code = DocxElementCode(c);
        switch (code) {
            case deB: f[cpBold] = ReadDocxBool(c, StyleToggles); break;
            case deI: f[cpItalic] = ReadDocxBool(c, StyleToggles); break;
            case deStrike: f[cpStrike] = ReadDocxBool(c, StyleToggles); break;
            case deDstrike: f[cpDoubleStrike] = ReadDocxBool(c, StyleToggles); break;
            case deSmallCaps: f[cpSmallCaps] = ReadDocxBool(c, StyleToggles); break;
            case deCaps: f[cpAllCaps] = ReadDocxBool(c, StyleToggles); break;
            case deShadow: f[cpShadow] = ReadDocxBool(c, StyleToggles); break;
            case deOutline: f[cpOutline] = ReadDocxBool(c, StyleToggles); break;
            case deEmboss: f[cpEmboss] = ReadDocxBool(c, StyleToggles); break;
            case deImprint: f[cpEngrave] = ReadDocxBool(c, StyleToggles); break;
            case deColor: f[cpColor] = ParseDocxColor(ReadVal(c)); break;
            case deHighlight: f[cpHighlight] = HighlightColor(ReadVal(c)); break;
            // Run shading and w:highlight share one property, so whichever comes later can
            // overwrite the other.
            case deShd: ReadShading(c, f[cpHighlight]); break;
            case deSz: {
                int32_t n;
                // Sizes stay in half-points: 24 is 12 points. One outside 2 to 2000 is ignored,
                // not clamped, so the inherited size stays.
                if (ParseDocxInt(ReadVal(c), n) && n >= 2 && n <= 2000) f[cpSize] = n;
                break;
            }
            case deU: {
                const int32_t kind = UnderlineCode(ReadVal(c));
                if (kind >= 0) f[cpUnderline] = kind;
                std::string color;
                // The colour is taken even when the underline kind is missing or unknown, as a
                // style or base may supply the kind.
                if (c.GetWordAttr("color", color)) f[cpUnderlineColor] = ParseDocxColor(color);
                break;
            }
            case deVertAlign: {
                const std::string v = ReadVal(c);
                // Any other value, such as "baseline", gives 0, which cancels a raised or lowered
                // position from a style.
                f[cpVertPos] = v == "superscript" ? 1 : v == "subscript" ? 2 : 0;
                break;
            }
            case deW: {
                int32_t n;
                if (ParseDocxInt(ReadVal(c), n) && n > 0 && n <= 600) f[cpScale] = n;
                break;
            }
            case deSpacing: {
                int32_t n = 0;
                ParseDocxInt(ReadVal(c), n);
                f[cpSpacing] = std::clamp(n, -31680, 31680);
                break;
            }
            case dePosition: {
                int32_t n = 0;
                ParseDocxInt(ReadVal(c), n);
                // w:position is in half-points and is halved: 6 becomes 3. The division cuts
                // toward zero, so -3 becomes -1.
                f[cpOffset] = std::clamp(n, -3168, 3168) / 2;
                break;
            }
            case deKern:
            case deKerning: {
                int32_t n = 0;
                ParseDocxInt(ReadVal(c), n);
                f[cpKerning] = std::clamp(n, 0, 3276);
                break;
            }
            case deLang: {
                const int id = LanguageTagToId(ReadVal(c));
                // Ids up to 1024 are ignored, which keeps 1024 free for text marked w:noProof.
                if (id > 1024) f[cpLanguage] = id;
                break;
            }
            case deNoProof:
                // Text without proofing has no property of its own and is stored as language 1024.
                // A w:noProof that is switched off leaves the language as it is.
                if (ReadDocxBool(c, StyleToggles) == 1) f[cpLanguage] = 1024;
                break;
            case deRStyle: {
                std::wstring id;
                c.GetWordAttrW("val", id);
                // The index points into the imported character styles, not into the document's
                // paragraph styles. Without such a list, or with an unknown id, it is -1.
                f[cpCharStyle] = Ctx.ImportedStyles ? FindStyleById(*Ctx.ImportedStyles, CharStyleIds, id) : -1;
                break;
            }
            case deRFonts: {
                std::wstring name;
                // Three sources may set the font, each overriding the one before: the plain name,
                // the theme font and, if the hint asks for it, the East Asian font.
                if (c.GetAttr("w:ascii", name) && !name.empty())
                    f[cpFont] = FontIndexOf(name);
                // Only the first East Asian name is remembered; later runs with the hint use it
                // even when they name another.
                if (c.GetAttr("w:eastAsia", name) && EastAsiaFont.empty()) EastAsiaFont = name;
                const std::string theme = Attr(c, "w:asciiTheme");
                // The theme names come from ReadSettings. If the theme gave none, the string is
                // empty and the plain name above stands.
                const std::wstring themed = theme == "minorHAnsi" ? MinorFont : theme == "majorHAnsi" ? MajorFont : L"";
                if (!themed.empty()) f[cpFont] = FontManager().GetFontIndexW(themed, DefaultCharset(), true);
                if (Attr(c, "w:hint") == "eastAsia" && !EastAsiaFont.empty())
                    f[cpFont] = FontManager().GetFontIndexW(EastAsiaFont, DefaultCharset(), true);
                break;
            }
            default:
                if (c.Name() == "vmq:hilite") {
                    int32_t n;
                    // The program's own element carries the colour as a number in its text, not in
                    // w:val. Text that cannot be read gives 0xFF000000.
                    f[cpHighlight] = ParseDocxInt(c.Text(), n) ? n : static_cast<int32_t>(0xFF000000u);
                }
                break;
        }
    }
}

// Used for the document-wide options from the settings and for a section's own. An unknown
// position keeps the old one, while an unknown number format or restart falls to 0.
void TDocxReader::ReadNoteOptions(TNoteOptionsRec& o, const TXML& e) {
    for (int i = 0; i < e.Count(); ++i) {
        const TXML& c = *e.Child(i);
        const std::string v = ReadVal(c);
        switch (DocxElementCode(c)) {
            case dePos:
                if (v == "pageBottom") o.Position = 1;
                else if (v == "beneathText") o.Position = 2;
                else if (v == "sectEnd") o.Position = 0;
                else if (v == "docEnd") o.Position = 3;
                break;
            case deNumFmt:
                o.NumberFormat = v == "upperRoman" ? 1 : v == "lowerRoman" ? 2 : v == "upperLetter" ? 3
                               : v == "lowerLetter" ? 4 : v == "chicago" ? 9 : 0;
                break;
            case deNumStart: {
                int32_t n = 1;
                if (!ParseDocxInt(v, n)) n = 1;
                o.StartNumber = std::clamp(n, 0, 32767);
                break;
            }
            case deNumRestart: o.Restart = v == "eachSect" ? 1 : v == "eachPage" ? 2 : 0; break;
            default: break;
        }
    }
}

// Fills the last section of the document, so the section must have been added before the call;
// with none there is nothing to do.
void TDocxReader::ReadSectPr(const TXML& sectPr) {
    auto* section = static_cast<TSection*>(Doc.Sections.Last());
    if (!section) return;
    // The document-wide options go in first, so that the section's own w:footnotePr and
    // w:endnotePr can override them below.
    if (FootnoteOptions) section->FootnoteOptions = *FootnoteOptions;
    if (EndnoteOptions) section->EndnoteOptions = *EndnoteOptions;
    TSectionFormatRec& format = section->Format;
    TPageParamsRec& page = section->PageParams;
    int columnsRead = 0;
    for (int i = 0; i < sectPr.Count(); ++i) {
        TXML& c = *sectPr.Child(i);
        switch (DocxElementCode(c)) {
            case deCols: {
                bool flag = false;
                if (ReadWordBoolAttr(c, "equalWidth", flag)) format.EqualWidths = flag;
                if (HasAttr(c, "w:num")) format.ColumnCount = std::clamp(WordIntAttr(c, "num", 1), 1, kMaxColumns);
                if (ReadWordBoolAttr(c, "sep", flag)) format.LineBetween = flag;
                if (HasAttr(c, "w:space")) format.Spacing = std::clamp(WordIntAttr(c, "space", 720), 0, 31680);
                // Needs w:equalWidth to be settled already, hence its place after the attributes.
                // Single columns are read only when the widths differ.
                if (!format.EqualWidths) {
                    for (int k = 0; k < c.Count(); ++k) {
                        const TXML& col = *c.Child(k);
                        if (col.Name() != "w:col") continue;
                        const int32_t width = WordIntAttr(col, "w", 0);
                        // Past the model's columns the rest is left out.
                        if (width == 0 || columnsRead >= kMaxColumns) continue;
                        format.Columns[columnsRead].Width = std::clamp(width, 0, 31680);
                        if (HasAttr(col, "w:space"))
                            format.Columns[columnsRead].Spacing = std::clamp(WordIntAttr(col, "space", 720), 0, 31680);
                        ++columnsRead;
                    }
                }
                break;
            }
            case deFootnotePr: ReadNoteOptions(section->FootnoteOptions, c); break;
            case deEndnotePr: ReadNoteOptions(section->EndnoteOptions, c); break;
            case deHeaderReference:
            case deFooterReference: {
                const bool header = DocxElementCode(c) == deHeaderReference;
                const std::string type = Attr(c, "w:type");
                // Headers use slots 0, 1 and 4 for even, default and first pages, footers 2, 3 and
                // 5. A missing or unknown type counts as default.
                const int slot = header ? (type == "even" ? 0 : type == "first" ? 4 : 1)
                                        : (type == "even" ? 2 : type == "first" ? 5 : 3);
                ReadHeaderFooter(slot, AttrW(c, "r:id"));
                break;
            }
            case deLnNumType: {
                TLineNumberingRec& ln = page.LineNumbering;
                // Unlike most elements here, this one sets all its fields: an absent attribute
                // resets its field instead of keeping it.
                int32_t n = WordIntAttr(c, "countBy", 0);
                ln.Step = n >= 0 && n <= 100 ? n : 0;
                n = WordIntAttr(c, "distance", 0);
                ln.Distance = n >= 0 && n <= 31680 ? n : 0;
                const std::string restart = Attr(c, "w:restart");
                ln.Restart = restart == "newSection" ? 1 : restart == "continuous" ? 2 : 0;
                n = WordIntAttr(c, "start", 0);
                // The format counts from 0 and the model from 1, so a start of 0 gives 1 and 4
                // gives 5. The bound keeps the result at 32767 or below, and values out of range
                // give 1.
                ln.Start = n >= 0 && n < 32767 ? n + 1 : 1;
                break;
            }
            case deNoEndnote: page.NoEndnotesHere = static_cast<uint8_t>(ReadDocxBool(c, false)); break;
            case dePgMar:
                // A negative top or bottom margin loses its sign: -1440 becomes 1440. Clamping
                // comes first because std::abs has no defined result for the smallest int.
                if (HasAttr(c, "w:top")) page.TopMargin = std::abs(std::clamp(WordIntAttr(c, "top", 1440), -31680, 31680));
                if (HasAttr(c, "w:bottom"))
                    page.BottomMargin = std::abs(std::clamp(WordIntAttr(c, "bottom", 1440), -31680, 31680));
                if (HasAttr(c, "w:left")) page.LeftMargin = WordIntAttr(c, "left", 1440);
                if (HasAttr(c, "w:right")) page.RightMargin = WordIntAttr(c, "right", 1440);
                if (HasAttr(c, "w:header")) page.HeaderDistance = WordIntAttr(c, "header", 720);
                if (HasAttr(c, "w:footer")) page.FooterDistance = WordIntAttr(c, "footer", 720);
                break;
            case dePgNumType: {
                if (HasAttr(c, "w:start")) section->PageNumbering.Start = WordIntAttr(c, "start", -1);
                if (HasAttr(c, "w:fmt")) {
                    const std::string fmt = Attr(c, "w:fmt");
                    // These format codes are not those of ReadNoteOptions: 1 is lower-case letters
                    // here but upper-case Roman there.
                    section->PageNumbering.Format = fmt == "lowerLetter" ? 1 : fmt == "upperLetter" ? 2
                                                  : fmt == "lowerRoman" ? 3 : fmt == "upperRoman" ? 4 : 0;
                }
                break;
            }
            case dePgSz:
                // Width and height are stored as stated and not swapped for landscape, which only
                // sets the flag.
                if (HasAttr(c, "w:w")) page.PageWidth = WordIntAttr(c, "w", 12240);
                if (HasAttr(c, "w:h")) page.PageHeight = WordIntAttr(c, "h", 15840);
                if (Attr(c, "w:orient") == "landscape") page.Orientation = 1;
                break;
            case deTitlePg: page.DifferentFirstPage = static_cast<uint8_t>(ReadDocxBool(c, false)); break;
            case deType:
                // w:type tells how this section begins, while the model keeps the break on the
                // section before, hence Count() - 2. For the first section there is no such place
                // and the type is ignored.
                if (Doc.Sections.Count() >= 2) {
                    auto* before = static_cast<TSection*>(Doc.Sections[Doc.Sections.Count() - 2]);
                    const std::string v = ReadVal(c);
                    before->Format.BreakKind = v == "continuous" ? 0 : v == "evenPage" ? 2 : v == "oddPage" ? 3 : 1;
                }
                break;
            default: break;
        }
    }
    // With differing widths the columns actually read decide: w:num of 3 with two usable w:col
    // elements gives 2. The count never falls below 1.
    if (!format.EqualWidths) format.ColumnCount = std::max(1, columnsRead);
}

// Only absolute widths in twips and "nil" are understood. Percent, automatic or missing widths
// leave the caller's value untouched.
void TDocxReader::ReadWidth(const TXML& e, int32_t& out) {
    const std::string type = Attr(e, "w:type");
    int32_t n;
    if (type == "dxa") {
        if (ParseDocxInt(Attr(e, "w:w"), n)) out = std::clamp(n, -31680, 31680);
    } else if (type == "nil") {
        out = 0;
    }
}

// The caller sets the starting values, including gridSpan, which changes only if the cell states a
// readable one.
void TDocxReader::ReadCellProps(const TXML& tcPr, TTableCell& cell, int32_t& gridSpan) {
    const TXML* mar = tcPr.FindChild("w:tcMar");
    ReadWidth(*mar->FindChild("w:left"), cell.Insets[0]);
    ReadWidth(*mar->FindChild("w:top"), cell.Insets[1]);
    ReadWidth(*mar->FindChild("w:right"), cell.Insets[2]);
    ReadWidth(*mar->FindChild("w:bottom"), cell.Insets[3]);
    const TXML* merge = tcPr.FindChild("w:vMerge");
    if (!merge->IsEmpty()) {
        // A w:vMerge without a value continues the merged cell above and sets Merged alone;
        // "restart" also sets MergeFirst, which marks the top cell.
        cell.Merged = 1;
        if (ReadVal(*merge) == "restart") cell.MergeFirst = 1;
    }
    const std::string align = ReadVal(*tcPr.FindChild("w:vAlign"));
    if (align == "center") cell.VertAlign = 1;
    else if (align == "bottom") cell.VertAlign = 2;
    const TXML* borders = tcPr.FindChild("w:tcBorders");
    static const char* const kSides[] = {"w:left", "w:top", "w:right", "w:bottom"};
    for (int s = 0; s < 4; ++s) {
        const TXML* side = borders->FindChild(kSides[s]);
        // "start" and "end" are tried only when "left" or "right" is missing.
        if (side->IsEmpty() && s == 0) side = borders->FindChild("w:start");
        if (side->IsEmpty() && s == 2) side = borders->FindChild("w:end");
        if (!side->IsEmpty()) ReadCellBorder(*side, cell.Borders[s]);
    }
    const TXML* shd = tcPr.FindChild("w:shd");
    if (!shd->IsEmpty()) {
        // ReadShading works on a signed integer, so the colour goes through a copy that starts
        // with the cell's present value.
        int32_t color = static_cast<int32_t>(cell.BackColor);
        ReadShading(*shd, color);
        cell.BackColor = static_cast<uint32_t>(color);
        int32_t pattern = static_cast<int32_t>(cell.PatternColor);
        if (ReadShadingPattern(*shd, pattern, cell.Shading)) cell.PatternColor = static_cast<uint32_t>(pattern);
    }
    if (!tcPr.FindChild(VmqName(vpTcRelativeWidth))->IsEmpty()) cell.RelativeWidth = 1;
    int32_t span;
    if (ParseDocxInt(ReadVal(*tcPr.FindChild("w:gridSpan")), span)) gridSpan = span;
}

void TDocxReader::ReadRowProps(const TXML& trPr, TTableRow& row, TDocxRowExtra& extra) {
    const TXML* height = trPr.FindChild("w:trHeight");
    if (!height->IsEmpty()) {
        int32_t h = 0;
        ParseDocxInt(ReadVal(*height), h);
        h = std::clamp(h, 0, 31680);
        // The sign carries the rule: an exact height of 400 is stored as -400, any other as 400,
        // which the row may exceed.
        row.Height = Attr(*height, "w:hRule") == "exact" ? -h : h;
    }
    const TXML* e = trPr.FindChild("w:cantSplit");
    // The false argument reads the toggle as direct formatting, not as part of a style.
    if (!e->IsEmpty()) row.CannotSplit = static_cast<uint8_t>(ReadDocxBool(*e, false));
    e = trPr.FindChild("w:tblHeader");
    if (!e->IsEmpty()) row.HeadingRow = static_cast<uint8_t>(ReadDocxBool(*e, false));
    e = trPr.FindChild("w:gridBefore");
    if (!e->IsEmpty()) {
        int32_t n = 0;
        ParseDocxInt(ReadVal(*e), n);
        extra.GridBefore = n;
    }
}

// The table style comes first and the table's own properties are read over it, so that direct
// formatting wins. Some results belong to the row; borders, indent and shading colour go to the
// extra record.
void TDocxReader::ReadTableProps(const TXML& tblPr, TTableRow& row, TDocxRowExtra& extra) {
    const TXML* style = tblPr.FindChild("w:tblStyle");
    // While a table style is being applied, a style reference met here is not followed. The record
    // of applied styles is emptied first, so nothing carries over from an earlier table.
    if (!style->IsEmpty() && !ApplyingTableStyle) {
        std::wstring id;
        style->GetWordAttrW("val", id);
        AppliedTableStyles.clear();
        ApplyTableStyle(id, row, extra);
    }
    const TXML* borders = tblPr.FindChild("w:tblBorders");
    static const char* const kSides[] = {"w:left", "w:top", "w:right", "w:bottom", "w:insideH", "w:insideV"};
    for (int s = 0; s < 6; ++s) {
        const TXML* side = borders->FindChild(kSides[s]);
        if (side->IsEmpty() && s == 0) side = borders->FindChild("w:start");
        if (side->IsEmpty() && s == 2) side = borders->FindChild("w:end");
        if (side->IsEmpty()) continue;
        // Starts from the present border, which may come from the table style, so a side that
        // states only its colour keeps its width and style.
        TBorderRec b{extra.Borders[s][0], extra.Borders[s][1], extra.Borders[s][2], extra.Borders[s][3]};
        ReadBorder(*side, b);
        extra.Borders[s][0] = std::clamp(b.Width, 0, 31680);
        extra.Borders[s][1] = b.Style;
        extra.Borders[s][2] = b.Color;
        extra.Borders[s][3] = b.Distance;
    }
    const TXML* mar = tblPr.FindChild("w:tblCellMar");
    ReadWidth(*mar->FindChild("w:left"), row.DefaultInsets[0]);
    ReadWidth(*mar->FindChild("w:top"), row.DefaultInsets[1]);
    ReadWidth(*mar->FindChild("w:right"), row.DefaultInsets[2]);
    ReadWidth(*mar->FindChild("w:bottom"), row.DefaultInsets[3]);
    std::string align = ReadVal(*tblPr.FindChild("w:jc"));
    const TXML* floating = tblPr.FindChild("w:tblpPr");
    // For a floating table the horizontal position given in w:tblpPr takes the place of w:jc.
    if (HasAttr(*floating, "w:tblpXSpec")) align = Attr(*floating, "w:tblpXSpec");
    const int a = Alignment(align);
    // Alignment can also return 3 for justified text or -1 for an unknown word, and neither
    // applies to a table.
    if (a >= 0 && a <= 2) row.Alignment = a;
    // The indent counts only for a left-aligned table, so this has to follow the alignment.
    if (row.Alignment == 0) ReadWidth(*tblPr.FindChild("w:tblInd"), extra.Indent);
    const TXML* width = tblPr.FindChild("w:tblW");
    if (!width->IsEmpty()) {
        if (Attr(*width, "w:type") == "pct") {
            int32_t n;
            // Percent widths are in fiftieths of a percent: 2500 is half the width and 5000 all of
            // it.
            row.RelativeWidth = ParseDocxInt(Attr(*width, "w:w"), n) ? std::clamp(n, 0, 5000) : 0;
        } else {
            // A stated width of another type switches off a relative width set by the table style.
            row.RelativeWidth = 0;
        }
    }
    const TXML* shd = tblPr.FindChild("w:shd");
    if (!shd->IsEmpty()) {
        ReadShading(*shd, extra.Shading);
        int32_t pattern = static_cast<int32_t>(row.PatternColor);
        if (ReadShadingPattern(*shd, pattern, row.Shading)) row.PatternColor = static_cast<uint32_t>(pattern);
    }
}
