// The command bars' sizes, derived once from the settings' button size and spacing and the screen's dpi.
#include "dialogs/bars/BarMetrics.h"

#include <algorithm>
#include <iterator>

#include "foundation/CommandIds.h"
#include "graphics/DrawUtils.h"

namespace {

// At 96 dpi this gives the struct's own defaults, such as 11 * 20 / 24 = 9 for the drop part.
TBarMetrics gMetrics = ComputeBarMetrics(bbsSmall, true, 96);

// Sorted, for the bisection.
constexpr int32_t kDropDownCommands[] = {
    kCmdCreateANewDocument, kCmdOpenDocument, kCmdSaveDocumentAs, kCmdSendDocumentByEmail, kCmdChangeSettings,
    kCmdFormatBrush, kCmdHighlight, kCmdFontColor, kCmdAutoCorrect, kCmdAddToFavorites, kCmdPaste,
    kCmdDerodiZoriCollectsClipboardData, kCmdInsertCurrentDate, kCmdInsertCurrentTime, kCmdInsertSymbol,
    kCmdInsertPicture, kCmdInsertFile, kCmdSelectAll, kCmdConvertTextBetweenKeyboardLayouts, kCmdBullets,
    kCmdNumbering, kCmdOutlineList, kCmdUnderline, kCmdLanguage, kCmdColumns, kCmdInsertTable, kCmdHelp,
    kCmdHomeSite,
};
// Bisection misses entries that are out of order, so a new command goes in by its numeric id; a
// misplaced one stops the build.
static_assert(std::is_sorted(std::begin(kDropDownCommands), std::end(kDropDownCommands)));

// The row layout does not consult this list; BuildButtons does, to post a click as a drop-down
// request instead of a run.
constexpr int32_t kWholeDropDownCommands[] = {
    kCmdChangeCase, kCmdSplitSettings, kCmdSpacingBeforeAndAfter, kCmdUnderlineColor, kCmdPictureLayout,
    kCmdReducePictureQuality, kCmdChangeSectionBreakType, kCmdInsertSectionBreak,
    kCmdEditPropertiesOfHighlightedFormat, kCmdInsertItem, kCmdSelectItem, kCmdCellAlignment, kCmdCellShading,
};
static_assert(std::is_sorted(std::begin(kWholeDropDownCommands), std::end(kWholeDropDownCommands)));

}  // namespace

TBarMetrics ComputeBarMetrics(uint8_t buttonSize, bool compactSpacing, int dpi) {
    static constexpr int32_t kImageSizes[] = {20, 24, 28};
    TBarMetrics m;
    m.dpi = dpi;
    // A size above bbsLarge takes the largest image instead of reading past the array.
    m.imageSize = ScaleToDpi(kImageSizes[std::min<uint8_t>(buttonSize, bbsLarge)], dpi);
    m.buttonSize = m.imageSize + ScaleToDpi(compactSpacing ? 6 : 8, dpi);
    m.buttonGap = ScaleToDpi(compactSpacing ? 2 : 4, dpi);
    // The image size is already scaled, so these widths need no second scaling. Multiplying comes
    // first because 11 / 24 alone would be 0 in integers.
    m.dropPartWidth = (compactSpacing ? 11 : 13) * m.imageSize / 24;
    m.dropArrowWidth = 9 * m.imageSize / 24;
    m.selectionBorder = ScaleToDpi(6, dpi);
    m.docBarSlotWidth = ScaleToDpi(100, dpi);
    return m;
}

const TBarMetrics& BarMetrics() {
    return gMetrics;
}

// Bars already built keep their places until their next BuildButtons.
void SetBarMetrics(const TBarMetrics& metrics) {
    gMetrics = metrics;
}

// LayoutBarItems asks this before the split test, so a combo box never gets an arrow part.
bool IsComboCommand(int32_t id) {
    return id == kCmdZoom || id == kCmdStyle209050 || id == kCmdOutlineLevel || id == kCmdFont || id == kCmdFontSize;
}

bool IsDropDownCommand(int32_t id) {
    return std::binary_search(std::begin(kDropDownCommands), std::end(kDropDownCommands), id);
}

bool IsWholeDropDownCommand(int32_t id) {
    return std::binary_search(std::begin(kWholeDropDownCommands), std::end(kWholeDropDownCommands), id);
}
