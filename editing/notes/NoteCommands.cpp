// Inserting a footnote or endnote and converting notes between the two kinds.
//
// A note is two linked marker fields: the reference in the text and the note body around the note's paragraphs
// in the footnote or endnote story, whose text starts with a note-number field holding the mark. Insertion puts
// the reference in as inline content, then the note's paragraph at the start of its story, and lets the note
// order fix-up move it among the notes by the place of its reference. A note story that is only the empty
// paragraph its last deleted note left takes the note into that paragraph instead, so no paragraph of no note
// stays behind.
#include "editing/notes/NoteCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditPrimitives.h"
#include "editing/fields/StyleAvailability.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/SectionRecords.h"
#include "foundation/strings/CodePages.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

namespace {

constexpr uint8_t kNoteRefChar = 16;     // the special character of an automatic note mark
constexpr uint8_t kAutoNumbered = 1;     // the reference field's flag: numbered automatically

TField* NewMarker(uint8_t kind) {
    auto* field = new TField;
    field->Kind = kind;
    return field;
}

// The custom mark's font: the registered font of that name with the symbol character set when it is a symbol
// font, else in the character set of the language.
int32_t SymbolMarkFont(const TInsertNote_Options& options) {
    TFontManager& fonts = FontManager();
    const int known = fonts.IndexOfRegFontW(options.SymbolFont);
    const bool symbolFont = known >= 0 && fonts.RegFontCharset(known) == kSymbolCharset;
    const int32_t charset =
        symbolFont ? kSymbolCharset : GetLocaleCharset(static_cast<LCID32>(options.Language), true);
    return fonts.GetFontIndexW(options.SymbolFont, charset, true);
}

// The mark as content: the custom mark's characters (with its SYMBOL field and font when a symbol font is
// given), else the automatic note mark. font is the font to switch back to after a symbol mark.
void AppendMark(TMemory& out, const TInsertNote_Options& options, int32_t font) {
    if (options.CustomMark.empty()) {
        AppendFormatRecord(out, ckSpecialChar, kNoteRefChar);
        return;
    }
    TField* symbol = nullptr;
    if (!options.SymbolFont.empty()) {
        symbol = NewMarker(fkField);
        symbol->Type = ftSymbol;
        symbol->Instruction = BuildSymbolInstr(static_cast<int32_t>(options.CustomMark[0]), options.SymbolFont);
        AppendFormatRecord(out, ckFieldStart, static_cast<int32_t>(symbol->Handle()));
        AppendFormatRecord(out, cpFont, SymbolMarkFont(options));
    }
    for (wchar_t c : options.CustomMark) {
        if (c >= 128)
            AppendFormatRecord(out, ckUnicodeChar, static_cast<int32_t>(c));
        else
            out.AppendByte(static_cast<uint8_t>(c));
    }
    if (symbol) {
        AppendFormatRecord(out, cpFont, font);
        AppendFormatRecord(out, ckFieldEnd, static_cast<int32_t>(symbol->Handle()));
    }
}

int32_t MarkLength(const TInsertNote_Options& options) {
    return std::max<int32_t>(1, static_cast<int32_t>(options.CustomMark.size()));
}

// The story holds only the one empty paragraph its last note left.
bool IsEmptyLeftover(TDoc& doc, TStory story) {
    if (doc.StoryParCounts[story] != 1) return false;
    const TPar* par = doc.GetPar(doc.GetStoryFirstPar(story));
    if (par->GetCharCount() != 1) return false;
    // Other marks (a bookmark that stood in the note) may remain; a note's own mark would make it a note.
    const uint8_t* p = par->Content.Data();
    for (int32_t off = 0; off < par->Content.Length(); off += p[off] == 0 ? kRecordSize : 1) {
        if (p[off] != 0 || !IsFieldMarkKind(p[off + 1])) continue;
        const auto* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)));
        if (field && field->Kind == fkNoteBody) return false;
    }
    return true;
}

TStory NoteStory(bool endnote) {
    return endnote ? stEndnotes : stFootnotes;
}

int32_t NoteStyle(TDoc& doc, bool endnote) {
    return EnsureStyle(doc, endnote ? bsEndnoteText : bsFootnoteText);
}

// The note body's field is put around the paragraph, its end after the paragraph mark.
void MarkNoteBody(TDoc& doc, TField* body, int32_t par) {
    auto* record = new TInsDelFieldOperation(&doc, body, 0);
    record->StartPar = par;
    record->StartChar = 0;
    record->StartOrder = kMarkOrderFirst;
    record->EndPar = par;
    record->EndChar = doc.GetParLength(par);
    record->EndOrder = kMarkOrderLast;
    record->Execute();
}

}  // namespace

void InsertNote(TDoc& doc, const TInsertNote_Options& options) {
    const bool endnote = options.NoteKind == 2;
    // A reference belongs to the main text: in a note, header or footer it would have no place to point from.
    if (doc.GetStoryOfPar(doc.CaretPos.ParIndex) != stMain) return;
    TDocPosRec pos = doc.CaretPos;
    if (doc.HasSelection()) {
        const TDocRangeRec first = *doc.Selection->GetRange(0);
        pos = first.StartPos;
        // Whole cells are emptied, their cell ends kept, as every deletion of a selection does: deleted as text,
        // a cell end went and its row was left with fewer cells than it has.
        TStateFlagScope wholeCells(doc, sfWholeCellDeletion, true);
        doc.DeleteText(nullptr, first.StartPos, first.EndPos, 0);
    }
    pos.LineIndex = 0;
    if (doc.IsRowEndPar(pos.ParIndex)) {
        // A row-end paragraph holds only its row end: the reference goes where typing would.
        doc.CaretPos = pos;
        doc.LeaveRowEnd();
        pos = doc.CaretPos;
        pos.LineIndex = 0;
    }
    pos.ParIndex = std::clamp(pos.ParIndex, 0, doc.GetParCount() - 1);
    pos.CharIndex = std::clamp(pos.CharIndex, 0, std::max(0, doc.GetParLength(pos.ParIndex) - 1));
    TCharFormatRec at;
    doc.GetCharFormatAtPos(pos, at);

    TField* reference = NewMarker(fkNoteReference);
    TField* body = NewMarker(fkNoteBody);
    reference->Flags = options.CustomMark.empty() ? kAutoNumbered : 0;
    body->Endnote = endnote ? 1 : 0;
    reference->Partner = body;
    body->Partner = reference;

    TCharFormatRec markFormat = at;
    OverlayCharFormat(markFormat, endnote ? doc.EndnoteRefFormat : doc.FootnoteRefFormat);
    TMemory referenceContent;
    AppendFormatRecord(referenceContent, ckFieldStart, static_cast<int32_t>(reference->Handle()));
    AppendCharFormatRecords(referenceContent, markFormat);
    AppendMark(referenceContent, options, markFormat[cpFont]);
    AppendFormatRecord(referenceContent, ckFieldEnd, static_cast<int32_t>(reference->Handle()));
    // The text after the reference keeps the format it has; the format at a field's end is the typing format,
    // which may differ from it.
    TCharFormatRec after;
    TPar* atPar = doc.GetPar(pos.ParIndex);
    atPar->NormalizeContent();
    atPar->GetFormatOfChar(pos.CharIndex, after);
    AppendCharFormatRecords(referenceContent, after);
    {
        TStateFlagScope noOrder(doc, sfNoNoteOrder, true);
        doc.InsertContent(referenceContent, pos, 0, doc.GetStoryOfPar(pos.ParIndex), ifFormatted);
    }

    const int32_t style = NoteStyle(doc, endnote);
    TCharFormatRec styleFormat = DefaultCharFormat;
    if (const TStyle* s = doc.GetStyles().StyleAt(style)) s->GetEffectiveFormats(&styleFormat, nullptr, 0);
    TField* number = NewMarker(fkNoteNumber);
    TMemory noteContent;
    AppendFormatRecord(noteContent, ckFieldStart, static_cast<int32_t>(number->Handle()));
    AppendCharFormatRecords(noteContent, styleFormat);
    AppendMark(noteContent, options, styleFormat[cpFont]);
    AppendFormatRecord(noteContent, ckFieldEnd, static_cast<int32_t>(number->Handle()));
    noteContent.AppendByte(' ');
    const TStory story = NoteStory(endnote);
    const bool leftover = IsEmptyLeftover(doc, story);
    TDocPosRec storyStart;
    SetDocPos(doc.GetStoryFirstPar(story), 0, storyStart);
    if (leftover) {
        // The paragraph mark that stays keeps its own format.
        TCharFormatRec markFormat;
        doc.GetCharFormatAtPos(storyStart, markFormat);
        AppendCharFormatRecords(noteContent, markFormat);
    } else {
        AppendFormatRecord(noteContent, ckSpecialChar, kClassParEnd);
        noteContent.AppendByte(kFragmentParEnd);
    }
    {
        // The marks opening the story's first note go after the new paragraph, with the note they open.
        TStateFlagScope keepStarts(doc, sfKeepAllStartMarks, true);
        TStateFlagScope noOrder(doc, sfNoNoteOrder, true);
        doc.InsertContent(noteContent, storyStart, leftover ? 0 : 1, story, ifFormatted);
        MarkNoteBody(doc, body, storyStart.ParIndex);
    }
    doc.FixNoteOrder();

    TDocRangeRec note;
    if (doc.GetFieldRange(body, note)) {
        TDocRangeRec whole;
        SetDocRange(note.StartPos.ParIndex, 0, note.EndPos.ParIndex, doc.GetParLength(note.EndPos.ParIndex), whole);
        doc.ApplyParFormat(nullptr, &whole, DefaultParFormat);
        doc.ApplyStyle(nullptr, &whole, style, true, nullptr, nullptr);
        TDocRangeRec markRange;
        SetDocRange(note.StartPos.ParIndex, 0, note.StartPos.ParIndex, MarkLength(options), markRange);
        doc.ApplyCharFormat(nullptr, &markRange, endnote ? doc.EndnoteRefFormat : doc.FootnoteRefFormat, 1);
    }
    TPostActions& post = doc.GetPostActions();
    if (doc.GetFieldRange(body, note)) SetDocPos(note.StartPos.ParIndex, MarkLength(options) + 1, post.CaretPos);
    post.Selection->Clear();
}

void ConvertNotes(TDoc& doc, const TList& notes) {
    std::vector<TField*> converted;
    for (int i = notes.Count() - 1; i >= 0; --i) {
        auto* body = static_cast<TField*>(notes[i]);
        TDocRangeRec range;
        if (!body || body->Kind != fkNoteBody || !doc.Fields.Contains(body) || !doc.GetFieldRange(body, range))
            continue;
        const bool toEndnote = body->Endnote == 0;
        const TStory from = NoteStory(!toEndnote), to = NoteStory(toEndnote);
        if (doc.GetStoryOfPar(range.StartPos.ParIndex) != from) continue;
        const int32_t style = NoteStyle(doc, toEndnote);
        if (!doc.GetFieldRange(body, range)) continue;
        const int32_t first = range.StartPos.ParIndex;
        const int32_t last = std::clamp(range.EndPos.ParIndex, first, doc.GetStoryLastPar(from));
        TDocRangeRec whole;
        SetDocRange(first, 0, last, doc.GetParLength(last), whole);
        doc.ApplyStyle(nullptr, &whole, style, true, nullptr, nullptr);
        // Into a story that is only the empty paragraph its last note left, the note goes after that paragraph,
        // which then goes: deleting it joins it with the note's first paragraph, whose opening marks come back at
        // the join.
        const bool leftover = IsEmptyLeftover(doc, to);
        auto* move = new TMoveParsOperation(&doc);
        move->From = first;
        move->Count = last - first + 1;
        move->To = leftover ? doc.GetStoryLastPar(to) + 1 : doc.GetStoryFirstPar(to);
        move->StoriesChange = 1;
        move->SourceStory = from;
        move->TargetStory = to;
        move->Execute();
        if (leftover) {
            const int32_t empty = doc.GetStoryFirstPar(to);
            TDocRangeRec emptyPar;
            SetDocRange(empty, 0, empty + 1, 0, emptyPar);
            doc.DeleteRange(emptyPar, dfKeepNotes | dfNoHeaderMove);
        }
        converted.push_back(body);
    }
    if (converted.empty()) return;
    auto* record = new TConvertNotesOperation(&doc);
    for (TField* body : converted) record->Notes.Add(body);
    record->Execute();
    doc.FixNoteOrder();
    TPostActions& post = doc.GetPostActions();
    TDocRangeRec range;
    if (doc.GetFieldRange(converted.back(), range)) SetDocPos(range.StartPos.ParIndex, 0, post.CaretPos);
    post.Selection->Clear();
}
