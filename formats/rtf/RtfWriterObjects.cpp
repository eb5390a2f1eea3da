// The RTF writer's sections, objects in the text (fields, bookmarks, notes, shape anchors), headers and footers,
// floating shapes and pictures.
#include <algorithm>
#include <cstring>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "formats/DocSave.h"
#include "formats/rtf/RtfKeywords.h"
#include "formats/rtf/RtfWriterInternal.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Memory.h"

namespace {

constexpr int32_t kPropPib = spPib, kPropWrapPolygon = spWrapPolygonVertices;
constexpr uint8_t kFieldSymbol = 57;

bool IsDateField(uint8_t type) {
    return type == 21 || type == 22 || type == 23 || type == 31 || type == 32;
}

// Recognises an EMF picture by its header: the first four bytes hold the number 1, low byte first,
// and the signature stands at offset 40. The length is tested first, because the comparison reads
// bytes 40 to 43. An empty buffer therefore returns false before any byte is touched.
bool IsEmf(const uint8_t* p, int32_t n) {
    return n >= 44 && p[0] == 1 && p[1] == 0 && p[2] == 0 && p[3] == 0 && std::memcmp(p + 40, " EMF", 4) == 0;
}

}  // namespace

// Returns null when the document has no sections. Otherwise an index outside the document is
// pulled to its nearest paragraph, so -1 asks for paragraph 0. The clamp needs at least one
// paragraph, as its upper bound would otherwise fall below its lower one.
TSection* TRtfWriter::SectionOfPar(int32_t parIndex) const {
    if (Doc.Sections.Count() == 0) return nullptr;
    parIndex = std::clamp(parIndex, 0, Doc.GetParCount() - 1);
    return Doc.GetSectionOfPar(parIndex);
}

// A section counts as ended only if its last paragraph is written to its end. When that paragraph
// is also the last of the range, the end position decides: with 12 characters in it, an end at 12
// includes the section's end and an end at 11 does not. Headers and footers depend on this test
// too.
bool TRtfWriter::SectionEndsInRange(const TSection& section) const {
    if (section.LastPar < RangeLastPar) return true;
    if (section.LastPar != RangeLastPar) return false;
    return Range.EndPos.CharIndex >= Doc.GetPar(RangeLastPar)->GetCharCount();
}

// ---------------------------------------------------------------- sections

void TRtfWriter::WriteSectionProps(const TSection& section) {
    const bool firstWritten = Range.StartPos.ParIndex <= section.FirstPar ? &section == FirstSection : true;
    // The first section carries the document-wide settings: its page size and margins go out under
    // the document words, and mirrored margins and facing pages are written for it alone. The flag
    // also lets WriteHeaderFooter drop an empty header or footer.
    const bool isFirst = &section == FirstSection;
    const TPageParamsRec& pp = section.PageParams;
    const TPageParamsRec* ref = isFirst || !FirstSection ? nullptr : &FirstSection->PageParams;
    (void)firstWritten;
    // A later section is compared with the first one, not with the one before it, because the
    // first section's values were written as the document's own. If the first is 12240 wide, a
    // later section of 12240 writes no width and one of 15840 writes its own. Without a reference
    // section the value is written unconditionally.
    auto page = [&](int docWord, int sectionWord, int32_t value, int32_t refValue) {
        if (isFirst)
            ControlWordParam(docWord, value);
        else if (!ref || value != refValue)
            ControlWordParam(sectionWord, value);
    };
    page(rw_paperw, rw_pgwsxn, pp.PageWidth, ref ? ref->PageWidth : 0);
    page(rw_paperh, rw_pghsxn, pp.PageHeight, ref ? ref->PageHeight : 0);
    page(rw_margl, rw_marglsxn, pp.LeftMargin, ref ? ref->LeftMargin : 0);
    page(rw_margr, rw_margrsxn, pp.RightMargin, ref ? ref->RightMargin : 0);
    page(rw_margt, rw_margtsxn, pp.TopMargin, ref ? ref->TopMargin : 0);
    page(rw_margb, rw_margbsxn, pp.BottomMargin, ref ? ref->BottomMargin : 0);
    if (pp.Orientation == 1) ControlWord(rw_lndscpsxn);
    if (isFirst && pp.MirrorMargins) ControlWord(rw_margmirror);
    // 720 twips, half an inch, is what RTF assumes for both distances, so only other values are
    // written.
    if (pp.HeaderDistance != 720) ControlWordParam(rw_headery, pp.HeaderDistance);
    if (pp.FooterDistance != 720) ControlWordParam(rw_footery, pp.FooterDistance);
    if (isFirst && pp.DifferentOddEven) ControlWord(rw_facingp);
    if (pp.DifferentFirstPage) ControlWord(rw_titlepg);
    if (!pp.NoEndnotesHere) ControlWord(rw_endnhere);
    // Page numbers.
    const TPageNumberingRec& pn = section.PageNumbering;
    switch (pn.Format) {
        case 0: ControlWord(rw_pgndec); break;
        case 2: ControlWord(rw_pgnucltr); break;
        case 3: ControlWord(rw_pgnlcrm); break;
        case 4: ControlWord(rw_pgnucrm); break;
        default: ControlWord(rw_pgnlcltr); break;
    }
    // A start of -1 means that numbering runs on from the section before. Any other value, 0
    // included, restarts the numbering there.
    if (pn.Start == -1) {
        ControlWord(rw_pgncont);
    } else {
        ControlWord(rw_pgnrestart);
        ControlWordParam(rw_pgnstarts, pn.Start);
    }
    // Columns.
    const TSectionFormatRec& f = section.Format;
    if (f.ColumnCount > 1) {
        ControlWordParam(rw_cols, f.ColumnCount);
        if (f.Spacing != 720) ControlWordParam(rw_colsx, f.Spacing);
        if (!f.EqualWidths) {
            // The count is capped at kMaxColumns before it is used to index the column records.
            const int32_t count = std::min(f.ColumnCount, static_cast<int32_t>(kMaxColumns));
            for (int32_t c = 0; c < count; ++c) {
                ControlWordParam(rw_colno, c + 1);
                ControlWordParam(rw_colw, f.Columns[c].Width);
                // Column numbers in the file start at 1, and the last column has no space to its
                // right. Three columns thus write three widths but only the spacings of columns 1
                // and 2.
                if (c + 1 < count) ControlWordParam(rw_colsr, f.Columns[c].Spacing);
            }
        }
        if (f.LineBetween) ControlWord(rw_linebetcol);
    }
    // Headers and footers: slots 0 left header, 1 right header, 2 left footer, 3 right footer, 4 and 5 first page.
    auto* hf = section.HeadersFooters;
    for (int footer = 0; footer < 2; ++footer) {
        TField* left = hf[footer * 2];
        TField* right = hf[footer * 2 + 1];
        // One plain header or footer is enough when there is no left one, or when the left one is
        // empty in the first section. In a later section an empty left one still leads to the
        // separate left and right words.
        const bool single = !left || (IsEmptyHeaderFooter(Doc, left) && isFirst);
        if (single) {
            WriteHeaderFooter(section, right, footer ? rw_footer : rw_header, isFirst);
        } else {
            // In the order of their stories, so that a reading keeps that order.
            TDocRangeRec l{}, r{};
            // Both ranges must be found before their positions can be compared. If either lookup
            // fails, or the left story is not the earlier one, the right one is written first.
            const bool leftFirst = Doc.GetFieldRange(left, l) && Doc.GetFieldRange(right, r) &&
                                   l.StartPos.ParIndex < r.StartPos.ParIndex;
            if (leftFirst) WriteHeaderFooter(section, left, footer ? rw_footerl : rw_headerl, isFirst);
            WriteHeaderFooter(section, right, footer ? rw_footerr : rw_headerr, isFirst);
            if (!leftFirst) WriteHeaderFooter(section, left, footer ? rw_footerl : rw_headerl, isFirst);
        }
        WriteHeaderFooter(section, hf[4 + footer], footer ? rw_footerf : rw_headerf, isFirst);
    }
    // Note options.
    static const int16_t kFtn[10] = {rw_sftnnar, rw_sftnnruc, rw_sftnnrlc, rw_sftnnauc, rw_sftnnalc, -1, -1, -1, -1,
                                     rw_sftnnchi};
    static const int16_t kAftn[10] = {rw_saftnnar, rw_saftnnruc, rw_saftnnrlc, rw_saftnnauc, rw_saftnnalc, -1, -1, -1,
                                      -1, rw_saftnnchi};
    const TNoteOptionsRec& fn = section.FootnoteOptions;
    if (fn.Position == 1) ControlWord(rw_sftnbj);
    else if (fn.Position == 2) ControlWord(rw_sftntj);
    ControlWordParam(rw_sftnstart, fn.StartNumber);
    ControlWord(fn.Restart == 1 ? rw_sftnrestart : fn.Restart == 2 ? rw_sftnrstpg : rw_sftnrstcont);
    // The number format indexes the table of control words. Formats 5 to 8 hold -1 there and write
    // nothing, as does a format outside 0 to 9, which the range test stops before the table is
    // read. Endnotes follow the same rule below.
    if (fn.NumberFormat >= 0 && fn.NumberFormat < 10 && kFtn[fn.NumberFormat] >= 0) ControlWord(kFtn[fn.NumberFormat]);
    const TNoteOptionsRec& en = section.EndnoteOptions;
    ControlWordParam(rw_saftnstart, en.StartNumber);
    ControlWord(en.Restart == 1 ? rw_saftnrestart : rw_saftnrstcont);
    if (en.NumberFormat >= 0 && en.NumberFormat < 10 && kAftn[en.NumberFormat] >= 0) ControlWord(kAftn[en.NumberFormat]);
    // Line numbers.
    const TLineNumberingRec& ln = pp.LineNumbering;
    // The step switches line numbering on: with a step of 0 or less none of its words are written,
    // whatever the other values hold.
    if (ln.Step > 0) {
        ControlWordParam(rw_linemod, ln.Step);
        if (ln.Distance != 0) ControlWordParam(rw_linex, ln.Distance);
        if (ln.Start > 1) ControlWordParam(rw_linestarts, ln.Start);
        ControlWord(ln.Restart == 1 ? rw_linerestart : ln.Restart == 2 ? rw_linecont : rw_lineppage);
    }
    if (SectionEndsInRange(section)) ControlWord(rw_sectfullsaved);
}

// Kinds other than 0, 2 and 3 write no word, which leaves the reader with RTF's default, a break
// to a new page.
void TRtfWriter::WriteSectionBreakKind(const TSection& section) {
    switch (section.Format.BreakKind) {
        case 0: ControlWord(rw_sbknone); break;
        case 2: ControlWord(rw_sbkeven); break;
        case 3: ControlWord(rw_sbkodd); break;
        default: break;
    }
}

// Writes one header or footer as a group by sending its paragraphs through WriteParagraph, the
// same way as a note's. That borrows the writer's range and current paragraph, so they are saved
// before the group and put back after it. A missing field or a field without a range writes
// nothing.
void TRtfWriter::WriteHeaderFooter(const TSection& section, TField* field, int word, bool firstWritten) {
    if (!field) return;
    if (Doc.GetStateFlag(sfSavingSelection) && Doc.EditedHeaderFooter) return;
    if (!SectionEndsInRange(section)) return;
    // An empty header may be left out only in the first section. In a later one it must be
    // written, because an RTF section without a header of its own takes over the one of the
    // section before.
    if (firstWritten && IsEmptyHeaderFooter(Doc, field)) return;
    TDocRangeRec range{};
    if (!Doc.GetFieldRange(field, range)) return;
    PushState();
    const int32_t savedPar = CurrentPar;
    const TDocRangeRec savedRange = Range;
    const int32_t savedLast = RangeLastPar;
    OpenGroup();
    ControlWord(word);
    ResetFormats();
    // The start of the range moves along with the loop, so that each paragraph is written as the
    // first of its range. The second condition stops at the document's end should the field's
    // range reach further.
    for (int32_t i = range.StartPos.ParIndex; i <= range.EndPos.ParIndex && i < Doc.GetParCount(); ++i) {
        Range.StartPos.ParIndex = i;
        WriteParagraph(i, 0, -1);
    }
    CloseGroup();
    // The caller is still in the middle of the section's properties. The next header or footer and
    // the closing test in WriteSectionProps call SectionEndsInRange, which must see the body's
    // range again.
    Range = savedRange;
    RangeLastPar = savedLast;
    CurrentPar = savedPar;
    PopState();
}

// ---------------------------------------------------------------- objects

bool TRtfWriter::IsOpen(const TField* field) const {
    return std::find(OpenObjects.begin(), OpenObjects.end(), field) != OpenObjects.end();
}

// Called once where an object starts and once where it ends. A start that was handled puts the
// field on OpenObjects, and an end is written only for a field found there. A range that begins
// inside a field therefore gets no closing braces without their opening ones.
void TRtfWriter::WriteField(uint8_t kind, TField* field, int32_t parIndex, int32_t charIndex) {
    (void)charIndex;
    if (Ctx.Options.Flags & dsNoObjects) return;
    // WriteStyleSheet numbers the two note reference styles directly after the default paragraph
    // font and stores that font's number, so it must have run before. With 12 styles the font is
    // 12, the footnote reference 13 and the endnote reference 14.
    const int32_t footnoteRef = DefaultParFontStyle + 1, endnoteRef = DefaultParFontStyle + 2;
    auto inNote = [&](bool endnote) {
        const TStory story = Doc.GetStoryOfPar(parIndex);
        return endnote ? story == stEndnotes : story == stFootnotes;
    };
    if (kind == ckFieldStart) {
        switch (field->Kind) {
            case fkField: {
                PushState();
                OpenGroup();
                Raw("{\\field{\\*\\fldinst{");
                Owed = false;
                ControlWordParam(rw_f, CharFormat[cpFont]);
                if (IsDateField(field->Type) && Doc.GetPar(parIndex)) {
                    TCharFormatRec f;
                    Doc.GetPar(parIndex)->GetFormatOfChar(0, f);
                    (void)f;
                }
                Raw("  ");
                Owed = false;
                TextWide(field->Instruction);
                // Two braces close here, the inner group of the instruction and the instruction
                // itself. The result group then opens, and the field's visible text follows inside
                // it until the field ends.
                Raw(" }}{");
                ControlWord(rw_fldrslt);
                OpenGroup();
                ControlWordParam(rw_f, CharFormat[cpFont]);
                if (field->Type == kFieldSymbol) InSymbolResult = true;
                break;
            }
            case fkBookmark:
                // A bookmark with flag 2 writes neither its start nor its end. It is still put on
                // OpenObjects, and the end repeats this test, so the two marks stay paired.
                if (!(field->Flags & 2)) {
                    Raw("{\\*");
                    ControlWord(rw_bkmkstart);
                    TextWide(field->Instruction);
                    CloseGroup();
                }
                break;
            case fkNoteReference:
                // The note's text is not written yet. The reference waits here until its end is
                // reached, where WriteNote puts the note's group behind the reference.
                WaitingNote = field;
                // Either of the two partners may carry the endnote mark, so both are asked;
                // WriteNote does the same.
                ControlWordParam(rw_cs, field->Endnote || (field->Partner && field->Partner->Endnote) ? endnoteRef
                                                                                                      : footnoteRef);
                break;
            case fkNoteNumber:
                if (inNote(false)) ControlWordParam(rw_cs, footnoteRef);
                else if (inNote(true)) ControlWordParam(rw_cs, endnoteRef);
                break;
            case fkObjectAnchor: {
                // The field does not point to its shape, so the shapes are searched for the one
                // anchored here, and the search stops at the first match. Without a match nothing
                // is written, yet the anchor still counts as open.
                for (int i = 0; i < Doc.Shapes.Count(); ++i) {
                    auto* shape = static_cast<TShape*>(Doc.Shapes[i]);
                    if (shape->AnchorField == field) {
                        WriteShape(*shape, parIndex);
                        break;
                    }
                }
                break;
            }
            // Returning here keeps an unhandled kind off OpenObjects, so its end writes nothing
            // either.
            default: return;
        }
        OpenObjects.push_back(field);
        return;
    }
    if (!IsOpen(field)) return;
    switch (field->Kind) {
        case fkField:
            InSymbolResult = false;
            // Four groups are open at this point: the outer one, the field, its result and the
            // group within the result. They close together before PopState brings back the state
            // pushed at the field's start.
            Raw("}}}}");
            Owed = false;
            PopState();
            break;
        case fkBookmark:
            if (!(field->Flags & 2)) {
                Raw("{\\*");
                ControlWord(rw_bkmkend);
                TextWide(field->Instruction);
                CloseGroup();
            }
            break;
        case fkNoteReference:
            if (WaitingNote == field) WriteNote();
            ControlWordParam(rw_cs, DefaultParFontStyle);
            break;
        case fkNoteNumber:
            if (inNote(false) || inNote(true)) ControlWordParam(rw_cs, DefaultParFontStyle);
            break;
        default: break;
    }
    OpenObjects.erase(std::find(OpenObjects.begin(), OpenObjects.end(), field));
}

// Writes the note that belongs to the waiting reference. The reference is cleared before anything
// else, so the note's own paragraphs, which pass through WriteField as well, cannot write it a
// second time. Without a partner or a range for it no group is opened.
void TRtfWriter::WriteNote() {
    TField* reference = WaitingNote;
    WaitingNote = nullptr;
    if (!reference || !reference->Partner) return;
    TDocRangeRec range{};
    if (!Doc.GetFieldRange(reference->Partner, range)) return;
    PushState();
    const int32_t savedPar = CurrentPar;
    const TDocRangeRec savedRange = Range;
    const int32_t savedLast = RangeLastPar;
    const TCharFormatRec outside = CharFormat;
    OpenGroup();
    ControlWord(rw_footnote);
    if (reference->Endnote || reference->Partner->Endnote) ControlWord(rw_ftnalt);
    ResetFormats();
    const int32_t last = std::min(range.EndPos.ParIndex, Doc.GetParCount() - 1);
    for (int32_t i = range.StartPos.ParIndex; i <= last; ++i) {
        Range.StartPos.ParIndex = i;
        RangeLastPar = last;
        const int32_t n = Doc.GetPar(i)->GetCharCount();
        // For the last paragraph the limit is one less than its character count, which leaves the
        // end of that paragraph out of the group. The earlier paragraphs are written with -1,
        // without such a limit.
        WriteParagraph(i, 0, i == last ? n - 1 : -1);
    }
    // The group's end gives the reader back the reference's formats; written inside, they would end the note.
    (void)outside;
    CloseGroup();
    Range = savedRange;
    RangeLastPar = savedLast;
    CurrentPar = savedPar;
    PopState();
}

// ---------------------------------------------------------------- shapes and pictures

void TRtfWriter::WriteShape(TShape& shape, int32_t parIndex) {
    TShapeProps& props = *shape.Props;
    // The shape becomes nested groups: position words first, then one group for each property with
    // its name and value. The picture travels as the value of one of these properties. The two
    // braces at the end close the groups opened here and for the instructions.
    OpenGroup();
    ControlWord(rw_shp);
    Raw("{\\*");
    ControlWord(rw_shpinst);
    const TRect& fr = props.FloatRect;
    ControlWordParam(rw_shpleft, fr.left);
    ControlWordParam(rw_shptop, fr.top);
    ControlWordParam(rw_shpright, fr.right);
    ControlWordParam(rw_shpbottom, fr.bottom);
    const TRect& r = shape.Rect;
    // A rectangle of four zeros means that the shape has not been placed on a page yet, so no page
    // position is written.
    const bool placed = !(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
    if (placed && r.left != kUndefined && r.right != kUndefined) {
        // A value of 1 to 3 suppresses the page position for its own direction only. With posh at
        // 2 and posv at 0, the left and right edges are left out while top and bottom are still
        // written.
        const int32_t posh = props.GetProp(ShapePropNameToId("posh")), posv = props.GetProp(ShapePropNameToId("posv"));
        if (posh < 1 || posh > 3) {
            ControlWordParam(rw_shpleftpg, r.left);
            ControlWordParam(rw_shprightpg, r.right);
        }
        if (posv < 1 || posv > 3) {
            ControlWordParam(rw_shptoppg, r.top);
            ControlWordParam(rw_shpbottompg, r.bottom);
        }
    }
    const bool inHeader = parIndex >= 0 && Doc.GetStoryOfPar(parIndex) == stHeadersFooters;
    ControlWordParam(rw_shpfhdr, inHeader ? 1 : 0);
    ControlWordParam(rw_shpwr, props.LayoutKind);
    ControlWordParam(rw_shpwrk, FileWrapSide(props.WrapSide));
    ControlWordParam(rw_shpz, props.ZOrder);
    ControlWordParam(rw_shplid, static_cast<int32_t>(ShapeIds.Take(props)));
    Raw("\\shpbxignore\\shpbyignore");
    // Raw text does not keep track of the pending separator. This text ends in a control word, so
    // a separator is noted as owed by hand.
    Owed = true;
    auto writeProp = [&](int32_t id, const std::string& value, bool picture) {
        OpenGroup();
        ControlWord(rw_sp);
        Raw("{\\sn ");
        Raw(ShapePropIdToName(id));
        RawChar('}');
        if (picture) {
            Raw("{\\sv ");
            WritePicture(shape);
            CloseGroup();
        } else {
            Raw("{\\sv ");
            Raw(value);
            RawChar('}');
        }
        CloseGroup();
    };
    for (int i = 0; i < props.PairCount(); ++i) {
        const TShapePropPair& pair = props.Pair(i);
        // These two properties do not hold plain numbers for the file. The picture and the outline
        // are written after the loop in forms of their own.
        if (pair.Id == kPropPib || pair.Id == kPropWrapPolygon) continue;
        writeProp(pair.Id, std::to_string(pair.Value), false);
    }
    writeProp(kPropPib, std::string(), true);
    if (props.HasWrapPolygon()) {
        std::vector<TPoint32> points;
        props.GetWrapPolygon(points);
        if (!points.empty()) {
            // The outline is closed by repeating its first point, which is why the count is one
            // higher than the number of points. The triangle (0,0), (10,0), (0,10) becomes
            // "8;4;(0,0);(10,0);(0,10);(0,0)".
            std::string text = "8;" + std::to_string(points.size() + 1);
            for (const TPoint32& p : points) text += ";(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
            text += ";(" + std::to_string(points[0].x) + "," + std::to_string(points[0].y) + ")";
            writeProp(kPropWrapPolygon, text, false);
        }
    }
    Raw("}}");
    Owed = false;
}

// Writes a picture for WriteShape and for the picture bullets of WriteListTables: first its kind,
// then its sizes and scales, and last its file's bytes as hex digits.
void TRtfWriter::WritePicture(TShape& shape) {
    TShapeProps& props = *shape.Props;
    TDocGraphic& g = *shape.Picture;
    OpenGroup();
    ControlWord(rw_pict);
    // A floating shape has already written its properties one by one in WriteShape. An inline
    // picture carries them inside its own group instead.
    if (props.LayoutKind == lkInline) {
        const std::string named = props.ToRtfText();
        if (!named.empty()) {
            Raw("{\\*");
            ControlWord(rw_picprop);
            Raw(named);
            CloseGroup();
        }
    }
    TMemory bytes;
    if (!g.GetFileName().empty()) {
        // A file that cannot be read must not stop the save. The buffer is emptied, and the
        // picture goes out with its sizes but without data.
        try {
            bytes.LoadFromFile(g.GetFileName());
        } catch (...) {
            bytes.Clear();
        }
    }
    const TPictureKind kind = g.GetKind();
    if (kind == pkJpeg)
        ControlWord(rw_jpegblip);
    else if (kind == pkPng)
        ControlWord(rw_pngblip);
    else if (IsEmf(bytes.Data(), bytes.Length()))
        ControlWord(rw_emfblip);
    else
        ControlWordParam(rw_wmetafile, 8);
    int32_t w = props.NaturalWidth, h = props.NaturalHeight;
    if (shape.IsHorizontalLine()) {
        // The height of a horizontal line is taken from its property only between 2 and 31680
        // twips, that is up to 22 inches. A value of 0 gives 30 and a value of 40 stays 40.
        const int32_t hr = props.GetProp(ShapePropNameToId("dxHeightHR"));
        h = hr >= 2 && hr <= 31680 ? hr : 30;
    }
    // Converts twips to hundredths of a millimetre, with half the divisor added for rounding: 1440
    // twips give 2540, and 100 give 176. The product is formed in 64 bits, as it would overflow 32
    // bits from about 845,000 twips.
    auto hundredths = [](int32_t twips) { return static_cast<int32_t>((static_cast<int64_t>(twips) * 2540 + 720) / 1440); };
    ControlWordParam(rw_picw, hundredths(w));
    ControlWordParam(rw_pich, hundredths(h));
    ControlWordParam(rw_picwgoal, w);
    ControlWordParam(rw_pichgoal, h);
    // A common scale replaces both single ones, but only if the picture is fitted to the page,
    // scaled uniformly and the scale is not 0. Otherwise each direction is written on its own, and
    // 100 percent is left out.
    if (props.FitToPage && props.CommonScale != 0 && props.UniformScale) {
        ControlWordParam(rw_picscalex, props.CommonScale);
        ControlWordParam(rw_picscaley, props.CommonScale);
    } else {
        if (props.ScaleX != 100) ControlWordParam(rw_picscalex, props.ScaleX);
        if (props.ScaleY != 100) ControlWordParam(rw_picscaley, props.ScaleY);
    }
    if (props.FitToPage) ControlWord(rw_zoomtofitpage);
    // The space ends the last control word. Without it, the first hex digits could be read as part
    // of that word's number.
    RawChar(' ');
    Owed = false;
    if (bytes.Length() > 0) HexData(bytes.Data(), static_cast<size_t>(bytes.Length()));
    if (PictureMemoryExceeded()) g.SetUnloaded(true);
    CloseGroup();
}
