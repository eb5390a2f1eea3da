// Lists of fields: the selected hyperlinks, the table of contents and the index at the caret, the field at the
// caret, the selected notes. They are selected, copied (through the Copy command), deactivated or deleted; a
// deletion removes the field marks and the text as two linked steps, undone together.
#include <algorithm>
#include <vector>

#include "foundation/CommandIds.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/RunNested.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"
#include "layout/pagination/Pagination.h"

namespace {

// The undo name put on the removal of the marks, so that this step appears under the deletion's
// caption and not under its own.
constexpr uint8_t kCaptionDeleteText = 20;
constexpr uint8_t kIndexFieldType = 8;

void RequestProcedureRefresh() {
    // With false the refresh is only requested: RefreshNowOrLater in ProceduresInstall.cpp calls
    // updateUI directly for true alone. Until that service is installed the pointer is null and
    // the request is dropped.
    if (Answers<TProcedureServices>().requestUIUpdate) Answers<TProcedureServices>().requestUIUpdate(false);
}

// The ranges of the fields, ascending, overlapping ones merged.
std::vector<TDocRangeRec> FieldRanges(TDoc& doc, const std::vector<TField*>& fields) {
    std::vector<TDocRangeRec> ranges;
    for (TField* field : fields) {
        TDocRangeRec range{};
        // A field for which the document reports no range is left out, so the result can be
        // shorter than the input, or empty.
        if (doc.GetFieldRange(field, range)) ranges.push_back(range);
    }
    // The merge below compares a range only with the last merged one, which works only when the
    // ranges come in ascending order.
    std::sort(ranges.begin(), ranges.end(),
              [](const TDocRangeRec& a, const TDocRangeRec& b) { return CompareDocRanges(a, b) < 0; });
    std::vector<TDocRangeRec> merged;
    for (const TDocRangeRec& range : ranges) {
        // Ranges that merely touch are joined too: characters 3 to 8 and 8 to 12 of one paragraph
        // become 3 to 12. A range nested in the previous one, such as 5 to 9 inside 3 to 20, adds
        // nothing, because the end moves only forward.
        if (!merged.empty() && CompareDocPos(range.StartPos, merged.back().EndPos) <= 0) {
            if (CompareDocPos(range.EndPos, merged.back().EndPos) > 0) merged.back().EndPos = range.EndPos;
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

// Copies the pointers into a vector of the caller's own, which stays as it is when the document
// collects its lists again. The fields themselves are neither copied nor freed.
std::vector<TField*> FieldsOf(const TList& list) {
    std::vector<TField*> fields;
    for (int i = 0; i < list.Count(); ++i) fields.push_back(static_cast<TField*>(list[i]));
    return fields;
}

// Collects anew on each call, since the lists describe the selection of that moment. The result
// refers to the document's own lists, so callers copy what they need before they change the
// selection.
const TSelectionFieldLists& SelectionFields(TDoc& doc) {
    doc.CollectSelectionFields(kAnyFieldType);
    return doc.GetSelectionFields();
}

// The field holding the caret (or the selection's start).
std::vector<TField*> FieldAtCaret(TDoc& doc) {
    // A selection takes precedence over the caret; of several ranges only the first one's start
    // counts.
    const TDocPosRec at = doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
    doc.ReindexFields();
    TField* field = doc.GetFieldAt(at, nullptr, nullptr, kAnyFieldType, fkField);
    // No field at the position gives an empty vector, which SelectFieldList and DeleteFieldList
    // take as nothing to do.
    return field ? std::vector<TField*>{field} : std::vector<TField*>{};
}

std::vector<TField*> NoteReferences(const std::vector<TField*>& bodies) {
    std::vector<TField*> refs;
    // Bodies without a partner are skipped, so the references need not match the bodies one to
    // one.
    for (TField* body : bodies)
        if (body->Partner) refs.push_back(body->Partner);
    return refs;
}

}  // namespace

void SelectFieldList(TDoc& doc, const std::vector<TField*>& fields) {
    const std::vector<TDocRangeRec> ranges = FieldRanges(doc, fields);
    // Without a range the selection and the caret stay as they are, and no refresh is requested.
    if (ranges.empty()) return;
    const TDocRangeRec& first = ranges.front();
    // The caret at the first range's start; the other ranges join as a multiple selection.
    doc.Select(first.EndPos.ParIndex, first.EndPos.CharIndex, first.StartPos.ParIndex, first.StartPos.CharIndex,
               slReplace);
    if (ranges.size() > 1) {
        // Select has already put the first range in, and the loop adds that one again with the
        // others, so the selection is emptied first. It is filled directly here, hence the
        // normalizing and the notification afterwards.
        doc.Selection->SetCount(0);
        for (const TDocRangeRec& range : ranges) doc.Selection->Add(range);
        doc.NormalizeSelection();
        doc.SelectionChanged();
    }
    RequestProcedureRefresh();
}

void CopyFieldList(TDoc& doc, const std::vector<TField*>& fields) {
    // The Copy command works on the current selection, so the fields have to be selected for a
    // moment. The user's ranges and caret are kept here and written back after the command.
    TCompoundFragment kept;
    kept.Assign(*doc.Selection);
    const TDocPosRec caret = doc.CaretPos;
    SelectFieldList(doc, fields);
    RunNested(kCmdCopy);
    doc.Selection->Assign(kept);
    doc.CaretPos = caret;
    // Selection and caret are both restored before the notification, so that whatever reacts to it
    // sees the two in agreement.
    doc.SelectionChanged();
    RequestProcedureRefresh();
}

namespace {

// The marks go first (a table of contents through its own operation), then the text, linked to them.
void DeleteFieldMarksAndText(TDoc& doc, const std::vector<TField*>& fields, bool tableOfContents) {
    if (fields.empty()) return;
    // This selection also serves the second step: the text deletion further down takes its ranges
    // from it, after the marks are gone.
    SelectFieldList(doc, fields);
    // Checked before anything is removed: on refusal the document is unchanged and the fields stay
    // selected.
    if (doc.SelectionHasNoteEnd()) {
        ShowNoteEndMessage();
        return;
    }
    TList list;
    for (TField* field : fields) list.Add(field);
    // The override is replaced only around the removal and then put back, so that later steps do
    // not inherit this name.
    const uint8_t savedName = doc.UndoHistory().NameOverride();
    doc.UndoHistory().SetNameOverride(kCaptionDeleteText);
    if (tableOfContents)
        RunOperation(doc, TRemoveTOCArgs{});
    else
        RunOperation(doc, TRemoveFieldsArgs{.fields = &list});
    doc.UndoHistory().SetNameOverride(savedName);
    // Noted before the text deletion runs, so that the two steps can be told apart afterwards.
    TOperation* const removed = doc.UndoHistory().Newest();
    // Read only now, because removing the marks may have shifted the positions that held when the
    // fields were selected.
    const TDocPosRec start = doc.Selection->GetRange(0)->StartPos;
    const TDocPosRec end = doc.Selection->ActiveRange()->EndPos;
    RunOperation(doc, TDeleteTextArgs{.ranges = doc.Selection, .start = &start, .end = &end, .flags = dfFinalParRules});
    TOperation* const deleted = doc.UndoHistory().Newest();
    // If the deletion recorded no step, the newest one is still the removal. Flagging that would
    // tie it to whatever unrelated step came before it, so the two must differ.
    if (removed && deleted && deleted != removed) deleted->Flags |= ofLinked;
}

}  // namespace

void DeleteFieldList(TDoc& doc, const std::vector<TField*>& fields) {
    DeleteFieldMarksAndText(doc, fields, false);
}

namespace {

void DeleteTableOfContents(TDoc& doc) {
    // The removal of a table of contents takes no list of fields; the collected ones serve for the
    // selection and for the check that there is something to delete.
    DeleteFieldMarksAndText(doc, FieldsOf(SelectionFields(doc).tocs), true);
}

// The note selections: 5062 all selected notes, 5063/5080/5085 footnotes, 5064/5081/5086 endnotes; 5085 and 5086
// select the notes themselves, the others their references; 5062 to 5064 then delete the references, which takes
// the notes with them.
void SelectNotes(TDoc& doc, int32_t id) {
    const TSelectionFieldLists& lists = SelectionFields(doc);
    const TList& source = id == kCmdDeleteFootnotesAndEndnotes ? lists.notes
                          : (id == kCmdDeleteFootnote || id == kCmdSelectFootnoteReference || id == kCmdSelectFootnote)
                              ? lists.footnotes
                              : lists.endnotes;
    // The lists hold the note bodies; the references are reached through their partners. For 5063
    // the path is: footnote bodies, their references, selection, deletion. 5080 takes the same
    // path but stops at the selection.
    std::vector<TField*> chosen = FieldsOf(source);
    if (id != kCmdSelectFootnote && id != kCmdSelectEndnote) chosen = NoteReferences(chosen);
    if (chosen.empty()) return;
    SelectFieldList(doc, chosen);
    // The test relies on the three delete commands having consecutive identifiers; one inserted
    // between them would delete as well.
    if (id >= kCmdDeleteFootnotesAndEndnotes && id <= kCmdDeleteEndnote) {
        const TDocPosRec start = doc.Selection->GetRange(0)->StartPos;
        const TDocPosRec end = doc.Selection->ActiveRange()->EndPos;
        RunOperation(doc,
                     TDeleteTextArgs{.ranges = doc.Selection, .start = &start, .end = &end, .flags = dfFinalParRules});
    }
}

// 4510, 4511: the caret to the start of the nearest bookmark before, respectively after, it.
void GoToNeighbourBookmark(TDoc& doc, bool next) {
    doc.ReindexFields();
    const TStringList& bookmarks = doc.GetBookmarkList();
    const TDocPosRec caret = doc.CaretPos;
    bool found = false;
    TDocPosRec target{};
    // One pass over all bookmarks keeps the best candidate so far, so the order of the list does
    // not matter.
    for (int i = 0; i < bookmarks.GetCount(); ++i) {
        TDocRangeRec range{};
        const auto* field = static_cast<const TField*>(bookmarks.GetObject(i));
        if (!field || !doc.GetFieldRange(field, range)) continue;
        // A bookmark that starts exactly at the caret is neither before nor after it, so repeating
        // the command moves on. With bookmarks at characters 5, 12 and 30 of a paragraph and the
        // caret at 12, next goes to 30 and previous to 5.
        const int cmp = CompareDocPos(range.StartPos, caret);
        if (next && cmp > 0 && (!found || CompareDocPos(range.StartPos, target) < 0)) {
            target = range.StartPos;
            found = true;
        } else if (!next && cmp < 0 && (!found || CompareDocPos(range.StartPos, target) > 0)) {
            target = range.StartPos;
            found = true;
        }
    }
    // Without a bookmark on that side the caret stays put; there is no wrapping round to the other
    // end.
    if (found) doc.MoveCaretTo(target.ParIndex, target.CharIndex, 0, cpfClearSelection);
}

}  // namespace

// The commands over lists of fields; false for an identifier that is none of them.
bool RunFieldListProcedure(TDoc& doc, int32_t id) {
    // True means that the identifier belongs here, even when there was nothing to act on, as with
    // an empty list of fields.
    switch (id) {
        case kCmdSelectHyperlink: SelectFieldList(doc, FieldsOf(SelectionFields(doc).hyperlinks)); return true;
        case kCmdCopyHyperlink: CopyFieldList(doc, FieldsOf(SelectionFields(doc).hyperlinks)); return true;
        case kCmdDeleteHyperlink: DeleteFieldList(doc, FieldsOf(SelectionFields(doc).hyperlinks)); return true;
        case kCmdSelectTableOfContents: SelectFieldList(doc, FieldsOf(SelectionFields(doc).tocs)); return true;
        case kCmdCopyTableOfContents: CopyFieldList(doc, FieldsOf(SelectionFields(doc).tocs)); return true;
        case kCmdDeleteTableOfContents: DeleteTableOfContents(doc); return true;
        case kCmdSelectField: SelectFieldList(doc, FieldAtCaret(doc)); return true;
        case kCmdCopyField: CopyFieldList(doc, FieldAtCaret(doc)); return true;
        case kCmdDeleteField: DeleteFieldList(doc, FieldAtCaret(doc)); return true;
        case kCmdSelectIndex: SelectFieldList(doc, FieldsOf(SelectionFields(doc).indexes)); return true;
        case kCmdCopyIndex: CopyFieldList(doc, FieldsOf(SelectionFields(doc).indexes)); return true;
        case kCmdDeleteIndex: DeleteFieldList(doc, FieldsOf(SelectionFields(doc).indexes)); return true;
        case kCmdConvertFieldToText:
        case kCmdDeactivateIndex: {
            const std::vector<TField*> fields =
                id == kCmdConvertFieldToText ? FieldAtCaret(doc) : FieldsOf(SelectionFields(doc).indexes);
            if (fields.empty()) return true;
            TList list;
            for (TField* field : fields) list.Add(field);
            // Only the field removal runs, without the text deletion that DeleteFieldMarksAndText
            // adds, so the text stays in the document.
            RunOperation(doc, TRemoveFieldsArgs{.fields = &list});
            return true;
        }
        case kCmdPreviousBookmark: GoToNeighbourBookmark(doc, false); return true;
        case kCmdNextBookmark: GoToNeighbourBookmark(doc, true); return true;
        case kCmdDeactivateHyperlink: RunOperation(doc, TDeactivateHyperlinksArgs{}); return true;
        case kCmdConvertHyperlinkToURL: RunOperation(doc, THyperlinkAddressAsTextArgs{}); return true;
        case kCmdDeactivateTableOfContents: RunOperation(doc, TRemoveTOCArgs{}); return true;
        case kCmdConvertToFootnote:
        case kCmdConvertToEndnote:
        case kCmdSwapFootnotesAndEndnotes: {
            // A list of its own for the operation, because the selected one belongs to the
            // document and is refilled by each collection.
            TList notes;
            const TList& selected = SelectionFields(doc).notes;
            for (int i = 0; i < selected.Count(); ++i) notes.Add(selected[i]);
            RunOperation(doc, TConvertNotesArgs{.notes = &notes});
            return true;
        }
        case kCmdDeleteFootnotesAndEndnotes:
        case kCmdDeleteFootnote:
        case kCmdDeleteEndnote:
        case kCmdSelectFootnoteReference:
        case kCmdSelectEndnoteReference:
        case kCmdSelectFootnote:
        case kCmdSelectEndnote: SelectNotes(doc, id); return true;
        case kCmdGoToFootnote:
        case kCmdGoToEndnote:
        case kCmdPreviousFootnote:
        case kCmdNextFootnote:
        case kCmdPreviousEndnote:
        case kCmdNextEndnote: GoToNote(doc, id); return true;
        case kCmdSwitchBetweenTheFootnoteAndTheAssociatedFootnoteReference:
        case kCmdSwitchBetweenTheEndnoteAndTheAssociatedEndnoteReference: SwitchNoteAndReference(doc, id); return true;
        case kCmdCollapseHeading:
        case kCmdExpandHeading:
        case kCmdCollapseAllHeadings:
        case kCmdExpandAllHeadings: CollapseHeadings(doc, id); return true;
        case kCmdLockSelection:
        case kCmdIncludeInLockedSelection: {
            // 5350 unlocks the document's locked fragments when there are any, else locks the selection.
            TList locked;
            // Only this command looks for locked ranges. For the other the list stays empty, so
            // null is passed and the selection is locked even where locked ranges exist.
            if (id == kCmdLockSelection)
                for (int i = 0; i < doc.Fields.Count(); ++i)
                    if (static_cast<TField*>(doc.Fields[i])->Kind == fkLockedRange) locked.Add(doc.Fields[i]);
            RunOperation(doc, TLockSelectionArgs{.fields = locked.Count() > 0 ? &locked : nullptr});
            return true;
        }
        default:
            return false;
    }
}
