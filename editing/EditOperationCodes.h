// The edit-operation codes: the numbers are fixed, callers and saved macros pass them.
#pragma once
#include <cstdint>

// Numbers the edit operations and maps a number, together with its arguments, to an operation-name
// index. The codes run without gaps from 0 to 86, because the lookup uses them directly as
// positions in a table. Four of them, eoResetToStyle, eoNudgeParagraph, eoChangeStyleList and
// eoChangeCase, bypass the table and read their arguments to choose the index.
struct TOperationArgs;

// A new code takes the next number at the end; renumbering would make a saved macro run a
// different operation.
enum TEditOperation : uint8_t {
    eoPageParams = 0, eoFormatParagraph = 1, eoFontFormat = 2, eoGrowShrinkFont = 3, eoFormatBrush = 4,
    eoShrinkPageCount = 5, eoFormatTabs = 6, eoResetToStyle = 7, eoNudgeParagraph = 8, eoApplyStyle = 9,
    eoChangeStyleList = 10, eoUpdateStyle = 11, eoInsertText = 12, eoTypeText = 13, eoPaste = 14,
    eoPasteClipBank = 15, eoDeleteText = 16, eoReplaceRange = 17, eoDragDrop = 18, eoJoinParagraphs = 19,
    eoSplitParagraphs = 20, eoSortParagraphs = 21, eoMoveParagraphs = 22, eoChangeCase = 23,
    eoChangeDefaultLanguage = 24, eoAutoCorrectTyped = 25, eoAutoCorrectRules = 26, eoFormatSections = 27,
    eoInsertBookmark = 28, eoDeleteBookmark = 29, eoMarkIndexEntry = 30, eoMarkIndexEntries = 31,
    eoEditField = 32, eoRemoveHyperlink = 33, eoDeactivateHyperlinks = 34, eoSetHyperlink = 35,
    eoHyperlinkAddressAsText = 36, eoTableOfContents = 37, eoRemoveTOC = 38, eoInsertFieldObject = 39,
    eoInsertFieldCode = 40, eoUpdateFields = 41, eoRemoveFields = 42, eoChangeSectionBreak = 43,
    eoSameAsPrevious = 44, eoAssignSectionFormat = 45, eoInsertSymbol = 46, eoPageNumbers = 47,
    eoEnvelope = 48, eoHyphenationOptions = 49, eoFieldProperties = 50, eoApplyList = 51, eoRemoveList = 52,
    eoDeleteList = 53, eoApplyListCopy = 54, eoListNumbersToText = 55, eoFormatPicture = 56,
    eoFormatListLevel = 57, eoChangeList = 58, eoInsertNote = 59, eoConvertNotes = 60, eoInsertEmptyTable = 61,
    eoNextCell = 62, eoFormatRows = 63, eoMergeCells = 64, eoSplitCells = 65, eoSplitTable = 66,
    eoDeleteTableParts = 67, eoDistributeRows = 68, eoDistributeColumns = 69, eoInsertAtTableMarker = 70,
    eoInsertRowsAbove = 71, eoInsertRowsBelow = 72, eoInsertColumnsLeft = 73, eoInsertColumnsRight = 74,
    eoInsertCells = 75, eoAlignTableAbove = 76, eoTableToText = 77, eoTextToTable = 78, eoDocProperties = 79,
    eoBuildIndex = 80, eoLockSelection = 81, eoNoteSeparator = 82, eoSelectionToBookmarks = 83,
    eoFastNavMarks = 84, eoFormatShapes = 85, eoDropCap = 86,
};
// One more than the highest code, eoDropCap = 86. A static_assert ties the name table's size to
// this count, so a new code needs both raised together; a code of 87 now fails the range check and
// gets 0.
constexpr int kEditOperationCount = 87;

// The operation-name index the dispatcher gives a code's operation (some depend on an argument); 0 for the
// codes named only by the caller's override and for unknown codes.
uint8_t EditOperationNameIndex(uint8_t code, const TOperationArgs& args);
