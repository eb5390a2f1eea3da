// Inline objects and field marks in line breaking: the size of an inline shape (a picture, a horizontal line, a
// picture fitted to the page, a picture bullet), the font of a SYMBOL field, note references and their numbers.
#include "layout/lines/LineInternal.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/paragraphs/LineServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "document/shapes/Shape.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

namespace line_internal {

namespace {

constexpr int32_t kMaxHorizontalLineHeight = 31680;
constexpr int32_t kDefaultHorizontalLineHeight = 30;
constexpr int32_t kHorizontalLineExtraHeight = 100;

bool InNotesStory(const TPar& par) {
    if (!par.Doc || par.Index < 0 || par.Index >= par.Doc->GetParCount() || par.Doc->GetPar(par.Index) != &par)
        return false;
    const TStory story = par.Doc->GetStoryOfPar(par.Index);
    return story == stFootnotes || story == stEndnotes;
}

// The available height of a picture fitted to the page: the section's page less its top and bottom margins; in
// headers and footers at most a third of the page less the header and footer distances.
int32_t FitHeight(const TPar& par) {
    TDoc* doc = par.Doc;
    if (!doc || par.Index < 0 || par.Index >= doc->GetParCount()) return 0;
    TSection* section = doc->GetSectionOfPar(par.Index);
    if (!section) return 0;
    const TPageParamsRec& pp = section->GetPageSection()->PageParams;
    int32_t height = pp.PageHeight - pp.TopMargin - pp.BottomMargin;
    if (doc->GetStoryOfPar(par.Index) == stHeadersFooters)
        height = std::min(height, pp.PageHeight / 3 - pp.HeaderDistance - pp.FooterDistance);
    return std::max(height, 0);
}

// A note body's paragraph belongs to the note whose mark opens before it: the last note-mark start record met
// walking back from the paragraph's start through its story.
TField* NoteOfBodyPar(const TPar& par) {
    TDoc& doc = *par.Doc;
    const int32_t first = doc.GetStoryFirstPar(doc.GetStoryOfPar(par.Index));
    for (int32_t i = par.Index; i >= first; --i) {
        const TPar* scan = doc.GetPar(i);
        const uint8_t* p = scan->Content.Data();
        const int32_t n = scan->Content.Length();
        TField* found = nullptr;
        for (int32_t off = 0; off + kRecordSize <= n;) {
            if (p[off] != 0) {
                if (i == par.Index) break;  // in the paragraph itself only what stands before its first character
                off += TextRunLength(p + off, n - off);
                continue;
            }
            const uint8_t kind = p[off + 1];
            if (i == par.Index && IsCharacterKind(kind)) break;
            if (kind == ckFieldStart) {
                TField* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)));
                if (field && field->Kind == fkNoteBody) found = field;
            }
            off += kRecordSize;
        }
        if (found) return found->Partner;
    }
    return nullptr;
}

}  // namespace

// Inline shape. A horizontal line takes its width from the line (a percentage, or its own width held between 1 %
// of the line and the line) and is its thickness plus 100 twips high; a picture fitted to the page is scaled
// to the line's width and the page's text height; a picture bullet takes the label's scale. The width and
// height are twips scaled and converted to document units.
void TLineBuilderRun::HandleObject(int32_t handle) {
    TMeasuringState& m = Measuring();
    ApplyFormatIfChanged();
    kern = 0;
    prevDisplayed = 0;
    lineMark = fitMark = false;
    TShape* shape = ObjectOf<TShape>(static_cast<THandle>(handle));
    if (!shape || !shape->Props) {  // a dead handle still is a character of the paragraph
        AfterPlace(PlaceChar(kClassAnchoredObject, 0, 0, 0, m.ascent, kRecordSize), kRecordSize);
        return;
    }
    TShapeProps& props = *shape->Props;
    lineMark = shape->IsHorizontalLine();
    int32_t width = props.NaturalWidth, height = props.NaturalHeight;
    int32_t scaleX = 100, scaleY = 100;
    if (labelPar) {
        scaleX = scaleY = Answers<TLineLayoutServices>().pictureBulletScale
                              ? Answers<TLineLayoutServices>().pictureBulletScale(par)
                              : 100;
    } else if (lineMark && !dropCap) {
        const int32_t available = line.Width - DocUnitsToTwips(doc, line.X(0));
        const int32_t percent = props.GetProp(spPctHR);
        if (percent >= 10 && percent <= 1000) {
            width = MulDiv(available, percent, 1000);
        } else {
            width = props.GetProp(spWidthHR);
            if (width == kUndefinedValue || width < MulDiv(available, 10, 1000)) width = available;
            width = std::min(width, available);
        }
        height = props.GetProp(spHeightHR);
        if (height == kUndefinedValue || height < 2 || height > kMaxHorizontalLineHeight)
            height = kDefaultHorizontalLineHeight;
        height += kHorizontalLineExtraHeight;
    } else if (props.FitToPage) {
        // A picture without a size has nothing to scale; it keeps its own scale rather than dividing by zero.
        if (width > 0 && height > 0) {
            const int32_t scale =
                std::max(0, std::min(MulDiv(line.Width, 100, width), MulDiv(FitHeight(par), 100, height)));
            props.ScaleX = props.ScaleY = props.CommonScale = scale;
        }
        fitMark = true;
        shape->GetScale(scaleX, scaleY);
    } else {
        shape->GetScale(scaleX, scaleY);
    }
    const int32_t w = TwipsToDocUnits(doc, MulDiv(std::max(width, 0), scaleX, 100));
    const int32_t h = TwipsToDocUnits(doc, MulDiv(std::max(height, 0), scaleY, 100));
    const TPlaceResult r = PlaceChar(kClassAnchoredObject, w, h, 0, m.ascent, kRecordSize);
    if (r == TPlaceResult::Placed) {
        if (fitMark) line.Flags |= lfFittedPicture;
        if (lineMark) {
            line.Flags |= lfHorizontalLine;
            line.Ascent = line.PlainAscent = static_cast<uint16_t>(std::clamp(h, 0, 0xFFFF));
            line.Descent = 0;
        }
    }
    AfterPlace(r, kRecordSize);
}

// A SYMBOL field that names a font measures its character in that font (character set 1).
void TLineBuilderRun::HandleFieldStart(int32_t handle) {
    TMeasuringState& m = Measuring();
    off += kRecordSize;
    TField* field = ObjectOf<TField>(static_cast<THandle>(handle));
    if (!field || field->Kind != fkField || field->Type != ftSymbol) return;
    const TSymbolInstr symbol = ParseSymbolInstr(field->Instruction);
    if (symbol.Font.empty()) return;
    if (formatSavePending) {
        breakFormat = m.format;
        formatSaved = true;
        formatSavePending = false;
    }
    if (!symbolOverride) symbolSavedFont = m.format[cpFont];
    m.format[cpFont] = FontManager().GetFontIndexW(symbol.Font, 1, false);
    symbolOverride = true;
    m.changed = true;
}

// The end mark of a note reference makes it the line's last footnote or endnote reference.
void TLineBuilderRun::HandleFieldEnd(int32_t handle) {
    off += kRecordSize;
    TField* field = ObjectOf<TField>(static_cast<THandle>(handle));
    if (!field || field->Kind != fkNoteReference) return;
    if (field->Partner && field->Partner->Endnote)
        line.EndnoteRef = field;
    else
        line.FootnoteRef = field;
}

TField* FindNoteOfReference(const TPar& par, const uint8_t* p, int32_t n, int32_t at) {
    if (InNotesStory(par)) return NoteOfBodyPar(par);
    for (int32_t k = at + kRecordSize; k + kRecordSize <= n;) {
        if (p[k] != 0) {
            k += TextRunLength(p + k, n - k);
            continue;
        }
        const uint8_t kind = p[k + 1];
        if (kind == ckFieldStart || kind == ckFieldEnd) {
            TField* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + k)));
            if (field && field->Kind == fkNoteReference) return kind == ckFieldEnd ? field : nullptr;
        }
        k += kRecordSize;
    }
    return nullptr;
}

// The width of a note reference's number (FindNoteOfReference); without a note, "?". The search runs to the end
// of the paragraph's content even when the cursor holds less of it.
int32_t TLineBuilderRun::NoteReferenceWidth() {
    const uint8_t* p = cursor.p;
    const uint8_t* contentEnd = par.Content.Data() + par.Content.Length();
    const bool inContent = p >= par.Content.Data() && p <= contentEnd;
    const int32_t n = inContent ? static_cast<int32_t>(contentEnd - p) : cursor.remaining;
    const TField* note = FindNoteOfReference(par, p, n, off);
    const std::string text = note && !note->NoteNumberText.empty() ? note->NoteNumberText : std::string("?");
    return Measuring().font->GetTextWidth(text);
}

}  // namespace line_internal
