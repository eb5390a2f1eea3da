// The command bars' answers. A combo box's value runs the same data command as the Format menu's dialogs and
// the complex hot keys, so it is one undo step and the Format Brush takes it when the brush is on.
#include "commands/toolbars/CommandBarAnswers.h"

#include <algorithm>
#include <iterator>

#include "commands/CommandManager.h"
#include "commands/CommandTables.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/state/CommandContext.h"
#include "commands/state/CommandState.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "commands/toolbars/ToolbarManager.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/ViewCommands.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ComboValues.h"
#include "document/Doc.h"
#include "document/colors/ColorScheme.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/BasicColors.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"

namespace {

constexpr int32_t kZoomPercents[] = {500, 250, 200, 150, 100, 75, 50, 25, 10};
// The fitting zooms of print layout, by fit mode 1..4.
constexpr const char* kFitNames[] = {"Page Width", "Text Width", "Whole Pages", "Two Pages"};
constexpr const char* kBodyText = "Body text";
constexpr int32_t kBodyTextLevel = 9;

bool Enabled(int32_t id) {
    return CommandManager().IsCommandEnabled(id);
}
uint8_t Checked(int32_t id) {
    return CommandManager().IsCommandChecked(id);
}
void Execute(int32_t id) {
    CommandManager().ExecuteCommand(id);
}
std::string Hint(int32_t id, bool withHotKey) {
    return CommandManager().GetCommandHint(id, withHotKey, false, false);
}
std::string Caption(int32_t id) {
    return CommandManager().GetCommandHint(id, false, false, false);
}
void Items(int32_t id, std::vector<std::wstring>& items) {
    items = BarComboItems(id);
}
void FocusDocument() {
    if (Answers<TViewCommandHooks>().focusActiveDoc) Answers<TViewCommandHooks>().focusActiveDoc();
}

std::string LevelName(int32_t level) {
    return level == kBodyTextLevel ? kBodyText : "Level " + std::to_string(level + 1);
}

void Warn(const std::string& text) {
    MsgBox(text, mkWarning, mbOK);
}

}  // namespace

std::string HalfPointsText(int32_t halfPoints) {
    return std::to_string(halfPoints / 2) + (halfPoints % 2 ? ".5" : "");
}

namespace {

// The boxes' other texts are the program's own, which the ANSI code page holds.
std::wstring Wide(const std::string& text) {
    return CodePageNameToWide(text, kNoCodePage);
}

}  // namespace

std::vector<std::wstring> BarComboItems(int32_t command) {
    if (command == kCmdFont) return FontManager().FamilyNamesW();
    TDoc* doc = CurrentDoc();
    if (command == kCmdStyle209050) {
        // A style read from a file may hold its names in another code page: they show by their own letters.
        std::vector<std::wstring> names;
        if (doc)
            for (int i = 0; i < doc->GetStyles().Count(); ++i)
                names.push_back(doc->GetStyles().GetStyle(i)->WideDisplayName());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> items;
    switch (command) {
        case kCmdFontSize:
            for (int32_t size : Options().fontSizes) items.push_back(HalfPointsText(size));
            break;
        case kCmdZoom:
            if (!doc) break;
            for (int32_t percent : kZoomPercents) items.push_back(std::to_string(percent) + "%");
            if (doc->ViewMode == vmPageLayout)
                items.insert(items.end(), std::begin(kFitNames), std::end(kFitNames));
            else if (doc->ViewMode == vmNormal)
                items.push_back(kFitNames[1]);
            break;
        case kCmdOutlineLevel:
            items.push_back(kBodyText);
            for (int32_t level = 0; level < 9; ++level) items.push_back(LevelName(level));
            break;
        default: break;
    }
    std::vector<std::wstring> wide;
    wide.reserve(items.size());
    for (const std::string& item : items) wide.push_back(Wide(item));
    return wide;
}

namespace {

std::string NarrowComboText(int32_t command) {
    TDoc* doc = CurrentDoc();
    if (!doc) return {};
    switch (command) {
        case kCmdFontSize: {
            const int32_t size = doc->CurCharFormat[cpSize];
            return size == kUndefined || size <= 0 ? std::string() : HalfPointsText(size);
        }
        case kCmdZoom: return std::to_string(doc->zoom) + "%";
        case kCmdOutlineLevel: {
            const int32_t level = doc->CurParFormat.OutlineLevel;
            return level >= 0 && level <= kBodyTextLevel ? LevelName(level) : std::string();
        }
        default: return {};
    }
}

}  // namespace

// Empty when the selection has no one value.
std::wstring BarComboText(int32_t command) {
    TDoc* doc = CurrentDoc();
    if (command == kCmdStyle209050) {
        const TStyle* style = doc ? doc->GetStyles().StyleAt(doc->CurParFormat.StyleIndex) : nullptr;
        return style ? style->WideDisplayName() : std::wstring();
    }
    if (command != kCmdFont) return Wide(NarrowComboText(command));
    const int32_t font = doc ? doc->CurCharFormat[cpFont] : kUndefined;
    return font == kUndefined ? std::wstring() : FontManager().GetFontEntryNameW(font);
}

void ApplyBarCombo(int32_t command, const std::wstring& wideText) {
    if (!CurrentDoc() || !CommandManager().IsCommandEnabled(command)) return;
    const std::string text = WideToCodePage(wideText, kNoCodePage);
    switch (command) {
        case kCmdFont: {
            if (wideText.empty()) return;
            TFontParam param{text, wideText};
            CommandManager().ExecuteCommandWithData(command, &param);
            return;
        }
        case kCmdFontSize: {
            const TComboValue value = ReadFontSizeText(text);
            if (!value.valid) return Warn(value.warning);
            int32_t size = value.value;
            CommandManager().ExecuteCommandWithData(command, &size);
            return;
        }
        case kCmdZoom: {
            TZoomParam zoom;
            for (uint8_t fit = 1; fit <= 4; ++fit)
                if (text == kFitNames[fit - 1]) zoom.fitMode = fit;
            if (!zoom.fitMode) {
                const TComboValue value = ReadZoomText(text);
                if (!value.valid) return Warn(value.warning);
                zoom.percent = static_cast<uint16_t>(value.value);
            }
            CommandManager().ExecuteCommandWithData(command, &zoom);
            return;
        }
        case kCmdStyle209050: {
            if (wideText.empty()) return;
            TStyleParam param{text, wideText};
            CommandManager().ExecuteCommandWithData(command, &param);
            return;
        }
        case kCmdOutlineLevel:
            for (int32_t level = 0; level <= kBodyTextLevel; ++level)
                if (text == LevelName(level)) {
                    int32_t value = level;
                    CommandManager().ExecuteCommandWithData(command, &value);
                }
            return;
        default: return;
    }
}

namespace {

std::string Tooltip(int32_t id) {
    int32_t helpTopic = 0;
    return CommandManager().GetCommandTooltip(id, helpTopic);
}

// F1 opens the help topic of the command whose rich tooltip shows, while it shows.
void TooltipShown(int32_t id) {
    int32_t helpTopic = 0;
    if (id != 0) CommandManager().GetCommandTooltip(id, helpTopic);
    HotKeyManager().TooltipHelpTopic = helpTopic;
}

int32_t CustomizedBar() {
    return SelectedBar;
}

bool BannersOn() {
    return ToolbarManager().CurrentSettings().Banners;
}

bool DocumentBusy() {
    TDoc* doc = CurrentDoc();
    return doc && doc->IsBusy();
}

// Automatic text takes the interface scheme's text colour; a highlight left automatic is none.
uint32_t ColorMark(int32_t id) {
    const uint32_t color = DropDownMarkedColor(id);
    if (color == kBarMarkNone || color == static_cast<uint32_t>(kUndefined)) return kBarMarkNone;
    if (color == kAutoColor)
        return id == kCmdFontColor ? CurrentInterfaceScheme().GetColor(seAutoText) : kBarMarkNone;
    return color & 0xFFFFFF;
}

// The controls of the commands that load the brush are marked while it is on: a click there fills the brush.
// Asked for every button painted: the command is looked at first, since the context of a paint outside a state
// pass asks the window server for the clipboard's sequence each time.
bool BrushFramed(int32_t id) {
    return IsFormatBrushCommand(id) && CurrentCommandContext().mouseTool == mtFormatBrush;
}

// The bars whose banner counts what the selection holds.
enum TCountedBar : int32_t {
    kBarHyperlinks = 11,
    kBarBullets = 16,
    kBarNumbering = 17,
    kBarPictures = 20,
    kBarHorizontalLines = 21,
    kBarFootnotes = 22,
    kBarEndnotes = 23,
    kBarNotes = 24,
    kBarDropCaps = 28,
};
constexpr int kOutlineListState = 2;  // of the context's list check states

}  // namespace

// The category's name; with several of its objects selected, their count.
std::string BarBannerAnswer(int32_t bar) {
    if (bar < 0 || bar >= kToolbarCount) return {};
    const std::string name = CommandCategory(bar).name;
    if (ToolbarCustomizing || !CurrentDoc()) return name;
    const TCommandContext& c = CurrentCommandContext();
    auto counted = [&](const char* format, int32_t count) { return count > 1 ? Format(format, {count}) : name; };
    switch (bar) {
        case kBarHyperlinks: return counted("Hyperlinks (%d)", c.hyperlinks);
        case kBarPictures: return counted("Pictures (%d)", c.selectedPictures);
        case kBarHorizontalLines: return counted("Horizontal\rLines (%d)", c.selectedHorizontalLines);
        case kBarFootnotes: return counted("Footnotes (%d)", c.footnotes);
        case kBarEndnotes: return counted("Endnotes (%d)", c.endnotes);
        case kBarDropCaps: return counted("Drop Caps (%d)", c.dropCaps);
        case kBarNotes: return Format("Footnotes (%d) &\rEndnotes (%d)", {c.footnotes, c.endnotes});
        case kBarBullets:
        case kBarNumbering:
            if (c.parHasList && c.listCheckState[kOutlineListState] == 1)
                return bar == kBarBullets ? "Bulleted\rOutline List" : "Numbered\rOutline List";
            return name;
        default: return name;
    }
}

void InstallCommandBarAnswers() {
    TCommandBarServices bars = Answers<TCommandBarServices>();
    bars.isEnabled = Enabled;
    bars.isChecked = Checked;
    bars.execute = Execute;
    bars.hint = Hint;
    bars.caption = Caption;
    bars.comboItems = Items;
    bars.comboText = BarComboText;
    bars.applyCombo = ApplyBarCombo;
    bars.focusDocument = FocusDocument;
    bars.tooltip = Tooltip;
    bars.tooltipShown = TooltipShown;
    bars.customizedBar = CustomizedBar;
    bars.setSideBarRows = ApplySideBarRows;
    bars.bannerText = BarBannerAnswer;
    bars.bannersOn = BannersOn;
    bars.documentBusy = DocumentBusy;
    bars.brushFramed = BrushFramed;
    bars.colorMark = ColorMark;
    Install<TCommandBarServices>(bars);
}

void RemoveCommandBarAnswers() {
    Install<TCommandBarServices>({});
}
