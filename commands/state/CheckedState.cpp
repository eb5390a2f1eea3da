// The checked state of switches and choices: 0 unchecked, 1 checked, 2 mixed.
#include "commands/state/CommandContext.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandState.h"

namespace {
constexpr uint8_t kUnchecked = 0, kChecked = 1, kMixed = 2;

uint8_t Bit(uint32_t flags, int bit) { return (flags >> bit) & 1u ? kChecked : kUnchecked; }
// Yields only checked or unchecked; a mixed state has to be decided before calling it.
uint8_t Is(bool value) { return value ? kChecked : kUnchecked; }

// A character property: mixed when undefined, else checked when it passes.
uint8_t CharProp(const TCharFormatRec& format, int prop, bool (*test)(int32_t, int32_t), int32_t arg) {
    // The undefined marker is caught before the test runs, otherwise it would be compared as if it
    // were a real property value.
    int32_t value = format[prop];
    if (value == kUndefined) return kMixed;
    return Is(test(value, arg));
}
// The second parameter is unused; it is there so that this test and Equals both fit the function
// pointer CharProp takes.
bool NonZero(int32_t value, int32_t) { return value != 0; }
bool Equals(int32_t value, int32_t arg) { return value == arg; }

uint8_t ParProp(const TParFormatRec& format, int prop) {
    if (IsParPropUndefined(format, prop)) return kMixed;
    return Is(GetParProp(format, prop) != 0);
}

// Spacing is held in two properties, and either one being undefined makes the answer mixed. With
// LineSpacingMultiple at 1, 240 stands for one line, so 360 is one and a half and 480 is two. The
// same number without that setting leaves the command unchecked.
uint8_t LineSpacing(const TParFormatRec& format, int32_t value) {
    if (IsParPropUndefined(format, 2) || IsParPropUndefined(format, 3)) return kMixed;
    return Is(format.LineSpacingMultiple == 1 && format.LineSpacing == value);
}

// For settings the context already holds as a command identifier: -1 means there is no common one,
// so every command of the group shows mixed; otherwise only the matching command is checked.
uint8_t Common(int32_t common, int32_t id) {
    if (common == -1) return kMixed;
    return Is(common == id);
}

// Tests one command against a pair of formats. The answered flag separates a format command that
// is unchecked from an identifier that is no format command at all, which the return value alone
// could not do.
uint8_t FormatState(int32_t id, const TCharFormatRec& ch, const TParFormatRec& par, bool& answered) {
    answered = true;
    switch (id) {
        case kCmdLeftAlign:
        case kCmdCenteredAlign:
        case kCmdRightAlign:
        case kCmdJustifiedAlign:
            if (IsParPropUndefined(par, 5)) return kMixed;
            // The alignment commands must keep the order of the Alignment values: 2 checks the
            // command two identifiers after kCmdLeftAlign.
            return Is(par.Alignment == id - kCmdLeftAlign);
        case kCmdSingleLineSpacing: return LineSpacing(par, 240);
        case kCmdN15LineSpacing: return LineSpacing(par, 360);
        case kCmdDoubleLineSpacing: return LineSpacing(par, 480);
        case kCmdKeepWithNextParagraph: return ParProp(par, 6);
        case kCmdKeepParagraphLinesTogether: return ParProp(par, 7);
        case kCmdPageBreakBeforeParagraph: return ParProp(par, 8);
        case kCmdWidowOrphanControl: return ParProp(par, 9);
        case kCmdDonTAddSpaceBetweenParagraphsOfTheSameStyle: return ParProp(par, 13);
        case kCmdBold: return CharProp(ch, cpBold, NonZero, 0);
        case kCmdItalic: return CharProp(ch, cpItalic, NonZero, 0);
        case kCmdStrikeout: return CharProp(ch, cpStrike, NonZero, 0);
        case kCmdDoubleStrikeout: return CharProp(ch, cpDoubleStrike, NonZero, 0);
        case kCmdSmallCaps: return CharProp(ch, cpSmallCaps, NonZero, 0);
        case kCmdAllCaps: return CharProp(ch, cpAllCaps, NonZero, 0);
        case kCmdTextShadow: return CharProp(ch, cpShadow, NonZero, 0);
        // Superscript and subscript are values 1 and 2 of one property, so both can never be
        // checked together, but both show mixed when it is undefined.
        case kCmdSuperscript: return CharProp(ch, cpVertPos, Equals, 1);
        case kCmdSubscript: return CharProp(ch, cpVertPos, Equals, 2);
        default: break;
    }
    // All underline commands share one property, so each compares it with its own kind and at most
    // one is checked.
    if (id >= kCmdFirstUnderline && id <= kCmdLastUnderline)
        return CharProp(ch, cpUnderline, Equals, UnderlineKindOfCommand(id));
    // The value returned with answered false is only a filler; the caller goes on to its other
    // tests.
    answered = false;
    return kUnchecked;
}
}  // namespace

// Tries the format commands first, then ranges of identifiers, then single commands; anything
// unrecognised is unchecked. In the ranges, the identifier's offset from the first one is compared
// with the stored setting, so the order of identifiers has to match the setting's values.
uint8_t CommandCheckedState(int32_t id, const TCommandContext& c) {
    // The formats tested: the brush's for its commands while it is on, the selection's without shapes, else
    // every property undefined.
    static const TCharFormatRec kNoChar = [] {
        TCharFormatRec f;
        // With every property undefined, each character command reports mixed. The record is built
        // on the first call and shared by later ones.
        for (int i = 0; i < kCharPropCount; ++i) f[i] = kUndefined;
        return f;
    }();
    static const TParFormatRec kNoPar = [] {
        TParFormatRec f{};
        // Zeroing alone is not enough, since 0 is a real value for settings such as Alignment;
        // each property must be marked undefined.
        for (int i = 0; i < kParPropCount; ++i) SetParPropUndefined(f, i);
        return f;
    }();
    bool answered = false;
    uint8_t state;
    // The brush comes before the document test, so its commands show the brush's formats even with
    // no document or with shapes selected. Other commands still follow the selection while the
    // brush is on.
    if (c.mouseTool == mtFormatBrush && IsFormatBrushCommand(id))
        state = FormatState(id, c.brushCharFormat, c.brushParFormat, answered);
    else if (c.doc && !c.shapesSelected)
        state = FormatState(id, c.charFormat, c.parFormat, answered);
    else
        state = FormatState(id, kNoChar, kNoPar, answered);
    // Format commands end here, even when unchecked, so they never reach the range tests below.
    if (answered) return state;
    if (id >= kCmdFirstMouseTool && id <= kCmdLastMouseTool) return Is(c.mouseTool == id - kCmdFirstMouseTool);
    if (id >= kCmdFirstBrowseObject && id <= kCmdLastBrowseObject)
        return Is(c.browseObject == id - kCmdFirstBrowseObject);
    if (id >= kCmdHideToolbars && id <= kCmdAutohideToolbars) return Is(c.toolbars == id - kCmdHideToolbars);
    // With toolbar style 1 the stored alignment is ignored and treated as 0, so the first position
    // command is the checked one.
    if (id >= kCmdFirstToolbarPosition && id <= kCmdLastToolbarPosition)
        return Is((c.toolbarStyle == 1 ? 0 : c.toolbarAlign) == id - kCmdFirstToolbarPosition);
    if (id >= kCmdFirstDocumentBarAlign && id <= kCmdLastDocumentBarAlign)
        return Is(c.docBarAlign == id - kCmdFirstDocumentBarAlign);
    // A tab is checked here only if its bit is clear in both masks. With bit 3 set in cbTabs2, the
    // tab at offset 3 is unchecked here and checked in the second board's range below.
    if (id >= kCmdFirstBoardTab && id <= kCmdLastBoardTab)
        return Is(!((c.disCbTabs | c.cbTabs2) >> (id - kCmdFirstBoardTab) & 1u));
    if (id >= kCmdFirstSecondBoardTab && id <= kCmdLastSecondBoardTab)
        return Is((c.cbTabs2 >> (id - kCmdFirstSecondBoardTab)) & 1u);
    if (id >= kCmdFirstBoardPlacement && id <= kCmdLastBoardPlacement)
        return Is(c.cbAlign == id - kCmdFirstBoardPlacement);
    if (id >= kCmdFirstDocMapLevels && id <= kCmdLastDocMapLevels)
        return Is(c.docMapLevels == id - kCmdFirstDocMapLevels);
    if (id >= kCmdFirstDocMapFontSize && id <= kCmdLastDocMapFontSize)
        return Is(c.docMapFontSize == id - kCmdFirstDocMapFontSize);
    // Fit modes count from 1, hence the + 1: the first fit command matches zoomMode 1. Mode 0 is
    // left for a plain percentage, as the 100 percent command tests.
    if (id >= kCmdFirstZoomFit && id <= kCmdLastZoomFit) return Is(c.doc && c.zoomMode == id - kCmdFirstZoomFit + 1);
    if (id >= kCmdFirstPictureWrap && id <= kCmdLastPictureWrap) return Common(c.wrapCommand, id);
    if (id == kCmdMoveWithText || id == kCmdFixPositionOnPage) return Common(c.anchorCommand, id);
    if (id >= kCmdFirstPicturePosition && id <= kCmdLastPicturePosition) return Common(c.positionCommand, id);
    switch (id) {
        case kCmdPrintPreview: return Is(c.doc && c.preview);
        case kCmdSpellcheckAsYouType: return Bit(c.spellFlags2, 7);
        case kCmdUnderlineMisspellings: return Bit(c.spellFlags2, 8);
        case kCmdToggleAutomaticHyphenation: return Is(c.doc && c.autoHyphenation);
        case kCmdDerodiZoriCollectsClipboardData: return Is(c.derodiZoriCollects);
        case kCmdCollectPlainText: return Bit(c.editFlags, 9);
        // Whole words shows unchecked while wildcards are on, although its own setting stays
        // stored.
        case kCmdFindWholeWords: return Is(c.findWholeWords && !c.findWildcards);
        case kCmdFindExactMatch: return Is(c.findExactMatch);
        case kCmdFindWildcards: return Is(c.findWildcards);
        case kCmdFindInSidePanel: return Bit(c.editFlags, 21);
        case kCmdSortBookmarksByName: return Bit(c.internalFlags, 17);
        // The two sort orders share one bit, so exactly one of the pair is checked; the index
        // entries do the same with bit 18.
        case kCmdSortBookmarksByLocation: return Is(!((c.internalFlags >> 17) & 1u));
        case kCmdSortIndexEntriesAlphabetically: return Bit(c.internalFlags, 18);
        case kCmdSortIndexEntriesByLocation: return Is(!((c.internalFlags >> 18) & 1u));
        case kCmdLockSelection: return Is(c.doc && c.hasLockedFragments);
        // This bit is stored inverted: set means the switch is off, so a zeroed flag word shows it
        // checked. Hover previews below work the same way.
        case kCmdHighlightInstances: return Is(!((c.editFlags >> 16) & 1u));
        case kCmdInstancesExactMatch: return Bit(c.editFlags, 17);
        case kCmdEnterSelectsInstances: return Bit(c.editFlags, 18);
        case kCmdInstanceHoverPreviews: return Is(!((c.editFlags >> 19) & 1u));
        case kCmdSpecialSymbols: return Bit(c.viewFlags, 6);
        case kCmdPageMarginBorders: return Bit(c.viewFlags, 5);
        case kCmdHorizontalRuler: return Is(c.hRuler);
        case kCmdVerticalRuler: return Is(c.vRuler);
        case kCmdToolBands:
        case kCmdClassicToolbars: return Is(c.toolbarStyle == id - kCmdFirstToolbarStyle);
        // The low two bits of scrollBars are separate switches, so a value of 3 checks both
        // scrollbar commands.
        case kCmdHorizontalScrollbar: return Is(c.scrollBars & 1);
        case kCmdVerticalScrollbar: return Is(c.scrollBars & 2);
        case kCmdDocumentBar: return Is(c.docBar);
        case kCmdDocumentBarFileExtensions: return Bit(c.viewFlags, 7);
        case kCmdDocumentBarSortButtons: return Bit(c.viewFlags, 10);
        case kCmdDocumentBarVerticalButtons: return Is(!((c.viewFlags >> 11) & 1u));
        case kCmdStatusBar: return Is(c.statusBar);
        // The mode is tested too, because a fit mode may happen to arrive at 100 without the user
        // having chosen that percentage.
        case kCmdZoom100Percent: return Is(c.doc && c.zoomMode == 0 && c.zoom == 100);
        case kCmdDerodiZori: return Is(c.derodiZoriExists && c.derodiZoriShown);
        case kCmdControlBoard: return Is(c.controlBoard);
        case kCmdMouseHoverPreviews: return Bit(c.viewFlags, 9);
        case kCmdFullScreen: return Is(c.fullScreen);
        case kCmdHeaderAndFooter: return Is(c.doc && c.headerEditing);
        case kCmdShowHideDocumentText: return Is(c.doc && c.headerFooterHidesText);
        // Needs header editing to be active; an inherited header alone does not check it.
        case kCmdSameAsPrevious: return Is(c.doc && c.headerEditing && c.headerFooterInherited);
        case kCmdDraftView: return Is(c.doc && c.viewMode == 1);
        // Value 0 is a real view mode, so the document test is what keeps this unchecked when
        // nothing is open.
        case kCmdPrintLayoutView: return Is(c.doc && c.viewMode == 0);
        case kCmdDraftViewWrapToWindow: return Is(c.doc && c.viewMode == 2);
        case kCmdHideShowWhiteSpace: return Bit(c.viewFlags, 3);
        case kCmdSpotlight: return Is(c.doc && c.spotlight);
        case kCmdSplit: return Is(c.doc && c.split);
        // The direction counts only while the view is split; otherwise neither direction is
        // checked.
        case kCmdSplitHorizontally: return Is(c.doc && c.split && !c.splitVertical);
        case kCmdSplitVertically: return Is(c.doc && c.split && c.splitVertical);
        case kCmdDimInactivePane: return Bit(c.viewFlags, 13);
        case kCmdFollowLinksIntoNextPane: return Bit(c.viewFlags, 14);
        case kCmdBullets:
        case kCmdNumbering:
        // The array already holds finished states, mixed included, so the entry is returned as it
        // is. The three list commands must stay consecutive, in the array's order.
        case kCmdOutlineList: return c.listCheckState[id - kCmdBullets];
        case kCmdEditWrapPoints: return Is(c.doc && c.docWrapPointsEditing);
        case kCmdSwitchOnFormatBrushAndLoadHighlightedFormat: return Is(c.mouseTool == mtFormatBrush);
        case kCmdGridlines: return Bit(c.viewFlags, 2);
        case kCmdRepeatAsHeaderRow:
            // The stored row state counts only while the command is enabled. This asks the command
            // manager directly, so the answer does not depend on the passed context alone.
            return CommandManager().IsCommandEnabled(kCmdRepeatAsHeaderRow) ? c.headerRowState : kUnchecked;
        case kCmdViewSideBySide: return Is(c.sideBySide);
        case kCmdSynchronizedScrolling: return Bit(c.internalFlags, 12);
        case kCmdTileHorizontally: return Bit(c.internalFlags, 19);
        case kCmdTileVertically: return Is(!((c.internalFlags >> 19) & 1u));
        default: return kUnchecked;
    }
}

// Supplies the current context; the function above takes it as a parameter, so the same rules can
// be applied to another one.
uint8_t TCommandManager::IsCommandChecked(int32_t id) { return CommandCheckedState(id, CurrentCommandContext()); }
