// The Styles pane's commands. A style is highlighted by its internal name rather than its index: a change of
// the style list renumbers the styles, and the name still finds the same one afterwards.
#include "dialogs/panes/StylePanelActions.h"

#include <memory>

#include "dialogs/panes/PaneMemory.h"
#include "dialogs/styles/EditStyleForm.h"
#include "dialogs/styles/ImportStylesForm.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/CommandIds.h"

namespace stylepanelactions {

// An empty name means that nothing is highlighted: HighlightedStyleIndex answers -1 for it without
// searching the list.
void HighlightByName(TDoc& doc, const std::string& name) {
    PaneMemoryOf(doc).highlightedStyle = name;
}

}  // namespace stylepanelactions

int32_t HighlightedStyleIndex(TDoc& doc) {
    if (!HasPaneMemory(doc)) return -1;
    const std::string& name = PaneMemoryOf(doc).highlightedStyle;
    return name.empty() ? -1 : doc.GetStyles().IndexOfName(name);
}

// An index for which StyleAt gives null clears the highlight, since the empty name is stored.
void SetHighlightedStyle(TDoc& doc, int32_t index) {
    const TStyle* style = doc.GetStyles().StyleAt(index);
    stylepanelactions::HighlightByName(doc, style ? style->Name : std::string());
}

bool ChangeStyles(TDoc& doc, int32_t commandId) {
    // Work goes into this edit, and only CommitStyleListEdit below hands it over; each early
    // return skips that call.
    TStyleListEdit edit(doc, -1);
    int32_t index = -1;
    if (commandId == kCmdImportStyles) {
        if (!ImportStylesInto(edit, index)) return false;
    } else if (commandId == kCmdNewStyle || commandId == kCmdModifyStyle) {
        const bool isNew = commandId == kCmdNewStyle;
        // The highlighted index is looked up in the document's list but used in the edit's, so it
        // must be read before the edit changes any numbering.
        index = isNew ? edit.AddNewStyle() : HighlightedStyleIndex(doc);
        const TStyle* style = edit.Styles().StyleAt(index);
        if (!style) return false;
        // The dialog works on a separate copy, so a cancelled dialog never reaches TakeEdited.
        TStyle copy(&edit.Styles(), *style);
        if (!ShowEditStyleDialog(edit.Styles(), index, copy, isNew ? kEditStyleNew : 0, &edit)) return false;
        edit.TakeEdited(index, copy);
    } else {
        return false;
    }
    // Read after TakeEdited so that a rename is followed, and copied as text before the commit,
    // after which the index may mean another style.
    const TStyle* worked = edit.Styles().StyleAt(index);
    const std::string name = worked ? worked->Name : std::string();
    CommitStyleListEdit(edit);
    stylepanelactions::HighlightByName(doc, name);
    return true;
}

bool DeleteSelectedStyle(TDoc& doc) {
    int32_t current = HighlightedStyleIndex(doc);
    if (current < 0) return false;
    TStyleListEdit edit(doc, -1);
    if (!edit.DeleteStyle(current, false)) return false;
    // With the style gone, its old index finds the one that followed: after deleting 3, the former
    // 4 is highlighted. Deleting the last style finds none, and the highlight is cleared.
    const TStyle* next = edit.Styles().StyleAt(current);
    const std::string name = next ? next->Name : std::string();
    CommitStyleListEdit(edit);
    stylepanelactions::HighlightByName(doc, name);
    return true;
}

// Returns the number of matching paragraphs in both modes; with none found, the selection stays as
// it was.
int32_t SelectAllWithStyle(TDoc& doc, bool countOnly) {
    const int32_t style = HighlightedStyleIndex(doc);
    if (style < 0) return 0;
    // The editable range: the header or footer being edited, else the main text and the notes.
    int32_t first = 0, last = doc.GetStoryLastPar(stEndnotes);
    if (doc.EditedHeaderFooter) {
        TDocRangeRec range;
        doc.GetEditedHeaderFooterRange(range);
        first = range.StartPos.ParIndex;
        last = range.EndPos.ParIndex;
    }
    TPooledFragment ranges;
    int32_t count = 0;
    // The last paragraph is included, so a range from 4 to 6 visits three paragraphs.
    for (int32_t p = first; p <= last && p < doc.GetParCount(); ++p) {
        if (doc.GetPar(p)->Format.StyleIndex != style || doc.IsRowEndPar(p)) continue;
        if (!countOnly) {
            TDocRangeRec range;
            SetDocRange(p, 0, p, doc.GetPar(p)->GetCharCount(), range);
            // The first match sets the fragment's single range and later ones are added. With
            // matches at 2, 5 and 6, paragraph 2 is set, 5 and 6 are added, and the count is 3.
            if (count == 0)
                ranges->SetSingleRange(p, 0, p, range.EndPos.CharIndex);
            else
                ranges->Add(range);
        }
        ++count;
    }
    if (countOnly || count == 0) return count;
    doc.Selection->Assign(*ranges);
    doc.SelectionChanged();
    doc.MoveCaretToSelectionStart();
    return count;
}

bool ApplyHighlightedStyle(TDoc& doc) {
    const int32_t style = HighlightedStyleIndex(doc);
    // Without a highlighted style no operation is run.
    if (style < 0) return false;
    RunOperation(doc, TApplyStyleArgs{.style = style, .withFormats = 1});
    return true;
}

bool UpdateHighlightedStyle(TDoc& doc) {
    const int32_t style = HighlightedStyleIndex(doc);
    if (style < 0) return false;
    RunOperation(doc, TUpdateStyleArgs{.style = style});
    return true;
}
