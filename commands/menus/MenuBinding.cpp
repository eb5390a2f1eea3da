// Binding menus to commands and refreshing them before they show. The refresh walks the whole tree, asks each
// command item's enabled state once, and applies the rule its identifier's row names; a stored value is written
// only when it changes, so an unchanged menu rebuilds nothing.
#include "commands/menus/MenuBinding.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "dialogs/bars/ToolbarImages.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "graphics/DrawUtils.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"

namespace {

// Each value selects one case in UpdateMenuItemState. That switch has no default branch, so a new
// rule does nothing until it gets a case there.
enum TRule : uint8_t {
    rChecked,
    rCheckedInMainMenu,
    rCheckedAndDefault,
    rCheckedVisibleWhenEnabled,
    rDefault,
    rNewDocumentFormat,
    rTablePaste,
    rVisibleWhenEnabled,
    rVisibleWhenThesaurus,
    rVisibleWhenPictureFormat,
    rVisibleWhenSectionBreak,
    rVisibleWhenDocBarEmbedded,
    rHidden,
    rVisibleWhenRecentPictures,
    rVisibleWithBookmarks,
    rVisibleWithIgnoredWords,
    rVisibleWithLanguageHistory,
    rUpdateField,
    rModifyField,
    rInsertMode,
    rPictureFormatDefault,
    rColumnBreak,
    rSectionBreakKind,
    rCellAlignment,
    rInstallCaption,
    rSpellLanguageCaption,
    rPasteCaption,
    rUndoRedoCaption,
    rFootnoteGoTo,
    rEndnoteGoTo,
    rByCount,        // the first caption for a count up to 1, the second above
    rExactlyOne,     // the first caption for exactly 1, else the second with the count
    rNotesCaption,
    rFieldCaption,
    rListCaption,
    rDocBarSelection,
    rDerodiZoriCaption,
    rSpacingBefore,
    rSpacingAfter,
    rSpacingBoth,
    rDeleteCellsCaption,
    rSideBySideCaption,
};

// Which count of the facts a counted caption reads.
enum TCount : uint8_t { cNone, cPictures, cLines, cDropCaps, cHyperlinks, cFootnotes, cEndnotes, cHeadings };

// One rule for the identifiers from first to last, both included; a single command has the same
// value twice. The last three fields serve only rByCount and rExactlyOne, which need both captions
// set. For rExactlyOne the second caption is a format with one %d, for rByCount it is plain text.
struct TRuleRow {
    int32_t first, last;
    TRule rule;
    TCount count = cNone;
    const char* one = nullptr;
    const char* many = nullptr;
};

// The order of the rows is free, since lookups go through a sorted index, but an identifier may
// fall into one row only. A command without a row still gets its enabled state refreshed and keeps
// its caption, check mark and visibility.
const TRuleRow kRows[] = {
    {kCmdPrintPreview, kCmdClosePrintPreview, rChecked},
    {kCmdFirstMouseTool, kCmdLastMouseTool, rChecked},
    {kCmdSpellcheckAsYouType, kCmdSpellcheckAsYouType, rChecked},
    {kCmdUnderlineMisspellings, kCmdUnderlineMisspellings, rChecked},
    {kCmdToggleAutomaticHyphenation, kCmdToggleAutomaticHyphenation, rChecked},
    {kCmdDerodiZoriCollectsClipboardData, kCmdCollectPlainText, rChecked},
    {kCmdFindWholeWords, kCmdFindWildcards, rChecked},
    {kCmdFindInSidePanel, kCmdFindInSidePanel, rChecked},
    {kCmdSortBookmarksByName, kCmdSortBookmarksByLocation, rChecked},
    {kCmdSortIndexEntriesAlphabetically, kCmdSortIndexEntriesByLocation, rChecked},
    {kCmdInstancesExactMatch, kCmdInstanceHoverPreviews, rChecked},
    {kCmdSpecialSymbols, kCmdSpecialSymbols, rChecked},
    {kCmdPageMarginBorders, kCmdPageMarginBorders, rChecked},
    {kCmdHideToolbars, kCmdAutohideToolbars, rChecked},
    {kCmdFirstToolbarPosition, kCmdClassicToolbars, rChecked},
    {kCmdFirstDocumentBarAlign, kCmdLastDocumentBarAlign, rChecked},
    {kCmdDocumentBarFileExtensions, kCmdDocumentBarSortButtons, rChecked},
    {kCmdFirstZoomChoice, kCmdLastZoomChoice, rChecked},
    {kCmdFirstBoardPanelItem, kCmdLastBoardPanelItem, rChecked},
    {kCmdControlBoard, kCmdControlBoard, rChecked},
    {kCmdFirstBoardPlacement, kCmdLastBoardPlacement, rChecked},
    {kCmdMouseHoverPreviews, kCmdMouseHoverPreviews, rChecked},
    {kCmdFirstDocMapLevels, kCmdLastDocMapLevels, rChecked},
    {kCmdFirstDocMapFontSize, kCmdLastDocMapFontSize, rChecked},
    {kCmdFullScreen, kCmdFullScreen, rChecked},
    {kCmdHeaderAndFooter, kCmdHeaderAndFooter, rChecked},
    {kCmdShowHideDocumentText, kCmdShowHideDocumentText, rChecked},
    {kCmdSameAsPrevious, kCmdSameAsPrevious, rChecked},
    {kCmdDraftView, kCmdDraftViewWrapToWindow, rChecked},
    {kCmdHideShowWhiteSpace, kCmdHideShowWhiteSpace, rChecked},
    {kCmdSpotlight, kCmdSpotlight, rChecked},
    {kCmdSplit, kCmdSplit, rChecked},
    {kCmdSplitHorizontally, kCmdFollowLinksIntoNextPane, rChecked},
    {kCmdBullets, kCmdOutlineList, rChecked},
    {kCmdEditWrapPoints, kCmdEditWrapPoints, rChecked},
    {kCmdMoveWithText, kCmdFixPositionOnPage, rChecked},
    {kCmdGridlines, kCmdGridlines, rChecked},
    {kCmdHorizontalRuler, kCmdHorizontalRuler, rCheckedInMainMenu},
    {kCmdVerticalRuler, kCmdVerticalRuler, rCheckedInMainMenu},
    {kCmdHorizontalScrollbar, kCmdVerticalScrollbar, rCheckedInMainMenu},
    {kCmdDocumentBar, kCmdDocumentBar, rCheckedInMainMenu},
    {kCmdStatusBar, kCmdStatusBar, rCheckedInMainMenu},
    {kCmdHighlightInstances, kCmdHighlightInstances, rCheckedAndDefault},
    {kCmdDocumentBarVerticalButtons, kCmdDocumentBarVerticalButtons, rCheckedVisibleWhenEnabled},
    {kCmdInsertClip, kCmdInsertClip, rDefault},
    {kCmdFirstNewDocumentOfFormat, kCmdLastNewDocumentOfFormat, rNewDocumentFormat},
    {kCmdPasteAsNewRows, kCmdPasteAsCellContents, rTablePaste},
    {kCmdFirstReduceColors, kCmdLastReduceColors, rVisibleWhenEnabled},
    {kCmdResetWrapPoints, kCmdResetWrapPoints, rVisibleWhenEnabled},
    {kCmdThesaurus, kCmdThesaurus, rVisibleWhenThesaurus},
    {kCmdThesaurusSeparator, kCmdThesaurusSeparator, rVisibleWhenThesaurus},
    {kCmdReduceQualityMenu, kCmdReduceQualityMenu, rVisibleWhenPictureFormat},
    {kCmdSectionBreakMenu, kCmdSectionBreakSeparator, rVisibleWhenSectionBreak},
    {kCmdLastSettings, kCmdLastSettings, rVisibleWhenDocBarEmbedded},
    {kCmdCustomizeToolbarsSeparator, kCmdCustomizeToolbarsSeparator, rVisibleWhenDocBarEmbedded},
    {kCmdFavoritesListMarker, kCmdFavoritesListEndMarker, rHidden},
    {kCmdRecentListMarker, kCmdRecentListEndMarker, rHidden},
    {kCmdWindowListMarker, kCmdWindowListEndMarker, rHidden},
    {kCmdRemoveObsoleteInsertedPictures, kCmdRemoveAllInsertedPictures, rVisibleWhenRecentPictures},
    {kCmdRecentPicturesSeparator, kCmdRecentPicturesSeparator, rVisibleWhenRecentPictures},
    {kCmdRecentPicturesEndSeparator, kCmdRecentPicturesEndSeparator, rVisibleWhenRecentPictures},
    {kCmdPreviousBookmark, kCmdNextBookmark, rVisibleWithBookmarks},
    {kCmdClearIgnoredWords, kCmdClearIgnoredWords, rVisibleWithIgnoredWords},
    {kCmdClearLanguageHistory, kCmdLanguageHistoryEndSeparator, rVisibleWithLanguageHistory},
    {kCmdUpdateField, kCmdUpdateField, rUpdateField},
    {kCmdModifyFieldProperties, kCmdModifyFieldProperties, rModifyField},
    {kCmdToggleInsertOverwriteMode, kCmdToggleInsertOverwriteMode, rInsertMode},
    {kCmdPictureFormat, kCmdPictureFormat, rPictureFormatDefault},
    {kCmdFirstPicturePosition + 3, kCmdFirstPicturePosition + 3, rColumnBreak},
    {kCmdFirstPicturePosition + 6, kCmdFirstPicturePosition + 6, rColumnBreak},
    {kCmdFirstSectionBreakKind, kCmdLastSectionBreakKind, rSectionBreakKind},
    {kCmdFirstCellAlignment, kCmdLastCellAlignment, rCellAlignment},
    {kCmdInstallPortable, kCmdInstallPortable, rInstallCaption},
    {kCmdNoSpellchecker, kCmdNoSpellchecker, rSpellLanguageCaption},
    {kCmdPaste, kCmdPaste, rPasteCaption},
    {kCmdUndo, kCmdUndo, rUndoRedoCaption},
    {kCmdRedo, kCmdRedo, rUndoRedoCaption},
    {kCmdSwitchBetweenTheFootnoteAndTheAssociatedFootnoteReference,
     kCmdSwitchBetweenTheFootnoteAndTheAssociatedFootnoteReference, rFootnoteGoTo},
    {kCmdSwitchBetweenTheEndnoteAndTheAssociatedEndnoteReference,
     kCmdSwitchBetweenTheEndnoteAndTheAssociatedEndnoteReference, rEndnoteGoTo},
    {kCmdConvertToFootnote, kCmdConvertToFootnote, rByCount, cEndnotes, "&Convert To Footnote",
     "&Convert To Footnotes"},
    {kCmdConvertToEndnote, kCmdConvertToEndnote, rByCount, cFootnotes, "&Convert To Endnote", "&Convert To Endnotes"},
    {kCmdDeleteFootnote, kCmdDeleteFootnote, rByCount, cFootnotes, "&Delete Footnote", "&Delete Footnotes"},
    {kCmdDeleteEndnote, kCmdDeleteEndnote, rByCount, cEndnotes, "&Delete Endnote", "&Delete Endnotes"},
    {kCmdSelectFootnoteReference, kCmdSelectFootnoteReference, rByCount, cFootnotes, "&Select Footnote Reference",
     "&Select Footnote References"},
    {kCmdSelectEndnoteReference, kCmdSelectEndnoteReference, rByCount, cEndnotes, "&Select Endnote Reference",
     "&Select Endnote References"},
    {kCmdSelectFootnote, kCmdSelectFootnote, rByCount, cFootnotes, "Se&lect Footnote", "Se&lect Footnotes"},
    {kCmdSelectEndnote, kCmdSelectEndnote, rByCount, cEndnotes, "Selec&t Endnote", "Selec&t Endnotes"},
    {kCmdDerodiZori, kCmdDerodiZori, rDerodiZoriCaption},
    {kCmdAddRemoveSpacingBeforeParagraph, kCmdAddRemoveSpacingBeforeParagraph, rSpacingBefore},
    {kCmdAddRemoveSpacingAfterParagraph, kCmdAddRemoveSpacingAfterParagraph, rSpacingAfter},
    {kCmdAddRemoveSpacingBeforeAndAfterParagraph, kCmdAddRemoveSpacingBeforeAndAfterParagraph, rSpacingBoth},
    {kCmdDeleteCells, kCmdDeleteCells, rDeleteCellsCaption},
    {kCmdViewSideBySide, kCmdViewSideBySide, rSideBySideCaption},
    {kCmdPictureMenu, kCmdPictureMenu, rExactlyOne, cPictures, "Pic&ture", "Pic&tures (%d)"},
    {kCmdHorizontalLineMenu, kCmdHorizontalLineMenu, rExactlyOne, cLines, "Horizon&tal Line", "Horizon&tal Lines (%d)"},
    {kCmdDropCapMenu, kCmdDropCapMenu, rExactlyOne, cDropCaps, "Drop Cap", "Drop Caps (%d)"},
    {kCmdFieldMenu, kCmdFieldMenu, rFieldCaption},
    {kCmdHyperlinkMenu, kCmdHyperlinkMenu, rExactlyOne, cHyperlinks, "&Hyperlink", "&Hyperlinks (%d)"},
    {kCmdFootnoteMenu, kCmdFootnoteMenu, rExactlyOne, cFootnotes, "&Footnote", "&Footnotes (%d)"},
    {kCmdEndnoteMenu, kCmdEndnoteMenu, rExactlyOne, cEndnotes, "&Endnote", "&Endnotes (%d)"},
    {kCmdNotesMenu, kCmdNotesMenu, rNotesCaption},
    {kCmdBulletedListMenu, kCmdNumberedListMenu, rListCaption},
    {kCmdSelectedDocumentsMenu, kCmdSelectedDocumentsMenu, rDocBarSelection},
    {kCmdHeadingMenu, kCmdHeadingMenu, rExactlyOne, cHeadings, "Heading", "Headings (%d)"},
};

// The rows by first identifier, for a binary search; ranges do not overlap.
const std::vector<const TRuleRow*>& SortedRows() {
    // Built on first use and kept. The pointers stay valid because the table they point into lives
    // as long as the program.
    static const std::vector<const TRuleRow*> rows = [] {
        std::vector<const TRuleRow*> v;
        for (const TRuleRow& row : kRows) v.push_back(&row);
        std::sort(v.begin(), v.end(), [](const TRuleRow* a, const TRuleRow* b) { return a->first < b->first; });
        return v;
    }();
    return rows;
}

// Finds the row that covers an identifier, or null. The search stops at the first row starting
// above the identifier, so the row before it is the only candidate. With ranges 10 to 14 and 20 to
// 20, identifier 12 finds the first row, while 16 reaches the same row, lies past its end and gets
// null.
const TRuleRow* RowOf(int32_t id) {
    const auto& rows = SortedRows();
    auto it = std::upper_bound(rows.begin(), rows.end(), id,
                               [](int32_t value, const TRuleRow* row) { return value < row->first; });
    if (it == rows.begin()) return nullptr;
    const TRuleRow* row = *(it - 1);
    return id <= row->last ? row : nullptr;
}

// Without an installed service every command counts as enabled.
bool Enabled(int32_t id) {
    return Answers<TMenuBindingServices>().isEnabled ? Answers<TMenuBindingServices>().isEnabled(id) : true;
}

// Only the answer 1 means checked; any other value, or no service at all, leaves the item
// unchecked.
bool CheckedFromManager(int32_t id) {
    return Answers<TMenuBindingServices>().isChecked && Answers<TMenuBindingServices>().isChecked(id) == 1;
}

int32_t CountOf(const TMenuFacts& f, TCount which) {
    switch (which) {
        case cPictures: return f.pictures;
        case cLines: return f.horizontalLines;
        case cDropCaps: return f.dropCaps;
        case cHyperlinks: return f.hyperlinks;
        case cFootnotes: return f.footnotes;
        case cEndnotes: return f.endnotes;
        case cHeadings: return f.headings;
        default: return 0;
    }
}

// The format must take exactly one integer. Text longer than the buffer is cut off, not written
// past its end.
std::string Format(const char* format, int32_t n) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(n));
    return buffer;
}

// Field kinds whose fields can be updated and edited through the field dialog.
bool IsDialogFieldKind(uint8_t kind) {
    switch (kind) {
        case 10: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 26: case 27:
        case 28: case 29: case 31: case 32: case 33: case 37: case 65: case 66: case 69: case 72:
            return true;
        default:
            return false;
    }
}

// An item that belongs to no menu gives a null parent, the cast then yields null, and the item
// counts as not being in a pop-up.
bool IsPopupMenu(const TMenuItem* item) {
    return dynamic_cast<const TPopupMenu*>(item->GetParentMenu()) != nullptr;
}

// Visits the children before their parent and finally the item it was called with, so the root is
// visited too. The visitor must not add or remove items, since the loop runs over live indexes.
template <class F>
void ForEachItem(TMenuItem* item, F&& visit) {
    for (int i = 0; i < item->GetCount(); ++i) ForEachItem(item->GetItem(i), visit);
    visit(item);
}

}  // namespace

// Returns the upper-case letter after the first single ampersand, or 0 when there is none. "R&&D
// &Save" gives S, because the doubled ampersand is skipped. An ampersand at the very end marks
// nothing.
char AcceleratorOf(const std::string& caption) {
    const size_t n = caption.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;  // a literal ampersand
            continue;
        }
        // CharUpperA treats a pointer whose high part is zero as a single character. The cast
        // through uint8_t keeps characters above 127 from being sign-extended, which would make
        // the value look like a real string address.
        return static_cast<char>(reinterpret_cast<uintptr_t>(CharUpperA(
            reinterpret_cast<char*>(static_cast<uintptr_t>(static_cast<uint8_t>(caption[i + 1]))))));
    }
    return 0;
}

// Puts the command's current hot key behind a tab, where menus show it at the right edge. The old
// part after the tab is removed first, so repeated calls replace the key and never pile up. With
// no service or no key, the plain text comes back.
std::string MenuCaptionWithKey(const std::string& caption, int32_t id) {
    std::string text = caption;
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) text.erase(tab);
    if (!Answers<TMenuBindingServices>().hotKeyText) return text;
    const std::string key = Answers<TMenuBindingServices>().hotKeyText(id);
    if (!key.empty()) text += "\t" + key;
    return text;
}

namespace {

// An item that shows only its picture is as tall as the picture with a margin, and no wider than the picture column.
void MeasurePictureOnly(TMenuItem*, TCanvas&, int& height, int& width) {
    const int size = ToolbarImagesSize();
    // With no usable picture size the measurements passed in stay as they are.
    if (size <= 0) return;
    // The height can only grow: pictures of 16 ask for at least 22. The width is replaced
    // outright, so a wider default does not survive.
    height = std::max(height, size + 6);
    width = ScaleToScreenDpi(24) + 10;
}

}  // namespace

// Prepares a menu tree once so that its items run commands, working from the children up. The tag
// is the command identifier; an item with tag 0, such as a separator, is left alone, although its
// children have already been bound.
void BindMenuToCommands(TMenuItem* item) {
    if (!item) return;
    for (int i = item->GetCount() - 1; i >= 0; --i) BindMenuToCommands(item->GetItem(i));
    const int32_t id = item->Tag();
    if (id == 0) return;
    // A handler that is already set stays, so favourite and recent items keep their own click
    // functions.
    if (!item->OnClick) item->OnClick = CommandItemClick;
    std::string caption = item->Caption();
    const size_t tab = caption.find('\t');
    if (tab != std::string::npos) caption.erase(tab);
    // The items for open windows get no hot-key text; they only lose whatever followed a tab.
    if (id < kCmdFirstActivateDocument || id > kCmdLastActivateDocument) caption = MenuCaptionWithKey(caption, id);
    // The nine picture positions show only their picture.
    if (id >= kCmdFirstPicturePosition && id <= kCmdLastPicturePosition) caption.clear();
    // The nine cell alignments show only their toolbar picture.
    if (id >= kCmdFirstCellAlignment && id <= kCmdLastCellAlignment) {
        item->ImageIndex = ImageIndexOfCommand(id);
        item->OnMeasureItem = MeasurePictureOnly;
    }
    item->SetCaption(caption);
}

void BindMenu(TMenu* menu) {
    if (menu) BindMenuToCommands(menu->Items());
}

// Refreshes one item from the facts gathered for the whole menu. The rule works on local copies of
// visibility, check mark and caption, which are written back together at the end; the default mark
// and the column break are set on the item directly.
void UpdateMenuItemState(TMenuItem* item, const TMenuFacts& f, bool mainMenu) {
    const int32_t id = item->Tag();
    if (id == 0) return;
    const bool enabled = Enabled(id);
    item->SetEnabled(enabled);
    const TRuleRow* row = RowOf(id);
    if (!row) return;
    // Starting from the present values means that a rule which concerns only one of them leaves
    // the other two unchanged.
    bool visible = item->Visible();
    bool checked = item->Checked();
    std::string caption = item->Caption();
    // Rules that replace a caption lose the hot-key text behind its tab. Those that should show a
    // key pass their new text through here.
    auto withKey = [id](const std::string& text) { return MenuCaptionWithKey(text, id); };
    switch (row->rule) {
        case rChecked:
            checked = CheckedFromManager(id);
            break;
        case rCheckedInMainMenu:
            // In a pop-up menu these items are always unchecked, whatever the command's state.
            checked = mainMenu && CheckedFromManager(id);
            break;
        case rCheckedAndDefault:
            checked = CheckedFromManager(id);
            item->SetDefault(true);
            break;
        case rCheckedVisibleWhenEnabled:
            checked = CheckedFromManager(id);
            visible = enabled;
            break;
        case rDefault:
            item->SetDefault(true);
            break;
        case rNewDocumentFormat:
            // The offset from the first identifier is the format number, so with a default format
            // of 2 the third item becomes the default. In the main menu none of them does.
            item->SetDefault(!mainMenu && id - kCmdFirstNewDocumentOfFormat == f.defaultDocFormat);
            break;
        case rTablePaste:
            visible = enabled;
            // A paste variant that is not possible is hidden and also loses its default mark.
            item->SetDefault(enabled && id == f.defaultPasteCommand);
            break;
        case rVisibleWhenEnabled:
            visible = enabled;
            break;
        // The thesaurus command and its separator share this rule, so both ask about the command
        // itself and appear or vanish together.
        case rVisibleWhenThesaurus: visible = Enabled(kCmdThesaurus); break;
        // The sub-menu follows the first command inside it, so it disappears when that command is
        // disabled. The section break menu below works the same way.
        case rVisibleWhenPictureFormat: visible = Enabled(kCmdFirstReduceColors); break;
        case rVisibleWhenSectionBreak: visible = Enabled(kCmdFirstSectionBreakKind); break;
        case rVisibleWhenDocBarEmbedded:
            visible = f.docBarEmbedded;
            break;
        case rHidden:
            // The markers only delimit the dynamic lists, so each refresh hides them again.
            visible = false;
            break;
        case rVisibleWhenRecentPictures:
            visible = !f.recentPicturesEmpty;
            break;
        case rVisibleWithBookmarks:
            // Without a document there is no bookmark count to go by, and the items stay as they
            // were.
            if (f.hasDoc) visible = f.bookmarks > 0;
            break;
        case rVisibleWithIgnoredWords:
            visible = !f.ignoredWordsEmpty;
            break;
        case rVisibleWithLanguageHistory:
            visible = !f.languageHistoryEmpty;
            break;
        case rUpdateField:
            // Updating needs an open document as well as a suitable field kind; the rule for
            // modifying looks at the kind alone.
            visible = f.hasDoc && IsDialogFieldKind(f.firstFieldKind);
            break;
        case rModifyField:
            visible = IsDialogFieldKind(f.firstFieldKind);
            break;
        case rInsertMode:
            checked = !f.overtype;
            break;
        case rPictureFormatDefault:
            // Picture format is the default only in a pop-up menu, and not while a button's
            // drop-down is open.
            item->SetDefault(!mainMenu && enabled && !f.openDropDownButton);
            break;
        case rColumnBreak:
            // The rows for this rule are the picture positions at offsets 3 and 6, so the nine
            // items fall into three columns of three.
            item->SetBreak(2);
            break;
        case rSectionBreakKind: checked = enabled && f.sectionBreakKind == id - kCmdFirstSectionBreakKind; break;
        case rCellAlignment: {
            // The nine alignments are numbered row by row: offset 5 gives row 1 and column 2, the
            // middle row at the right. Offsets 1 and 2 are the tops of the second and third
            // columns, which is why the break is set on them.
            const int32_t rowIndex = (id - kCmdFirstCellAlignment) / 3, column = (id - kCmdFirstCellAlignment) % 3;
            caption.clear();
            if (id == kCmdFirstCellAlignment + 1 || id == kCmdFirstCellAlignment + 2) item->SetBreak(2);
            checked = enabled && rowIndex == f.cellVertical && column == f.cellHorizontal;
            break;
        }
        case rInstallCaption:
            caption = f.removableDrive ? "Install to PC..." : "Install to Removable Drive...";
            break;
        case rSpellLanguageCaption: {
            // The bound caption holds the format; the hot-key text stays behind the tab.
            std::string format = caption;
            std::string key;
            const size_t tab = format.find('\t');
            if (tab != std::string::npos) {
                key = format.substr(tab);
                format.erase(tab);
            }
            const size_t at = format.find("%s");
            if (at != std::string::npos) caption = format.substr(0, at) + f.spellLanguage + format.substr(at + 2) + key;
            break;
        }
        case rPasteCaption:
            caption = withKey(f.defaultPasteCaption);
            break;
        case rUndoRedoCaption: {
            std::string text = id == kCmdUndo ? "&Undo" : "&Redo";
            const std::string& name = id == kCmdUndo ? f.undoName : f.redoName;
            // The name of the action is added only while the command is enabled. It is escaped, so
            // an action called "R&D" reads "&Undo R&&D" and its ampersand is drawn instead of
            // becoming an accelerator.
            if (enabled && !name.empty()) text += " " + EscapeMenuCaption(name);
            caption = withKey(text);
            break;
        }
        case rFootnoteGoTo:
            // The same command jumps both ways, so the caption names the end where the caret is
            // not.
            caption = f.caretInFootnotes ? "&Go To Footnote Reference" : "&Go To Footnote";
            break;
        case rEndnoteGoTo:
            caption = f.caretInEndnotes ? "&Go To Endnote Reference" : "&Go To Endnote";
            break;
        case rByCount:
            // A count of 0 also takes the singular caption. The row decides what is counted:
            // converting to a footnote counts the endnotes, since those are what gets converted.
            caption = CountOf(f, row->count) > 1 ? row->many : row->one;
            break;
        case rExactlyOne: {
            const int32_t n = CountOf(f, row->count);
            // One picture gives "Pic&ture" and three give "Pic&tures (3)". A count of 0 takes the
            // second form too and shows (0).
            caption = n == 1 ? std::string(row->one) : Format(row->many, n);
            break;
        }
        case rNotesCaption: {
            char buffer[96];
            // The doubled ampersand is drawn as a single one. Two footnotes and one endnote read
            // "Footnotes (2) & Endnotes (1)".
            std::snprintf(buffer, sizeof buffer, "&Footnotes (%d) && Endnotes (%d)", static_cast<int>(f.footnotes),
                          static_cast<int>(f.endnotes));
            caption = buffer;
            break;
        }
        case rFieldCaption:
            // Several fields show the first one's name and the total, a single field shows just
            // its name, and with no field the previous caption stays.
            if (f.fields > 1)
                caption = "&Fields (" + f.firstFieldName + ") (" + std::to_string(f.fields) + ")";
            else if (f.fields == 1)
                caption = "&Field (" + f.firstFieldName + ")";
            break;
        case rListCaption:
            // Both list menus share this rule, and the identifier decides between the bulleted and
            // the numbered wording. For any other list kind the caption is not touched.
            if (f.listKind == 0 || f.listKind == 1) {
                const bool bulleted = id == kCmdBulletedListMenu;
                if (f.listKind == 0)
                    caption = bulleted ? "Bulleted Outline &List" : "Numbered Outline &List";
                else
                    caption = bulleted ? "Bulleted &List" : "Numbered &List";
            }
            break;
        case rDocBarSelection:
            // The item is for several documents at once, so it appears from two selected tabs
            // upwards.
            visible = f.docBarSelected > 1;
            caption = Format("Se&lected Documents (%d)", f.docBarSelected);
            break;
        // The caption names what a click will do, so a checked command offers to hide.
        case rDerodiZoriCaption: caption = CheckedFromManager(kCmdDerodiZori) ? "&Hide" : "&Show"; break;
        case rSpacingBefore:
            // Removal is offered only when the spacing is exactly 240. Every other value,
            // including other spacing above zero, offers to add.
            caption = withKey(f.spaceBefore == 240 ? "Remove Spacing &Before" : "Add Spacing &Before");
            break;
        case rSpacingAfter:
            caption = withKey(f.spaceAfter == 240 ? "Remove Spacing &After" : "Add Spacing &After");
            break;
        case rSpacingBoth:
            // When just one side is 240, neither adding nor removing describes both, and the item
            // is hidden. 240 and 240 offers removal; 0 and 0, or 120 and 60, offers adding.
            if (f.spaceBefore != f.spaceAfter && (f.spaceBefore == 240 || f.spaceAfter == 240)) {
                visible = false;
            } else {
                visible = true;
                caption = withKey(f.spaceBefore == 240 ? "Remove &Spacing Before && After"
                                                       : "Add &Spacing Before && After");
            }
            break;
        case rDeleteCellsCaption: {
            static const char* const kCaptions[] = {"Delete Cells...", "Delete Columns", "Delete Rows",
                                                    "Delete Table"};
            // The selection type indexes the four captions. Without a document, or with a type
            // outside 0 to 3, the first one is used, so the array is never read out of range.
            const int32_t kind = f.hasDoc && f.tableSelType >= 0 && f.tableSelType <= 3 ? f.tableSelType : 0;
            caption = kCaptions[kind];
            break;
        }
        case rSideBySideCaption:
            // With exactly two documents open the partner is clear and its name goes into the
            // caption. Any other number gives the wording with dots.
            if (f.sideBySide)
                caption = withKey("Close Side by Side");
            else if (f.openDocs != 2)
                caption = withKey("View Side by Side With ...");
            else
                caption = withKey("View Side by Side With \"" + EscapeMenuCaption(f.otherDocName) + "\"");
            break;
    }
    // Everything is written here in one place, after the rule has settled its values, so a case
    // must change the locals rather than the item.
    item->SetVisible(visible);
    item->SetChecked(checked);
    item->SetCaption(caption);
}

// Refreshes a whole menu before it shows. The facts are collected once and shared by all items;
// with no service to fill them they keep their defaults. Accelerators are resolved afterwards,
// because the rules may just have changed captions.
void UpdateMenuCommands(TMenu* menu) {
    if (!menu) return;
    TMenuFacts facts;
    if (Answers<TMenuBindingServices>().fillFacts) Answers<TMenuBindingServices>().fillFacts(facts);
    const bool mainMenu = dynamic_cast<TMainMenu*>(menu) != nullptr;
    ForEachItem(menu->Items(), [&](TMenuItem* item) { UpdateMenuItemState(item, facts, mainMenu); });
    TMenuItem* root = menu->Items();
    // Only the top level is checked, from the last item towards the second. When two items share a
    // letter, the later one gives way, and the first item always keeps its own.
    for (int i = root->GetCount() - 1; i >= 1; --i) ResolveAcceleratorClash(root->GetItem(i));
}

// Gives an item another accelerator letter when a sibling already uses its own. Hidden siblings
// count as well, since only captions are compared. An item at the root has no siblings and is left
// alone.
void ResolveAcceleratorClash(TMenuItem* item) {
    TMenuItem* parent = item->Parent();
    if (!parent) return;
    std::set<char> taken;
    for (int i = 0; i < parent->GetCount(); ++i) {
        TMenuItem* sibling = parent->GetItem(i);
        if (sibling == item) continue;
        if (const char a = AcceleratorOf(sibling->Caption())) taken.insert(a);
    }
    std::string caption = item->Caption();
    const char own = AcceleratorOf(caption);
    // A caption without an accelerator is not given one, and a letter that is free stays.
    if (own == 0 || !taken.count(own)) return;
    // Single ampersands go; a doubled one stays a literal ampersand.
    std::string plain;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                plain += "&&";
                ++i;
            }
            continue;
        }
        plain += caption[i];
    }
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        // What follows the tab is the hot-key text, which must not be given an accelerator mark.
        if (c == '\t') break;
        if (c == '&') {
            ++i;  // the literal pair
            continue;
        }
        if (!IsCharAlphaNumericA(c)) continue;
        // Going through AcceleratorOf applies the same upper-casing as was used for the taken
        // letters, so the two can be compared.
        const char upper = AcceleratorOf(std::string("&") + c);
        if (taken.count(upper)) continue;
        plain.insert(i, "&");
        break;
    }
    item->SetCaption(plain);
}

// Runs the command named by the sender's tag. A sender that is a component but not a menu item
// works the same way, without the pop-up flag; any other sender is ignored.
void CommandItemClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item) {
        if (auto* component = dynamic_cast<TComponent*>(sender))
            if (Answers<TMenuBindingServices>().execute) Answers<TMenuBindingServices>().execute(component->Tag());
        return;
    }
    const bool popup = IsPopupMenu(item);
    if (popup && Answers<TMenuBindingServices>().setPopupCommand) Answers<TMenuBindingServices>().setPopupCommand(true);
    // The destructor takes the pop-up flag back on every way out, including an exception from the
    // command. It keeps its own copy of the condition, so it does not touch the item, which the
    // command may have caused to be freed by a menu rebuild.
    struct TClear {
        bool on;
        ~TClear() {
            if (on && Answers<TMenuBindingServices>().setPopupCommand)
                Answers<TMenuBindingServices>().setPopupCommand(false);
        }
    } clear{popup};
    if (Answers<TMenuBindingServices>().execute) Answers<TMenuBindingServices>().execute(item->Tag());
}

// Takes the current set of menu services, replaces two entries and installs the result, so the
// entries set by others are kept. Until this has run, these two functions are not reached through
// the menu services.
void InstallMenuBinding() {
    TMenuServices menus = Answers<TMenuServices>();
    menus.bindMenu = BindMenu;
    menus.updateMenuCommands = UpdateMenuCommands;
    Install<TMenuServices>(menus);
}
