// Paragraph and run properties as w:pPr and w:rPr. Only defined properties are written, so callers pass
// what differs from a style. Children go in the schema's sequence order, which strict consumers insist on.
#include <cstring>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/ColorText.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxWriterInternal.h"
#include "foundation/BasicColors.h"
#include "foundation/strings/LanguageTags.h"
#include "foundation/runtime/Memory.h"
#include "foundation/xml/Xml.h"

namespace {

// Property indexes as IsParPropUndefined numbers them, so the order must match that function.
// WriteNumbering and WriteStyles pass the same indexes as plain numbers: 15 is ppStyle, 18 ppList,
// 19 ppLevel and 20 ppInTable. Inserting a name in the middle shifts every later one.
enum : int {
    ppFirst = 0, ppLeft, ppLineSpacing, ppLineRule, ppRight, ppAlign, ppKeepNext, ppKeep, ppPageBreak, ppWidow,
    ppNoHyph, ppBefore, ppAfter, ppContextual, ppNoLine, ppStyle, ppOutline, ppTabs, ppList, ppLevel, ppInTable,
    ppCollapsed, ppBorders, ppBack
};

// A run in this language gets w:noProof from WriteRunProps and no w:lang.
constexpr int32_t kNoProofLanguage = 1024;

bool Defined(const TParFormatRec& f, int i) {
    return !IsParPropUndefined(f, i);
}

// An on/off element without w:val means on, so the attribute is needed just for off. A defined
// zero is still written, because it has to switch off what the style turns on.
void Toggle(TXML* parent, const char* name, int32_t value) {
    TXML* e = parent->AddChild(name);
    if (value == 0) e->AddAttr("w:val", "0");
}

void IntVal(TXML* parent, const char* name, int32_t value) {
    parent->AddChild(name)->AddIntAttr("w:val", value);
}

// Solid shading is the "clear" pattern with the colour as its fill. Paragraph backgrounds use it,
// and so do run highlights that have no name in the format.
void Shading(TXML* parent, int32_t color) {
    TXML* shd = parent->AddChild("w:shd");
    shd->AddAttr("w:val", "clear");
    shd->AddAttr("w:color", "auto");
    shd->AddAttr("w:fill", TDocxWriteState::ColorValue(color));
}

}  // namespace

// The automatic colour becomes the keyword "auto". For the rest the hex letters are raised to
// upper case one by one, so "ff8000" becomes "FF8000".
std::string TDocxWriteState::ColorValue(int32_t color) {
    if (color == kAutoColorValue) return "auto";
    std::string hex = ColorToHex(color);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return hex;
}

void TDocxWriteState::WriteBorder(const TBorderRec& border, TXML* e) {
    if (const char* name = BorderStyleName(border.Style)) e->AddAttr("w:val", name);
    // w:sz counts eighths of a point and Width is in twentieths, so a width of 15 gives 15 * 8 /
    // 20 = 6. Multiplying first matters: 15 / 20 in integers would be 0.
    e->AddIntAttr("w:sz", border.Width * 8 / 20);
    // w:space is in whole points, so a distance of 30 twentieths is cut down to 1. The attribute
    // appears just while WriteParProps has BorderSpace set.
    if (BorderSpace) e->AddIntAttr("w:space", border.Distance / 20);
    e->AddAttr("w:color", ColorValue(border.Color));
}

// Writes the difference between the format's own tab stops and those it would inherit, because
// tabs add up along the style chain and an unwanted one must be cleared by position. In StylesMode
// styleIndex is the style being written; otherwise it is the style the paragraph uses.
void TDocxWriteState::WriteTabs(const TParFormatRec& f, TXML* tabs, int32_t styleIndex) {
    std::vector<TTabStop> own, clear;
    if (const TTabTable* t = TabManager().GetTable(f.TabTable))
        for (int i = 0; i < t->Count(); ++i) own.push_back(UnpackTabStop(t->IntAt(i)));
    auto holds = [](const std::vector<TTabStop>& stops, int32_t position) {
        for (const TTabStop& s : stops)
            if (s.position == position) return true;
        return false;
    };
    std::vector<bool> repeated(own.size(), false);
    if (StylesMode) {
        const TStyleList& styles = Doc.GetStyles();
        const TStyle* style = styles.StyleAt(styleIndex);
        int base = style ? style->Base : -1;
        // The walk goes up the Base links, collecting each inherited position once. It stops after
        // as many steps as there are styles, so a loop in the Base links cannot hang the save.
        for (int steps = 0; base >= 0 && steps < styles.Count(); ++steps) {
            const TStyle* b = styles.StyleAt(base);
            if (!b) break;
            if (const TTabTable* t = TabManager().GetTable(b->ParFormat.TabTable))
                for (int i = 0; i < t->Count(); ++i) {
                    const TTabStop s = UnpackTabStop(t->IntAt(i));
                    if (!holds(clear, s.position)) clear.push_back(s);
                }
            base = b->Base;
        }
    } else {
        // Against the resolved style, a stop the format lacks is cleared and an identical one is
        // left out. With style stops at 720 and 1440 and own stops at 720 (same kind and leader)
        // and 2880, the output is a clear for 1440 and a tab at 2880. A stop that differs just in
        // kind or leader is written without a clear, as it replaces the inherited one.
        const TParFormatRec& sf = StyleParFormat(styleIndex);
        if (const TTabTable* t = TabManager().GetTable(sf.TabTable))
            for (int i = 0; i < t->Count(); ++i) {
                const TTabStop s = UnpackTabStop(t->IntAt(i));
                if (!holds(own, s.position)) clear.push_back(s);
                for (size_t k = 0; k < own.size(); ++k)
                    if (own[k].position == s.position && own[k].kind == s.kind && own[k].leader == s.leader)
                        repeated[k] = true;
            }
    }
    for (const TTabStop& s : clear) {
        TXML* e = tabs->AddChild("w:tab");
        e->AddAttr("w:val", "clear");
        e->AddIntAttr("w:pos", s.position);
    }
    static const char* const kKinds[5] = {"left", "center", "right", "decimal", "bar"};
    static const char* const kLeaders[4] = {"none", "dot", "hyphen", "underscore"};
    for (size_t k = 0; k < own.size(); ++k) {
        if (repeated[k]) continue;
        const TTabStop& s = own[k];
        TXML* e = tabs->AddChild("w:tab");
        // An unknown kind falls back to "left", since w:val has to hold something, while an
        // unknown leader simply gets no attribute.
        e->AddAttr("w:val", s.kind >= 0 && s.kind < 5 ? kKinds[s.kind] : "left");
        e->AddIntAttr("w:pos", s.position);
        if (s.leader >= 0 && s.leader < 4) e->AddAttr("w:leader", kLeaders[s.leader]);
    }
}

// Returns the new w:pPr so that the caller can add to it, or null when nothing is defined and no
// drop cap is pending. The result can be an element without children, for example when the sole
// defined property is ppInTable, which has no output here.
TXML* TDocxWriteState::WriteParProps(const TParFormatRec& f, TXML* p, int32_t styleIndex) {
    bool any = PendingDropCap != nullptr;
    for (int i = 0; i < kParPropCount && !any; ++i) any = Defined(f, i);
    if (!any) return nullptr;
    TXML* pPr = p->AddChild("w:pPr");
    // Style 0 needs no reference because WriteStyles marks it as the default paragraph style. In
    // StylesMode the parent is given by w:basedOn instead.
    if (Defined(f, ppStyle) && f.StyleIndex != 0 && !StylesMode)
        pPr->AddChild("w:pStyle")->AddAttr("w:val", StyleId(f.StyleIndex));
    if (Defined(f, ppKeepNext)) Toggle(pPr, "w:keepNext", f.KeepWithNext);
    if (Defined(f, ppKeep)) Toggle(pPr, "w:keepLines", f.KeepTogether);
    if (Defined(f, ppPageBreak)) Toggle(pPr, "w:pageBreakBefore", f.PageBreakBefore);
    // A drop cap paragraph is a text frame in this format. PendingDropCap is read here but not
    // reset, so it stays in force until other code changes it.
    if (HasDropCapRecord(PendingDropCap)) {
        const TDropCapRecord rec = DropCapRecordOf(PendingDropCap);
        static const char* const kKinds[3] = {"none", "drop", "margin"};
        TXML* frame = pPr->AddChild("w:framePr");
        // A position past dpInMargin becomes "none", which keeps the index inside the three names.
        frame->AddAttr("w:dropCap", kKinds[rec.Position <= dpInMargin ? rec.Position : 0]);
        frame->AddIntAttr("w:lines", rec.Lines);
        if (rec.Distance > 0) frame->AddIntAttr("w:hSpace", rec.Distance);
        frame->AddAttr("w:wrap", "auto");
        frame->AddAttr("w:vAnchor", "text");
        frame->AddAttr("w:hAnchor", rec.Position == dpInMargin ? "page" : "text");
    }
    if (Defined(f, ppWidow)) Toggle(pPr, "w:widowControl", f.WidowControl);
    if (Defined(f, ppList) || Defined(f, ppLevel)) {
        TXML* numPr = pPr->AddChild("w:numPr");
        if (Defined(f, ppLevel)) IntVal(numPr, "w:ilvl", f.ListLevel);
        // AutoList holds a handle, which ListNumber turns into the number that WriteNumbering
        // gives the w:num. A defined 0 goes out as w:numId 0, which takes the paragraph out of a
        // list its style would put it in.
        if (Defined(f, ppList)) IntVal(numPr, "w:numId", f.AutoList == 0 ? 0 : ListNumber(f.AutoList));
    }
    if (Defined(f, ppNoLine)) Toggle(pPr, "w:suppressLineNumbers", f.NoLineNumbers);
    if (Defined(f, ppBorders) && f.BorderSet >= 0) {
        if (const TBorderSetRec* set = GetBorderSet(f.BorderSet)) {
            TXML* pBdr = pPr->AddChild("w:pBdr");
            // Makes WriteBorder add w:space for paragraph borders. It has to be cleared after the
            // loop, or borders written later through WriteBorder would carry it too.
            BorderSpace = true;
            // The schema's order; the set index 0 writes every side, lines or not.
            static const struct { int side; const char* name; } kSides[5] = {
                {bdTop, "w:top"}, {bdLeft, "w:left"}, {bdBottom, "w:bottom"}, {bdRight, "w:right"},
                {bdInside, "w:between"}};
            for (const auto& s : kSides) {
                const TBorderRec& b = set->Borders[s.side];
                // Sides without a line are skipped, except in set 0, where they are stated one by
                // one.
                if (f.BorderSet != 0 && (b.Style == kNoBorderLine || b.Style == kUndefinedBorderStyle)) continue;
                WriteBorder(b, pBdr->AddChild(s.name));
            }
            BorderSpace = false;
        }
    }
    if (Defined(f, ppBack)) Shading(pPr, f.BackColor);
    if (Defined(f, ppTabs)) {
        TXML* tabs = pPr->AddChild("w:tabs");
        WriteTabs(f, tabs, styleIndex);
        // WriteTabs may add nothing when the own stops all match the style. The empty w:tabs is
        // then taken off its parent and released. It is found as the last child, so nothing may be
        // added to pPr between creating it and this check.
        if (tabs->Count() == 0) {
            pPr->Delete(pPr->Count() - 1);
            ReleaseXMLTree(tabs);
        }
    }
    if (Defined(f, ppNoHyph)) Toggle(pPr, "w:suppressAutoHyphens", f.NoHyphenation);
    if (Defined(f, ppBefore) || Defined(f, ppAfter) || Defined(f, ppLineSpacing)) {
        TXML* spacing = pPr->AddChild("w:spacing");
        // Automatic spacing is written as a fixed 280 twentieths (14 points) plus the autospacing
        // flag. Plain spacing writes the flag as 0, so that automatic spacing inherited from a
        // style does not override the number.
        auto space = [&](int prop, int16_t value, const char* name, const char* autoName) {
            if (!Defined(f, prop)) return;
            if (value == kAutoParSpacing) {
                spacing->AddAttr(name, "280");
                spacing->AddAttr(autoName, "1");
            } else {
                spacing->AddIntAttr(name, value);
                spacing->AddAttr(autoName, "0");
            }
        };
        space(ppBefore, f.SpaceBefore, "w:before", "w:beforeAutospacing");
        space(ppAfter, f.SpaceAfter, "w:after", "w:afterAutospacing");
        if (Defined(f, ppLineSpacing)) {
            // Three rules share one field. A set multiple flag passes the value through as "auto",
            // where 240 means single spacing. Otherwise the sign decides: -300 is exactly 300
            // twentieths and 300 is at least 300. If the rule is undefined, the value counts as a
            // distance.
            const bool multiple = Defined(f, ppLineRule) && f.LineSpacingMultiple != 0;
            if (multiple) {
                spacing->AddIntAttr("w:line", f.LineSpacing);
                spacing->AddAttr("w:lineRule", "auto");
            } else if (f.LineSpacing < 0) {
                spacing->AddIntAttr("w:line", -f.LineSpacing);
                spacing->AddAttr("w:lineRule", "exact");
            } else {
                spacing->AddIntAttr("w:line", f.LineSpacing);
                spacing->AddAttr("w:lineRule", "atLeast");
            }
        }
    }
    if (Defined(f, ppFirst) || Defined(f, ppLeft) || Defined(f, ppRight)) {
        TXML* ind = pPr->AddChild("w:ind");
        if (Defined(f, ppLeft)) ind->AddIntAttr("w:left", f.LeftIndent);
        if (Defined(f, ppFirst)) {
            // A negative first-line indent becomes a positive w:hanging, so -360 is written as
            // w:hanging 360; zero is written as w:firstLine 0.
            if (f.FirstIndent < 0) ind->AddIntAttr("w:hanging", -f.FirstIndent);
            else ind->AddIntAttr("w:firstLine", f.FirstIndent);
        }
        if (Defined(f, ppRight)) ind->AddIntAttr("w:right", f.RightIndent);
    }
    if (Defined(f, ppContextual)) Toggle(pPr, "w:contextualSpacing", f.ContextualSpacing);
    if (Defined(f, ppAlign)) {
        static const char* const kAlign[4] = {"left", "center", "right", "both"};
        // The mask keeps the index within the four names; 3 is justified text, which the format
        // calls "both".
        pPr->AddChild("w:jc")->AddAttr("w:val", kAlign[f.Alignment & 3]);
    }
    if (Defined(f, ppOutline)) IntVal(pPr, "w:outlineLvl", f.OutlineLevel);
    // Unlike the toggles, an expanded state is not written, so a defined zero leaves no trace.
    if (Defined(f, ppCollapsed) && f.Collapsed > 0) pPr->AddChild("w15:collapsed");
    return pPr;
}

// The run counterpart of WriteParProps: each slot of f is written unless it holds kUndefined, and
// with no slot defined parent stays untouched.
void TDocxWriteState::WriteRunProps(const TCharFormatRec& f, TXML* parent) {
    bool any = false;
    for (int i = 0; i < kCharPropCount && !any; ++i) any = f[i] != kUndefined;
    if (!any) return;
    auto defined = [&](int i) { return f[i] != kUndefined; };
    TXML* rPr = parent->AddChild("w:rPr");
    if (defined(cpCharStyle) && f[cpCharStyle] != kNoCharStyle) {
        // Codes 1 and 2 are the footnote and endnote reference styles; other codes write nothing.
        // PrepareStyles sets these ids just for documents with such notes, so an empty id also
        // means no w:rStyle.
        const std::string* id = f[cpCharStyle] == 1 ? &FootnoteRefId : f[cpCharStyle] == 2 ? &EndnoteRefId : nullptr;
        if (id && !id->empty()) rPr->AddChild("w:rStyle")->AddAttr("w:val", *id);
    }
    if (defined(cpFont)) {
        const std::wstring name = GetFontEntryNameW(f[cpFont]);
        TXML* fonts = rPr->AddChild("w:rFonts");
        fonts->AddAttrView("w:ascii", name);
        fonts->AddAttrView("w:hAnsi", name);
        fonts->AddAttrView("w:eastAsia", name);
    }
    if (defined(cpBold)) Toggle(rPr, "w:b", f[cpBold]);
    if (defined(cpItalic)) Toggle(rPr, "w:i", f[cpItalic]);
    if (defined(cpAllCaps)) Toggle(rPr, "w:caps", f[cpAllCaps]);
    if (defined(cpSmallCaps)) Toggle(rPr, "w:smallCaps", f[cpSmallCaps]);
    if (defined(cpStrike)) Toggle(rPr, "w:strike", f[cpStrike]);
    if (defined(cpDoubleStrike)) Toggle(rPr, "w:dstrike", f[cpDoubleStrike]);
    if (defined(cpOutline)) Toggle(rPr, "w:outline", f[cpOutline]);
    if (defined(cpShadow)) Toggle(rPr, "w:shadow", f[cpShadow]);
    if (defined(cpEmboss)) Toggle(rPr, "w:emboss", f[cpEmboss]);
    if (defined(cpEngrave)) Toggle(rPr, "w:imprint", f[cpEngrave]);
    // The language slot is handled in two places because the schema puts w:noProof early and
    // w:lang near the end. A run gets one or the other.
    if (defined(cpLanguage) && f[cpLanguage] == kNoProofLanguage) rPr->AddChild("w:noProof")->AddAttr("w:val", "1");
    if (defined(cpColor)) rPr->AddChild("w:color")->AddAttr("w:val", ColorValue(f[cpColor]));
    if (defined(cpSpacing)) IntVal(rPr, "w:spacing", f[cpSpacing]);
    if (defined(cpScale)) IntVal(rPr, "w:w", f[cpScale]);
    if (defined(cpKerning)) IntVal(rPr, "w:kern", f[cpKerning]);
    // w:position counts half-points, so an offset of 3 becomes 6. The size below is stored in
    // half-points already and is not scaled.
    if (defined(cpOffset)) IntVal(rPr, "w:position", 2 * f[cpOffset]);
    if (defined(cpSize)) IntVal(rPr, "w:sz", f[cpSize]);
    bool shaded = false;
    // w:highlight takes a fixed set of colour names, so it is used just for an exact match with a
    // basic colour that has a name. Other colours become shading, held back by the shaded flag
    // because w:shd must follow w:u.
    if (defined(cpHighlight)) {
        const int32_t value = f[cpHighlight];
        const int nearest = NearestBasicColorIndex(static_cast<TColorRef>(value), 0xFFFFFF);
        const char* name = static_cast<int32_t>(kBasicColors[nearest]) == value ? HighlightName(value) : nullptr;
        if (name) rPr->AddChild("w:highlight")->AddAttr("w:val", name);
        else shaded = true;
    }
    if (defined(cpUnderline) || defined(cpUnderlineColor)) {
        TXML* u = rPr->AddChild("w:u");
        if (defined(cpUnderline))
            if (const char* name = UnderlineName(f[cpUnderline])) u->AddAttr("w:val", name);
        if (defined(cpUnderlineColor)) u->AddAttr("w:color", ColorValue(f[cpUnderlineColor]));
    }
    if (shaded) Shading(rPr, f[cpHighlight]);
    if (defined(cpVertPos)) {
        static const char* const kPositions[3] = {"baseline", "superscript", "subscript"};
        const int32_t v = f[cpVertPos];
        // Values outside 0 to 2 fall back to "baseline", which also cancels a raised or lowered
        // position from a style.
        rPr->AddChild("w:vertAlign")->AddAttr("w:val", kPositions[v >= 0 && v < 3 ? v : 0]);
    }
    if (defined(cpLanguage) && f[cpLanguage] != kNoProofLanguage)
        rPr->AddChild("w:lang")->AddAttr("w:val", LanguageIdToTag(f[cpLanguage]));
}
