// The enabled state of the view, paragraph and font commands (6000..14999).
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandState.h"
#include "commands/state/StateRulesInternal.h"
#include "dialogs/panes/HyperBoxMenuTarget.h"

namespace {
// Decides for the document bar's own toggle, its three options and its position commands. The two
// refusals after NeedDoc return a plain false without calling Fail, so they leave no reason of
// their own in r.
bool DocumentBarRule(const TCommandContext& c, uint8_t& r) {
    if (!NeedDoc(c, r)) return false;
    // The count matters only while bit 0x100 is set: one open document then refuses, two pass.
    if ((c.viewFlags & 0x100) && c.openDocs < 2) return false;
    // In full screen a clear 0x20 bit refuses only a bar whose docBarAlign is not 0; alignment 0
    // passes whatever the bit says.
    if (c.fullScreen && !(c.fsGui & 0x20) && c.docBarAlign != 0) return false;
    return true;
}

bool DocMapHeadingRule(int32_t id, const TCommandContext& c, uint8_t& r) {
    if (!c.docMapShown) return false;
    // The reason follows the number of levels the map covers: 0 gives kReasonNoHeading1, 1 gives
    // kReasonNoHeading1Or2, and another value such as 3 gives kReasonNoHeadingUpToLevel.
    if (!c.docMapListsHeadings)
        return Fail(r, c.docMapLevels == 0   ? kReasonNoHeading1
                       : c.docMapLevels == 1 ? kReasonNoHeading1Or2
                                             : kReasonNoHeadingUpToLevel);
    // Only promoting and demoting have a limit of their own; the other heading commands need no
    // more than a map that lists headings.
    if (id == kCmdPromoteHeadingS) return c.docMapCanPromote || Fail(r, kReasonHeadingsAtFirstLevel);
    if (id == kCmdDemoteHeadingS) return c.docMapCanDemote || Fail(r, kReasonHeadingsAtLastLevel);
    return true;
}
}  // namespace

// An id with its own case is answered inside the switch; the rest fall to the range tests below
// it. In the && chains the first failing operand ends the evaluation, so the order of the operands
// decides which reason the user is given.
bool GetViewCommandState(int32_t id, const TCommandContext& c, uint8_t& r) {
    switch (id) {
        case kCmdSpecialSymbols: return NeedDoc(c, r) && NotPreview(c, r);
        case kCmdPageMarginBorders: return NeedDoc(c, r) && NotPreview(c, r) && PrintLayout(c, r);
        case kCmdHorizontalRuler:
        case kCmdVerticalRuler:
            // In viewMode 2 and full screen at once, the draft reason wins because it is tested
            // first. Only the vertical ruler goes on to require print layout.
            return NeedDoc(c, r) && (c.viewMode != 2 || Fail(r, kReasonDraftWrapToWindow)) &&
                   (FullScreenKeeps(c, 0x4) || Fail(r, kReasonFullScreen)) &&
                   (id == kCmdHorizontalRuler || PrintLayout(c, r));
        case kCmdHideToolbars:
        case kCmdShowToolbars:
        case kCmdAutohideToolbars: return FullScreenKeeps(c, 0x2);
        case kCmdToolbarsTop:
        case kCmdToolbarsLeft:
        case kCmdToolbarsRight:
            // The state of kCmdShowToolbars is asked of the command manager instead of repeating
            // its rule here, so a change to that rule carries over to these commands.
            return c.toolbars != 0 && CommandManager().IsCommandEnabled(kCmdShowToolbars) && c.toolbarStyle == 0;
        case kCmdToolBands:
        case kCmdClassicToolbars: return c.toolbars != 0 && CommandManager().IsCommandEnabled(kCmdShowToolbars);
        case kCmdHorizontalScrollbar:
            // zoomMode 1 and 2 refuse and 3 or more passes. With zoomMode 0 the last operand
            // decides: the scroll bar is offered only when the widest page exceeds the window.
            return NeedDoc(c, r) && FullScreenKeeps(c, 0x8) && (c.zoomMode == 0 || c.zoomMode > 2) &&
                   c.viewMode != 2 && (c.zoomMode != 0 || c.widestPageExceedsWindow);
        case kCmdVerticalScrollbar: return NeedDoc(c, r) && FullScreenKeeps(c, 0x8);
        case kCmdDocumentBar: return DocumentBarRule(c, r);
        case kCmdDocumentBarFileExtensions:
        case kCmdDocumentBarSortButtons:
        case kCmdDocumentBarVerticalButtons:
            // The options need the bar to be showing as well; vertical buttons also need
            // docBarAlign 3 or 4.
            return DocumentBarRule(c, r) && c.docBar &&
                   (id != kCmdDocumentBarVerticalButtons || c.docBarAlign == 3 || c.docBarAlign == 4);
        case kCmdStatusBar: return FullScreenKeeps(c, 0x40);
        case kCmdZoomPageWidth:
        case kCmdZoomWholePage:
        case kCmdZoomTwoPages: return NeedDoc(c, r) && PrintLayout(c, r);
        case kCmdZoomTextWidth: return NeedDoc(c, r) && (c.viewMode != 2 || Fail(r, kReasonDraftWrapToWindow));
        case kCmdDerodiZori:
        case kCmdCloseLeftBoard:
        case kCmdCloseRightBoard:
        case kCmdFullScreen:
        case kCmdSpotlightSettings: return true;
        case kCmdControlBoard:
            return NeedDoc(c, r) && NotPreview(c, r) && (FullScreenKeeps(c, 0x10) || Fail(r, kReasonFullScreen));
        case kCmdBoardsLeft:
        case kCmdBoardsRight:
        case kCmdBoardsLeftAndRight: return c.controlBoard && CommandManager().IsCommandEnabled(kCmdControlBoard);
        case kCmdCopyDocMap: return NeedDoc(c, r) && c.docMapShown;
        case kCmdExpandDocMap:
        case kCmdCollapseDocMap: return NeedDoc(c, r) && c.docMapListsHeadings && c.docMapLevels > 0;
        case kCmdExpandHyperBox:
        case kCmdCollapseHyperBox: return HasHyperBoxMenuTarget() || Fail(r, kReasonNotAvailableYet);
        case kCmdDeleteHeadingS:
        case kCmdDeleteHeadingSAndAssociatedBodyText:
        case kCmdConvertHeadingSToBodyText:
        case kCmdSelectHeadingSInTheDocumentWindow:
        case kCmdSelectHeadingSAndAssociatedBodyTextInTheDocumentWindow:
        case kCmdPromoteHeadingS:
        case kCmdDemoteHeadingS: return DocMapHeadingRule(id, c, r);
        case kCmdShowHideDocumentText:
        case kCmdSameAsPrevious:
        case kCmdSwitchBetweenHeaderAndFooter:
        case kCmdShowPrevious:
        case kCmdShowNext:
        case kCmdCloseHeaderFooter:
            // All six need a header or footer being edited. "Same as previous" is also refused in
            // the first section, which has no earlier one to follow.
            return NeedDoc(c, r) && (c.headerEditing || Fail(r, kReasonNoHeaderFooterSelected)) &&
                   (id != kCmdSameAsPrevious || !c.caretInFirstSection || Fail(r, kReasonFirstHeaderFooter));
        case kCmdShowMoreSelections:
            // Selected shapes count as a selection. An empty selection is reported before the
            // visibility test, so kReasonSelectionVisible is given only when something is
            // selected.
            return NeedDoc(c, r) && ((c.hasSelection || c.shapesSelected) || Fail(r, kReasonNothingSelected)) &&
                   (!c.allSelectionVisible || Fail(r, kReasonSelectionVisible));
        case kCmdDraftView:
        case kCmdPrintLayoutView:
        case kCmdDraftViewWrapToWindow:
        case kCmdHideShowWhiteSpace:
        case kCmdSpotlight:
            return NeedDoc(c, r) && NotPreview(c, r) && (id != kCmdHideShowWhiteSpace || PrintLayout(c, r));
        case kCmdCloseSpotlight: return NeedDoc(c, r) && (c.spotlight || Fail(r, kReasonSpotlightOff));
        default:
            break;
    }
    // These ranges are tested after the switch, so an id that has its own case above never reaches
    // them.
    if (InIds(id, kCmdFirstDocumentBarPosition, kCmdLastDocumentBarPosition)) return DocumentBarRule(c, r) && c.docBar;
    // Has to stay ahead of the final NeedDoc, which would otherwise ask for a document for these
    // items too.
    if (InIds(id, kCmdFirstBoardPanelItem, kCmdLastBoardPanelItem)) return true;
    if (InIds(id, kCmdSwapPanes, kCmdSwitchToInactivePane))
        return NeedDoc(c, r) && (c.split || Fail(r, kReasonSplitViewOff));
    // A view id named nowhere above needs only a document.
    return NeedDoc(c, r);
}

// Three gates run before the switch (document, shapes, row end), so a case below adds only what is
// particular to its command.
bool GetParagraphCommandState(int32_t id, const TCommandContext& c, uint8_t& r) {
    if (!NeedDoc(c, r)) return false;
    // These commands act on what is highlighted in a pane or on the style list, so selected shapes
    // do not block them. Those that format the document selection, such as
    // kCmdApplyStyleToDocumentSelection, are left out on purpose and must pass NoShapes.
    bool paneWork = id == kCmdSelectListInDocument || id == kCmdEditHighlightedListFormat9334 ||
                    id == kCmdRemoveHighlightedListFormat || id == kCmdModifyStyle || id == kCmdDeleteStyle ||
                    id == kCmdSelectParagraphsAssociatedWithHighlightedStyle || id == kCmdImportStyles;
    if (!paneWork && !NoShapes(c, r)) return false;
    // The exemptions differ from the paneWork set: kCmdImportStyles skips both tests, while
    // kCmdNewStyle skips this one but still has to pass NoShapes.
    if (id != kCmdNewStyle && id != kCmdImportStyles && !NotRowEnd(c, r)) return false;
    switch (id) {
        case kCmdCopyParagraphFormat:
        case kCmdIncreaseLeftIndent:
        case kCmdDecreaseLeftIndent:
        case kCmdIncreaseFirstLineOutdent:
        case kCmdDecreaseFirstLineOutdent:
        case kCmdAddRemoveFirstLineIndent:
        case kCmdSpacingBeforeAndAfter:
        case kCmdAddRemoveSpacingBeforeParagraph:
        case kCmdAddRemoveSpacingAfterParagraph:
        case kCmdAddRemoveSpacingBeforeAndAfterParagraph:
        case kCmdDecreaseSpacingBeforeParagraph:
        case kCmdIncreaseSpacingBeforeParagraph:
        case kCmdDecreaseSpacingAfterParagraph:
        case kCmdIncreaseSpacingAfterParagraph:
        case kCmdResetParagraphFormat:
        case kCmdTabs:
        case kCmdStyle9300:
        case kCmdUpdateStyle:
        case kCmdList:
        case kCmdBullets:
        case kCmdNumbering:
        case kCmdOutlineList: return BrushOff(c, r);
        case kCmdPasteParagraphFormat:
            return BrushOff(c, r) && (c.parFormatCopied || Fail(r, kReasonNoParagraphFormatCopied));
        case kCmdSelectListInDocument:
        case kCmdIncludeDocumentSelectionInTheListHighlightedAbove:
        case kCmdUseHighlightedListTemplateToFormatDocumentSelectionNewList:
        case kCmdEditHighlightedListFormat9334:
        case kCmdRemoveHighlightedListFormat:
            // All five need the lists pane and a highlighted list; the two tests after it each
            // concern a single command.
            if (!(c.listsPane && c.listHighlighted)) return Fail(r, kReasonNoBoardList);
            if (id == kCmdUseHighlightedListTemplateToFormatDocumentSelectionNewList && c.listAllSelected)
                return Fail(r, kReasonBoardListFullySelected);
            if (id == kCmdIncludeDocumentSelectionInTheListHighlightedAbove && c.listIsCaretList)
                return Fail(r, kReasonSelectionInBoardList);
            return true;
        case kCmdPromoteListItem9340:
        case kCmdPromoteListItem9342:
            // kReasonNoActiveDocument serves here as "no objection", since NeedDoc has already
            // passed above. Another value refuses the command and is handed on as its reason. The
            // demote, start and resume cases read their fields in the same way.
            return c.listPromoteReason == kReasonNoActiveDocument || Fail(r, c.listPromoteReason);
        case kCmdDemoteListItem9341:
        case kCmdDemoteListItem9343:
            return c.listDemoteReason == kReasonNoActiveDocument || Fail(r, c.listDemoteReason);
        case kCmdStartNewList: return c.listStartNewReason == kReasonNoActiveDocument || Fail(r, c.listStartNewReason);
        case kCmdResumePreviousList:
            return c.listResumeReason == kReasonNoActiveDocument || Fail(r, c.listResumeReason);
        case kCmdDecreaseBulletSize:
        case kCmdIncreaseBulletSize:
        case kCmdDecreaseNumberSize:
        case kCmdIncreaseNumberSize: {
            // The offset from kCmdDecreaseBulletSize indexes both arrays without a bounds check,
            // so the four ids must stay consecutive. The table does not rise evenly: offset 1
            // reads listSizeChangeable[1] and refuses with 40, offset 2 with 39. The reasons are
            // written as plain numbers, so renumbering them means changing this table as well.
            static const uint8_t kReasons[4] = {38, 40, 39, 41};
            return c.listSizeChangeable[id - kCmdDecreaseBulletSize] || Fail(r, kReasons[id - kCmdDecreaseBulletSize]);
        }
        case kCmdChooseBulletSymbol:
        case kCmdChooseBulletPicture: return c.bulletLevel || Fail(r, kReasonNoBulletedList);
        case kCmdSendBulletPictureToClipboard:
            // One reason covers both failures: no bulleted level, or a bullet that is not a
            // picture.
            return (c.bulletLevel && c.pictureBullet) || Fail(r, kReasonNoPictureBullet);
        case kCmdSpecifyListFormattingForTheDocumentSelectionNewList: return c.listsPane;
        case kCmdConvertToManualList9380:
        case kCmdConvertToManualList9381:
        case kCmdEditListFormat9560:
        case kCmdEditListFormat9561:
        case kCmdSelectList9562:
        case kCmdSelectList9563: return c.parHasList || Fail(r, kReasonNoAutomaticList);
        case kCmdSelectListLevel9564:
        case kCmdSelectListLevel9565:
            // The cast turns 0x80 into -128, which is what a signed byte holds for that bit
            // pattern; a plain 0x80 is 128 and would not equal it. That value marks a selection
            // whose list levels differ.
            return (c.parHasList || Fail(r, kReasonNoAutomaticList)) &&
                   (c.parFormat.ListLevel != static_cast<int8_t>(0x80) || Fail(r, kReasonListLevelsDiffer));
        case kCmdModifyStyle:
        case kCmdUpdateHighlightedStyleToMatchDocumentSelection:
        case kCmdDeleteStyle:
        case kCmdApplyStyleToDocumentSelection:
        case kCmdSelectParagraphsAssociatedWithHighlightedStyle:
            // Without a highlighted style the answer is false and Fail is not called. The other
            // two operands each apply to one command: selecting needs paragraphs that can be
            // reached, and deleting refuses a default style.
            return c.styleHighlighted &&
                   (id != kCmdSelectParagraphsAssociatedWithHighlightedStyle || c.styleHasReachablePars ||
                    Fail(r, kReasonStyleUnused)) &&
                   (id != kCmdDeleteStyle || !c.styleIsDefault || Fail(r, kReasonDefaultStyle));
        default:
            // Commands not listed, kCmdNewStyle among them, are enabled once the gates at the top
            // have passed.
            return true;
    }
}

bool GetFontCommandState(int32_t id, const TCommandContext& c, uint8_t& r) {
    // Comes before the gates so that the history can be cleared with no document open.
    if (id == kCmdClearLanguageHistory) return true;
    if (!(NeedDoc(c, r) && NoShapes(c, r) && NotRowEnd(c, r))) return false;
    switch (id) {
        case kCmdCopyFontFormat:
        case kCmdShrinkFontSize:
        case kCmdGrowFontSize:
        case kCmdShrinkFontSizeToTheNearestPredefined:
        case kCmdGrowFontSizeToTheNearestPredefined:
        case kCmdProportionalFontScaling:
        case kCmdResetFontFormat:
        case kCmdCompressText:
        case kCmdExpandText:
        case kCmdOffsetUp:
        case kCmdOffsetDown: return BrushOff(c, r);
        // The brush is tested first, so while it blocks the command the missing copied format is
        // not reported.
        case kCmdPasteFontFormat: return BrushOff(c, r) && (c.fontFormatCopied || Fail(r, kReasonNoFontFormatCopied));
        case kCmdShrinkPageCount:
            // Refused only when pagination is complete and gives one page. A count of 1 while
            // pages are still being laid out passes, because more may follow.
            return PrintLayout(c, r) && (!(c.fullyPaginated && c.pageCount == 1) || Fail(r, kReasonOnlyOnePage));
        default:
            return true;
    }
}
