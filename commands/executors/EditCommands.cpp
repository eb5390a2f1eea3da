// The Edit and Insert executor: the editing time and overtype over a multiple selection are settled before the
// command, the procedure or hook runs, and the table-join epilogue follows every command.
#include "commands/executors/EditCommands.h"
#include "foundation/CommandIds.h"
#include "commands/procedures/FileProcedures.h"

#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresClipboard.h"
#include "commands/procedures/ProceduresClips.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/RequestRefresh.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "document/Doc.h"
#include "editing/commands/ChangeCase.h"
#include "foundation/settings/Options.h"

namespace {

// RunOptionCommand flips these masks in optionFlags with exclusive or, so each must be a single
// bit of its own; two masks sharing a bit would switch each other's option.
enum : uint32_t {
    kEditCollectPlainText = 1u << 9,
    kEditFindSidePanel = 1u << 21,
    kEditEnterSelectsInstances = 1u << 18,
    kEditNoHoverPreview = 1u << 19,
};

// Identifiers whose procedure is built here.
bool IsBuiltEditCommand(int32_t id) {
    // Four identifier ranges are tested with both ends included, then single identifiers. A true
    // result has two effects: EditCommandHandles reports the command as handled, and
    // ExecuteEditCommand passes it to RunEditProcedure unless an earlier branch took it. An
    // identifier added here therefore needs a procedure behind it.
    if (id >= kCmdFirstInsertCharacter && id <= kCmdLastInsertCharacter) return true;
    if (id >= kCmdFirstInsertSectionBreak && id <= kCmdLastInsertSectionBreak) return true;
    if (id >= kCmdFirstBrowseObject && id <= kCmdLastBrowseObject) return true;
    if (id >= kCmdFirstDateTimeFormat && id <= kCmdLastDateTimeFormat) return true;
    switch (id) {
        case kCmdDelete:
        case kCmdDeleteSelectionCharacterBeforeCursor:
        case kCmdDeletePreviousWord:
        case kCmdDeleteNextWord:
        case kCmdDeleteCurrentLine:
        case kCmdDeleteToBeginningOfLine:
        case kCmdDeleteToEndOfLine:
        case kCmdCollectPlainText:
        case kCmdDuplicateSelection:
        case kCmdInsertCurrentDate:
        case kCmdInsertCurrentTime:
        case kCmdCopyAllFormatting:
        case kCmdPasteAllFormatting:
        case kCmdInsertPageNumber:
        case kCmdInsertNumberOfPages:
        case kCmdFindInSidePanel:
        case kCmdSelectAll:
        case kCmdInvertSelection:
        case kCmdSelectCurrentWord:
        case kCmdSelectCurrentLine:
        case kCmdSelectCurrentSentence:
        case kCmdSelectCurrentParagraph:
        case kCmdSelectCurrentSection:
        case kCmdUndo:
        case kCmdRedo:
        case kCmdUndoAll:
        case kCmdRedoAll:
        case kCmdUppercase:
        case kCmdLowercase:
        case kCmdInvertCapitals:
        case kCmdChangeCaseSentences:
        case kCmdChangeCaseHeadings:
        case kCmdConvertTextFromCurrentKeyboardLayoutToNextKeyboardLayout:
        case kCmdGoBackToThePositionOfTheLastModification:
        case kCmdCalculate:
        case kCmdCenterDocumentWindowHorizontally:
        case kCmdJoinParagraphs:
        case kCmdSplitParagraphs:
        case kCmdSortInAscendingOrder:
        case kCmdSortInDescendingOrder:
        case kCmdMoveParagraphsUp:
        case kCmdMoveParagraphsDown:
        case kCmdSortBookmarksByName:
        case kCmdSortBookmarksByLocation:
        case kCmdSortIndexEntriesAlphabetically:
        case kCmdSortIndexEntriesByLocation:
        case kCmdHighlightInstances:
        case kCmdInstancesExactMatch:
        case kCmdEnterSelectsInstances:
        case kCmdInstanceHoverPreviews:
        case kCmdPreviousBookmark:
        case kCmdNextBookmark:
        case kCmdSelectHyperlink:
        case kCmdDeactivateHyperlink:
        case kCmdConvertHyperlinkToURL:
        case kCmdDeleteHyperlink:
        case kCmdSelectTableOfContents:
        case kCmdDeactivateTableOfContents:
        case kCmdDeleteTableOfContents:
        case kCmdSelectField:
        case kCmdConvertFieldToText:
        case kCmdDeleteField:
        case kCmdSelectIndex:
        case kCmdDeactivateIndex:
        case kCmdDeleteIndex:
        case kCmdConvertToFootnote:
        case kCmdConvertToEndnote:
        case kCmdSwapFootnotesAndEndnotes:
        case kCmdDeleteFootnotesAndEndnotes:
        case kCmdDeleteFootnote:
        case kCmdDeleteEndnote:
        case kCmdSelectFootnoteReference:
        case kCmdSelectEndnoteReference:
        case kCmdSelectFootnote:
        case kCmdSelectEndnote:
        case kCmdLockSelection:
        case kCmdIncludeInLockedSelection:
        case kCmdGoToFootnote:
        case kCmdGoToEndnote:
        case kCmdPreviousFootnote:
        case kCmdNextFootnote:
        case kCmdPreviousEndnote:
        case kCmdNextEndnote:
        case kCmdSwitchBetweenTheFootnoteAndTheAssociatedFootnoteReference:
        case kCmdSwitchBetweenTheEndnoteAndTheAssociatedEndnoteReference:
        case kCmdCollapseHeading:
        case kCmdExpandHeading:
        case kCmdCollapseAllHeadings:
        case kCmdExpandAllHeadings: return true;
        // Copying a list of fields goes through Copy.
        case kCmdCopyHyperlink:
        case kCmdCopyTableOfContents:
        case kCmdCopyField:
        // These four count as built only while Copy itself can run, through its hook or the
        // clipboard commands. Otherwise EditCommandHandles still accepts one that has a hook of
        // its own.
        case kCmdCopyIndex: return CommandHook(kCmdCopy) != nullptr || ClipboardCommandsAvailable();
        default:
            return false;
    }
}

// The commands that only change options.
bool RunOptionCommand(int32_t id) {
    // Works without a document. True tells ExecuteEditCommand that the command is finished; false
    // means that no option was touched and the search for a branch goes on.
    TOptions& options = Options();
    switch (id) {
        // Exclusive or makes the command a toggle: with bit 9 clear the first run adds 512 to the
        // flags, and the next run takes it away again.
        case kCmdCollectPlainText: options.optionFlags ^= kEditCollectPlainText; break;
        case kCmdFindInSidePanel: options.optionFlags ^= kEditFindSidePanel; break;
        case kCmdEnterSelectsInstances: options.optionFlags ^= kEditEnterSelectsInstances; break;
        case kCmdInstanceHoverPreviews: options.optionFlags ^= kEditNoHoverPreview; break;
        case kCmdSortBookmarksByName: SetBookmarksSortedByName(true); break;
        case kCmdSortBookmarksByLocation: SetBookmarksSortedByName(false); break;
        // The index pane reads the engine's field; the stored word takes it when the options are written.
        case kCmdSortIndexEntriesAlphabetically: options.indexEntrySort = true; break;
        case kCmdSortIndexEntriesByLocation: options.indexEntrySort = false; break;
        default:
            // Browse objects are a range, so they are recognised here and not by a case label. The
            // stored type is the offset into that range: the identifier three after
            // kCmdFirstBrowseObject stores 3. The offset must fit in the eight bits of the cast.
            if (id < kCmdFirstBrowseObject || id > kCmdLastBrowseObject) return false;
            options.internal.navObjType = static_cast<uint8_t>(id - kCmdFirstBrowseObject);
            // This path returns before RequestRefresh below; browseObjectChosen, if installed, is
            // what announces the new choice.
            if (Answers<TCommandServices>().browseObjectChosen) Answers<TCommandServices>().browseObjectChosen();
            return true;
    }
    RequestRefresh();
    return true;
}

}  // namespace

// Renaming a clip needs the clip library and its name dialog.
static bool ClipRenameAvailable() {
    return Answers<TClipLibraryServices>().highlightedClip && Answers<TClipLibraryServices>().editClipName;
}

// Converting between chosen layouts asks for the pair in its dialog; without one it cannot run.
static bool LayoutDialogAvailable() {
    return Answers<TKeyboardLayoutServices>().confirm != nullptr;
}

// Each conditional command is tested here for the same services that its branch in
// ExecuteEditCommand depends on, so the two functions have to change together. No document is
// asked for: a command can be reported as handled although most branches need an open document to
// do their work.
bool EditCommandHandles(int32_t id) {
    if (id == kCmdConvertTextBetweenKeyboardLayouts && LayoutDialogAvailable()) return true;
    if (id == kCmdRenameClip && ClipRenameAvailable()) return true;
    if ((id == kCmdCopy || id == kCmdCut) && ClipboardCommandsAvailable()) return true;
    if (PasteCommandAvailable(id)) return true;
    if (id == kCmdInsertFile && Answers<TFileCommandServices>().openDialog) return true;
    // ExecuteEditCommand forwards Insert Picture to kCmdInsertPictureFiles, so it is available
    // exactly when that command is implemented, unless it has a hook.
    if (id == kCmdInsertPicture && IsCommandImplemented(kCmdInsertPictureFiles)) return true;
    if ((id == kCmdNewBookmark || id == kCmdNewBookmarkOnBoard) && Answers<TFileCommandServices>().editString) return true;
    // The answer depends on the browse type that RunOptionCommand last stored, so choosing another
    // browse object can change whether previous and next are available.
    if ((id == kCmdPreviousBrowseObject || id == kCmdNextBrowseObject) &&
        BrowseObjectBuilt(Options().internal.navObjType))
        return true;
    return IsBuiltEditCommand(id) || CommandHook(id) != nullptr;
}

// The first branch that matches takes the command, so their order matters: special cases stand
// before the general IsBuiltEditCommand branch, and the hook comes last. The data argument is not
// used.
void ExecuteEditCommand(int32_t id, void*) {
    TDoc* doc = CurrentDoc();
    if (doc) {
        doc->AccumulateEditTime();
        // Undo and redo, single or all, leave overtype over a multiple selection as it is; other
        // commands end it before they run, even those that only change an option.
        if (id != kCmdUndo && id != kCmdRedo && id != kCmdUndoAll && id != kCmdRedoAll)
            doc->DeactivateOvertypeMulSelection();
    }
    // One record serves the whole command: the cut and edit procedures receive it, and
    // TableJoinEpilogue gets it afterwards. After other branches the epilogue sees it as
    // constructed.
    TEditRun run;
    // The empty body is intended, since the condition has already done the work. This test must
    // precede the IsBuiltEditCommand branch, because the option identifiers are listed there too
    // and would otherwise go to RunEditProcedure.
    if (RunOptionCommand(id)) {
    } else if (doc && PasteCommandAvailable(id)) {
        PasteCommand(*doc, id);
    } else if (doc && id == kCmdCopy && ClipboardCommandsAvailable()) {
        // When the clipboard commands are unavailable, Copy matches neither this branch nor the
        // built list and falls through to its hook. Cut does the same.
        CopyCommand(*doc);
    } else if (doc && id == kCmdCut && ClipboardCommandsAvailable()) {
        CutCommand(*doc, run);
    } else if (id == kCmdRenameClip && ClipRenameAvailable()) {
        RenameClipCommand();
    } else if (id == kCmdHighlightInstances) {
        // This toggle and the next take the document as a pointer that may be nil, so they also
        // run with no document open. Both identifiers are in the built list and have to be caught
        // before it.
        ToggleInstanceHighlighting(doc);
    } else if (id == kCmdInstancesExactMatch) {
        ToggleExactInstances(doc);
    } else if (id == kCmdInsertPicture) {
        // Only the identifier is tested for this branch, so Insert Picture ends here even when
        // executeDataCommand is not installed, and a hook for it is not reached.
        if (Answers<TProcedureServices>().executeDataCommand)
            Answers<TProcedureServices>().executeDataCommand(kCmdInsertPictureFiles, nullptr);
    } else if (doc && id == kCmdInsertFile && Answers<TFileCommandServices>().openDialog) {
        InsertFiles(*doc);
    } else if (doc && (id == kCmdNewBookmark || id == kCmdNewBookmarkOnBoard) && Answers<TFileCommandServices>().editString) {
        NewBookmark(*doc);
    } else if (doc && (id == kCmdPreviousBrowseObject || id == kCmdNextBrowseObject) &&
               BrowseObjectBuilt(Options().internal.navObjType)) {
        // If the stored browse type has no built procedure, the two browse commands skip this
        // branch and are left to their hooks.
        BrowseObject(*doc, id);
    } else if (doc && (IsBuiltEditCommand(id) || (id == kCmdConvertTextBetweenKeyboardLayouts && LayoutDialogAvailable()))) {
        // The layout conversion is absent from the built list because it also needs its dialog, so
        // that condition is repeated here as in EditCommandHandles.
        RunEditProcedure(*doc, id, run);
    } else if (TCommandHook hook = CommandHook(id)) {
        // Built commands that need a document also arrive here when none is open. Select All
        // without a document, for example, runs its hook if there is one and otherwise does
        // nothing.
        hook(id);
    }
    // The procedure may have closed or replaced the document; the epilogue works on the current one.
    if (TDoc* now = CurrentDoc(); now && now == doc) TableJoinEpilogue(*now, run);
}
