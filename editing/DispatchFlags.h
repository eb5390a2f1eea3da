// Document state flag ids that the dispatcher and end-of-command processing set and read.
#pragma once
#include <cstdint>

enum TDispatchStateFlag : uint8_t {
    dsfEditingOff = 11,             // pushed off while the command ends
    dsfStoreScrollOnly = 13,
    dsfEndingCommand = 14,
    dsfNoUIRefreshWhileEnding = 18,
    dsfPaginating = 31,
    dsfBoxLookupStale = 34,
    dsfTypingFormatChanged = 35,
    dsfCharFormatPinned = 36,
    dsfUndoListChanged = 37,
    dsfNoLayoutRefresh = 38,
    dsfNoCaretScroll = 39,
    dsfTypingScroll = 40,
    dsfKeepsNoUndo = 65,
    dsfCommitted = 111,
    dsfNoRepaint = 112,
    dsfInsideEntry = 113,
    dsfProcessing = 114,
    dsfKeepCaretOnSelection = 115,
    dsfScrollWithContext = 116,
    dsfRebuildCaret = 119,
    dsfRulersChanged = 120,
    dsfHoldRepaint = 122,  // the model's sfNoRepaint: held while a command runs
    dsfPastingClipBank = 124,
    dsfKeepPendingWord = 129,
    dsfMarginParSelection = 132,
    dsfKeepMarginSelection = 133,
    dsfKeepTypingWords = 140,
    dsfStatusMessageKept = 143,
    dsfDeletingText = 144,
    dsfBoxLookupValid = 152,
    dsfRenumberLists = 153,
    dsfKeepCompareFormatting = 161,
    dsfCentreSpotlight = 162,
    dsfCommandEnded = 167,
    dsfFloatingShapesKnown = 173,
    dsfPasting = 174,
};
