// The Control Board's tab table and the arithmetic of its header bar, width and tab activation; the board's
// window and the main window's settings rules both read it, so the stored numbers have one source.
#include "docwindow/panels/ControlBoardTabs.h"

#include <algorithm>

#include "dialogs/bars/BarColors.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"

namespace {

// Turns the view options' tab sets and widths into what the board window shows, using nothing but
// the arguments, one constant table and a colour test, so no call order matters. Each table row is
// reached by tab index and pairs a stored id with that tab's toolbar commands. The id functions
// translate between the settings' numbering and tab indexes. The board filters its tabs into
// header commands and passes that list with its width to the header layout. The activation rule
// only reports what should happen; the board carries it out.
struct TBoardTabRow {
    int storedId;
    // Shorter rows are padded with zeros by the initialiser, and the first zero ends the list, so
    // 0 cannot stand between commands.
    int32_t toolbar[kBoardToolbarLength];
};

// By tab index. The stored ids keep the numbers older settings used when tabs were added in another order.
constexpr TBoardTabRow kBoardTabRows[kBoardTabCount] = {
    {0,
     {kCmdPromoteHeadingS, kCmdDemoteHeadingS, kCmdDeleteHeadingS, kCmdDeleteHeadingSAndAssociatedBodyText,
      kCmdConvertHeadingSToBodyText, kCmdSelectHeadingSInTheDocumentWindow,
      kCmdSelectHeadingSAndAssociatedBodyTextInTheDocumentWindow}},
    {1,
     {kCmdNewBookmarkOnBoard, kCmdRenameBookmark, kCmdDeleteBookmark,
      kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove, kCmdSortBookmarksByName,
      kCmdSortBookmarksByLocation, kCmdGoToBookmark}},
    {7,
     {kCmdNewIndexEntryOnBoard, kCmdEditIndexEntry, kCmdDeleteIndexEntry, kCmdIndexAutoMark,
      kCmdSortIndexEntriesAlphabetically, kCmdSortIndexEntriesByLocation, kCmdGoToIndexEntry}},
    {2,
     {kCmdInsertSectionBreak, kCmdDeleteSection, kCmdMergeHighlightedAndPreviousSection,
      kCmdMergeHighlightedAndNextSection, kCmdSelectSectionInTheDocumentWindow}},
    {3,
     {kCmdNewStyle, kCmdModifyStyle, kCmdDeleteStyle, kCmdUpdateHighlightedStyleToMatchDocumentSelection,
      kCmdImportStyles, kCmdApplyStyleToDocumentSelection, kCmdSelectParagraphsAssociatedWithHighlightedStyle}},
    {4,
     {kCmdSpecifyListFormattingForTheDocumentSelectionNewList,
      kCmdUseHighlightedListTemplateToFormatDocumentSelectionNewList, kCmdEditHighlightedListFormat9334,
      kCmdRemoveHighlightedListFormat, kCmdIncludeDocumentSelectionInTheListHighlightedAbove,
      kCmdSelectListInDocument}},
    {9,
     {kCmdFindSimilarFontFormatting, kCmdFindSimilarParagraphFormatting, kCmdFindSimilarFontAndParagraphFormatting,
      kCmdCompareFormatting}},
    {8,
     {kCmdLockSelection, kCmdIncludeInLockedSelection, kCmdExcludeFromLockedSelection, kCmdDeleteLockedFragment,
      kCmdCopyLockedFragment, kCmdReselectLockedFragment}},
    {10, {}},
    {5,
     {kCmdAddNewFormat, kCmdPickNewFormatFromDocument, kCmdEditPropertiesOfHighlightedFormat,
      kCmdDeleteFormatHighlightedAbove, kCmdApplyHighlightedFormatToDocumentSelection,
      kCmdSwitchOnFormatBrushAndLoadHighlightedFormat, kCmdRestoreDefaultFormatPalette}},
    {6,
     {kCmdInsertClip, kCmdEditClip, kCmdRenameClip, kCmdDeleteClip, kCmdCopyToClipboard,
      kCmdAddDocumentSelectionToClipLibrary, kCmdClipLibraryOptions}},
};

}  // namespace

bool IsBoardTab(int tab) { return tab >= 0 && tab < kBoardTabCount; }

// An index outside the table gives 0, which is also the first tab's id, so check with IsBoardTab
// where the difference matters.
int BoardTabId(int tab) { return IsBoardTab(tab) ? kBoardTabRows[tab].storedId : 0; }

int TabIndexOfCommand(int id) {
    for (int tab = kBoardTabCount - 1; tab >= 0; --tab)
        if (kBoardTabRows[tab].storedId == id) return tab;
    return 0;
}

// Bits move from id to index: 0x80 (id 7) becomes 0x4 (tab 2).
uint16_t BoardTabsOfIds(uint32_t ids) {
    uint16_t tabs = 0;
    for (int tab = 0; tab < kBoardTabCount; ++tab)
        if (ids & (1u << kBoardTabRows[tab].storedId)) tabs |= static_cast<uint16_t>(1u << tab);
    return tabs;
}

uint16_t BoardIdsOfTabs(uint16_t tabs) {
    // Sixteen bits are enough while stored ids stay below 16; the largest now is 10.
    uint16_t ids = 0;
    for (int tab = 0; tab < kBoardTabCount; ++tab)
        if (tabs & (1u << tab)) ids |= static_cast<uint16_t>(1u << kBoardTabRows[tab].storedId);
    return ids;
}

std::vector<int32_t> BoardTabToolbar(int tab) {
    std::vector<int32_t> commands;
    if (!IsBoardTab(tab)) return commands;
    for (int32_t command : kBoardTabRows[tab].toolbar) {
        if (command == 0) break;
        commands.push_back(command);
    }
    return commands;
}

// Header command ids must run consecutively in tab order, because the board subtracts kCmdHeadings
// from a button's command to get its tab back.
int32_t BoardTabCommand(int tab) { return kCmdHeadings + tab; }

std::vector<int32_t> BoardHeaderCommands(int board, uint16_t disabled, uint16_t secondBoard, bool (*hasPane)(int)) {
    std::vector<int32_t> commands;
    for (int tab = 0; tab < kBoardTabCount; ++tab) {
        const uint16_t bit = static_cast<uint16_t>(1u << tab);
        if (disabled & bit) continue;
        // Both sides are reduced to bool first, since the masked bit can be any power of two; a
        // board number other than 1 takes the tabs whose bit is clear.
        if (((secondBoard & bit) != 0) != (board == 1)) continue;
        // A pane that has not been built yet is left off as if switched off; the setting is not touched.
        if (hasPane && !hasPane(tab)) continue;
        commands.push_back(BoardTabCommand(tab));
    }
    return commands;
}

int BoardOfTab(int tab, uint16_t secondBoard, uint8_t align) {
    return align == 2 && IsBoardTab(tab) && (secondBoard & (1u << tab)) ? 1 : 0;
}

int32_t ToolbarRowWidth(const TBarMetrics& m) { return 7 * m.buttonSize + 8 * m.buttonGap + 2; }

int32_t BoardWidth(uint32_t extraWidth, int32_t screenWidth, const TBarMetrics& m) {
    // Added in 64 bits so a large stored extra cannot overflow before the clamp. Half the screen
    // wins even over the one-row minimum.
    const int64_t wanted = static_cast<int64_t>(ToolbarRowWidth(m)) + extraWidth;
    return static_cast<int32_t>(std::min<int64_t>(screenWidth / 2, wanted));
}

uint32_t BoardExtraWidth(int32_t width, const TBarMetrics& m) {
    // A board narrower than one toolbar row stores 0 rather than a negative number wrapped to a
    // huge unsigned one.
    return static_cast<uint32_t>(std::max(0, width - ToolbarRowWidth(m)));
}

// Rows are balanced first (as many rows as the width needs, then as few buttons per row as fill them), then each
// row is centred on its own, so a last shorter row sits in the middle.
THeaderLayout LayoutBoardHeader(const std::vector<int32_t>& commands, int32_t boardWidth, const TBarMetrics& m) {
    THeaderLayout layout;
    const int32_t count = static_cast<int32_t>(commands.size());
    // With no buttons rows would be 0, and the perRow division below would divide by it.
    if (count == 0) return layout;
    const int32_t step = m.buttonSize + m.buttonGap;
    // At least one button per row, however narrow the board, keeps the next division valid.
    const int32_t fit = std::max(1, (boardWidth - 2 - m.buttonGap) / step);
    // Both divisions round up. With 11 buttons of size 22, gap 2 and width 172, step is 24 and fit
    // 7, giving 2 rows of up to 6 and a rowWidth of 148.
    layout.rows = (count + fit - 1) / fit;
    layout.perRow = (count + layout.rows - 1) / layout.rows;
    layout.rowWidth = layout.perRow * step + m.buttonGap + 2;
    const int32_t barWidth = boardWidth - 2;
    for (int32_t row = 0; row * layout.perRow < count; ++row) {
        const int32_t first = row * layout.perRow;
        const int32_t inRow = std::min(layout.perRow, count - first);
        const int32_t left = 1 + m.buttonGap;
        const int32_t right = left + (inRow - 1) * step + m.buttonSize;
        // Centres the row by halving the space left over. In that example the row of 6 shifts by
        // 11 and the row of 5 by 23, so they start at x 14 and 26.
        const int32_t shift = (barWidth - right - left) / 2;
        for (int32_t i = 0; i < inRow; ++i)
            layout.buttons.push_back({commands[first + i], left + i * step + shift, 1 + m.buttonGap + row * step});
    }
    return layout;
}

int32_t BoardContentBottom(int tab, int32_t boardHeight, const TBarMetrics& m) {
    if (BoardTabToolbar(tab).empty()) return boardHeight;
    // Ends 4 pixels above the tab toolbar's top edge, leaving room for the line the board paints 2
    // pixels above it.
    return boardHeight - (m.buttonSize + 2 * m.buttonGap + 6);
}

TTabActivation ActivateBoardTab(int tab, uint16_t disabled, bool alreadyShown, bool formatPickerOn) {
    TTabActivation result;
    // The range test comes first so that the shift only sees a valid index.
    if (!IsBoardTab(tab) || (disabled & (1u << tab)) || alreadyShown) {
        result.ignored = true;
        return result;
    }
    result.hideFindDialog = tab == btFind;
    // The palette tab is the exception, so opening it leaves a running format picker on.
    result.endFormatPicker = formatPickerOn && tab != btPalette;
    return result;
}

uint32_t DimmedPanelColor(uint32_t panelColor, uint32_t toolbarColor) {
    // The toolbar colour, not the panel colour, decides whether the look is dark.
    if (IsDarkColor(toolbarColor)) return 0x606060;
    // Red is the lowest byte. Each channel is scaled alone and rounded down, so 255 becomes 247,
    // and bits above the three channels are dropped.
    const uint32_t r = (panelColor & 0xFF) * 97 / 100;
    const uint32_t g = ((panelColor >> 8) & 0xFF) * 97 / 100;
    const uint32_t b = ((panelColor >> 16) & 0xFF) * 97 / 100;
    return r | (g << 8) | (b << 16);
}
