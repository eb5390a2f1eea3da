// Note options of sections with the formats of the note marks, and the note separators.
#include <algorithm>
#include <cstring>
#include <vector>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "editing/notes/NoteCommands.h"
#include "editing/undo/PageRecords.h"
#include "editing/undo/SectionRecords.h"
#include "foundation/List.h"

namespace {

void KeepCaretAndSelection(TDoc& doc) {
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

// What a mark gets when its kind's format changes: the new format's properties, and the defaults for those the old
// format set and the new one leaves open, so a mark format that drops superscript takes it off the marks.
TCharFormatRec MarkChange(const TCharFormatRec& from, const TCharFormatRec& to) {
    TCharFormatRec change = to;
    for (int k = 0; k < kCharPropCount; ++k)
        if (change[k] == kUndefined && from[k] != kUndefined) change[k] = DefaultCharFormat[k];
    return change;
}

// The number marks at the start of the notes of the kind and the references to those notes get the format.
void RestyleMarks(TDoc& doc, bool endnotes, const TCharFormatRec& format) {
    std::vector<TDocRangeRec> ranges;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        bool ofKind = false;
        TDocRangeRec range;
        if (field->Kind == fkNoteReference) {
            ofKind = field->Partner && (field->Partner->Endnote != 0) == endnotes;
        } else if (field->Kind == fkNoteNumber && doc.GetFieldRange(field, range)) {
            ofKind = doc.GetStoryOfPar(range.StartPos.ParIndex) == (endnotes ? stEndnotes : stFootnotes);
        }
        if (ofKind && doc.GetFieldRange(field, range) && !IsDocRangeEmpty(range)) ranges.push_back(range);
    }
    for (const TDocRangeRec& range : ranges) doc.ApplyCharFormat(nullptr, &range, format, 1);
}

bool SameFormat(const TCharFormatRec& a, const TCharFormatRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameOptions(const TNoteOptionsRec& a, const TNoteOptionsRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The note-options step of the section-format command: format -> footnote and endnote options, noteFormats ->
// the footnote and endnote mark formats or nil.
void FormatNotesStep(TDoc& doc, const TCompoundFragment& ranges, const void* format, int32_t,
                     const TCharFormatRec* noteFormats) {
    if (!format) return;
    const auto* options = static_cast<const TNoteOptionsRec*>(format);
    FormatNotes(doc, ranges, options[0], noteFormats, options[1]);
}

}  // namespace

void FormatNotes(TDoc& doc, const TCompoundFragment& ranges, const TNoteOptionsRec& footnotes,
                 const TCharFormatRec* markFormats, const TNoteOptionsRec& endnotes) {
    TCharFormatRec footFormat = doc.FootnoteRefFormat, endFormat = doc.EndnoteRefFormat;
    if (markFormats) {
        footFormat = markFormats[0];
        endFormat = markFormats[1];
        if (!SameFormat(footFormat, doc.FootnoteRefFormat))
            RestyleMarks(doc, false, MarkChange(doc.FootnoteRefFormat, footFormat));
        if (!SameFormat(endFormat, doc.EndnoteRefFormat))
            RestyleMarks(doc, true, MarkChange(doc.EndnoteRefFormat, endFormat));
    }
    bool formatsDone = false;
    for (int r = 0; r < ranges.GetCount(); ++r) {
        const TDocRangeRec range = *ranges.GetRange(r);
        TList* sections = doc.GetSectionsOfRange(range);
        bool changes = !formatsDone && (!SameFormat(footFormat, doc.FootnoteRefFormat) ||
                                        !SameFormat(endFormat, doc.EndnoteRefFormat));
        auto* record = new TFormatNotesOperation(&doc);
        for (int i = 0; i < sections->Count(); ++i) {
            const auto* section = static_cast<const TSection*>((*sections)[i]);
            changes = changes || !SameOptions(section->FootnoteOptions, footnotes) ||
                      !SameOptions(section->EndnoteOptions, endnotes);
            record->Footnotes.AppendBuffer(&footnotes, sizeof footnotes);
            record->Endnotes.AppendBuffer(&endnotes, sizeof endnotes);
        }
        ReleaseList(sections);
        if (!changes) {
            delete record;
            continue;
        }
        record->Range = range;
        record->Changed = 1;
        record->FootnoteRefFormat = footFormat;
        record->EndnoteRefFormat = endFormat;
        record->Execute();
        formatsDone = true;
    }
    KeepCaretAndSelection(doc);
}

void SetNoteSeparator(TDoc& doc, uint8_t value) {
    if (value == doc.NoteSeparators) return;
    auto* record = new TNoteSeparatorOperation(&doc);
    record->Separator = value;
    record->Execute();
    KeepCaretAndSelection(doc);
}

void InstallNoteLayoutStep() {
    TDocViewServices services = Answers<TDocViewServices>();
    services.formatNotes = FormatNotesStep;
    Install<TDocViewServices>(services);
}
