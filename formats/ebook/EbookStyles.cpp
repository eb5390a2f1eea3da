// The style sheet of a book: formats counted per style slot, each slot's base format as its element rule,
// numbered classes for the paragraph formats and for the runs that differ from the base.
#include <algorithm>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/tables/CellShading.h"
#include "document/tables/TableRow.h"
#include "formats/ebook/EbookCss.h"
#include "formats/ebook/EbookWriterInternal.h"
#include "foundation/ParPropIndex.h"
#include "graphics/DrawUtils.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/settings/Options.h"

namespace {
constexpr int32_t kFirstBulletFormat = 23, kNoNumberFormat = 255, kLeadingZeroFormat = 22;

// Returns null for a paragraph whose list handle is zero, so callers test the result before they
// read any level.
const TAutoList* ListOfPar(const TPar& par) {
    return par.Format.AutoList ? ObjectOf<TAutoList>(static_cast<THandle>(par.Format.AutoList)) : nullptr;
}

// 255 lies above the first bullet format but means no number at all, so it is taken out by hand:
// 23 and 40 are bullets, 22 and 255 are not.
bool IsBulletFormat(int32_t format) {
    return format >= kFirstBulletFormat && format != kNoNumberFormat;
}
}  // namespace

// What a class says beyond the default paragraph: the indents, widow control and spacing are always said, since
// a reader's own defaults for them differ from ours.
static TParFormatRec ReducedAgainstDefault(const TParFormatRec& f) {
    TParFormatRec out = f;
    RemoveEqualParProps(out, DefaultParFormat);
    // These six are copied back after the removal, so a value equal to the default is still
    // written; in the other order the removal would drop them again.
    for (int i : {ppFirstIndent, ppLeftIndent, ppRightIndent, ppWidowControl, ppSpaceBefore, ppSpaceAfter})
        CopyParProp(out, i, f);
    return out;
}

// Blanks every paragraph property whose index is not listed, so paragraphs that differ only in
// something the style sheet does not carry end up with the same declarations and share a class.
TParFormatRec KeepCssParProps(const TParFormatRec& f) {
    static const int kKept[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 12};
    TParFormatRec out = f;
    for (int i = 0; i < kParPropCount; ++i)
        if (std::find(std::begin(kKept), std::end(kKept), i) == std::end(kKept)) SetParPropUndefined(out, i);
    return out;
}

// A heading's built-in id is used directly as index into Slots, which has ten entries, so it has
// to stay within 1 to 9. All other paragraphs, also those without a style, share slot 0.
int TEbookPass::Slot(int32_t par) const {
    const TStyle* style = Doc.GetPar(par)->GetStyle();
    return style && style->IsHeading() ? style->BuiltInId : 0;
}

// Folds formats the book shows alike into one record. Both the counted base formats and the runs
// compared with them in CharClass go through here, so like is compared with like.
TCharFormatRec TEbookPass::Normalized(const TCharFormatRec& format) const {
    TCharFormatRec f = format;
    auto on = [&](int prop) { return f[prop] != kUndefined && f[prop] != 0; };
    if (Options().loadSave.ebookFntSave == 0) f[cpFont] = kUndefined;
    else if (f[cpFont] != kUndefined) f[cpFont] = GroupFont(f[cpFont]);
    // Double strike and shadow hand their effect on to strike and bold before the loop below
    // clears them, so these lines have to come first.
    if (on(cpDoubleStrike)) f[cpStrike] = 1;
    if (on(cpShadow)) f[cpBold] = 1;
    // Automatic colour becomes plain black here, after which it can no longer be told from a
    // chosen black. Text on dark shading therefore needs TextColorOn before this call.
    if (f[cpColor] == kAutoColorValue || on(cpEmboss) || on(cpEngrave)) f[cpColor] = 0;
    for (int prop : {cpDoubleStrike, cpUnderlineColor, cpCharStyle, cpSmallCaps, cpAllCaps, cpShadow, cpOutline,
                     cpEmboss, cpEngrave, cpScale, cpKerning, cpLanguage})
        f[prop] = kUndefined;
    return f;
}

// Gives all registered fonts of one face group the same representative: first the lowest charset
// in the group, then the lowest index with that charset. The answer is remembered in GroupFonts,
// as the search runs over all registered fonts. A font that is not registered stands for itself.
int32_t TEbookPass::GroupFont(int32_t font) const {
    const auto known = GroupFonts.find(font);
    if (known != GroupFonts.end()) return known->second;
    TFontManager& fm = FontManager();
    int32_t best = font;
    if (fm.IsRegFont(font))
        for (int32_t k = 0; k < fm.RegFontCount(); ++k)
            if (fm.SameFaceGroup(font, k) && fm.RegFontCharset(k) < fm.RegFontCharset(best)) best = k;
    // The first loop replaces the font only for a lower charset, so equal ones are settled here.
    // If fonts 3 and 7 share face and charset, asking for 7 leaves 7 above and gives 3 here, the
    // same as asking for 3.
    for (int32_t k = 0; k < best && fm.IsRegFont(best); ++k)
        if (fm.SameFaceGroup(best, k) && fm.RegFontCharset(k) == fm.RegFontCharset(best)) {
            best = k;
            break;
        }
    return GroupFonts[font] = best;
}

// Only automatic text on a known shading is changed; a chosen colour is kept. The better contrast
// wins: shading 0 gives white text, 0xFFFFFF gives black, and a tie gives black.
int32_t TextColorOn(int32_t color, int32_t shading) {
    if (color != kAutoColorValue || shading == kAutoColorValue || shading == kUndefined) return color;
    const auto rgb = static_cast<uint32_t>(shading) & 0xFFFFFF;
    return ContrastRatio(0xFFFFFF, rgb) > ContrastRatio(0, rgb) ? 0xFFFFFF : 0;
}

namespace {
// The properties as a vector that can serve as a map key. CountFormats appends the line height
// behind them, so the first kCharPropCount values are always the format itself.
std::vector<int32_t> Key(const TCharFormatRec& f) {
    return std::vector<int32_t>(f.v, f.v + kCharPropCount);
}

std::string WithoutLastSemicolon(std::string s) {
    if (!s.empty() && s.back() == ';') s.pop_back();
    return s;
}

// The position in the list becomes the number in the class name, so entries may only be appended,
// never moved or removed. With "a" and "b" in the list, "b" gives 1 and a new "c" gives 2.
int Intern(std::vector<std::string>& list, const std::string& declarations) {
    const auto it = std::find(list.begin(), list.end(), declarations);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    list.push_back(declarations);
    return static_cast<int>(list.size()) - 1;
}
}  // namespace

// A simple list has only its first level in use; for others the clamp keeps a stray level from
// indexing past Levels.
int32_t TEbookPass::ListItemLevel(int32_t i) const {
    const TPar& par = *Doc.GetPar(i);
    const TAutoList* list = ListOfPar(par);
    return list && !list->Simple ? std::clamp<int32_t>(par.Format.ListLevel, 0, kListLevelCount - 1) : 0;
}

int32_t TEbookPass::ListItemFormat(int32_t i) const {
    const TAutoList* list = ListOfPar(*Doc.GetPar(i));
    return list ? list->Levels[ListItemLevel(i)].NumberFormat : kNoNumberFormat;
}

// Decides for whole lists which ones can be written as ol. One paragraph that does not fit drops
// its list, even if earlier or later paragraphs fit. Bullet lists are not judged here but one
// paragraph at a time in IsHtmlListItem.
void TEbookPass::FindHtmlLists() {
    HtmlLists.clear();
    ListItemClasses.clear();
    if (Options().loadSave.ebookForceManualLists) return;
    std::set<const void*> dropped;
    const TAutoList* before = nullptr;
    for (int32_t i = 0; i <= MainLast; ++i) {
        const TPar& par = *Doc.GetPar(i);
        const TAutoList* list = ListOfPar(par);
        const TAutoList* previous = before;
        // Set before the test for a list, so an ordinary paragraph in between resets it to null
        // and counts as an interruption.
        before = list;
        if (!list) continue;
        const TListLevel& top = list->Levels[0];
        if (IsBulletFormat(top.NumberFormat) || top.NumberFormat == kNoNumberFormat || top.StartNumber != 1) continue;
        // An ol numbers 1., 2., ... (or in letters or roman numerals) with nothing but a tab after the number.
        const bool plain = (top.NumberFormat <= 4 || top.NumberFormat == kLeadingZeroFormat) &&
                           top.LevelText.size() == 2 && top.LevelText[0] == 0 && top.LevelText[1] == L'.' &&
                           top.Follow == 0;
        // A list is dropped for a second level, for a first-line indent that is not negative, as
        // the number has no room to hang in, and for numbering that goes on after an interruption.
        // With items 1 and 2, a plain paragraph and then item 3, the last has number 3 and another
        // predecessor; a new ol would begin at 1 again.
        const bool dropsIt = !plain || (!list->Simple && par.Format.ListLevel > 0) ||
                             (GetParProp(par.Format, 0) != kUndefined && GetParProp(par.Format, 0) >= 0) ||
                             (par.ListNumber > 1 && previous != list);
        if (dropsIt) dropped.insert(list);
        else HtmlLists.insert(list);
    }
    // Removal waits until all paragraphs are seen, because a list may be inserted again after the
    // paragraph that dropped it.
    for (const void* list : dropped) HtmlLists.erase(list);
}

// Needs FindHtmlLists to have run. Headings are refused, as they are written with their own
// element.
bool TEbookPass::IsHtmlListItem(int32_t i) const {
    if (Options().loadSave.ebookForceManualLists || i > MainLast) return false;
    const TPar& par = *Doc.GetPar(i);
    const TAutoList* list = ListOfPar(par);
    if (!list || HeadingLevel(i) != 9) return false;
    const TListLevel& level = list->Levels[ListItemLevel(i)];
    // A bullet qualifies without HtmlLists when it is a single character that is a picture or in a
    // symbol font. Other bullets fall through to the set, which never holds a list with a bullet
    // at its top level, so their label is written as text.
    if (IsBulletFormat(level.NumberFormat) && level.LevelText.size() == 1 &&
        (level.PictureBullet || (level.CharFormat[cpFont] != kUndefined &&
                                 FontManager().RegFontCharset(level.CharFormat[cpFont]) == kSymbolCharset)))
        return true;
    return HtmlLists.count(list) > 0;
}

// Returns the number behind the "li" class name. BuildStyles has to run first, since the
// declarations are worked out against the base size of slot 0, whose element rule the list items
// share.
int TEbookPass::ListItemClass(int32_t i) {
    const TPar& par = *Doc.GetPar(i);
    TParFormatRec f = KeepCssParProps(par.Format);
    SetParPropUndefined(f, 0);  // the first-line indent: the marker stands in it
    // 0xFFFF stands for no effective spacing; the paragraph's own value is then kept.
    if (par.EffSpaceBefore != 0xFFFF) f.SpaceBefore = static_cast<int16_t>(par.EffSpaceBefore);
    if (par.EffSpaceAfter != 0xFFFF) f.SpaceAfter = static_cast<int16_t>(par.EffSpaceAfter);
    const int32_t format = ListItemFormat(i), level = ListItemLevel(i);
    // Bullets change with the level and repeat after three: levels 0, 1 and 2 give disc, circle
    // and square, level 3 disc again. A number format without a case of its own becomes decimal.
    const char* type = format == 1                  ? "upper-roman"
                       : format == 2                ? "lower-roman"
                       : format == 3                ? "upper-alpha"
                       : format == 4                ? "lower-alpha"
                       : format == kLeadingZeroFormat ? "decimal-leading-zero"
                       : IsBulletFormat(format)     ? (level % 3 == 0 ? "disc" : level % 3 == 1 ? "circle" : "square")
                                                    : "decimal";
    return Intern(ListItemClasses, WithoutLastSemicolon(std::string("list-style-type:") + type + ";" +
                                                        ParFormatToCss(ReducedAgainstDefault(f),
                                                                       Slots[0].Base[cpSize])));
}

// Weighs each character format by the number of characters written in it, separately for each
// slot, for BuildStyles to choose from. The lists are found first because the count asks
// IsHtmlListItem whether a label is text.
void TEbookPass::CountFormats() {
    FindHtmlLists();
    Slots.assign(10, TEbookSlot{});
    std::vector<int32_t> counters(2, 0);
    // The last chapter entry serves only as an end mark: its First is the paragraph after the last
    // one counted.
    const int32_t last = Chapters.empty() ? MainLast : Chapters.back().First - 1;
    SingleSpaced = true;
    // Stops at the first paragraph that is not single spaced. It has to finish before the main
    // loop, where LineHeightOf reads SingleSpaced.
    for (int32_t i = 0; i <= last && i < Doc.GetParCount() && SingleSpaced; ++i) {
        const TLineSpacing spacing = GetLineSpacing(Doc.GetPar(i)->Format);
        SingleSpaced = spacing.rule == TLineSpacingRule::Multiple && spacing.value == 240;
    }
    for (int32_t i = 0; i <= last && i < Doc.GetParCount(); ++i) {
        TPar& par = *Doc.GetPar(i);
        TEbookSlot& slot = Slots[Slot(i)];
        slot.HasPars = true;
        TCharFormatRec cur = DefaultCharFormat;
        int64_t count = 0;
        const int32_t lineHeight = LineHeightOf(i);
        int32_t shading = par.Format.BackColor;
        // A table paragraph without a background of its own stands on its cell's shading, which
        // then decides the colour of automatic text.
        if (par.Format.InTable && (shading == kAutoColorValue || shading == kUndefined))
            if (const TTableRow* row = Doc.GetTableRow(i)) {
                const int32_t cell = Doc.GetCellIndex(i);
                if (cell >= 0 && cell < row->GetCellCount())
                    shading = static_cast<int32_t>(CellShadingColor(row->Cells[static_cast<size_t>(cell)], row));
            }
        // Books the characters counted since the last format change under the format in force for
        // them, then starts again from zero.
        auto add = [&] {
            if (count > 0) {
                TCharFormatRec f = cur;
                f[cpColor] = TextColorOn(f[cpColor], shading);
                f = Normalized(f);
                std::vector<int32_t> key = Key(f);
                key.push_back(lineHeight);
                slot.CharWeights[key] += count;
                // Small capitals are written as capitals, the lower-case ones at 80 %: that size counts too.
                if (cur[cpSmallCaps] == 1 && f[cpSize] != kUndefined) {
                    // The same characters are booked twice: 50 in small capitals at size 20 add 50
                    // to size 20 and 50 to size 16. The test reads cur because Normalized has
                    // already cleared small capitals in f.
                    f[cpSize] = RoundedMulDiv(f[cpSize], 80, 100);
                    key = Key(f);
                    key.push_back(lineHeight);
                    slot.CharWeights[key] += count;
                }
            }
            count = 0;
        };
        // The content mixes text with records of fixed length that start with a zero byte and
        // carry their kind in the second. Format records change cur, character records count as
        // one character, and other records are stepped over.
        auto walk = [&](const TPar& content) {
            const uint8_t* p = content.Content.Data();
            const int32_t n = content.Content.Length();
            for (int32_t at = 0; at < n;) {
                if (p[at] != 0) {
                    const int32_t run = TextRunLength(p + at, n - at);
                    count += run;
                    at += run;
                    continue;
                }
                const uint8_t kind = p[at + 1];
                if (IsCharPropKind(kind)) {
                    // The characters so far belong to the old value, so they are booked before cur
                    // changes; a record that repeats the value does not break the run.
                    if (cur[kind] != RecordValue(p + at)) add();
                    cur[kind] = RecordValue(p + at);
                } else if (IsCharacterKind(kind)) {
                    ++count;
                }
                at += kRecordSize;
            }
            add();
        };
        // A label the list does not draw is written as text in its own formats, as the chapters do.
        if (par.ListLabel && ListOfPar(par) && !IsHtmlListItem(i)) {
            walk(*par.ListLabel);
            // Without this reset the label's last format would carry over into the paragraph's own
            // text.
            cur = DefaultCharFormat;
        }
        walk(par);
    }
    // Automatically numbered notes get their running number, footnotes and endnotes apart.
    for (int k = 0; k < Doc.FieldIndex.Count(); ++k) {
        const auto* f = static_cast<const TField*>(Doc.FieldIndex[k]);
        if (f->Kind != fkNoteReference || !(f->Flags & 1)) continue;
        // A reference without a partner is numbered among the footnotes.
        const int kindOfNote = f->Partner && f->Partner->Endnote ? 1 : 0;
        NoteNumbers[f] = ++counters[kindOfNote];
    }
}

// Makes the heaviest format of each slot its base, so that most text needs no class. Runs after
// CountFormats and before the class methods, which measure against Base.
void TEbookPass::BuildStyles() {
    for (TEbookSlot& slot : Slots) {
        if (slot.CharWeights.empty()) {
            slot.Base = Normalized(Doc.DocDefaultCharFormat);
            continue;
        }
        auto best = std::max_element(slot.CharWeights.begin(), slot.CharWeights.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        // Copies the format alone; the line height at the end of the key only kept the weights
        // apart.
        std::copy(best->first.begin(), best->first.begin() + kCharPropCount, slot.Base.v);
        // The element rule never strikes, underlines or shades: runs that do get a class.
        slot.Base[cpStrike] = 0;
        slot.Base[cpUnderline] = 0;
        slot.Base[cpHighlight] = kAutoColorValue;
        if (slot.Base[cpSize] == kUndefined || slot.Base[cpSize] <= 0) slot.Base[cpSize] = 22;
    }
}

// Returns the number of the paragraph's class within its slot, adding the class when it is new.
int TEbookPass::ParClass(int32_t i) {
    const TPar& par = *Doc.GetPar(i);
    TEbookSlot& slot = Slots[Slot(i)];
    TParFormatRec f = KeepCssParProps(par.Format);
    if (par.EffSpaceBefore != 0xFFFF) f.SpaceBefore = static_cast<int16_t>(par.EffSpaceBefore);
    if (par.EffSpaceAfter != 0xFFFF) f.SpaceAfter = static_cast<int16_t>(par.EffSpaceAfter);
    // A picture that fills its page stands centred, with no space around it.
    if (PictureParagraphs.count(i)) {
        f.SpaceBefore = f.SpaceAfter = 0;
        f.Alignment = 1;
    }
    // The slot belongs to the key because class numbers and the base size are per slot. Records
    // that differ in bytes but give the same declarations only cost a second cache entry, as
    // Intern brings them together.
    const auto key = std::make_pair(Slot(i), std::string(reinterpret_cast<const char*>(&f), sizeof f));
    const auto known = ParClassOf.find(key);
    if (known != ParClassOf.end()) return known->second;
    return ParClassOf[key] =
               Intern(slot.ParClasses, WithoutLastSemicolon(ParFormatToCss(ReducedAgainstDefault(f), slot.Base[cpSize])));
}

// Undefined means there is no line height to state: the whole text is single spaced, or this
// paragraph's spacing is not a multiple.
int32_t TEbookPass::LineHeightOf(int32_t i) const {
    if (SingleSpaced) return kUndefined;
    const TLineSpacing spacing = GetLineSpacing(Doc.GetPar(i)->Format);
    return spacing.rule == TLineSpacingRule::Multiple ? spacing.value : kUndefined;
}

// Returns the class for a run, or an empty string when it looks like its slot's base and needs
// none. Slot 0 with index 3 gives "t3", slot 2 with index 5 gives "th25"; slots have one digit, so
// the names cannot clash.
std::string TEbookPass::CharClass(int slotIndex, const TCharFormatRec& format, int32_t lineHeight) {
    TEbookSlot& slot = Slots[slotIndex];
    TCharFormatRec f = Normalized(format);
    const bool raised = f[cpVertPos] == 1 || f[cpVertPos] == 2;
    // What equals the base is left unsaid, except the size of raised or lowered text, which is
    // kept so that CharFormatToCss always gets one for it.
    for (int k = 0; k < kCharPropCount; ++k)
        if (f[k] == slot.Base[k] && !(raised && k == cpSize)) f[k] = kUndefined;
    // Zero and undefined both mean off for these three, so that difference alone must not produce
    // a class.
    if (f[cpVertPos] == 0 && slot.Base[cpVertPos] == kUndefined) f[cpVertPos] = kUndefined;
    if (f[cpStrike] == 0 && slot.Base[cpStrike] == kUndefined) f[cpStrike] = kUndefined;
    if (f[cpUnderline] == 0 && slot.Base[cpUnderline] == kUndefined) f[cpUnderline] = kUndefined;
    if (raised && f[cpSize] == kUndefined) f[cpSize] = slot.Base[cpSize];
    const std::string css = WithoutLastSemicolon(CharFormatToCss(f, false, slot.Base[cpSize], lineHeight));
    if (css.empty()) return {};
    const int index = Intern(slot.CharClasses, css);
    return "t" + std::string(slotIndex == 0 ? "" : "h" + std::to_string(slotIndex)) + std::to_string(index);
}

// Only writes out what has been gathered, so it has to come after the chapters: ParClass,
// CharClass and ListItemClass add their rules while those are written.
std::string TEbookPass::StyleSheet() const {
    std::vector<std::string> lines = FontFaces;
    const TLoadSaveOptions& o = Options().loadSave;
    if (o.flags & (1u << 10)) {
        lines.push_back(EbookPageRule(o.ebookMargT, o.ebookMargR, o.ebookMargB, o.ebookMargL, o.ebookMargUnit));
        lines.push_back("body{margin:0}");
    }
    // Links take the look of the text around them; otherwise a reader's own link colour and
    // underline would show.
    lines.push_back("a{text-decoration:inherit;color:inherit}");
    for (int s = 0; s < static_cast<int>(Slots.size()); ++s) {
        const TEbookSlot& slot = Slots[s];
        if (!slot.HasPars) continue;
        const std::string tag = s == 0 ? "p" : "h" + std::to_string(s);
        TCharFormatRec base = slot.Base;
        TCharFormatRec reduced = base;
        // Font and size are stated even when they equal the document's default; other properties
        // only when they differ.
        for (int k = 0; k < kCharPropCount; ++k)
            if (k != cpFont && k != cpSize && reduced[k] == Doc.DocDefaultCharFormat[k]) reduced[k] = kUndefined;
        // Readers show headings bold by themselves, so a heading that is not bold has to say so.
        // This follows the loop above, which could clear the value again.
        if (s > 0 && base[cpBold] != 1) reduced[cpBold] = 0;
        // Black is left unsaid, so ordinary text keeps the reader's own text colour.
        if (reduced[cpColor] == 0) reduced[cpColor] = kUndefined;
        reduced[cpVertPos] = kUndefined;
        reduced[cpStrike] = kUndefined;
        reduced[cpUnderline] = kUndefined;
        reduced[cpHighlight] = kUndefined;
        lines.push_back(tag + "{" + WithoutLastSemicolon(CharFormatToCss(reduced, true, base[cpSize])) + "}");
        const std::string element = WithoutLastSemicolon(CharFormatToCss(reduced, true, base[cpSize]));
        if (s == 0 && !ListItemClasses.empty()) {
            lines.push_back("ol,ul{margin:0}");
            lines.push_back("li{" + element + "}");
            lines.push_back(".linone{list-style-type:none}");
        }
        // The names are the tag and the index: ".p0" for body text, ".h12" for the third class of
        // h1.
        for (size_t m = 0; m < slot.ParClasses.size(); ++m)
            lines.push_back("." + tag + std::to_string(m) + "{" + slot.ParClasses[m] + "}");
    }
    for (size_t l = 0; l < ListItemClasses.size(); ++l)
        lines.push_back(".li" + std::to_string(l) + "{" + ListItemClasses[l] + "}");
    // The names must be put together exactly as in CharClass, or the runs in the chapters lose
    // their formats.
    for (int s = 0; s < static_cast<int>(Slots.size()); ++s)
        for (size_t l = 0; l < Slots[s].CharClasses.size(); ++l)
            lines.push_back(".t" + std::string(s == 0 ? "" : "h" + std::to_string(s)) + std::to_string(l) + "{" +
                            Slots[s].CharClasses[l] + "}");
    for (size_t c = 0; c < CellClasses.size(); ++c)
        lines.push_back(".td" + std::to_string(c) + "{" + CellClasses[c] + "}");
    for (size_t r = 0; r < RuleClasses.size(); ++r)
        lines.push_back(".hr" + std::to_string(r) + "{" + RuleClasses[r] + "}");
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}
