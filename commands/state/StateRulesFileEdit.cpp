// The enabled state of the file, tools, edit and insert commands (100..5999).
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandState.h"
#include "commands/state/StateRulesInternal.h"

// Answers, for one command id and one context, whether the command may run. Most conditions are
// chained with &&, so they run left to right and the first failing one alone sets r; reordering a
// chain changes the reason reported. A rule that returns a bare false leaves r at the value the
// caller put there. The edit half works in stages: rules that can answer before the document test,
// that test, the clipboard rule, and a switch over the remaining ids that can take an open
// document for granted. The context is only read.
bool GetFileCommandState(int32_t id, const TCommandContext& c, uint8_t& r) {
    switch (id) {
        case kCmdCreateANewDocument:
        case kCmdCreateNewDocumentFromTemplate:
        case kCmdOpenDocument:
        case kCmdViewBackups:
        case kCmdBackupOptions:
        case kCmdDocumentTemplates:
        case kCmdBatchConversion:
        case kCmdRemoveObsoleteRecentDocuments:
        case kCmdRemoveAllRecentDocuments:
        case kCmdRemoveObsoleteInsertedFiles:
        case kCmdRemoveAllInsertedFiles:
        case kCmdRemoveObsoleteRecentFolders:
        case kCmdRemoveAllRecentFolders:
        case kCmdQuickPersonalization:
        case kCmdFileAssociations:
        case kCmdInstallPortable:
        case kCmdEnvelopes:
        case kCmdFavorites:
        case kCmdFavoritesListMarker:
        case kCmdOrganizeFavorites:
        case kCmdDocumentProject:
        case kCmdNewDocumentProject:
        case kCmdOpenDocumentProject: return true;
        case kCmdSaveDocument: return NeedDoc(c, r) && (c.needsSaving || Fail(r, kReasonNoSaveNeeded));
        case kCmdSaveAllDocuments: return c.anyDocNeedsSaving || Fail(r, kReasonNoDocumentNeedsSaving);
        case kCmdExit: return c.mainWindowEnabled;
        case kCmdFormatBrush:
        case kCmdHighlight:
        case kCmdFontColor:
        case kCmdSpellcheck:
        case kCmdAutoCorrect:
        case kCmdAutoCorrectOptions:
        case kCmdRadedEzav:
        case kCmdHyphenation:
        case kCmdOverusedWords: return NeedDoc(c, r) && NoShapes(c, r);
        // Asks only that the format brush is off; no document is needed, unlike the group above
        // and the fallback at the end.
        case kCmdPickNewFormatFromDocument: return BrushOff(c, r);
        case kCmdNoSpellingSuggestions:
        case kCmdNoSpellchecker: return false;
        case kCmdAddToSpellcheckDictionary:
        case kCmdIgnoreAllMisspellings:
            return NeedDoc(c, r) && NoShapes(c, r) && (c.misspeltAtCaret || Fail(r, kReasonNoMisspeltWord));
        case kCmdUnderlineMisspellings: return (c.spellFlags2 & 0x80) != 0;
        case kCmdShowNextMisspelling: return NeedDoc(c, r) && NoShapes(c, r) && NotPreview(c, r);
        case kCmdAddToRadedEzav:
            return NeedDoc(c, r) && NoShapes(c, r) && HasSelection(c, r) &&
                   (c.languageDefined || Fail(r, kReasonMixedLanguages));
        case kCmdThesaurus:
            return NeedDoc(c, r) && NoShapes(c, r) && (c.englishAtCaret || Fail(r, kReasonThesaurusEnglishOnly)) &&
                   (c.thesaurusInstalled || Fail(r, kReasonWordWebMissing));
        case kCmdAddToFavorites:
            // An open document project is enough once there is a document, even one without a
            // file. Without a project the document must have a file and must not be the derodiZori
            // document.
            if (!NeedDoc(c, r)) return false;
            if (c.documentProjectOpen) return true;
            return (!c.isDerodiZori || Fail(r, kReasonDerodiZoriActive)) && (c.hasFile || Fail(r, kReasonNoFileYet));
        case kCmdSaveDocumentProject:
        case kCmdSaveDocumentProjectAs:
        case kCmdCloseDocumentProject:
        case kCmdCloseDocumentProjectButLeaveDocumentsOpen: return c.documentProjectOpen;
        case kCmdResetWritingTime: return NeedDoc(c, r) && c.editTime != 0;
        case kCmdResetAllWritingTimes: return c.anyEditTime;
        case kCmdSelectAllDocuments: return c.openDocs > 1;
        default:
            break;
    }
    // These ranges have to be tested before the closing NeedDoc, which would otherwise disable
    // settings and new-document commands whenever no document is open.
    if (InIds(id, kCmdFirstSettings, kCmdLastSettings) ||
        InIds(id, kCmdFirstNewDocumentOfFormat, kCmdLastNewDocumentOfFormat))
        return true;
    // One selected document is not enough: a count of 1 fails and 2 passes. The failure writes no
    // reason of its own.
    if (InIds(id, kCmdFirstSelectedDocuments, kCmdLastSelectedDocuments)) return c.docBarSelected > 1;
    // Any id not named above, including one newly added to the file range, ends up here and needs
    // nothing more than an open document.
    return NeedDoc(c, r);
}

namespace {
// Handles the edit commands that must be judged before the general document test. The return value
// alone is ambiguous, since false can mean disabled or not handled here, so the caller has to look
// at answered first and use the result only when it is true.
bool EditNoDocRule(int32_t id, const TCommandContext& c, uint8_t& r, bool& answered) {
    // Set up front so that each return inside the switch counts as a final answer; only an id that
    // falls past the switch and the browse-object range resets it.
    answered = true;
    switch (id) {
        case kCmdPasteOptions:
        case kCmdDerodiZoriCollectsClipboardData:
        case kCmdCollectPlainText:
        case kCmdSelectBrowseObject:
        case kCmdCloseHyperlinkHistory:
        case kCmdAddressBooks:
        case kCmdClipLibraryOptions:
        case kCmdEditQuickTables: return true;
        case kCmdEmptyDerodiZori:
            return (c.derodiZoriExists && c.derodiZoriHasContent) || Fail(r, kReasonDerodiZoriEmpty);
        case kCmdInsertClip: return NeedDoc(c, r) && (c.recentClip || Fail(r, kReasonNoBoardClip)) && NoShapes(c, r);
        case kCmdDeleteClip:
        case kCmdEditClip:
        case kCmdRenameClip:
        case kCmdCopyToClipboard:
            // The three conditions share one reason, so a hidden clip library and a folder without
            // clips are reported alike.
            return (c.controlBoard && c.clipLibraryShown && c.clipsInFolder) || Fail(r, kReasonNoBoardClip);
        default:
            break;
    }
    if (InIds(id, kCmdFirstBrowseObject, kCmdLastBrowseObject)) return true;
    answered = false;
    return false;
}

// Copy, Cut and their kin: with a selection more than row ends, without one selected shapes.
bool CopyRule(const TCommandContext& c, uint8_t& r) {
    // While text is selected this line decides alone, and shapesSelected is not consulted.
    // Selected shapes enable the command only through the next line, when hasSelection is false.
    if (c.hasSelection) return !c.atRowEnd || Fail(r, kReasonOnlyRowEnds);
    return c.shapesSelected || Fail(r, kReasonNothingSelected);
}

// Shared by the ids that StateReadsClipboard accepts. The checks go from general to special: a
// usable target, something to paste, and then the table conditions for the ids that insert cells,
// rows, columns or cell contents.
bool PasteRule(int32_t id, const TCommandContext& c, uint8_t& r) {
    if (c.hasSelection && c.atRowEnd) return Fail(r, kReasonOnlyRowEnds);
    // One of the three sources is enough, so a drag or a history item being pasted enables the
    // command even when pasteAvailable is false.
    if (!(c.pasteAvailable || c.dragOffered || c.pastingHistoryItem)) return Fail(r, kReasonNoClipboardFormat);
    if (id == kCmdPaste || id == kCmdPasteAsEnvironment || id == kCmdPasteSpecial) return true;
    // Pasting as table parts needs a kind other than 255 and a bare caret inside a table. A
    // failure from here on returns false without writing r.
    bool tablePaste = c.clipboardTableKind != 255 && !c.hasSelection && c.inTable;
    // Columns are stricter than rows: the kind must be 1 or 3 and the caret's table nesting 0.
    // With kind 2 and a bare caret in a table, pasting as new rows is enabled while pasting as new
    // columns is not.
    if (id == kCmdPasteAsNewColumns)
        return tablePaste && (c.clipboardTableKind == 1 || c.clipboardTableKind == 3) && c.caretTableNesting == 0;
    return tablePaste;
}
}  // namespace

// Also routes ids inside GetEditCommandState: whatever is listed here is answered by PasteRule and
// never reaches the switch there. An id added here therefore gets the table conditions too, unless
// PasteRule lets it through with the general paste commands.
bool StateReadsClipboard(int32_t id) {
    switch (id) {
        case kCmdPaste:
        case kCmdPasteAsEnvironment:
        case kCmdPasteAsNewRows:
        case kCmdPasteAsNewColumns:
        case kCmdPasteCells:
        case kCmdPasteAsCellContents:
        case kCmdPasteSpecial: return true;
        default: return false;
    }
}

bool GetEditCommandState(int32_t id, const TCommandContext& c, uint8_t& r) {
    bool answered = false;
    bool result = EditNoDocRule(id, c, r, answered);
    if (answered) return result;
    // From here on a document is certain, so the cases below do not test for one. It must stay
    // after EditNoDocRule, whose answers include commands that work without a document.
    if (!NeedDoc(c, r)) return false;
    if (StateReadsClipboard(id)) return PasteRule(id, c, r);
    switch (id) {
        case kCmdInsertPageBreak:
        case kCmdInsertColumnBreak:
        case kCmdInsertSectionBreakContinuous:
        case kCmdInsertSectionBreakNextPage:
        case kCmdInsertSectionBreakEvenPage:
        case kCmdInsertSectionBreakOddPage:
        case kCmdSelectCurrentPage:
        case kCmdSelectCurrentSection:
            // Breaks and these selections apply to the main text only, so header editing and the
            // note story both refuse them. Selecting the current page also requires view mode 0,
            // which PrintLayout tests last.
            return NotHeaderEditing(c, r) && (!c.inNoteStory || Fail(r, kReasonNotesSelected)) && NoShapes(c, r) &&
                   (id != kCmdSelectCurrentPage || PrintLayout(c, r));
        case kCmdDelete:
        case kCmdFind3640:
        case kCmdReplace:
        // Having a document is sufficient here; selected shapes do not disable these commands,
        // although the default case would refuse them.
        case kCmdSelectAll: return true;
        case kCmdCopy:
        case kCmdCut:
        case kCmdSaveSelectionAs:
        case kCmdAddDocumentSelectionToClipLibrary: return CopyRule(c, r);
        case kCmdAppendToDerodiZori:
        case kCmdCutToDerodiZori: return (!c.isDerodiZori || Fail(r, kReasonDerodiZoriActive)) && CopyRule(c, r);
        case kCmdPasteFromDerodiZori:
            // The derodiZori document cannot paste from itself, and this is reported before the
            // content test. The target tests come last, so an empty derodiZori is named ahead of
            // selected shapes.
            return (!c.isDerodiZori || Fail(r, kReasonDerodiZoriActive)) &&
                   ((c.derodiZoriExists && c.derodiZoriHasContent) || Fail(r, kReasonDerodiZoriEmpty)) &&
                   NotRowEnd(c, r) && NoShapes(c, r);
        case kCmdDuplicateSelection:
            return NoShapes(c, r) && HasSelection(c, r) &&
                   (!c.selectionHasNoteEnd || Fail(r, kReasonSelectionHasNoteEnd)) && NotRowEnd(c, r);
        case kCmdCopyAllFormatting: return BrushOff(c, r) && NoShapes(c, r);
        case kCmdPasteAllFormatting:
            return BrushOff(c, r) && ((c.fontFormatCopied || c.parFormatCopied) || Fail(r, kReasonNoFormatCopied)) &&
                   NoShapes(c, r);
        case kCmdInsertDropCap:
            return NotHeaderEditing(c, r) && ((c.parFormat.InTable == 0) || Fail(r, kReasonSelectionHasTables)) &&
                   (!c.inNoteStory || Fail(r, kReasonSelectionHasNotes)) &&
                   ((c.dropCaps == 0 && !c.dropCapBlocked) || Fail(r, kReasonBlankFirstParagraph)) && NoShapes(c, r);
        case kCmdFindWholeWords: return (c.findTextFlags & 0x8) == 0;
        case kCmdSavePictureAs: return c.selectedPictures > 0;
        case kCmdUndo:
        // An undoIndex below 0 means there is no step left to undo.
        case kCmdUndoAll: return c.undoIndex >= 0 || Fail(r, kReasonNothingToUndo);
        case kCmdRedo:
        // Redo needs an entry after undoIndex. With undoCount 3, an index of 1 passes because 1 <
        // 2, while an index of 2 already stands on the last entry and fails.
        case kCmdRedoAll: return c.undoIndex < c.undoCount - 1 || Fail(r, kReasonNothingToRedo);
        case kCmdJoinParagraphs:
            // Joining needs one continuous selection of several paragraphs whose ends lie in the
            // same cell, and inside the note story also in the same note, so a join cannot run
            // across a cell or note boundary.
            return HasSelection(c, r) && (c.singleRange || Fail(r, kReasonMultipleSelection)) &&
                   (c.multiPar || Fail(r, kReasonSingleParagraph)) &&
                   (c.firstLastSameCell || Fail(r, kReasonSelectionHasTables)) &&
                   (!c.inNoteStory || c.firstLastSameNote || Fail(r, kReasonSelectionHasSeveralNotes)) &&
                   NoShapes(c, r);
        case kCmdSplitParagraphs: return (c.singleRange || Fail(r, kReasonMultipleSelection)) && NoShapes(c, r);
        case kCmdSortInAscendingOrder:
        case kCmdSortInDescendingOrder:
            return HasSelection(c, r) && (!c.collapsedInSelection || Fail(r, kReasonCollapsedHeadings)) &&
                   (c.singleRange || Fail(r, kReasonMultipleSelection)) &&
                   (c.multiPar || Fail(r, kReasonSingleParagraph)) &&
                   (!c.inTable || Fail(r, kReasonSelectionHasTables)) &&
                   (!c.inNoteStory || Fail(r, kReasonSelectionHasNotes)) &&
                   (!c.selectionOverlapsField || Fail(r, kReasonSelectionHasComplexMarks)) &&
                   (!c.selectionHasBreaks || Fail(r, kReasonSelectionHasBreaks)) && NoShapes(c, r);
        case kCmdUppercase:
        case kCmdLowercase:
        case kCmdInvertCapitals:
        case kCmdChangeCaseSentences:
        case kCmdChangeCaseHeadings:
        case kCmdConvertTextFromCurrentKeyboardLayoutToNextKeyboardLayout:
        case kCmdConvertTextBetweenKeyboardLayouts:
        case kCmdChangeCase: return NoShapes(c, r) && HasSelection(c, r);
        case kCmdPreviousBrowseObject:
        // Disabled only when both hold: the view mode is not 0 and the browse object is 4. In view
        // mode 0 each browse object is accepted.
        case kCmdNextBrowseObject: return c.viewMode == 0 || c.browseObject != 4;
        case kCmdPreviousBookmark:
        case kCmdNextBookmark:
            return NotHeaderEditing(c, r) && NoShapes(c, r) && (c.hasBookmarks || Fail(r, kReasonNoBookmarks));
        case kCmdGoToBookmark:
        case kCmdRenameBookmark:
        case kCmdDeleteBookmark:
        case kCmdSortBookmarksByName:
        case kCmdSortBookmarksByLocation:
        case kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove:
        case kCmdShowBookmarks: {
            // The tests narrow by command. Sorting and showing need only an existing bookmark,
            // deleting accepts one or more highlighted, and go to, rename and format as hyperlink
            // need exactly one. With three highlighted, delete passes and rename fails with
            // kReasonMultipleBoardBookmarks; with none, both fail with kReasonNoBoardBookmark.
            if (!c.hasBookmarks) return Fail(r, kReasonNoBookmarks);
            if (id == kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove &&
                !(NoShapes(c, r) && HasSelection(c, r)))
                return false;
            if ((id == kCmdGoToBookmark || id == kCmdRenameBookmark ||
                 id == kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove) &&
                c.bookmarksHighlighted > 1)
                return Fail(r, kReasonMultipleBoardBookmarks);
            if ((id == kCmdGoToBookmark || id == kCmdRenameBookmark || id == kCmdDeleteBookmark ||
                 id == kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove) &&
                c.bookmarksHighlighted < 1)
                return Fail(r, kReasonNoBoardBookmark);
            return true;
        }
        case kCmdNewBookmark:
        case kCmdNewBookmarkOnBoard:
        case kCmdTableOfContents:
        case kCmdIndex5295:
        case kCmdNewIndexEntry:
        case kCmdNewIndexEntryOnBoard:
        case kCmdIndexAutoMark: return NotRowEnd(c, r) && NotHeaderEditing(c, r) && NoShapes(c, r);
        case kCmdEditHyperlink: return c.hyperlinks == 1 || Fail(r, kReasonMultipleHyperlinks);
        case kCmdOpenHyperlink:
        case kCmdSelectHyperlink:
        case kCmdCopyHyperlink:
        case kCmdDeactivateHyperlink:
        case kCmdDeleteHyperlink: return c.hyperlinks > 0;
        case kCmdBack: return c.hyperlinkBackAvailable || Fail(r, kReasonHyperlinkHistoryEnd);
        case kCmdForward: return c.hyperlinkForwardAvailable || Fail(r, kReasonHyperlinkHistoryEnd);
        case kCmdConvertHyperlinkToURL: return c.hyperlinkShowsOtherText || Fail(r, kReasonHyperlinksShowUrls);
        case kCmdModifyTableOfContents:
        case kCmdUpdateEntireTableOfContents:
        case kCmdUpdatePageNumbersOnly:
        case kCmdSelectTableOfContents:
        case kCmdCopyTableOfContents:
        case kCmdDeactivateTableOfContents:
        case kCmdDeleteTableOfContents:
            // Updating page numbers only has a further condition: a selected table of contents
            // must have page references. The other commands skip that test through the id
            // comparison.
            return (c.tocs > 0 || Fail(r, kReasonNoTocSelected)) &&
                   (id != kCmdUpdatePageNumbersOnly || c.tocHasPageRefs || Fail(r, kReasonTocWithoutPageNumbers));
        case kCmdFootnoteAndEndnote:
        case kCmdInsertFootnote:
        case kCmdInsertEndnote:
        case kCmdNoteOptions: return NotHeaderEditing(c, r) && NoShapes(c, r);
        case kCmdConvertToFootnote:
        case kCmdDeleteEndnote:
        case kCmdSelectEndnoteReference:
        // Converting to a footnote belongs here because it starts from an endnote. The selection
        // must hold endnotes alone: with two endnotes and one footnote this group and the footnote
        // group below are both refused, while swapping and deleting both kinds stay enabled, as 2
        // + 1 > 0.
        case kCmdSelectEndnote: return (c.endnotes > 0 && c.footnotes == 0) || Fail(r, kReasonNoEndnoteSelected);
        case kCmdConvertToEndnote:
        case kCmdDeleteFootnote:
        case kCmdSelectFootnoteReference:
        case kCmdSelectFootnote: return (c.footnotes > 0 && c.endnotes == 0) || Fail(r, kReasonNoFootnoteSelected);
        case kCmdSwapFootnotesAndEndnotes:
        case kCmdDeleteFootnotesAndEndnotes: return (c.footnotes + c.endnotes > 0) || Fail(r, kReasonNoNoteSelected);
        case kCmdSwitchBetweenTheFootnoteAndTheAssociatedFootnoteReference:
            // Exactly one note is required, and the count picks the reason: 0 reports that no
            // footnote is selected, 2 or more reports multiple notes.
            return c.footnotes == 1 || Fail(r, c.footnotes == 0 ? kReasonNoFootnoteSelected : kReasonMultipleNotes);
        case kCmdSwitchBetweenTheEndnoteAndTheAssociatedEndnoteReference:
            return c.endnotes == 1 || Fail(r, c.endnotes == 0 ? kReasonNoEndnoteSelected : kReasonMultipleNotes);
        case kCmdEditIndexEntry:
        case kCmdDeleteIndexEntry:
        case kCmdSortIndexEntriesAlphabetically:
        case kCmdSortIndexEntriesByLocation:
        case kCmdGoToIndexEntry:
            return (c.hasIndexEntries || Fail(r, kReasonNoIndexEntries)) &&
                   (!(id == kCmdEditIndexEntry || id == kCmdGoToIndexEntry) || c.indexEntriesHighlighted <= 1 ||
                    Fail(r, kReasonMultipleBoardIndexEntries));
        case kCmdLockSelection:
            return NoShapes(c, r) && NotHeaderEditing(c, r) &&
                   ((c.hasSelection || c.hasLockedFragments) || Fail(r, kReasonNothingSelected));
        case kCmdIncludeInLockedSelection:
        case kCmdExcludeFromLockedSelection:
        case kCmdDeleteLockedFragment:
        case kCmdCopyLockedFragment:
        case kCmdReselectLockedFragment:
            // This test and the one for a highlighted fragment compare ids by size, so they depend
            // on the numeric order of the five commands. Renumbering them, or adding one in
            // between, changes which conditions apply.
            if (id <= kCmdDeleteLockedFragment && !NotHeaderEditing(c, r)) return false;
            if (!c.hasLockedFragments) return Fail(r, kReasonNoLockedSelection);
            if (id >= kCmdExcludeFromLockedSelection && !c.lockedFragmentHighlighted)
                return Fail(r, kReasonNoBoardFragment);
            // Including is the only one of the five that works on the document selection, so it
            // needs selected text that is not locked yet.
            if (id == kCmdIncludeInLockedSelection)
                return NoShapes(c, r) && HasSelection(c, r) && (!c.selectionLocked || Fail(r, kReasonSelectionLocked));
            return true;
        case kCmdCollapseHeading: return c.selectedHeadingsExpanded;
        case kCmdExpandHeading: return c.selectedHeadingsCollapsed;
        case kCmdCollapseAllHeadings: return c.hasHeadingsExpanded;
        case kCmdExpandAllHeadings: return c.hasHeadingsCollapsed;
        default:
            // Ids without a case of their own, such as a newly added edit command, are refused
            // only while shapes are selected.
            return NoShapes(c, r);
    }
}
