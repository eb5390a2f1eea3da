// Moving between notes and their references: the current, previous or next footnote or endnote, and the switch
// between a note's text and its reference. Outside the note story the references' order decides; inside it, the
// notes' own order.
#include <vector>

#include "foundation/CommandIds.h"
#include "commands/procedures/Procedures.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "foundation/List.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/CollapsedOutline.h"

namespace {

struct TNote {
    TField* body;
    TDocRangeRec text;       // the body's range
    TDocPosRec reference;    // the reference mark's start
};

std::vector<TNote> ListNotes(TDoc& doc, TStory story) {
    doc.ReindexFields();
    TList bodies;
    doc.ListStoryNotes(bodies, story);
    std::vector<TNote> notes;
    for (int i = 0; i < bodies.Count(); ++i) {
        auto* body = static_cast<TField*>(bodies[i]);
        TNote note{body, {}, {}};
        TDocRangeRec reference{};
        if (!doc.GetFieldRange(body, note.text) || !body->Partner || !doc.GetFieldRange(body->Partner, reference))
            continue;
        note.reference = reference.StartPos;
        notes.push_back(note);
    }
    return notes;
}

void PlaceCaret(TDoc& doc, const TDocPosRec& pos) {
    doc.MoveCaretTo(pos.ParIndex, pos.CharIndex, 0, cpfClearSelection);
    if (doc.Form) doc.ScrollCaretIntoView(smPlain);
}

// The note text starts after its number.
void GoToText(TDoc& doc, const TNote& note) {
    TDocPosRec start = note.text.StartPos;
    const int32_t length = doc.GetParLength(start.ParIndex);
    if (start.CharIndex + 1 < length) start.CharIndex += 1;
    PlaceCaret(doc, start);
}

// The note whose text holds the position, or -1.
int NoteHolding(const std::vector<TNote>& notes, const TDocPosRec& pos) {
    for (size_t i = 0; i < notes.size(); ++i)
        if (DocPosInRangeInclusive(pos, notes[i].text)) return static_cast<int>(i);
    return -1;
}

}  // namespace

void GoToNote(TDoc& doc, int32_t id) {
    const bool footnotes = id == kCmdGoToFootnote || id == kCmdPreviousFootnote || id == kCmdNextFootnote;
    const TStory story = footnotes ? stFootnotes : stEndnotes;
    const std::vector<TNote> notes = ListNotes(doc, story);
    if (notes.empty()) return;
    const TDocPosRec caret = doc.CaretPos;
    const bool inStory = doc.GetStoryOfPar(caret.ParIndex) == story;
    const bool current = id == kCmdGoToFootnote || id == kCmdGoToEndnote;
    const bool previous = id == kCmdPreviousFootnote || id == kCmdPreviousEndnote;
    int index = -1;
    if (inStory) {
        const int holding = NoteHolding(notes, caret);
        if (holding < 0) return;
        index = current ? holding : previous ? holding - 1 : holding + 1;
    } else {
        // By the references: at or after the caret for the current and next one, before it for the previous one.
        for (size_t i = 0; i < notes.size(); ++i) {
            const int cmp = CompareDocPos(notes[i].reference, caret);
            if (previous) {
                if (cmp < 0) index = static_cast<int>(i);
            } else if (current ? cmp >= 0 : cmp > 0) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    if (index < 0 || index >= static_cast<int>(notes.size())) return;
    const TNote& note = notes[static_cast<size_t>(index)];
    // The current note's command switches sides; the previous and next ones stay on the caret's side.
    const bool toReference = current ? inStory : !inStory;
    if (toReference)
        PlaceCaret(doc, note.reference);
    else
        GoToText(doc, note);
}

void SwitchNoteAndReference(TDoc& doc, int32_t id) {
    const TStory story = id == kCmdSwitchBetweenTheFootnoteAndTheAssociatedFootnoteReference ? stFootnotes : stEndnotes;
    const std::vector<TNote> notes = ListNotes(doc, story);
    const TDocPosRec at = doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
    if (doc.GetStoryOfPar(at.ParIndex) == story) {
        const int holding = NoteHolding(notes, at);
        if (holding >= 0) PlaceCaret(doc, notes[static_cast<size_t>(holding)].reference);
        return;
    }
    doc.CollectSelectionFields(kAnyFieldType);
    const TList& selected = story == stFootnotes ? doc.GetSelectionFields().footnotes : doc.GetSelectionFields().endnotes;
    if (selected.Count() == 0) return;
    const auto* body = static_cast<const TField*>(selected[0]);
    for (const TNote& note : notes)
        if (note.body == body) {
            GoToText(doc, note);
            return;
        }
}

namespace {

bool IsSelectedHeading(TDoc& doc, int32_t par) {
    doc.CollectSelectionFields(kAnyFieldType);
    const TList& headings = doc.GetSelectionFields().headings;
    for (int i = 0; i < headings.Count(); ++i)
        if (headings.IntAt(i) == par) return true;
    return false;
}

}  // namespace

// 5810 collapse and 5811 expand the selected headings, 5812 and 5813 every heading. The caret stays where it was
// unless its paragraph is now hidden; then it goes to the heading that hides it.
void CollapseHeadings(TDoc& doc, int32_t id) {
    const bool collapse = id == kCmdCollapseHeading || id == kCmdCollapseAllHeadings;
    const bool selectedOnly = id == kCmdCollapseHeading || id == kCmdExpandHeading;
    const TDocPosRec caret = doc.CaretPos;
    bool changed = false;
    for (int32_t par = doc.GetParCount() - 1; par >= 0; --par) {
        if (!IsCollapsibleHeading(doc, par)) continue;
        const bool collapsed = doc.GetPar(par)->Format.Collapsed != 0;
        if (collapsed == collapse) continue;
        if (selectedOnly && !IsSelectedHeading(doc, par)) continue;
        TDocPosRec at{};
        SetDocPos(par, 0, at);
        ToggleHeadingCollapsed(doc, at);
        changed = true;
    }
    if (!changed) return;
    const int32_t visible = GetVisiblePar(doc, caret.ParIndex);
    if (visible == caret.ParIndex)
        doc.MoveCaretTo(caret.ParIndex, caret.CharIndex, 0, cpfClearSelection);
    else
        doc.MoveCaretTo(visible, 0, 0, cpfClearSelection);
    if (Answers<TProcedureServices>().requestUIUpdate) Answers<TProcedureServices>().requestUIUpdate(false);
}
