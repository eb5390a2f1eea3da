// The names under which operations are offered for undo and redo, by name index.
#pragma once
#include <cstdint>

constexpr int kOperationNameCount = 69;
// Name indexes the undo machinery itself reads, and those callers set as overrides.
enum TOperationName : uint8_t {
    onOperation = 0,
    onChangePageSettings = 1,
    onFormatParagraph = 5,
    onFormatDocumentStyles = 8,
    onHighlight = 11,
    onFontColor = 12,
    onPaste = 13,
    onPasteAllFormatting = 14,
    onTextInput = 15,
    onDeleteText = 20,
    onDragAndDrop = 21,
    onFindReplace = 23,
    onUpdateStyle = 27,
    onFormatPicture = 36,
    onApplyDocumentTemplate = 37,
    onChangeLanguage = 39,
    onChangeDefaultLanguage = 40,
    onFormatSections = 42,
    onFormatBookmarks = 43,
    onFormatHyperlinks = 44,
    onHeaderAndFooter = 51,
    onPageNumbers = 53,
    onNotes = 60,
    onIndex = 64,
    onLockSelection = 65,
    onHorizontalLine = 66,
    onFastNavigation = 67,
};

// "operation" for an index outside the table.
const char* OperationName(int index);
