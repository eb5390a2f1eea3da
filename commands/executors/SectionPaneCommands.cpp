/*
 * Runs the commands that act on a section by its row in the Sections pane. The row number is kept
 * in the document's pane memory, and Section Properties sets it from the caret before showing the
 * pane. The other commands read it back, leave header and footer editing, rebuild the section
 * index and then turn the number into a section. That order matters, because a section pointer is
 * taken after the rebuild. Merging and deleting change the row number again, so the pane stays on
 * a sensible row.
 */
#include "commands/executors/SectionPaneCommands.h"

#include <algorithm>

#include "commands/CommandManager.h"
#include "commands/procedures/Procedures.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/SectionsReport.h"
#include "docwindow/DocForm.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/sections/SectionDeletion.h"
#include "editing/undo/RecordedChange.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/CommandIds.h"
#include "layout/pagination/Pagination.h"

namespace {

// Gives null for an index outside the list, so callers may pass index - 1 or index + 1 without
// checking the ends.
TSection* SectionAt(TDoc& doc, int index) {
    return index >= 0 && index < doc.Sections.Count() ? static_cast<TSection*>(doc.Sections[index]) : nullptr;
}

void FocusDocument(TDoc& doc) {
    // A document may have no window, and a window that cannot take the focus is left alone.
    if (doc.Form && doc.Form->CanFocus()) doc.Form->SetFocus();
}

// 15660 keeps a caret that already lies in the section; 15675 always goes to the section's start.
void GoToSection(TDoc& doc, const TSection& section, bool toStart) {
    const int32_t par = doc.CaretPos.ParIndex;
    // Both ends belong to the section. A negative FirstPar is raised to 0 before the caret moves
    // there.
    const bool inside = par >= section.FirstPar && par <= section.LastPar;
    if (toStart || !inside) doc.MoveCaretTo(std::max(section.FirstPar, 0), 0, 0, cpfClearSelection);
    if (doc.Form) doc.ScrollCaretIntoView(smMidWindow);
    FocusDocument(doc);
}

void SelectSection(TDoc& doc, const TSection& section) {
    const int32_t first = std::max(section.FirstPar, 0);
    // Keeps the last paragraph between first and the document's end, so a stale or unset LastPar
    // cannot lead outside the text.
    const int32_t last = std::clamp(section.LastPar, first, doc.GetParCount() - 1);
    doc.Select(first, 0, last, doc.GetParLength(last));
    if (doc.Form) doc.ScrollCaretIntoView(smMidWindow);
    FocusDocument(doc);
}

// The section and its text go as one "delete text" step; the row below, or the new last one, stays highlighted.
void DeleteSection(TDoc& doc, TSection& section, int index) {
    // Sound and highlight follow a successful change only. Deleting row 3 of four sections leaves
    // three, so min(3, 2) highlights row 2; deleting row 1 keeps 1, which is now the following
    // section.
    if (RunRecordedChange(doc, {.nameIndex = onDeleteText}, [&] { return DeleteSectionText(doc, &section); })) {
        PlayEventSound(psDeleted);
        if (HasPaneMemory(doc)) PaneMemoryOf(doc).highlightedSection = std::min(index, doc.Sections.Count() - 1);
    }
    FocusDocument(doc);
}

}  // namespace

bool IsSectionPaneCommand(int32_t id) {
    switch (id) {
        case kCmdSectionProperties:
        case kCmdGoToHighlightedSection:
        case kCmdGoToStartOfHighlightedSection:
        case kCmdSelectSectionInTheDocumentWindow:
        case kCmdMergeHighlightedAndPreviousSection:
        case kCmdMergeHighlightedAndNextSection:
        case kCmdDeleteSection: return true;
        default: return false;
    }
}

void RunSectionPaneCommand(TDoc& doc, int32_t id) {
    if (id == kCmdSectionProperties) {
        // The row is stored before the tab is shown, so the pane can open on it.
        if (TSection* section = doc.GetSectionOfPar(doc.CaretPos.ParIndex))
            PaneMemoryOf(doc).highlightedSection = doc.Sections.IndexOf(section);
        ShowControlBoardTab(btSections);
        return;
    }
    const int index = HighlightedSectionOf(doc);
    if (index < 0) return;
    // Must precede the lookup of the section. If the rebuilt list is shorter than the remembered
    // row, SectionAt gives null and the command ends.
    LeaveHeaderFooterEditing(doc);
    doc.RebuildSectionIndex();
    TSection* section = SectionAt(doc, index);
    if (!section) return;
    switch (id) {
        case kCmdGoToHighlightedSection:
        case kCmdGoToStartOfHighlightedSection:
            GoToSection(doc, *section, id == kCmdGoToStartOfHighlightedSection);
            break;
        case kCmdSelectSectionInTheDocumentWindow: SelectSection(doc, *section); break;
        case kCmdMergeHighlightedAndPreviousSection:
        case kCmdMergeHighlightedAndNextSection: {
            // The first section has no previous neighbour and the last no next one; the merge then
            // does nothing.
            TSection* other = SectionAt(doc, id == kCmdMergeHighlightedAndPreviousSection ? index - 1 : index + 1);
            if (!other) break;
            // In both directions the highlighted section is the target and takes over the
            // neighbour's format.
            RunOperation(doc, TAssignSectionFormatArgs{.target = section, .source = other});
            // The merged section stays highlighted: merging into the previous one moves it up a row.
            if (id == kCmdMergeHighlightedAndPreviousSection && HasPaneMemory(doc) &&
                PaneMemoryOf(doc).highlightedSection == index)
                PaneMemoryOf(doc).highlightedSection = index - 1;
            break;
        }
        case kCmdDeleteSection: DeleteSection(doc, *section, index); break;
        default: break;
    }
}
