// The RTF reader's control words: character and paragraph formatting, tab stops, borders, special characters,
// document settings and the paragraph end. One dispatch over the word index.
#include <algorithm>
#include <memory>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "foundation/runtime/Memory.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/rtf/RtfReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

namespace {

// Paragraph fields are 16-bit: a larger parameter is held to the largest page length, not wrapped.
int16_t ClampTwips16(int32_t v) {
    // Both ends are bounded because indents and line spacing can be negative. The cast loses
    // nothing as long as kMaxTwips itself fits in 16 bits.
    return static_cast<int16_t>(std::clamp(v, -kMaxTwips, kMaxTwips));
}

// Document state flags the reader consults.

}  // namespace

// Callers pass the raw file parameter. A negative index, or one past the table, yields the
// automatic colour, so a file with a short or absent colour table still reads.
int32_t TRtfReader::Color(int32_t n) const {
    return n >= 0 && static_cast<size_t>(n) < Colors.size() ? Colors[n] : kAutoColorValue;
}

// The table is sorted by number once read; before that only the default entry is there.
size_t TRtfReader::FindFontEntry(int32_t number) const {
    // Lower-bound search. With numbers 0, 2, 5 and 3 sought, mid is 1 and 2 < 3 moves lo to 2;
    // then mid is 2 and 5 is not below 3, so hi becomes 2 and the loop stops on the entry for 5.
    size_t lo = 0, hi = Fonts.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Fonts[mid].Number < number)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The size test has to come first, because lo equals Fonts.size() when the number is above
    // every entry. The result is an index into Fonts, not a font number, and a miss gives the
    // default entry.
    return lo < Fonts.size() && Fonts[lo].Number == number ? lo : DefaultFont;
}

// The value goes to two places that must stay in step: cf, the reader's current state, and a
// property record in the paragraph's content that applies from this point on. With onlyWhenChanged
// a restated value adds no record.
void TRtfReader::SetCharProp(TCharFormatRec& cf, int prop, int32_t value, bool onlyWhenChanged) {
    if (onlyWhenChanged && cf[prop] == value) return;
    cf[prop] = value;
    Par->AppendCharProp(static_cast<uint8_t>(prop), value);
}

// While a TOC field is read, formatting that only restates the "Hyperlink" character style is dropped.
bool TRtfReader::IsHyperlinkStyleValue(int prop, int32_t value) const {
    // Without the filter flag, a current character style or an imported style list there is
    // nothing to compare with, so the formatting is kept.
    if (!(Flags & rfHyperlinkFilter) || CharFormat[cpCharStyle] == kUndefined || !Ctx.ImportedStyles) return false;
    // The character style property holds the number as the file gave it, so it is matched against
    // Spare, not against a list position. The search runs from the end, and the first match
    // decides even when its name is not "Hyperlink".
    for (int i = Ctx.ImportedStyles->Count() - 1; i >= 0; --i) {
        const TStyle* s = Ctx.ImportedStyles->GetStyle(i);
        if (s->Spare != CharFormat[cpCharStyle]) continue;
        return s->CharFormat[prop] == value && s->Name == "Hyperlink";
    }
    return false;
}

// Returns the character state to the defaults through SetCharProp, so the paragraph's content
// records the reset too and text already appended keeps its formatting.
void TRtfReader::ApplyPlain(TCharFormatRec& cf) {
    SetCharProp(cf, cpFont, Fonts[DefaultFont].FontIndex, true);
    // This relies on the order of the property constants: a new property placed outside cpSize to
    // cpKerning is not reset by the loop and needs its own line.
    for (int prop = cpSize; prop <= cpKerning; ++prop) SetCharProp(cf, prop, DefaultCharFormat[prop], true);
    // A language set by \deflang wins over the built-in default. The record is written even if the
    // value is unchanged.
    SetCharProp(cf, cpLanguage, Doc.DefaultLanguage == kUndefined ? DefaultCharFormat[cpLanguage] : Doc.DefaultLanguage,
                false);
    // Clearing these two lets a later \chcbpat take effect again, since it is ignored while either
    // is set.
    CharShading = 0;
    CharPattern = kAutoColorValue;
}

bool TRtfReader::HandleCharWord(const TRtfTokenRec& token, int index, TCharFormatRec& cf) {
    const int32_t n = RtfTokenParam(token);
    const int underline = RtfUnderlineKind(index);
    if (underline >= 0) {
        const int32_t kind = index == rw_ul && token.ParamLength && n == 0 ? 0 : underline;
        if (!IsHyperlinkStyleValue(cpUnderline, kind)) SetCharProp(cf, cpUnderline, kind, false);
        return true;
    }
    int toggle = -1;
    switch (index) {
        case rw_b: toggle = cpBold; break;
        case rw_i: toggle = cpItalic; break;
        case rw_strike: toggle = cpStrike; break;
        case rw_scaps: toggle = cpSmallCaps; break;
        case rw_caps: toggle = cpAllCaps; break;
        case rw_shad: toggle = cpShadow; break;
        case rw_outl: toggle = cpOutline; break;
        case rw_embo: toggle = cpEmboss; break;
        case rw_impr: toggle = cpEngrave; break;
        default: break;
    }
    if (toggle >= 0) {
        // A toggle without a parameter means on: \b gives 1 and \b0 gives 0.
        const int32_t v = RtfTokenParamOrOne(token);
        // Unlike the value words below, toggles write a record just when the value changes. A word
        // dropped by the hyperlink filter still counts as handled, so no later handler sees it.
        if (!IsHyperlinkStyleValue(toggle, v)) SetCharProp(cf, toggle, v, true);
        return true;
    }
    auto set = [&](int prop, int32_t v) {
        if (!IsHyperlinkStyleValue(prop, v)) SetCharProp(cf, prop, v, false);
    };
    switch (index) {
        case rw_striked: set(cpDoubleStrike, n != 0 ? 1 : 0); return true;
        // The file's font number is first turned into a table entry, then into the document's font
        // index; an unknown number ends up as the default font.
        case rw_f: set(cpFont, Fonts[FindFontEntry(n)].FontIndex); return true;
        case rw_fs:
            // Sizes are in half-points, so \fs24 is 12 points and the accepted range is 1 to 1000
            // points. Anything outside leaves the current size alone.
            if (n >= 2 && n <= 2000) set(cpSize, n);
            return true;
        case rw_cf: set(cpColor, Color(n)); return true;
        case rw_ulc: set(cpUnderlineColor, Color(n)); return true;
        case rw_highlight: SetCharProp(cf, cpHighlight, Color(n), false); return true;
        case rw_chcbpat:
            // A background colour becomes a highlight when no shading or pattern colour is in
            // force. The test sees what was read so far, so the result depends on \chshdng and
            // \chcfpat coming before this word.
            if (CharShading == 0 && CharPattern == kAutoColorValue) SetCharProp(cf, cpHighlight, Color(n), false);
            return true;
        case rw_chcfpat: CharPattern = Color(n); return true;
        case rw_chshdng: CharShading = n; return true;
        case rw_sub: set(cpVertPos, 2); return true;
        case rw_super: set(cpVertPos, 1); return true;
        case rw_nosupersub: set(cpVertPos, 0); return true;
        case rw_charscalex:
            if (n >= 1 && n <= 600) set(cpScale, n);
            return true;
        // The parameter is in quarter-points, and a quarter-point is 5 twips: \expnd4 stores 20,
        // the same as \expndtw20. The product is taken in 64 bits because a huge parameter would
        // overflow a signed 32-bit one.
        case rw_expnd: set(cpSpacing, static_cast<int32_t>(static_cast<int64_t>(n) * 5)); return true;
        case rw_expndtw: set(cpSpacing, n); return true;
        case rw_up: set(cpOffset, n / 2); return true;
        case rw_dn: set(cpOffset, -(n / 2)); return true;
        case rw_kerning: set(cpKerning, n); return true;
        case rw_lang: SetCharProp(cf, cpLanguage, LanguageIdFromPrimary(n), false); return true;
        // The file's own style number is stored unresolved; IsHyperlinkStyleValue depends on that.
        case rw_cs: SetCharProp(cf, cpCharStyle, n, false); return true;
        case rw_deflang:
            // Sets the default that later \plain words return to, and also the language in force
            // now.
            Doc.DefaultLanguage = LanguageIdFromPrimary(n);
            SetCharProp(cf, cpLanguage, Doc.DefaultLanguage, false);
            return true;
        case rw_plain: ApplyPlain(cf); return true;
        default: return false;
    }
}

void TRtfReader::AddTabStop(int32_t position) {
    // Kind and leader words precede the position: \tqr\tldot\tx9000 adds a stop at 9000 with kind
    // 2 and leader 1. Kind 6, set by \jclisttab, adds no stop but still uses up the pending kind
    // and leader, so they cannot leak into the next \tx.
    if (PendingTabKind != 6) ::AddTabStop(PendingTabs, PackTabStop(position, PendingTabKind, PendingTabLeader));
    PendingTabKind = 0;
    PendingTabLeader = 0;
}

// A side word points the four value words at one border; each of them then acts once.
void TRtfReader::SelectBorder(int index) {
    // Starting from an empty target also clears the Done bits, so the new side accepts its values
    // afresh and the previous side is out of reach.
    Border = TRtfBorderTarget{};
    // The target holds raw pointers into the chosen border record, so that record must stay in
    // place until the value words for this side have been read.
    auto point = [&](int32_t* w, int32_t* s, int32_t* c, int32_t* d) {
        Border.Width = w;
        Border.Style = s;
        Border.Color = c;
        Border.Distance = d;
    };
    auto par = [&](int side) {
        TBorderRec& b = PendingBorders.Borders[side];
        point(&b.Width, &b.Style, &b.Color, &b.Distance);
        // Paragraph sides collect in PendingBorders, and this flag tells ApplyPendingParFormats to
        // turn them into a border set. Cell and row sides are written straight into their own
        // records and need no such step.
        Flags |= rfBordersPending;
    };
    auto cell = [&](int side) {
        TCellBorder& b = CellFormat.Borders[side];
        point(&b.Width, &b.Style, &b.Color, &b.Distance);
    };
    auto row = [&](int side) {
        TCellBorder& b = Row->Borders[side];
        point(&b.Width, &b.Style, &b.Color, &b.Distance);
    };
    switch (index) {
        case rw_brdrl: par(bdLeft); break;
        case rw_brdrt: par(bdTop); break;
        case rw_brdrr: par(bdRight); break;
        case rw_brdrb: par(bdBottom); break;
        case rw_brdrbtw: par(bdInside); break;
        case rw_clbrdrl: cell(0); break;
        case rw_clbrdrt: cell(1); break;
        case rw_clbrdrr: cell(2); break;
        case rw_clbrdrb: cell(3); break;
        case rw_trbrdrl: row(rbLeft); break;
        case rw_trbrdrt: row(rbTop); break;
        case rw_trbrdrr: row(rbRight); break;
        case rw_trbrdrb: row(rbBottom); break;
        case rw_trbrdrh: row(rbInsideH); break;
        case rw_trbrdrv: row(rbInsideV); break;
        default: break;
    }
}

bool TRtfReader::HandleParWord(const TRtfTokenRec& token, int index, TParFormatRec& pf) {
    const int32_t n = RtfTokenParam(token);
    const int style = RtfBorderStyle(index);
    if (style >= 0) {
        // Done has one bit per value: 1 width, 2 style, 4 colour, 8 distance. The first word of a
        // kind wins, so a second style word for the same side changes nothing. With no side
        // selected the pointer is null and the word is swallowed.
        if (Border.Style && !(Border.Done & 2)) {
            *Border.Style = style;
            Border.Done |= 2;
        }
        return true;
    }
    switch (index) {
        case rw_pard: {
            PendingTabs.Clear();
            InitBorderSet(PendingBorders);
            Flags &= ~rfBordersPending;
            // If the paragraph already has text, a page break before it belongs to that paragraph
            // and survives the reset; in an empty paragraph it is dropped with the rest.
            const int8_t pageBreak = Par->GetCharCount() > 0 ? pf.PageBreakBefore : 0;
            // The whole record is replaced, so anything that should differ from the defaults has
            // to be stated again after \pard. The two fields set below must follow this copy or it
            // would overwrite them.
            pf = DefaultParFormat;
            pf.PageBreakBefore = pageBreak;
            pf.WidowControl = static_cast<int8_t>(Doc.DefaultWidowControl);
            ParShading = 0;
            ParPattern = kAutoColorValue;
            // The drop-cap request ends here as well, so its words count only when they come after
            // \pard.
            DropCapType = DropCapLines = DropCapDistance = DropCapLineHeight = 0;
            return true;
        }
        case rw_s:
            // While styles are being read the raw number is kept; in body text it is looked up
            // among the document's styles.
            pf.StyleIndex = static_cast<int16_t>((Flags & rfStyleMode) ? n : FindImportedStyle(Doc.GetStyles(), n));
            return true;
        case rw_fi: pf.FirstIndent = ClampTwips16(n); return true;
        case rw_li: pf.LeftIndent = ClampTwips16(n); return true;
        case rw_ri: pf.RightIndent = ClampTwips16(n); return true;
        case rw_sl:
            // Zero and 1000 both become 240, single spacing. Clearing the multiple flag means
            // \slmult has to follow \sl to count: \sl360\slmult1 ends as 360 with the flag set,
            // one and a half lines.
            pf.LineSpacing = n == 0 || n == 1000 ? 240 : ClampTwips16(n);
            pf.LineSpacingMultiple = 0;
            return true;
        case rw_slmult:
            pf.LineSpacingMultiple = static_cast<int16_t>(n != 0);
            // A negative spacing is an exact height, which cannot also be a multiple:
            // \sl-300\slmult1 keeps -300 with the flag at 0. The value -32768 is left out of this
            // rule, as it is in MakeDropCap.
            if (n != 0 && pf.LineSpacing < 0 && pf.LineSpacing != static_cast<int16_t>(0x8000)) pf.LineSpacingMultiple = 0;
            return true;
        case rw_sb: pf.SpaceBefore = ClampTwips16(n); return true;
        case rw_sa: pf.SpaceAfter = ClampTwips16(n); return true;
        case rw_sbauto:
            // The automatic marker shares the field with the twips value. \sbauto1 therefore
            // replaces an earlier \sb, while \sbauto0 removes just the marker: \sb200\sbauto0
            // still leaves 200.
            if (n == 1) pf.SpaceBefore = kAutoParSpacing;
            else if (pf.SpaceBefore == kAutoParSpacing) pf.SpaceBefore = 0;
            return true;
        case rw_saauto:
            if (n == 1) pf.SpaceAfter = kAutoParSpacing;
            else if (pf.SpaceAfter == kAutoParSpacing) pf.SpaceAfter = 0;
            return true;
        case rw_ql: pf.Alignment = 0; return true;
        case rw_qc: pf.Alignment = 1; return true;
        case rw_qr: pf.Alignment = 2; return true;
        case rw_qj: pf.Alignment = 3; return true;
        case rw_keepn: pf.KeepWithNext = 1; return true;
        case rw_keepnoff: pf.KeepWithNext = 0; return true;
        case rw_keep: pf.KeepTogether = 1; return true;
        case rw_keepoff: pf.KeepTogether = 0; return true;
        case rw_pagebb: pf.PageBreakBefore = 1; return true;
        case rw_pagebboff: pf.PageBreakBefore = 0; return true;
        case rw_widctlpar: pf.WidowControl = 1; return true;
        case rw_nowidctlpar: pf.WidowControl = 0; return true;
        // The field has the opposite sense to the word: \hyphpar or \hyphpar1 gives (1 & 1) ^ 1 =
        // 0, and \hyphpar0 gives 1.
        case rw_hyphpar: pf.NoHyphenation = static_cast<int8_t>((RtfTokenParamOrOne(token) & 1) ^ 1); return true;
        case rw_contextualspace: pf.ContextualSpacing = static_cast<int8_t>(RtfTokenParamOrOne(token)); return true;
        case rw_noline: pf.NoLineNumbers = static_cast<int8_t>(RtfTokenParamOrOne(token)); return true;
        // Out-of-range levels, negative ones included, become 9, not the nearest heading level.
        case rw_outlinelevel: pf.OutlineLevel = static_cast<int8_t>(n < 0 || n > 9 ? 9 : n); return true;
        case rw_ilvl: pf.ListLevel = static_cast<int8_t>(std::clamp(n, 0, 8)); return true;
        case rw_ls:
            if (Flags & rfListOverride) {
                // Inside a list override the word gives that override's number, held to at least
                // 1.
                OverrideLs = std::max(n, 1);
            } else if (Flags & rfStyleMode) {
                pf.AutoList = n;  // a number until the styles are resolved
            } else {
                // In body text the file's number is exchanged for the handle of the list whose
                // LinkList contains it, searching from the last list back. If no list has it, the
                // paragraph's list setting stays as it was.
                for (int i = Doc.AutoLists.Count() - 1; i >= 0; --i) {
                    auto* list = static_cast<TAutoList*>(Doc.AutoLists[i]);
                    if (list->LinkList->IndexOf(TList::FromInt(n)) >= 0) {
                        pf.AutoList = static_cast<int32_t>(list->Handle());
                        break;
                    }
                }
            }
            return true;
        case rw_intbl:
            if (!Doc.GetStateFlag(sfReadNoTables)) {
                // This goes to the paragraph being built, not through pf. HandleControlWord and
                // ParagraphEnd read the same field to decide about breaks and drop caps.
                Par->Format.InTable = 1;
                Doc.SetStateFlag(sfHasTables, true);
            }
            return true;
        case rw_collapsedh:
            if (!Doc.GetStateFlag(sfReadOutsideMain) && !Doc.GetStateFlag(sfReadInTable)) {
                Par->Format.Collapsed = 1;
                Doc.SetStateFlag(sfHasCollapsedHeadings, true);
            }
            return true;
        case rw_cbpat:
            // Works like \chcbpat, with one more condition: an automatic colour is not stored, so
            // it does not clear a background set earlier.
            if (ParShading == 0 && ParPattern == kAutoColorValue && Color(n) != kAutoColorValue) pf.BackColor = Color(n);
            return true;
        case rw_shading: ParShading = n; return true;
        case rw_cfpat: ParPattern = Color(n); return true;
        case rw_dropcapt: DropCapType = n; return true;
        case rw_dropcapli: DropCapLines = n; return true;
        case rw_dxfrtext: DropCapDistance = n; return true;
        // tab stops
        case rw_tqc: PendingTabKind = 1; return true;
        case rw_tqr: PendingTabKind = 2; return true;
        case rw_tqdec: PendingTabKind = 3; return true;
        case rw_jclisttab: PendingTabKind = 6; return true;
        case rw_tldot: PendingTabLeader = 1; return true;
        case rw_tlhyph: PendingTabLeader = 2; return true;
        case rw_tlul: PendingTabLeader = 3; return true;
        case rw_tx: AddTabStop(n); return true;
        // A bar tab goes in directly and leaves the pending kind and leader for the next \tx.
        case rw_tb: ::AddTabStop(PendingTabs, PackTabStop(n, tkBar, 0)); return true;
        // borders
        case rw_brdrl: case rw_brdrt: case rw_brdrr: case rw_brdrb: case rw_brdrbtw:
        case rw_clbrdrl: case rw_clbrdrt: case rw_clbrdrr: case rw_clbrdrb:
        case rw_trbrdrl: case rw_trbrdrt: case rw_trbrdrr: case rw_trbrdrb: case rw_trbrdrh: case rw_trbrdrv:
            SelectBorder(index);
            return true;
        case rw_brdrw:
            if (Border.Width && !(Border.Done & 1)) *Border.Width = n, Border.Done |= 1;
            return true;
        case rw_brdrcf:
            if (Border.Color && !(Border.Done & 4)) *Border.Color = Color(n), Border.Done |= 4;
            return true;
        case rw_brsp:
            if (Border.Distance && !(Border.Done & 8)) *Border.Distance = n, Border.Done |= 8;
            return true;
        default: return false;
    }
}

bool TRtfReader::HandleDocWord(const TRtfTokenRec& token, int index) {
    const int32_t n = RtfTokenParam(token);
    switch (index) {
        // Zero and negative widths are replaced by 720 twips, half an inch.
        case rw_deftab: Doc.DefaultTab = n < 1 ? 720 : n; return true;
        case rw_deflangcoding: Doc.DefaultLanguage2 = n; return true;
        case rw_hyphauto: Doc.Hyphenation.AutoHyphenate = static_cast<uint8_t>(RtfTokenParamOrOne(token)); return true;
        case rw_hyphcaps: Doc.Hyphenation.HyphenateCaps = static_cast<uint8_t>(RtfTokenParamOrOne(token)); return true;
        case rw_hyphconsec: Doc.Hyphenation.ConsecutiveLimit = n; return true;
        case rw_hyphhotz: Doc.Hyphenation.Zone = n; return true;
        case rw_widowctrl:
            Doc.DefaultWidowControl = 1;
            // The first paragraph already exists when this word is read, so the new default, which
            // later \pard words pick up, has to be set on it by hand.
            Doc.GetPar(0)->Format.WidowControl = 1;
            return true;
        case rw_viewscale: Doc.ZoomX = n; return true;
        case rw_viewzk: {
            // Maps the file's zoom kinds to the document's: 0 to 0, 1 to 3, 2 to 1 and 3 to 2.
            // Other values leave the mode unchanged.
            static const uint8_t kKinds[4] = {0, 3, 1, 2};
            if (n >= 0 && n <= 3) Doc.ZoomMode = kKinds[n];
            return true;
        }
        case rw_version: Doc.DocProps.Auto.RevisionNumber = n; return true;
        case rw_nofpages: Doc.DocProps.Auto.Pages = n; return true;
        case rw_nofwords: Doc.DocProps.Auto.Words = n; return true;
        case rw_nofchars: Doc.DocProps.Auto.Characters = n; return true;
        case rw_nofcharsws: Doc.DocProps.Auto.CharactersWithSpaces = n; return true;
        case rw_dskparnr: Ctx.CaretPar = n; return true;
        case rw_dskcharnr: Ctx.CaretChar = n; return true;
        case rw_wrttarg: Doc.WritingTargetValue = n; return true;
        case rw_wrttargrelto: Doc.WritingTargetBase = n; return true;
        case rw_wrttargtype: Doc.WritingTargetKind = n; return true;
        case rw_tblseltype: Doc.TableSelKind = static_cast<uint8_t>(n & 0xFF); return true;
        case rw_vavirebank: Doc.SetStateFlag(sfDerodiZori, true); return true;
        case rw_shpsel:
            if (!ShapesSuppressed()) Doc.SelectedShapesOnly = 1;
            return true;
        case rw_shpleft: case rw_shptop: case rw_shpright: case rw_shpbottom:
            if (Shape) {
                // These four words fill the floating rectangle in the shape's properties, while
                // the four ending in pg fill the shape's own Rect. Outside a shape both groups are
                // swallowed.
                TRect& r = Shape->Props->FloatRect;
                (index == rw_shpleft ? r.left : index == rw_shptop ? r.top : index == rw_shpright ? r.right : r.bottom) = n;
            }
            return true;
        case rw_shpleftpg: case rw_shptoppg: case rw_shprightpg: case rw_shpbottompg:
            if (Shape) {
                TRect& r = Shape->Rect;
                (index == rw_shpleftpg ? r.left : index == rw_shptoppg ? r.top : index == rw_shprightpg ? r.right : r.bottom) = n;
            }
            return true;
        case rw_shpwr:
            if (Shape) Shape->Props->LayoutKind = n;
            return true;
        case rw_shpwrk:  // both sides, left only, right only, largest side
            if (Shape) Shape->Props->WrapSide = WrapSideOfFile(n);
            return true;
        case rw_shpz:
            if (Shape) Shape->Props->ZOrder = n;
            return true;
        case rw_shplid:
            // Zero and negative ids are ignored; a negative one would turn into a huge number in
            // the unsigned field.
            if (Shape && n > 0) Shape->Props->ShapeId = static_cast<uint32_t>(n);
            return true;
        case rw_mac: Flags |= rfMac; return true;
        case rw_ansicpg:
            // An unknown code page leaves the one already in force.
            if (IsKnownCodePage(static_cast<uint32_t>(n))) AnsiCodePage = static_cast<uint32_t>(n);
            return true;
        case rw_listid:
            // The same word serves two tables: in a list override it names the list being
            // overridden, otherwise it numbers the list being read.
            if (Flags & rfListOverride) OverrideListId = n;
            else if (List) List->ListNumber = n;
            return true;
        case rw_listsimple:
            if (List) List->Simple = static_cast<uint8_t>(RtfTokenParamOrOne(token) != 0);
            return true;
        case rw_listhybrid:
            if (List) List->Simple = 0;
            return true;
        case rw_levelstartat:
            // The index is held to 8, so levels beyond the ninth overwrite the last entry instead
            // of running past it.
            if (Flags & rfListOverride) OverrideLevels[std::min(OverrideLevelCount, 8)].StartNumber = n;
            return true;
        case rw_listoverridestartat: Flags |= rfOverrideStartAt; return true;
        case rw_ftnalt: Flags |= rfEndnoteNext; return true;
        // A bare \deleted starts skipping and \deleted0 ends it. The text and break words in
        // HandleControlWord check this flag before they append.
        case rw_deleted: SkipText = RtfTokenParamOrOne(token) != 0; return true;
        case rw_yr: DateParts[0] = n; return true;
        case rw_mo: DateParts[1] = n; return true;
        case rw_dy: DateParts[2] = n; return true;
        case rw_hr: DateParts[3] = n; return true;
        case rw_min: DateParts[4] = n; return true;
        case rw_sec: DateParts[5] = n; return true;
        default: return false;
    }
}

bool TRtfReader::ShapesSuppressed() const {
    // A note can be known from this reader's own flags or from the document's state, and either
    // one is enough.
    return (Flags & rfInNote) || Doc.GetStateFlag(sfReadInNote);
}

// Offers the word to the handler groups in a fixed order, and the first to return true consumes
// it. A word claimed by an earlier group does not reach a later one or the switch below.
void TRtfReader::HandleControlWord(const TRtfTokenRec& token, int index, TCharFormatRec& cf, TParFormatRec& pf) {
    if (index == kRtfNoWord) return;
    // Inside the stylesheet and the list table the paragraph being built is cut back or a scratch one: breaks
    // there would leave paragraphs behind in the document.
    if ((index == rw_par || index == rw_cell || index == rw_row || index == rw_sect) &&
        ((Flags & rfStyleMode) || !Par->Doc))
        return;
    if (HandleCharWord(token, index, cf)) return;
    if (HandleParWord(token, index, pf)) return;
    if (HandleDocWord(token, index)) return;
    if (HandleSectionWord(token, index)) return;
    if (HandleTableWord(token, index)) return;
    // Page and column breaks become line breaks inside tables and outside the main text. The
    // paragraph's own flag is part of the test, so an \intbl read earlier already counts.
    const bool breaksAsLines =
        Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) || Par->Format.InTable;
    switch (index) {
        case rw_tab: if (!SkipText) AppendSpecial(scTab); break;
        case rw_line: if (!SkipText) AppendSpecial(scLineBreak); break;
        case rw_emdash: if (!SkipText) AppendSpecial(scEmDash); break;
        case rw_endash: if (!SkipText) AppendSpecial(scEnDash); break;
        case rw_chftn: AppendSpecial(scNoteReference); break;
        case rw_page:
            if (!SkipText && !(Flags & rfFieldInstruction)) AppendSpecial(breaksAsLines ? scLineBreak : scPageBreak);
            break;
        case rw_column:
            if (!SkipText && !(Flags & rfFieldInstruction)) AppendSpecial(breaksAsLines ? scLineBreak : scColumnBreak);
            break;
        // The bullet and the curly quotes are appended as single Windows-1252 bytes.
        case rw_bullet: if (!SkipText) Par->AppendText("\x95"); break;
        case rw_lquote: if (!SkipText) Par->AppendText("\x91"); break;
        case rw_rquote: if (!SkipText) Par->AppendText("\x92"); break;
        case rw_ldblquote: if (!SkipText) Par->AppendText("\x93"); break;
        case rw_rdblquote: if (!SkipText) Par->AppendText("\x94"); break;
        case rw_u: ReadUnicodeChar(token); break;
        case rw_uc: SkipCount = RtfTokenParam(token) < 0 ? 0 : RtfTokenParam(token); break;
        case rw_par:
            // A paragraph end inside skipped text or a field instruction is ignored, so neither
            // can split the paragraph.
            if (!SkipText && !(Flags & rfFieldInstruction)) ParagraphEnd(index);
            break;
        default: break;
    }
}

// Pending tab stops and borders become the paragraph's table and border-set indexes.
void TRtfReader::ApplyPendingParFormats(TParFormatRec& pf) {
    // With no stops pending the paragraph keeps the tab table it has. Sorting first gives the same
    // list for the same stops whatever order the file names them in.
    if (PendingTabs.Count() > 0) {
        SortTabStops(PendingTabs);
        pf.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(PendingTabs));
        PendingTabs.Clear();
    }
    // The flag decides, not the contents: a side word without values still produces a border set.
    // The pending set is then emptied so the next paragraph starts clean, though it inherits the
    // finished index through its copied format.
    if (Flags & rfBordersPending) {
        pf.BorderSet = static_cast<int16_t>(BorderSetTable().Intern(PendingBorders));
        InitBorderSet(PendingBorders);
        Flags &= ~rfBordersPending;
    }
}

// Character formatting runs on across paragraph ends, but a new paragraph's content has no records
// yet. Every property that differs from the default is therefore restated at its start; with bold
// as the sole difference, one record is written.
void TRtfReader::AppendCurrentFormatRecords(TPar& par) {
    for (int prop = kCharPropCount - 1; prop >= 0; --prop)
        if (CharFormat[prop] != DefaultCharFormat[prop]) par.AppendCharProp(static_cast<uint8_t>(prop), CharFormat[prop]);
}

void TRtfReader::StartNewParagraph() {
    // After a drop cap the same paragraph goes on, so no new one is made. The flag works once, and
    // pending tabs and borders stay pending until the paragraph really ends.
    if (Flags & rfDropCapMade) {
        Flags &= ~rfDropCapMade;
        return;
    }
    // This must run before the format is copied below, so that both the finished paragraph and the
    // new one carry the tab and border indexes.
    ApplyPendingParFormats(Par->Format);
    auto* par = new TPar(&Doc);
    par->Format = Par->Format;
    // The new paragraph joins the separate story being read, if there is one, or else the main
    // text.
    if (StoryPars) {
        StoryPars->Add(par);
    } else {
        Doc.AppendPar(par, stMain);
    }
    // Par and Ctx.CurPar must move together, so that code working through the context sees the
    // same paragraph.
    Par = par;
    Ctx.CurPar = par;
    AppendCurrentFormatRecords(*par);
}

void TRtfReader::ParagraphEnd(int index) {
    (void)index;
    // A drop cap is made just for kinds 1 and 2, in a paragraph that has text and lies outside
    // tables, notes, headers and footers. Elsewhere the request is passed over and the paragraph
    // ends normally.
    if ((DropCapType == 1 || DropCapType == 2) && Par->GetCharCount() > 0 && !Par->Format.InTable &&
        !(Flags & (rfInNote | rfInHeaderFooter)) && !Doc.GetStateFlag(sfReadOutsideMain) &&
        !Doc.GetStateFlag(sfReadInTable)) {
        MakeDropCap();
        StartNewParagraph();  // clears the drop-cap flag and keeps the paragraph
        // With the request cleared, the next \par ends the paragraph in the ordinary way instead
        // of wrapping its text again.
        DropCapType = 0;
        return;
    }
    // The end mark has to be appended first, because StartNewParagraph moves Par to the new
    // paragraph.
    Par->AppendParEnd();
    StartNewParagraph();
}

// The paragraph that asked for a drop cap gets a drop-cap object around its whole text and goes on.
void TRtfReader::MakeDropCap() {
    // An exact line spacing is stored negative and sets the drop cap's line height: -400 gives
    // 400. With other spacings the height keeps its earlier value.
    if (Par->Format.LineSpacingMultiple == 0 && Par->Format.LineSpacing < 0 &&
        Par->Format.LineSpacing != static_cast<int16_t>(0x8000))
        DropCapLineHeight = -Par->Format.LineSpacing;
    TDropCapRecord rec;
    // Asked for only when dropped or in the margin.
    if (!MakeDropCapRecord(DropCapType, DropCapLines, DropCapDistance, DropCapLineHeight, rec)) return;
    auto* field = new TField;
    field->Kind = fkDropCap;
    SetDropCapRecord(*field, rec);
    Doc.Fields.Add(field);
    // The start record goes in at offset 0 and the end mark after the last character, both with
    // the same handle, so the field encloses all the text read so far.
    InsertFormatRecord(Par->Content, 0, ckFieldStart, static_cast<int32_t>(field->Handle()));
    // The insertion above edits the content directly, so the paragraph is told of it before
    // anything more is appended.
    Par->ContentChanged();
    Par->AppendFieldMark(ckFieldEnd, field->Handle());
    Flags |= rfDropCapMade;
}
