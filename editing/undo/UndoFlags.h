// Document state flag ids that the undo records and the undo stack set and read.
#pragma once
#include <cstdint>

enum TUndoStateFlag : uint8_t {
    ufPageArrangementOff = 11,   // pushed off while the page arrangement is rebuilt
    ufArrangeA = 16,             // pushed on while the page arrangement is rebuilt
    ufKeepSelectedShapes = 18,
    ufNoViewWhileArranging = 21,
    ufHeaderFooterChanged = 28,
    ufSectionIndexStale = 29,
    ufSectionMetricsStale = 30,
    ufDirtyMarkingOff = 33,
    ufTypingFormatChanged = 35,
    ufCharFormatPinned = 36,
    ufUndoListChanged = 37,
    ufNoCaretScroll = 39,
    ufTypingScroll = 40,
    ufUndoing = 42,
    ufUndoOrRedo = 43,
    ufLinkedUndo = 44,
    ufOvertypeMulSelection = 48,
    ufNoSafeCopy = 76,           // set: changed since the last safe copy
    ufLiftingMarks = 89,
    ufFieldsDirty = 92,
    ufRestoringFieldTexts = 95,
    ufChangedInOperation = 117,
    ufParLayoutChanged = 128,
    ufRenumberLists = 153,
    ufCollapsedChanged = 169,
};
