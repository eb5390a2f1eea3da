// The RTF writer's body: paragraphs as a stream of changes against the formats the output has established,
// character and paragraph properties, borders, table-row definitions and list labels.
#include <algorithm>
#include <cstring>

#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocSave.h"
#include "formats/rtf/RtfKeywords.h"
#include "formats/rtf/RtfWriterInternal.h"
#include "foundation/BasicColors.h"
#include "foundation/Constants.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

namespace {

constexpr uint8_t kNoLabelFlag = 8;  // unused by the model; list labels are written when the paragraph has one

// Paragraph ids: 0 first indent .. 23 background (TParFormatRec order).
enum : int {
    // These values are passed straight to GetParProp and IsParPropUndefined, so their order must
    // stay that of the property indexes.
    ppFirst = 0, ppLeft, ppLineSpacing, ppLineRule, ppRight, ppAlign, ppKeepNext, ppKeep, ppPageBreak, ppWidow,
    ppNoHyph, ppBefore, ppAfter, ppContextual, ppNoLine, ppStyle, ppOutline, ppTabs, ppList, ppLevel, ppInTable,
    ppCollapsed, ppBorders, ppBack
};

bool Differs(const TParFormatRec& a, const TParFormatRec& b, int i) {
    return GetParProp(a, i) != GetParProp(b, i);
}

bool Defined(const TParFormatRec& f, int i) {
    return !IsParPropUndefined(f, i);
}

}  // namespace

// ---------------------------------------------------------------- character properties

void TRtfWriter::WriteCharProps(int prop, int32_t value) {
    // Writes the words for one property and leaves CharFormat alone. The caller must record the
    // value afterwards, or the next comparison works with an outdated format.
    switch (prop) {
        case cpFont: ControlWordParam(rw_f, value); break;
        case cpSize: ControlWordParam(rw_fs, value); break;
        case cpBold: Toggle(rw_b, value != 0); break;
        case cpItalic: Toggle(rw_i, value != 0); break;
        case cpStrike: Toggle(rw_strike, value != 0); break;
        case cpSmallCaps: Toggle(rw_scaps, value != 0); break;
        case cpAllCaps: Toggle(rw_caps, value != 0); break;
        case cpShadow: Toggle(rw_shad, value != 0); break;
        case cpOutline: Toggle(rw_outl, value != 0); break;
        case cpEmboss: Toggle(rw_embo, value != 0); break;
        case cpEngrave: Toggle(rw_impr, value != 0); break;
        case cpDoubleStrike: ControlWordParam(rw_striked, value); break;
        case cpUnderline: {
            const int word = value == 0 ? rw_ulnone : RtfUnderlineWord(value);
            ControlWord(word == kRtfNoWord ? rw_ulthldash : word);
            break;
        }
        case cpUnderlineColor: ControlWordParam(rw_ulc, ColorIndex(value)); break;
        case cpColor: ControlWordParam(rw_cf, ColorIndex(value)); break;
        case cpHighlight:
            // A highlight is written as character shading. A colour that exactly equals a basic
            // colour goes out as \highlight, and \chcbpat0 before it clears the background an
            // earlier highlight may have left; another colour, or the automatic one, goes into
            // \chcbpat itself.
            ControlWordParam(rw_chshdng, 0);
            ControlWordParam(rw_chcfpat, 0);
            if (value != kAutoColorValue &&
                static_cast<int32_t>(kBasicColors[NearestBasicColorIndex(static_cast<TColorRef>(value))]) == value) {
                ControlWordParam(rw_chcbpat, 0);
                ControlWordParam(rw_highlight, ColorIndex(value));
            } else {
                ControlWordParam(rw_chcbpat, ColorIndex(value));
            }
            break;
        case cpVertPos: ControlWord(value == 1 ? rw_super : value == 2 ? rw_sub : rw_nosupersub); break;
        case cpScale: ControlWordParam(rw_charscalex, value); break;
        case cpSpacing:
            // \expnd counts quarter points and \expndtw twips, so 20 twips give \expnd4\expndtw20.
            // The division drops fractions, 3 twips giving \expnd0, while the second word keeps
            // the exact value.
            ControlWordParam(rw_expnd, value * 4 / 20);
            ControlWordParam(rw_expndtw, value);
            break;
        case cpOffset:
            if (value < 0)
                ControlWordParam(rw_dn, -2 * value);
            else
                ControlWordParam(rw_up, 2 * value);
            break;
        case cpKerning: ControlWordParam(rw_kerning, value); break;
        case cpLanguage: ControlWordParam(rw_lang, value); break;
        default: break;  // the character style: written only around note marks
    }
}

// Every property that differs from the current format is written and becomes current.
void TRtfWriter::WriteCharFormatChanges(const TCharFormatRec& target) {
    for (int p = 0; p < kCharPropCount; ++p) {
        // An undefined target leaves the current value standing. Because written values are
        // recorded, a second call with the same target writes nothing.
        if (target[p] == CharFormat[p] || target[p] == kUndefined) continue;
        WriteCharProps(p, target[p]);
        CharFormat[p] = target[p];
    }
}

// ---------------------------------------------------------------- paragraph properties

void TRtfWriter::WriteBorder(const TBorderRec& border, int sideWord, bool paragraphSide) {
    // The side word has to come first: the border words after it describe the side named last.
    ControlWord(sideWord);
    const int style = border.Style == kNoBorderLine ? 255 : border.Style;
    if (style == 255) {
        ControlWord(rw_brdrnone);
        return;
    }
    const int word = RtfBorderStyleWord(style);
    // A line style without a keyword is written as a single line, so the border does not vanish.
    ControlWord(word == kRtfNoWord ? rw_brdrs : word);
    ControlWordParam(rw_brdrw, border.Width);
    if (border.Color != kAutoColorValue) ControlWordParam(rw_brdrcf, ColorIndex(border.Color));
    if (paragraphSide) ControlWordParam(rw_brsp, border.Distance);
}

void TRtfWriter::WriteCellBorder(const TCellBorder& border, int sideWord) {
    // The fields are filled by position, so this order has to follow the declaration of
    // TBorderRec.
    TBorderRec b{border.Width, border.Style, border.Color, border.Distance};
    WriteBorder(b, sideWord, false);
}

// A background colour, a pattern colour and the pattern's share, each when set.
void TRtfWriter::WriteShading(uint32_t back, uint32_t pattern, int32_t shading, int backWord, int patternWord,
                              int shadingWord) {
    if (back != 0xFF000000u) ControlWordParam(backWord, ColorIndex(static_cast<int32_t>(back)));
    if (pattern != 0xFF000000u) ControlWordParam(patternWord, ColorIndex(static_cast<int32_t>(pattern)));
    if (shading != 0) ControlWordParam(shadingWord, shading);
}

void TRtfWriter::WriteParProps(const TParFormatRec& f, const TParFormatRec& ref) {
    // A property is written when f defines it and it differs from ref. The result is right only if
    // ref is what the reader holds at this point: DefaultParFormat after \pard, otherwise the
    // format written before.
    auto changed = [&](int i) { return Defined(f, i) && Differs(f, ref, i); };
    if (changed(ppFirst)) ControlWordParam(rw_fi, f.FirstIndent);
    if (changed(ppLeft)) ControlWordParam(rw_li, f.LeftIndent);
    // Spacing and its rule form a pair, since \slmult tells how to read the number in \sl. A
    // change of either writes both, and an undefined rule counts as 0.
    if ((changed(ppLineSpacing) || changed(ppLineRule)) && Defined(f, ppLineSpacing)) {
        ControlWordParam(rw_sl, f.LineSpacing);
        ControlWordParam(rw_slmult, Defined(f, ppLineRule) ? f.LineSpacingMultiple : 0);
    }
    if (changed(ppRight)) ControlWordParam(rw_ri, f.RightIndent);
    if (changed(ppAlign)) {
        // The alignment value is the index, so 1 gives \qc. The mask keeps other values within the
        // four entries.
        static const int16_t kAlign[4] = {rw_ql, rw_qc, rw_qr, rw_qj};
        ControlWord(kAlign[f.Alignment & 3]);
    }
    if (changed(ppKeepNext)) ControlWord(f.KeepWithNext ? rw_keepn : rw_keepnoff);
    if (changed(ppKeep)) ControlWord(f.KeepTogether ? rw_keep : rw_keepoff);
    if (changed(ppPageBreak)) ControlWord(f.PageBreakBefore ? rw_pagebb : rw_pagebboff);
    if (changed(ppWidow)) {
        if (InStyleSheet) {
            ControlWord(f.WidowControl ? rw_widctlpar : rw_nowidctlpar);
        } else {
            // Outside the style sheet, switching the control on writes \nowidctlpar\widctlpar, and
            // the later word decides.
            ControlWord(rw_nowidctlpar);
            if (f.WidowControl) ControlWord(rw_widctlpar);
        }
    }
    // The keyword has the opposite sense of the field: NoHyphenation 0 gives \hyphpar and 1 gives
    // \hyphpar0.
    if (changed(ppNoHyph)) Toggle(rw_hyphpar, f.NoHyphenation == 0);
    auto spacing = [&](int prop, int word, int autoWord, int16_t value, int16_t refValue) {
        if (!changed(prop)) return;
        // Automatic spacing is written with a plain 280 first, for readers that do not know the
        // automatic word. Going back to a fixed value needs an explicit 0, since the plain word
        // does not end automatic spacing: from automatic to 120 the result is \sb120\sbauto0.
        if (value == kAutoParSpacing) {
            ControlWordParam(word, 280);
            ControlWordParam(autoWord, 1);
        } else {
            ControlWordParam(word, value);
            if (refValue == kAutoParSpacing) ControlWordParam(autoWord, 0);
        }
    };
    spacing(ppBefore, rw_sb, rw_sbauto, f.SpaceBefore, ref.SpaceBefore);
    spacing(ppAfter, rw_sa, rw_saauto, f.SpaceAfter, ref.SpaceAfter);
    if (changed(ppContextual)) Toggle(rw_contextualspace, f.ContextualSpacing != 0);
    if (changed(ppNoLine)) Toggle(rw_noline, f.NoLineNumbers != 0);
    if (changed(ppStyle)) ControlWordParam(rw_s, f.StyleIndex);
    if (changed(ppOutline)) {
        const TStyle* style = Doc.GetStyles().StyleAt(f.StyleIndex);
        // In the body, a paragraph with a heading style gets no \outlinelevel. Inside the style
        // sheet the word is written for headings as well.
        if (!(style && style->IsHeading()) || InStyleSheet) ControlWordParam(rw_outlinelevel, f.OutlineLevel);
    }
    // A change to no tab table writes nothing here, because no word in this method removes a stop.
    // WriteParPropsFull therefore goes through \pard when stops have to disappear.
    if (changed(ppTabs) && f.TabTable > 0) {
        if (const TTabTable* tabs = TabManager().GetTable(f.TabTable)) {
            for (int i = 0; i < tabs->Count(); ++i) {
                const TTabStop stop = UnpackTabStop(tabs->IntAt(i));
                if (InListTable) ControlWord(rw_jclisttab);
                // A bar tab has its own position word and takes neither a kind nor a leader.
                if (stop.kind == tkBar) {
                    ControlWordParam(rw_tb, stop.position);
                    continue;
                }
                // The kind and leader words apply to the next \tx, so they must come before it. A
                // left tab has no kind word; kind 6 is the stop that WriteParagraph adds at a list
                // paragraph's indent.
                if (stop.kind == tkCenter) ControlWord(rw_tqc);
                else if (stop.kind == tkRight) ControlWord(rw_tqr);
                else if (stop.kind == tkDecimal) ControlWord(rw_tqdec);
                else if (stop.kind == 6) ControlWord(rw_jclisttab);
                if (stop.leader == 1) ControlWord(rw_tldot);
                else if (stop.leader == 2) ControlWord(rw_tlhyph);
                else if (stop.leader == 3) ControlWord(rw_tlul);
                ControlWordParam(rw_tx, stop.position);
            }
        }
    }
    if (changed(ppList) && f.AutoList != 0) ControlWordParam(rw_ls, InStyleSheet || InListTable ? ListNumber(f.AutoList) : ListNumber(f.AutoList));
    if (changed(ppLevel)) ControlWordParam(rw_ilvl, f.ListLevel);
    if (changed(ppInTable) && f.InTable && Ctx.TablesPrepared) ControlWord(rw_intbl);
    if (changed(ppCollapsed) && f.Collapsed) ControlWord(rw_collapsedh);
    if (changed(ppBorders) && f.BorderSet > 0) {
        const TBorderSetRec* set = GetBorderSet(f.BorderSet);
        static const int16_t kSides[kBorderSideCount] = {rw_brdrl, rw_brdrt, rw_brdrr, rw_brdrb, rw_brdrbtw};
        // The sides are written in this order, while kSides is indexed by the side constants.
        // Reordering one array must not touch the other.
        static const int kOrder[kBorderSideCount] = {bdTop, bdLeft, bdBottom, bdRight, bdInside};
        for (int side : kOrder) {
            const TBorderRec& b = set->Borders[side];
            if (b.Style == kNoBorderLine || b.Style == kUndefinedBorderStyle) continue;
            WriteBorder(b, kSides[side], true);
        }
    }
    if (changed(ppBack) && f.BackColor != kAutoColorValue) ControlWordParam(rw_cbpat, ColorIndex(f.BackColor));
}

bool TRtfWriter::WriteParPropsFull(const TParFormatRec& f, const TParFormatRec& previous) {
    // Chooses between writing the changes from the previous paragraph and writing \pard with the
    // differences from the defaults. Equal records write nothing and return false. ParFormat is
    // not updated here, so the caller has to do it.
    if (std::memcmp(&f, &previous, sizeof f) == 0) return false;
    int fromPrevious = 0, fromDefault = 0;
    for (int i = 0; i < kParPropCount; ++i) {
        // The counts compare the length of the two ways: 2 changes against 5 differences from the
        // defaults favour the changes, 6 against 5 favour \pard. A tie goes to the changes.
        fromPrevious += Differs(f, previous, i);
        fromDefault += Differs(f, DefaultParFormat, i);
    }
    auto sameOr = [&](int i, bool ok) { return !Differs(f, previous, i) || ok; };
    // Counting is not enough, since some changes cannot be expressed as a word on top of the
    // previous format. A paragraph leaving a list, a table or its tab stops has nothing to write
    // in WriteParProps and would keep the old property, so such changes go through \pard. Changed
    // borders or background and a collapsed predecessor do so too.
    const bool changesWork =
        fromPrevious <= fromDefault && sameOr(ppList, f.AutoList != 0) && sameOr(ppKeepNext, f.KeepWithNext != 0) &&
        sameOr(ppKeep, f.KeepTogether != 0) && sameOr(ppPageBreak, f.PageBreakBefore != 0) &&
        sameOr(ppContextual, f.ContextualSpacing != 0) && sameOr(ppNoLine, f.NoLineNumbers != 1) &&
        sameOr(ppOutline, f.OutlineLevel != 9) && sameOr(ppTabs, previous.TabTable <= 0) &&
        sameOr(ppInTable, f.InTable != 0) && !(previous.Collapsed > 0) && !Differs(f, previous, ppBorders) &&
        !Differs(f, previous, ppBack);
    if (changesWork) {
        WriteParProps(f, previous);
    } else {
        ControlWord(rw_pard);
        WriteParProps(f, DefaultParFormat);
    }
    return true;
}

void TRtfWriter::ResetFormats() {
    // Brings the reader and the writer's two records to the same known state. Font and size are
    // written out because \plain alone would leave them to the reader's defaults; the document's
    // other defaults are recorded in CharFormat without a word.
    ControlWord(rw_pard);
    ControlWord(rw_plain);
    ControlWordParam(rw_f, Doc.DocDefaultCharFormat[cpFont] == kUndefined ? DefaultCharFormat[cpFont]
                                                                          : Doc.DocDefaultCharFormat[cpFont]);
    ControlWordParam(rw_fs, Doc.DocDefaultCharFormat[cpSize] == kUndefined ? DefaultCharFormat[cpSize]
                                                                           : Doc.DocDefaultCharFormat[cpSize]);
    ParFormat = DefaultParFormat;
    CharFormat = DefaultCharFormat;
    for (int p = 0; p < kCharPropCount; ++p)
        if (Doc.DocDefaultCharFormat[p] != kUndefined) CharFormat[p] = Doc.DocDefaultCharFormat[p];
    // The document's default language, when defined, wins over the one in its default character
    // format. The built-in default is used when neither is defined.
    if (CharFormat[cpLanguage] == kUndefined || Doc.DefaultLanguage != kUndefined)
        CharFormat[cpLanguage] = Doc.DefaultLanguage == kUndefined ? DefaultCharFormat[cpLanguage] : Doc.DefaultLanguage;
}

void TRtfWriter::PushState() {
    // The writer's formats are saved together with the opening of a group, so that PopState can
    // bring them back when the group closes.
    Stack.push_back({CharFormat, ParFormat});
}

// Every pop follows the close of the group its push opened, which restores the reader's formats by itself.
void TRtfWriter::PopState() {
    if (Stack.empty()) return;
    CharFormat = Stack.back().Char;
    ParFormat = Stack.back().Par;
    Stack.pop_back();
}

// The run of property records at offset: true when the next run of records after the text sets exactly these
// properties back to the current values.
bool TRtfWriter::IsLocalFormatRun(const uint8_t* p, int32_t offset, int32_t end) const {
    // Finds formatting that a group can hold. With bold off, the records bold 1, the text "word"
    // and bold 0 qualify, and WriteParagraph writes {\b word} and drops the closing record. The
    // marks hold the properties still waiting to be restored.
    bool marked[kCharPropCount] = {};
    int count = 0;
    int32_t at = offset;
    while (at < end && p[at] == 0 && IsCharPropKind(p[at + 1])) {
        const int prop = p[at + 1];
        // A record that repeats the current value changes nothing, and the whole run is then
        // written without a group.
        if (RecordValue(p + at) == CharFormat[prop]) return false;
        // A property set twice in the opening run is restored once, so it counts once.
        if (!marked[prop]) ++count;
        marked[prop] = true;
        at += kRecordSize;
    }
    if (count == 0) return false;
    // Over text and character items to the next run of records.
    bool anyItem = false;
    while (at < end) {
        if (p[at] != 0) {
            at += TextRunLength(p + at, end - at);
            anyItem = true;
            continue;
        }
        const uint8_t kind = p[at + 1];
        if (IsCharacterKind(kind)) {
            // A paragraph end before the closing run rules the group out.
            if (kind == ckSpecialChar && (RecordValue(p + at) & 0xFF) == scParEnd) return false;
            at += kRecordSize;
            anyItem = true;
            continue;
        }
        // Another kind of record, such as a field start, ends the search. The loop below then
        // meets it as something that is no character property and returns false.
        break;
    }
    // Without text between the runs, or without a closing run before the end, there is nothing to
    // enclose.
    if (!anyItem || at >= end) return false;
    while (at < end && p[at] == 0 && !IsCharacterKind(p[at + 1])) {
        const uint8_t kind = p[at + 1];
        // The closing run may hold nothing but the marked properties with their current values.
        // Clearing the mark also rejects a second record for the same property.
        if (!IsCharPropKind(kind) || !marked[kind] || RecordValue(p + at) != CharFormat[kind]) return false;
        marked[kind] = false;
        --count;
        at += kRecordSize;
    }
    // A property still marked was not set back, and closing a group would wrongly reset it.
    return count == 0;
}

// ---------------------------------------------------------------- table rows and list labels

void TRtfWriter::WriteRowDefinition(int32_t parIndex) {
    TTableRow* row = Doc.GetTableRow(parIndex);
    if (!row) return;
    // The cells to write and the shift when writing starts after the first cell.
    int32_t firstCell = 0, lastCell = row->GetCellCount() - 1;
    TDocRangeRec cellRange{};
    const int32_t rowStart = row->Range.StartPos.ParIndex;
    (void)rowStart;
    int32_t cellOfPar = 0;
    {
        // Count the cell ends before the paragraph within its row.
        int32_t i = parIndex;
        // Goes back to the row's first paragraph, which follows a row end or a paragraph outside
        // the table.
        while (i > 0) {
            const TPar* prev = Doc.GetPar(i - 1);
            if (!prev->Format.InTable || Doc.IsRowEndPar(i - 1)) break;
            --i;
        }
        for (int32_t k = i; k < parIndex; ++k) {
            const TPar* q = Doc.GetPar(k);
            const int32_t n = q->GetCharCount();
            // A cell may hold several paragraphs, so cell ends are counted and not paragraphs. If
            // the first paragraph has no cell end and the second has one, the third lies in cell
            // 1.
            if (n > 0 && q->GetCharClass(n - 1) == kClassCellEnd) ++cellOfPar;
        }
    }
    (void)cellRange;
    bool complete = true;
    // When the range begins in a later cell, the cells before it are left out of the definition,
    // so that the definition matches the cells the body writes.
    if (parIndex == Range.StartPos.ParIndex && cellOfPar > 0) {
        firstCell = cellOfPar;
        complete = false;
    }
    // A range that ends inside the row.
    int32_t endRowPar = parIndex;
    while (endRowPar < Doc.GetParCount() && !Doc.IsRowEndPar(endRowPar)) ++endRowPar;
    if (endRowPar > RangeLastPar) {
        complete = false;
        int32_t cell = firstCell;
        // Counts on from the first written cell to the one holding the range's last paragraph.
        // Starting in cell 1 with one cell end on the way gives cell 2 as the last.
        for (int32_t k = parIndex; k < RangeLastPar; ++k) {
            const TPar* q = Doc.GetPar(k);
            const int32_t n = q->GetCharCount();
            if (n > 0 && q->GetCharClass(n - 1) == kClassCellEnd) ++cell;
        }
        lastCell = std::min(lastCell, cell);
    }
    // For a row without cells lastCell is -1; firstCell then stays 0 and the loop over the cells
    // does not run.
    firstCell = std::min(firstCell, std::max(lastCell, 0));
    // \cellx gives right edges, so the width of the omitted cells has to come off. With a left
    // offset of 0 and edges at 1000, 2500 and 4000, starting in the second cell gives a shift of
    // 1000 and the edges 1500 and 3000.
    const int32_t shift = firstCell > 0 ? row->Cells[firstCell - 1].RightX - row->LeftOffset : 0;
    ControlWord(rw_trowd);
    if (row->HeadingRow) ControlWord(rw_trhdr);
    if (row->CannotSplit) ControlWord(rw_trkeep);
    if (row->Alignment == 1) ControlWord(rw_trqc);
    else if (row->Alignment == 2) ControlWord(rw_trqr);
    ControlWordParam(rw_trgaph, row->DefaultInsets[0]);
    ControlWordParam(rw_trleft, row->LeftOffset);
    if (row->Height != 0) ControlWordParam(rw_trrh, row->Height);
    // The relative width belongs to the whole row and would be wrong for a part of it.
    if (complete && row->RelativeWidth != 0) {
        ControlWordParam(rw_trftswidth, 2);
        ControlWordParam(rw_trwwidth, row->RelativeWidth);
    }
    // The 3 in these words sets twips as the unit of the padding beside it. The insets are stored
    // as left, top, right, bottom.
    Raw("\\trpaddfb3");
    ControlWordParam(rw_trpaddb, row->DefaultInsets[3]);
    Raw("\\trpaddfl3");
    ControlWordParam(rw_trpaddl, row->DefaultInsets[0]);
    Raw("\\trpaddfr3");
    ControlWordParam(rw_trpaddr, row->DefaultInsets[2]);
    Raw("\\trpaddft3");
    ControlWordParam(rw_trpaddt, row->DefaultInsets[1]);
    // The row's own borders and shading, where a line or colour is set.
    static const int kRowSides[kRowBorderCount] = {rw_trbrdrl, rw_trbrdrt, rw_trbrdrr, rw_trbrdrb, rw_trbrdrh,
                                                   rw_trbrdrv};
    for (int side = 0; side < kRowBorderCount; ++side) {
        const TCellBorder& b = row->Borders[side];
        if (b.Style != 0 && b.Style != 255) WriteCellBorder(b, kRowSides[side]);
    }
    WriteShading(row->BackColor, row->PatternColor, row->Shading, rw_trcbpat, rw_trcfpat, rw_trshdng);
    for (int32_t c = firstCell; c <= lastCell; ++c) {
        const TTableCell& cell = row->Cells[c];
        if (cell.MergeFirst) ControlWord(rw_clvmgf);
        else if (cell.Merged) ControlWord(rw_clvmrg);
        if (cell.RelativeWidth) ControlWord(rw_clrltvwdth);
        // The four sides are written even where a cell has no line, in which case WriteBorder adds
        // \brdrnone. The row's borders above, in contrast, are skipped when unset.
        WriteCellBorder(cell.Borders[1], rw_clbrdrt);
        WriteCellBorder(cell.Borders[0], rw_clbrdrl);
        WriteCellBorder(cell.Borders[3], rw_clbrdrb);
        WriteCellBorder(cell.Borders[2], rw_clbrdrr);
        // The top inset decides whether the cell has insets of its own. If it is defined, the
        // undefined ones among the others go out as 0.
        if (cell.Insets[1] != kUndefinedCellValue) {
            auto inset = [&](int i) { return cell.Insets[i] == kUndefinedCellValue ? 0 : cell.Insets[i]; };
            ControlWordParam(rw_clpadl, inset(0));
            ControlWordParam(rw_clpadt, inset(1));
            ControlWordParam(rw_clpadb, inset(3));
            ControlWordParam(rw_clpadr, inset(2));
            Raw("\\clpadfl3\\clpadft3\\clpadfb3\\clpadfr3");
        }
        if (cell.VertAlign == 1) ControlWord(rw_clvertalc);
        else if (cell.VertAlign == 2) ControlWord(rw_clvertalb);
        WriteShading(cell.BackColor, cell.PatternColor, cell.Shading, rw_clcbpat, rw_clcfpat, rw_clshdng);
        // \cellx ends a cell's definition, so it must follow the cell's other words.
        ControlWordParam(rw_cellx, cell.RightX - shift);
    }
}

void TRtfWriter::WriteListLabel(TPar& par) {
    TPar* label = par.ListLabel;
    // The flag changes how WriteParagraph treats the label: it writes no label inside the label,
    // no row definition, no extra tab stop and no line end.
    InListLabel = true;
    OpenGroup();
    ControlWord(rw_listtext);
    // Closing the group gives the reader its earlier formats back, so the writer's records are
    // saved here and restored after the close.
    const TCharFormatRec savedChar = CharFormat;
    const TParFormatRec savedPar = ParFormat;
    ResetFormats();
    // With the paragraph's own format as the starting point, WriteParagraph writes only the
    // paragraph properties in which the label differs from it.
    ParFormat = par.Format;
    // The label may hold a picture bullet; the level's picture stands in for it while it is written.
    const int32_t savedCurrent = CurrentPar;
    // WriteParagraph finds its paragraph by index, so the label joins the document's list for the
    // length of the call, with its Index set to match.
    Doc.Pars.Add(label);
    const int32_t savedIndex = label->Index;
    label->Index = Doc.Pars.Count() - 1;
    try {
        WriteParagraph(label->Index, 0, -1);
    } catch (...) {
        // The list and the label's index belong to the document, so they are put back before the
        // error goes on.
        Doc.Pars.DeleteLast();
        label->Index = savedIndex;
        throw;
    }
    Doc.Pars.DeleteLast();
    label->Index = savedIndex;
    // The nested WriteParagraph has set CurrentPar to the label's temporary index.
    CurrentPar = savedCurrent;
    CloseGroup();
    CharFormat = savedChar;
    ParFormat = savedPar;
    InListLabel = false;
}

// The frame words of a drop cap; its text follows, and at its end the paragraph's own properties.
void TRtfWriter::WriteDropCapStart(const TPar& par, const TField& dropCap) {
    const TDropCapRecord rec = DropCapRecordOf(&dropCap);
    ControlWord(rw_pard);
    // f follows the words written from \pard on. It becomes ParFormat at the end, so later
    // comparisons start from what the reader has.
    TParFormatRec f = DefaultParFormat;
    if (rec.Height > 0) {
        Raw("\\sl-" + std::to_string(rec.Height) + "\\slmult0");
        // A negative \sl asks for exactly that line height: a height of 600 gives \sl-600\slmult0.
        f.LineSpacing = static_cast<int16_t>(-rec.Height);
        f.LineSpacingMultiple = 0;
    }
    ControlWordParam(rw_li, par.Format.LeftIndent);
    f.LeftIndent = par.Format.LeftIndent;
    if (par.Format.PageBreakBefore == 1) {
        ControlWord(rw_pagebb);
        f.PageBreakBefore = 1;
    }
    Raw("\\keepn\\pvpara\\dropcapli" + std::to_string(rec.Lines) + "\\dropcapt" + std::to_string(rec.Position));
    f.KeepWithNext = 1;
    if (rec.Position == dpInMargin) Raw("\\phpg");
    if (rec.Distance > 0)
        Raw("\\dxfrtext" + std::to_string(rec.Distance) + "\\dfrmtxtx" + std::to_string(rec.Distance) + "\\dfrmtxty0");
    // The raw strings end in a control word but Raw does not record that, so the delimiter is
    // marked as owed here.
    Owed = true;
    ParFormat = f;
}

// ---------------------------------------------------------------- body and paragraphs

void TRtfWriter::WriteBody() {
    // The writer keeps its own copy because the end may be pulled back below, and the options
    // should not change.
    Range = Ctx.Options.Range;
    const TDocRangeRec& r = Range;
    RangeLastPar = std::min(r.EndPos.ParIndex, Doc.GetParCount() - 1);
    // The body is one story: a range running on into the notes or headers ends with the story of its start.
    const int32_t storyLast = Doc.GetStoryLastPar(Doc.GetStoryOfPar(r.StartPos.ParIndex));
    if (RangeLastPar > storyLast) {
        RangeLastPar = storyLast;
        Range.EndPos.ParIndex = storyLast;
        // The new end is the full length of the story's last paragraph, so none of it is cut off.
        Range.EndPos.CharIndex = Doc.GetPar(storyLast)->GetCharCount();
    }
    FirstSection = SectionOfPar(r.StartPos.ParIndex);
    // The first section is written here when its end lies in the range. Later ones are written by
    // WriteParagraph at the break before them.
    if (Doc.GetStoryOfPar(r.StartPos.ParIndex) == stMain && FirstSection && SectionEndsInRange(*FirstSection))
        WriteSectionProps(*FirstSection);
    ControlWordParam(rw_fet, Ctx.HasEndnotes ? 1 : 0);
    if (Ctx.HasFootnotes || Ctx.HasEndnotes || (Doc.NoteSeparators & 3) != 3) {
        // Bit 1 of NoteSeparators covers the two footnote groups and bit 2 the two endnote groups.
        // With the value 1, the footnote groups hold their separator marks and the endnote groups
        // just a paragraph mark, which tells the reader to show no line there.
        static const int16_t kGroups[4] = {rw_ftnsep, rw_ftnsepc, rw_aftnsep, rw_aftnsepc};
        for (int k = 0; k < 4; ++k) {
            Raw("{\\*");
            ControlWord(kGroups[k]);
            ControlWord(rw_pard);
            ControlWord(rw_plain);
            if (Doc.NoteSeparators & (k < 2 ? 1 : 2)) ControlWord(k % 2 == 0 ? rw_chftnsep : rw_chftnsepc);
            ParagraphMark();
            CloseGroup();
        }
    }
    // The first paragraph is compared with the formats set here, so this has to come after the
    // words written above and before the text.
    ResetFormats();
    const int32_t first = r.StartPos.ParIndex;
    // A single paragraph takes both character limits. Otherwise the first paragraph runs to its
    // end, for which -1 stands, and the last one starts at 0.
    if (first == RangeLastPar) {
        WriteParagraph(first, r.StartPos.CharIndex, r.EndPos.CharIndex);
    } else {
        WriteParagraph(first, r.StartPos.CharIndex, -1);
        for (int32_t i = first + 1; i < RangeLastPar; ++i) {
            WriteParagraph(i, 0, -1);
            ++Ctx.ParsWritten;
            ShowSaveProgress(Ctx);
        }
        WriteParagraph(RangeLastPar, 0, r.EndPos.CharIndex);
    }
    // Objects whose end lies beyond the range still need their closing part, the innermost first.
    // The test before the pop allows for WriteField having removed the entry itself, and makes
    // sure the loop moves on.
    while (!OpenObjects.empty()) {
        TField* f = OpenObjects.back();
        WriteField(ckFieldEnd, f, RangeLastPar, Doc.GetPar(RangeLastPar)->GetCharCount());
        if (!OpenObjects.empty() && OpenObjects.back() == f) OpenObjects.pop_back();
    }
    const TPar* last = Doc.GetPar(RangeLastPar);
    // A range ending inside its last paragraph did not reach the paragraph end in the stream, so
    // the mark is added here for target 0.
    if (Ctx.Options.Target == 0 && r.EndPos.CharIndex < last->GetCharCount()) ParagraphMark();
}

void TRtfWriter::WriteParagraph(int32_t parIndex, int32_t start, int32_t end) {
    TPar& par = *Doc.GetPar(parIndex);
    // This comes before the lengths, offsets and data pointer are taken, since they have to
    // describe the normalised stream.
    par.NormalizeContent();
    CurrentPar = parIndex;
    const int32_t charCount = par.GetCharCount();
    if (start < 0) start = 0;
    const bool whole = start == 0 && (end < 0 || end >= charCount);
    TField* dropCap = start == 0 && !InListLabel && (par.Flags & pfStartsWithDropCap) ? Doc.GetDropCapField(parIndex)
                                                                                    : nullptr;
    // With a drop cap, the frame words go first and the paragraph's own properties wait for the
    // end of the drop cap field. A range that starts inside the paragraph writes no paragraph
    // properties.
    if (HasDropCapRecord(dropCap)) {
        WriteDropCapStart(par, *dropCap);
    } else if (start == 0) {
        // A drop cap field without a record is handled as an ordinary field: with the pointer
        // cleared, the field case below passes it to WriteField.
        dropCap = nullptr;
        // A row definition goes before the row's first written paragraph: the range's first one,
        // or one that follows a row end or a paragraph outside the table. The row end's own
        // paragraph gets none.
        const bool rowStart = Ctx.TablesPrepared && par.Format.InTable && !InListLabel &&
                              (parIndex == Range.StartPos.ParIndex || parIndex == 0 ||
                               Doc.IsRowEndPar(parIndex - 1) || !Doc.GetPar(parIndex - 1)->Format.InTable) &&
                              !Doc.IsRowEndPar(parIndex);
        if (rowStart) WriteRowDefinition(parIndex);
        if (par.ListLabel && par.Format.AutoList != 0 && !InListLabel) WriteListLabel(par);
        TParFormatRec f = par.Format;
        // In a list paragraph with a hanging indent, the tab after the label should stop at the
        // left indent. With a left indent of 720, a first indent of -360 and no stop there, one is
        // added and written as \jclisttab\tx720. The change is made to the copy f, not to the
        // paragraph.
        if (f.AutoList != 0 && f.FirstIndent < 0 && f.LeftIndent > 0 && !InListLabel) {
            TList stops;
            if (const TTabTable* tabs = TabManager().GetTable(f.TabTable))
                for (int i = 0; i < tabs->Count(); ++i) stops.AddInt(tabs->IntAt(i));
            if (!HasTabStopAt(stops, f.LeftIndent)) {
                AddTabStop(stops, PackTabStop(f.LeftIndent, 6, 0));
                SortTabStops(stops);
                f.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
            }
        }
        // The row end has already cleared InTable in ParFormat, so WriteParPropsFull would see no
        // change there and might leave out \pard.
        if (RowJustEnded && !f.InTable) {
            ControlWord(rw_pard);
            WriteParProps(f, DefaultParFormat);
        } else {
            WriteParPropsFull(f, ParFormat);
        }
        RowJustEnded = false;
        // The adjusted copy is recorded, since it is what was written; the added tab stop would
        // otherwise count as a difference in the next paragraph.
        ParFormat = f;
    }
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    // Where writing starts and ends in the stream.
    int32_t at = 0;
    TCharFormatRec startFormat;
    if (start == 0) {
        // A property without a record at the start of the stream has its default value here, not
        // the previous paragraph's. The leading records are taken up in startFormat, so the main
        // loop does not meet them again.
        startFormat = DefaultCharFormat;
        while (at < n && p[at] == 0 && IsCharPropKind(p[at + 1])) {
            startFormat[p[at + 1]] = RecordValue(p + at);
            at += kRecordSize;
        }
    } else {
        par.GetFormatOfChar(start, startFormat);
        // Zero-width records just before the first character are written with it, so the start
        // moves back over them.
        at = par.CharToStreamOffset(start);
        while (at >= kRecordSize && RecordEndsAt(p, at) && IsZeroWidthKind(p[at - kRecordSize + 1])) at -= kRecordSize;
    }
    int32_t stop = n;
    if (end >= 0 && end < charCount) {
        stop = par.CharToStreamOffset(end);
        // Zero-width records just before the end are left out, as they go with the text after it.
        // Field ends standing at that point are then taken in again, so that fields closing there
        // are closed in the output.
        while (stop >= kRecordSize && RecordEndsAt(p, stop) && IsZeroWidthKind(p[stop - kRecordSize + 1]))
            stop -= kRecordSize;
        while (stop < n && p[stop] == 0 && p[stop + 1] == ckFieldEnd) stop += kRecordSize;
    }
    // CharFormat still holds the formats at the end of the previous paragraph, so the differences
    // from this paragraph's start are written first.
    WriteCharFormatChanges(startFormat);
    int32_t groupEnd = -1;  // the offset of the run that closes an open local group
    TCharFormatRec groupSaved{};
    while (at < stop) {
        if (p[at] != 0) {
            const int32_t run = TextRunLength(p + at, stop - at);
            // A waiting note belongs directly behind its reference mark, so a single character is
            // taken before WriteNote runs and the rest of the text follows.
            const int32_t take = WaitingNote ? 1 : run;
            if (!InSymbolResult) Text8(p + at, static_cast<size_t>(take), false);
            at += take;
            if (WaitingNote) WriteNote();
            continue;
        }
        const uint8_t kind = p[at + 1];
        const int32_t value = RecordValue(p + at);
        if (IsCharPropKind(kind)) {
            // The closing run has been reached. Closing the group restores the reader's formats,
            // so its records are passed over unwritten and CharFormat goes back to the saved one.
            if (at == groupEnd) {
                while (at < stop && p[at] == 0 && IsCharPropKind(p[at + 1])) at += kRecordSize;
                CloseGroup();
                CharFormat = groupSaved;
                groupEnd = -1;
                continue;
            }
            // The test for a group is made at the first record of a run, because later in the run
            // some properties may already have been written. With a group open no second one is
            // started, as there is room for one saved format.
            const bool runStart = !(at >= kRecordSize && RecordEndsAt(p, at) && IsCharPropKind(p[at - kRecordSize + 1]));
            if (runStart && groupEnd < 0 && IsLocalFormatRun(p, at, stop)) {
                groupSaved = CharFormat;
                OpenGroup();
                while (at < stop && p[at] == 0 && IsCharPropKind(p[at + 1])) {
                    const int prop = p[at + 1];
                    if (RecordValue(p + at) != CharFormat[prop]) {
                        WriteCharProps(prop, RecordValue(p + at));
                        CharFormat[prop] = RecordValue(p + at);
                    }
                    at += kRecordSize;
                }
                // The closing run: the first record run after the next text.
                int32_t k = at;
                // The search starts behind the opening records and finds the run that
                // IsLocalFormatRun has just checked, so groupEnd lies before stop.
                while (k < stop && !(p[k] == 0 && IsCharPropKind(p[k + 1])))
                    k += p[k] == 0 ? kRecordSize : TextRunLength(p + k, stop - k);
                groupEnd = k;
                continue;
            }
            if (value != CharFormat[kind]) {
                WriteCharProps(kind, value);
                CharFormat[kind] = value;
            }
            at += kRecordSize;
            continue;
        }
        // The record is passed before the switch because the field cases leave it with continue.
        at += kRecordSize;
        switch (kind) {
            case ckSpecialChar:
                switch (value & 0xFF) {
                    case scParEnd: ParagraphMark(); break;
                    case scColumnBreak: ControlWord(rw_column); break;
                    case scLineBreak: ControlWord(rw_line); break;
                    case scPageBreak: ControlWord(rw_page); break;
                    case scTab: ControlWord(rw_tab); break;
                    // Control symbols such as \~ consist of one character after the backslash and
                    // need no delimiter, unlike the words around them.
                    case scNoBreakSpace: Raw("\\~"); Owed = false; break;
                    case scNoBreakHyphen: Raw("\\_"); Owed = false; break;
                    case scEmDash: ControlWord(rw_emdash); break;
                    case scEnDash: ControlWord(rw_endash); break;
                    case scOptionalHyphen: Raw("\\-"); Owed = false; break;
                    case scNoteReference: ControlWord(rw_chftn); break;
                    // The first of the two spaces ends the control word and the second is the
                    // fallback character for readers without Unicode.
                    case scEnSpace: Raw("\\u8194  "); Owed = false; break;
                    case scEmSpace: Raw("\\u8195  "); Owed = false; break;
                    case scFourPerEmSpace: Raw("\\u8197  "); Owed = false; break;
                    default: break;
                }
                break;
            case ckUnicodeChar:
                if (!InSymbolResult) UnicodeChar(static_cast<uint16_t>(value));
                break;
            case ckSectionBreak: {
                ControlWord(rw_sect);
                // \sectd clears the old section's settings before those of the next are written.
                // The kind of break, however, is taken from the section that ends here.
                ControlWord(rw_sectd);
                if (TSection* next = SectionOfPar(parIndex + 1)) WriteSectionProps(*next);
                if (auto* ending = ObjectOf<TSection>(static_cast<THandle>(value))) WriteSectionBreakKind(*ending);
                break;
            }
            case ckCellEnd:
                ControlWord(rw_cell);
                // When the range ends with this cell, its row end is not written from the stream,
                // so the row is closed here. The two flags let the caller keep the row open or
                // leave out the paragraph mark after it.
                if (parIndex == RangeLastPar && !InListLabel && !(Ctx.Options.Flags & dsOpenLastRow)) {
                    ControlWord(rw_row);
                    ControlWord(rw_pard);
                    if (!(Ctx.Options.Flags & dsNoParEndAfterRow)) ParagraphMark();
                }
                break;
            case ckRowEnd:
                ControlWord(rw_row);
                // The reader starts the paragraph after a row outside the table; other readers keep \intbl until
                // \pard, which the next paragraph outside a table therefore writes.
                ParFormat.InTable = 0;
                RowJustEnded = true;
                break;
            case ckAnchoredObject:
                if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(value))) WritePicture(*shape);
                break;
            case ckFieldStart:
            case ckFieldEnd: {
                auto* field = ObjectOf<TField>(static_cast<THandle>(value));
                // Nothing is written at the drop cap's start, as WriteDropCapStart has already put
                // out the frame words. Its end closes the frame paragraph and sets the properties
                // that were held back.
                if (field && field == dropCap) {
                    if (kind == ckFieldEnd) {
                        // The drop cap's own paragraph ends; the reader joins it to the paragraph that follows.
                        ControlWord(rw_par);
                        ControlWord(rw_pard);
                        WriteParProps(par.Format, DefaultParFormat);
                        ParFormat = par.Format;
                    }
                    continue;
                }
                // An object anchor is left out when just a part of the paragraph is written; other
                // fields are written in both cases.
                if (field && (whole || field->Kind != fkObjectAnchor))
                    WriteField(kind, field, parIndex, par.CharToStreamOffset(0) == 0 ? 0 : 0);
                continue;
            }
            default: break;
        }
        // A note reference can also be a character item instead of text, and its note then follows
        // here. Items without a character leave the note waiting.
        if (WaitingNote && IsCharacterKind(kind)) WriteNote();
    }
    // The braces have to balance, so a group still open at the end of the written part is closed
    // and the format record follows.
    if (groupEnd >= 0) {
        CloseGroup();
        CharFormat = groupSaved;
    }
    if (!Supercompact && !InListLabel) {
        // Readers ignore a bare line end, so it separates paragraphs in the output without adding
        // text.
        Raw("\r\n", 2);
        Owed = false;  // the line end delimits the last word
    }
}
