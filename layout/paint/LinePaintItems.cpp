// The walk of the line painter over the line's items: text joins the pending run, format records change the
// current format, special characters draw their marks or substitutes, note references their numbers, inline
// shapes their pictures; and the two lines painted from inside a line's paint: its list label and its number.
#include <windows.h>

#include <algorithm>
#include <string>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/LineServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "graphics/GdiScope.h"
#include "layout/boxes/Box.h"
#include "layout/LayoutWindowServices.h"
#include "layout/lines/LineInternal.h"
#include "layout/paint/LinePaint.h"
#include "layout/paint/LinePaintInternal.h"
#include "layout/paint/Painting.h"
#include "layout/PropertyIsOn.h"

namespace line_paint {

namespace {

constexpr uint8_t kIndexEntryFieldType = 4;          // XE: its start mark shows with formatting marks
constexpr int32_t kSymbolNoteNumberFormat = 9;       // note numbers of symbols share their cell
constexpr int32_t kLineNumberLayoutWidth = 1 << 20;  // twips: a number is never wrapped

// A list label's or line number's line stands in for the painted line: its box, place and metrics for the call.
class TStandInLine {
public:
    TStandInLine(TLine& stand, const TLine& owner)
        : line_(stand),
          box_(stand.Box),
          boxIndex_(stand.BoxIndex),
          index_(stand.Index),
          ascent_(stand.Ascent),
          plainAscent_(stand.PlainAscent),
          descent_(stand.Descent),
          height_(stand.Height) {
        stand.Box = owner.Box;
        stand.BoxIndex = owner.BoxIndex;
        stand.Index = owner.Index;
        stand.Ascent = owner.Ascent;
        stand.PlainAscent = owner.PlainAscent;
        stand.Descent = owner.Descent;
        stand.Height = owner.Height;
    }
    ~TStandInLine() {
        line_.Box = box_;
        line_.BoxIndex = boxIndex_;
        line_.Index = index_;
        line_.Ascent = ascent_;
        line_.PlainAscent = plainAscent_;
        line_.Descent = descent_;
        line_.Height = height_;
    }
    TStandInLine(const TStandInLine&) = delete;
    TStandInLine& operator=(const TStandInLine&) = delete;

private:
    TLine& line_;
    TBox* box_;
    uint16_t boxIndex_;
    int32_t index_;
    uint16_t ascent_, plainAscent_, descent_;
    int32_t height_;
};

// The note reference's character shows the number one character at a time; afterwards it is the reference again.
class TNoteNumberScope {
public:
    TNoteNumberScope(uint8_t& slot, int32_t& extraX) : slot_(slot), saved_(slot), extraX_(extraX) {}
    ~TNoteNumberScope() {
        slot_ = saved_;
        extraX_ = 0;
    }
    TNoteNumberScope(const TNoteNumberScope&) = delete;
    TNoteNumberScope& operator=(const TNoteNumberScope&) = delete;

private:
    uint8_t& slot_;
    uint8_t saved_;
    int32_t& extraX_;
};

// The line-number paragraph of the document, made once.
TPar* LineNumberParOf(TDoc& doc) {
    if (!doc.LineNumberPar) {
        doc.LineNumberPar = new TPar(&doc);
        doc.LineNumberPar->Flags |= pfAuxiliary;
    }
    return doc.LineNumberPar;
}

// The number in the document's Normal character format: the properties in which it differs from the default,
// then the digits.
void SetLineNumberText(TPar& par, const TDoc& doc, int32_t number) {
    const TCharFormatRec normal = NormalCharFormat(doc);
    TMemory content;
    for (int p = 0; p < kCharPropCount; ++p)
        if (p != cpCharStyle && normal[p] != DefaultCharFormat[p] && normal[p] != kUndefined)
            AppendFormatRecord(content, static_cast<uint8_t>(p), normal[p]);
    content.AppendString(std::to_string(number));
    par.SetContent(content.Data(), content.Length());
}

}  // namespace

void TLinePainter::PaintItems() {
    const uint8_t* p = items;
    const int32_t n = itemsLength;
    int32_t i = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            PaintPlainBytes(p + off, run, i);
            off += run;
            i += run;
            continue;
        }
        if (n - off < kRecordSize) break;
        const uint8_t* record = p + off;
        const uint8_t kind = record[1];
        const int32_t value = RecordValue(record);
        const int32_t parOffset = static_cast<int32_t>(record - par->Content.Data());
        switch (kind) {
            case ckSpecialChar: PaintSpecial(static_cast<uint8_t>(value), i++, record, parOffset); break;
            case ckSectionBreak: PaintSpecial(scSectionBreak, i++, record, parOffset); break;
            case ckCellEnd: PaintSpecial(scCellEnd, i++, record, parOffset); break;
            case ckRowEnd: PaintSpecial(scRowEnd, i++, record, parOffset); break;
            case ckUnicodeChar: PaintUnicode(value, i++); break;
            case ckAnchoredObject: PaintInlineShape(value, i++); break;
            case ckFieldStart:
            case ckFieldEnd: PaintFieldMark(kind, value, i); break;
            default:
                if (IsCharPropKind(kind)) ApplyProp(kind, value);
                break;
        }
        off += kRecordSize;
    }
}

// Text joins the pending run. A space in a symbol font, or any space while the scheme colours the marks, is drawn
// alone in a font that shows its mark; the character after a SYMBOL field's start alone in the field's font.
void TLinePainter::PaintPlainBytes(const uint8_t* bytes, int32_t count, int32_t first) {
    if (runUnicode_) FlushRun();
    count = std::min(count, CharCount() - first);
    for (int32_t k = 0; k < count;) {
        const int32_t i = first + k;
        if (symbolOverride_) {
            DrawOneChar(i, kCurrentColor);
            EndSymbolOverride();
            ++k;
            continue;
        }
        const bool spacesAlone = schemeColors || FontManager().RegFontCharset(format[cpFont]) == kSymbolCharset;
        if (spacesAlone && bytes[k] == ' ') {
            FlushRun();
            DrawMark(i, scNoBreakSpace);
            ++k;
            continue;
        }
        int32_t end = k + 1;
        while (end < count && !(spacesAlone && bytes[end] == ' ')) ++end;
        AppendToRun(i, end - k);
        k = end;
    }
}

void TLinePainter::PaintUnicode(int32_t value, int32_t i) {
    if (i >= CharCount()) return;
    if (!runUnicode_) FlushRun();
    wchar_t unit = static_cast<wchar_t>(value & 0xFFFF);
    if (unit == L' ' && onScreen && marksShown && (markKinds & mkSpaces)) unit = 183;
    if (symbolOverride_) {
        FlushRun();
        AppendUnit(i, unit);
        FlushRun();
        EndSymbolOverride();
        return;
    }
    AppendUnit(i, unit);
}

void TLinePainter::PaintSpecial(uint8_t code, int32_t i, const uint8_t* record, int32_t offset) {
    FlushRun();
    if (i >= CharCount()) return;
    const bool marks = onScreen && marksShown;
    switch (code) {
        case scParEnd:
        case scCellEnd:
        case scRowEnd:
            if (marks && (markKinds & mkParagraphs)) DrawMark(i, code);
            return;
        case scSectionBreak:
        case scColumnBreak:
        case scPageBreak:
            if (marks) {
                int32_t breakKind = 0;
                if (record[1] == ckSectionBreak)
                    if (const TSection* section = ObjectOf<TSection>(static_cast<THandle>(RecordValue(record))))
                        breakKind = section->Format.BreakKind;
                SelectRunFont();
                PaintBreakMark(*this, i, code, breakKind);
            }
            return;
        case scLineBreak:
            if (marks) {
                SelectRunFont();
                PaintLineBreakMark(*this, i);
            }
            return;
        case scTab: {
            // Line breaking wrote the resolved kind and leader into the record's second value byte.
            const uint8_t packed = record[1] == ckSpecialChar ? record[3] : 0;
            SelectRunFont();
            PaintTabMark(*this, i, static_cast<uint8_t>(packed & 15), static_cast<uint8_t>(packed >> 4));
            if (IsOn(format[cpUnderline])) RecordUnderlineSegment(*this, i, i + 1);
            return;
        }
        case scNoBreakSpace:
        case scNoBreakHyphen:
        case scEmDash:
        case scEnDash:
        case scEnSpace:
        case scEmSpace:
        case scFourPerEmSpace:
            if (marks)
                DrawMark(i, code);
            else
                DrawOneChar(i, kCurrentColor);
            return;
        case scOptionalHyphen:
            if (marks && (markKinds & mkOptionalHyphens)) {
                SelectRunFont();
                PaintOptionalHyphenMark(*this, i);
            } else if (i == CharCount() - 1) {
                buf_.text[static_cast<size_t>(i)] = '-';
                DrawOneChar(i, kCurrentColor);
            }
            return;
        case scNoteReference: PaintNoteNumber(i, offset); return;
        default: return;
    }
}

// A mark in a font that shows it, in the mark colour when the scheme sets one; the format afterwards is the one
// before, so the text after a mark keeps its font.
void TLinePainter::DrawMark(int32_t i, uint8_t code) {
    const TCharFormatRec saved = format;
    EnsureMarkFont(code);
    DrawOneChar(i, schemeColors ? markColor : kCurrentColor);
    format = saved;
}

void TLinePainter::ApplyProp(uint8_t kind, int32_t value) {
    switch (kind) {
        case cpCharStyle:
        case cpHighlight:  // painted beforehand
        case cpSpacing:    // positions come from the display widths
        case cpKerning:
        case cpLanguage: return;
        case cpFont:
            if (symbolOverride_) {
                symbolSavedFont_ = value;
                return;
            }
            break;
        default: break;
    }
    FlushRun();
    format[kind] = value;
    if (kind == cpColor) {
        SetTextColorOfFormat();
        SetTextColor(dc, textColor);
    }
}

void TLinePainter::EndSymbolOverride() {
    format[cpFont] = symbolSavedFont_;
    symbolOverride_ = false;
}

// Bookmark brackets and index-entry marks on screen; a SYMBOL field that names a font switches to it for its one
// character.
void TLinePainter::PaintFieldMark(uint8_t kind, int32_t handle, int32_t i) {
    const TField* field = ObjectOf<TField>(static_cast<THandle>(handle));
    if (!field) return;
    const bool start = kind == ckFieldStart;
    if (field->Kind == fkBookmark) {
        if (!onScreen) return;
        const TLinePaintServices& services = Answers<TLinePaintServices>();
        const bool editing =
            start && services.bookmarkShownWhileEditing && services.bookmarkShownWhileEditing(*doc, *field);
        if (editing || (marksShown && (markKinds & mkBookmarks))) {
            FlushRun();
            SelectRunFont();
            PaintBookmarkMark(*this, i, *field, start);
        }
        return;
    }
    if (field->Kind != fkField || !start) return;
    if (field->Type == kIndexEntryFieldType) {
        if (onScreen && marksShown && (markKinds & mkIndexEntries)) {
            FlushRun();
            SelectRunFont();
            PaintIndexEntryMark(*this, i);
        }
        return;
    }
    if (field->Type != ftSymbol) return;
    const TSymbolInstr symbol = ParseSymbolInstr(field->Instruction);
    if (symbol.Font.empty()) return;
    FlushRun();
    if (!symbolOverride_) symbolSavedFont_ = format[cpFont];
    format[cpFont] = FontManager().GetFontIndexW(symbol.Font, 1, false);
    symbolOverride_ = true;
}

// The shape's rectangle stands on the baseline (raised with the text), its size its own at its scale; a picture
// bullet takes the label's scale, a horizontal line the size layout gave it. Its character then is a run of its
// own, so an underline runs under it.
void TLinePainter::PaintInlineShape(int32_t handle, int32_t i) {
    FlushRun();
    if (i >= CharCount()) return;
    TShape* shape = ObjectOf<TShape>(static_cast<THandle>(handle));
    if (shape && shape->Props) {
        const TShapeProps& props = *shape->Props;
        int32_t scaleX = 100, scaleY = 100;
        if (labelPar) {
            const auto scale = Answers<TLineLayoutServices>().pictureBulletScale;
            scaleX = scaleY = scale ? scale(*par) : 100;
        } else {
            shape->GetScale(scaleX, scaleY);
        }
        int32_t width, height, height100;
        if (shape->IsHorizontalLine()) {
            width = CellWidth(i);
            height100 = DocUnitsToPixels(line->Ascent, doc);
            height = doc->ScaleByZoomY(height100);
        } else {
            width = doc->ScaledTwipsToPixelsX(props.NaturalWidth, scaleX);
            height = doc->ScaledTwipsToPixelsY(props.NaturalHeight, scaleY);
            height100 = TwipsToPixels(MulDiv(props.NaturalHeight, scaleY, 100));
        }
        const int32_t v = format[cpOffset];
        const int32_t raised =
            v == 0 || v == kUndefined ? 0 : doc->TwipsToPixelsY(HundredthsPtToTwips(SaturateToInt32(int64_t{v} * 100)));
        const int32_t top =
            doc->ScaleByZoomY(DocUnitsToPixels(line->Ascent, doc) + TwipsToPixels(spaceAbove) - height100) - raised;
        const int32_t left = x + boxOffset + BoundaryX(i);
        const TRect target{left, y + top, left + width, y + top + height};
        uint8_t flags = dimmed ? 2 : 0;
        if (onScreen && !labelPar && InDocument() && doc->IsSingleShapeSelected() && doc->Selection) {
            const TDocPosRec& at = doc->Selection->ActiveRange()->StartPos;
            bool selected = at.ParIndex == docPar->Index && at.CharIndex == line->FirstChar + i;
            if (selected && doc->GetStoryOfPar(docPar->Index) == stHeadersFooters) {
                TDocRangeRec edited{};
                if (doc->EditedHeaderFooter) doc->GetEditedHeaderFooterRange(edited);
                selected = doc->EditedHeaderFooter && docPar->Index >= edited.StartPos.ParIndex &&
                           docPar->Index <= edited.EndPos.ParIndex;
            }
            if (selected) flags |= 1;
        }
        if (Answers<TLinePaintServices>().paintPicture)
            Answers<TLinePaintServices>().paintPicture(*shape, dc, target, background, flags);
        else
            shape->PaintPicture(dc, target, background, flags);
    }
    runStart_ = i;
    runLength_ = 1;
    runUnicode_ = false;
    runObject_ = true;
    FlushRun();
}

// The number's characters one at a time, each moving the next one on by its width; symbols share the reference's
// cell a pixel at a time. With the note-reference marks a focus frame shows the reference's cell.
void TLinePainter::PaintNoteNumber(int32_t i, int32_t offset) {
    const TField* note = line_internal::FindNoteOfReference(*par, par->Content.Data(), par->Content.Length(), offset);
    const std::string number = note && !note->NoteNumberText.empty() ? note->NoteNumberText : std::string("?");
    const int32_t count = static_cast<int32_t>(number.size());
    const int32_t cell = CellWidth(i);
    bool shareCell = false;
    if (note && count > 1 && InDocument())
        if (const TSection* section = doc->GetSectionOfPar(docPar->Index)) {
            const bool endnote = note->Partner && note->Partner->Endnote;
            shareCell =
                (endnote ? section->EndnoteOptions : section->FootnoteOptions).NumberFormat == kSymbolNoteNumberFormat;
        }
    {
        TNoteNumberScope scope(buf_.text[static_cast<size_t>(i)], noteExtraX);
        for (int32_t k = 0; k < count; ++k) {
            const char c = number[static_cast<size_t>(k)];
            int32_t width;
            if (shareCell) {
                width = cell / count + (k < cell % count ? 1 : 0);
            } else {
                SelectRunFont();
                SIZE size{};
                GetTextExtentPoint32A(dc, &c, 1, &size);
                width = size.cx;
            }
            buf_.text[static_cast<size_t>(i)] = static_cast<uint8_t>(c);
            DrawOneChar(i, kCurrentColor);
            noteExtraX += width;
        }
    }
    if (onScreen && marksShown && (markKinds & mkNoteRefs)) {
        SelectRunFont();
        const int32_t top = std::max(textTop, y + doc->TwipsToPixelsY(spaceAbove));
        const int32_t left = x + boxOffset + BoundaryX(i);
        const RECT frame{left, top, left + cell, top + fontLineHeight_ - 1};
        TColorsScope colors(dc);
        SetBkColor(dc, ColorManager().CurrentPalette().Color(sePageBackground) ^ 0xFFFFFF);
        SetTextColor(dc, textColor ^ 0xFFFFFF);
        DrawFocusRect(dc, &frame);
    }
}

// The label's line is painted in the owning line's place, ending where the owning line's text starts. In the
// list-label selection mode a selected label shows as selected.
void TLinePainter::PaintListLabel() {
    TPar* label = par->ListLabel;
    if (!label || label->GetLineCount() == 0) return;
    TLine* labelLine = label->GetLine(0);
    label->Format = par->Format;
    label->Format.Alignment = 0;
    const int32_t ownerStart = line->GetCharX(0);
    const int32_t labelStart = labelLine->GetCharX(0), labelEnd = labelLine->GetCharX(labelLine->CharCount);
    {
        TStandInLine standIn(*labelLine, *line);
        labelLine->Paint(dc, x + doc->ScaleByZoomY(ownerStart - labelEnd), y);
    }
    const TLayoutWindowServices& services = Answers<TLayoutWindowServices>();
    if (!onScreen || !services.listLabelSelection || !services.listLabelSelection(*doc) || !InDocument()) return;
    TDocPosRec start{};
    SetDocPos(docPar->Index, 0, start);
    if (!doc->Selection || !doc->IsPosSelected(start)) return;
    const int32_t right = x + boxOffset + BoundaryX(0);
    AddSelectionRect(*doc, TRect{right - doc->ScaleByZoomY(labelEnd - labelStart), y, right, y + pixelHeight});
}

// Every step-th line shows its number, right-aligned at the numbering distance left of the text (an automatic
// distance: a quarter inch, an eighth with columns).
void TLinePainter::PaintLineNumber() {
    if (labelPar || !InDocument()) return;
    const TSection* section = doc->GetSectionOfPar(docPar->Index);
    if (!section) return;
    const TLineNumberingRec& numbering = section->PageParams.LineNumbering;
    if (numbering.Step <= 0 || line->LineNumber % numbering.Step != 0) return;
    int32_t distance = numbering.Distance;
    if (distance == 0) distance = EffectiveColumnCount(section->Format) < 2 ? 360 : 180;
    TPar* numberPar = LineNumberParOf(*doc);
    numberPar->SourcePar = docPar;
    numberPar->Format = docPar->Format;
    numberPar->Format.Alignment = 0;
    SetLineNumberText(*numberPar, *doc, line->LineNumber);
    numberPar->ResetLayout(true, kLineNumberLayoutWidth);
    if (numberPar->GetLineCount() == 0) return;
    TLine* numberLine = numberPar->GetLine(0);
    const int32_t end = numberLine->GetCharX(numberLine->CharCount);
    TStandInLine standIn(*numberLine, *line);
    numberLine->Paint(dc, x - doc->TwipsToPixelsY(distance) - doc->ScaleByZoomY(end), y);
}

}  // namespace line_paint
