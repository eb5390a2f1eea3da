// A paragraph's list label and the numbers of the notes it refers to.
#include <algorithm>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "document/sections/Section.h"

using namespace par_internal;

namespace {

constexpr uint8_t kFollowNothing = 2;
constexpr uint8_t kNoteNumberedAutomatically = 1;  // TField::Flags of a note reference

// The format holds a handle, not a pointer, so the list is looked up at each call; IsNumbered
// makes the null test for both users of this lookup.
TAutoList* ListOf(const TParFormatRec& format) {
    return ObjectOf<TAutoList>(static_cast<THandle>(format.AutoList));
}

// The section a main-text paragraph belongs to: the first whose last paragraph is not before it.
const TSection* SectionOfPar(const TDoc& doc, int32_t index) {
    const TSection* found = nullptr;
    for (int i = doc.Sections.Count() - 1; i >= 0; --i) {
        const auto* s = static_cast<const TSection*>(doc.Sections[i]);
        // Walking backwards, each earlier section that still reaches the paragraph replaces the
        // one found. With last paragraphs 4, 9 and 15, index 7 takes 15, then 9, and 4 fails, so
        // the second section is returned. The last section is taken untested, so an index beyond
        // every section still gets one; null means the document has no sections.
        if (!found || s->LastPar >= index) found = s;
    }
    return found;
}

// The paragraphs of a note's body (from its note mark's start record to its end record) lose their layout.
void ResetNoteBodyLayout(TDoc& doc, const TField& noteMark) {
    // Footnote and endnote bodies are scanned as one run of paragraphs, so the caller need not say
    // which kind the note is.
    const int32_t first = doc.GetStoryFirstPar(stFootnotes);
    const int32_t last = doc.GetStoryLastPar(stEndnotes);
    const THandle h = noteMark.Handle();
    bool inBody = false;
    for (int32_t i = first; i <= last; ++i) {
        TPar* par = doc.GetPar(i);
        const uint8_t* p = par->Content.Data();
        const int32_t n = par->Content.Length();
        bool startsHere = false, endsHere = false;
        // A zero byte opens a record of fixed size with its kind in the second byte; other bytes
        // are text. Stepping by whole runs and records keeps the offset off a record's inner
        // bytes.
        for (int32_t off = 0; off < n;) {
            if (p[off] != 0) {
                off += TextRunLength(p + off, n - off);
                continue;
            }
            if (IsFieldMarkKind(p[off + 1]) && static_cast<THandle>(RecordValue(p + off)) == h)
                (p[off + 1] == ckFieldStart ? startsHere : endsHere) = true;
            off += kRecordSize;
        }
        // The start counts before the layout is dropped and the end after it, so the body's first
        // and last paragraphs are included, even when they are the same one.
        inBody = inBody || startsHere;
        if (inBody) par->DropLayout();
        if (inBody && endsHere) return;
    }
}

}  // namespace

bool TPar::IsNumbered() const {
    const TAutoList* list = ListOf(Format);
    return list && !list->IsBulletLevel(Format.ListLevel);
}

// Leaves the text empty for a bullet, a paragraph outside the lists or one without a label yet.
void TPar::GetListLabelText(std::wstring& text) const {
    text.clear();
    if (!IsNumbered() || !ListLabel) return;
    const TAutoList* list = ListOf(Format);
    const int levelIndex = list->Simple ? 0 : std::clamp<int>(Format.ListLevel, 0, kListLevelCount - 1);
    const TListLevel& level = list->Levels[levelIndex];
    ListLabel->UpdateWideText();
    text = ListLabel->GetWideText();
    if (level.Follow != kFollowNothing) {
        // The label's last character is its tab or space; it gives way to a plain space, and only
        // when the paragraph holds more than one character. "3." with a tab becomes "3. ", or just
        // "3." in a paragraph of one character.
        if (!text.empty()) text.pop_back();
        if (GetCharCount() > 1) text += L' ';
    }
}

// The counters run over the document: the caller hands them from paragraph to paragraph.
bool TPar::RenumberNotes(int firstLine, int32_t& footnoteNumber, int32_t& endnoteNumber) {
    // Starting at a later line is right only if the counters already include the automatic notes
    // before it. A line index out of range starts from the beginning.
    int32_t off = 0;
    if (firstLine > 0 && firstLine < GetLineCount()) off = GetLine(firstLine)->StreamOffset;
    const uint8_t* p = Content.Data();
    while (RecordEndsAt(p, off) && IsZeroWidthKind(p[off - kRecordSize + 1])) off -= kRecordSize;
    const TSection* section = Doc ? SectionOfPar(*Doc, Index) : nullptr;
    bool changed = false;
    const int32_t n = Content.Length();
    while (off < n) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
            continue;
        }
        if (p[off + 1] == ckFieldStart) {
            const TFieldInfo info = FieldInfoOf(RecordValue(p + off));
            if (info.field && info.kind == kKindNoteReference && (info.field->Flags & kNoteNumberedAutomatically)) {
                TField* note = info.field;
                // The note's kind is read from its partner; a reference without one counts as a
                // footnote.
                const bool endnote = note->Partner && note->Partner->Endnote;
                int32_t& counter = endnote ? endnoteNumber : footnoteNumber;
                // The counter holds the number to give next: arriving at 3, two footnotes get 3
                // and 4 and leave 5, while an endnote between them uses its own counter. Without a
                // section no number is set, but the counter still advances.
                if (section && note->SetNoteNumber(*section, counter)) {
                    changed = true;
                    if (Doc && note->Partner) ResetNoteBodyLayout(*Doc, *note->Partner);
                }
                ++counter;
            }
        }
        off += kRecordSize;
    }
    return changed;
}

// The note's own number mark (a kind-4 field in the body's first paragraph) shows the reference's number text.
// The property records inside the mark are kept, ahead of the new text.
bool TPar::UpdateNoteMarkText() {
    const uint8_t* p = Content.Data();
    int32_t n = Content.Length();
    const TField* reference = nullptr;
    // The first pass only looks for an automatically numbered note mark; without one the paragraph
    // is left untouched.
    for (int32_t off = 0; off < n && !reference;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
            continue;
        }
        if (p[off + 1] == ckFieldStart) {
            const TFieldInfo info = FieldInfoOf(RecordValue(p + off));
            if (info.field && info.kind == kKindNoteMark && info.field->Partner &&
                (info.field->Partner->Flags & kNoteNumberedAutomatically))
                reference = info.field->Partner;
        }
        off += kRecordSize;
    }
    if (!reference) return false;
    const std::string& number = reference->NoteNumberText;
    bool changed = false;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
            continue;
        }
        const THandle h = static_cast<THandle>(RecordValue(p + off));
        const TFieldInfo info = FieldInfoOf(static_cast<int32_t>(h));
        // Stepping past the record before the tests lets every continue advance, and leaves the
        // offset at the first byte inside the mark.
        off += kRecordSize;
        if (p[off - kRecordSize + 1] != ckFieldStart || !info.field || info.kind != kKindNoteNumber) continue;
        // The mark's inside: its text and its property records, up to its end record.
        std::string text;
        TMemory props;
        int32_t end = off;
        while (end < n) {
            if (p[end] != 0) {
                const int32_t run = TextRunLength(p + end, n - end);
                text.append(reinterpret_cast<const char*>(p + end), static_cast<size_t>(run));
                end += run;
                continue;
            }
            if (p[end + 1] == ckFieldEnd && static_cast<THandle>(RecordValue(p + end)) == h) break;
            if (IsCharPropKind(p[end + 1]))
                props.AppendBuffer(p + end, kRecordSize);
            else
                text.push_back('\x01');  // a character record: never equal to a number text
            end += kRecordSize;
        }
        // A mark without its end record is left alone, and one already showing the number keeps
        // the paragraph's layout.
        if (end >= n || text == number) continue;
        TMemory inside;
        inside.AppendMemory(props);
        for (char ch : number)
            if (static_cast<uint8_t>(ch) >= 32) inside.AppendByte(static_cast<uint8_t>(ch));
        Content.Delete(off, end - off);
        Content.Insert(inside.Data(), off, inside.Length());
        // The edit changes the length and may move the buffer, so both are read again. The offset
        // then lands on the mark's end record: one property record and "1" become the same record
        // and "12", one byte longer.
        p = Content.Data();
        n = Content.Length();
        off += inside.Length();
        changed = true;
    }
    if (changed) {
        // Classes and layout were made from the old content; they are renewed once, after all
        // marks are done.
        RebuildClasses();
        DropLayout();
    }
    return changed;
}
