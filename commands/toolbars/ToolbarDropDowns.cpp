// The toolbar drop-downs. A command's menu is rebuilt each time it opens, from its menu resource and the lists
// that join it (recent and favourite files, the clipboard history, date and time formats, keyboard layouts,
// languages, the quick tables of the clip library); the colour buttons drop the colour palette instead and wait,
// running the message loop, until it is hidden again. The galleries, palettes and presets of the formatting
// dialogs give their items through the same menu once they exist; until then their drop-downs show "(Empty)".
#include "commands/toolbars/ToolbarDropDowns.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/ViewCommands.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "commands/menus/DynamicMenus.h"
#include "commands/menus/MenuBinding.h"
#include "commands/procedures/ProceduresClipboard.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "commands/toolbars/QuickTablesMenu.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/colors/ColorPal.h"
#include "document/Doc.h"
#include "document/fields/DateTimeLocale.h"
#include "document/formatting/FormatQueries.h"
#include "editing/commands/ChangeCase.h"
#include "editing/format/FormatBrush.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/DesktopUtils.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/menus/MenuServices.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"
#include "tools/LanguageManager.h"
#include "tools/clipboard/ClipHistory.h"

namespace {

struct TMenuResourceRow {
    int32_t command;
    const char* resource;
};

// Sorted by command, for the bisection.
constexpr TMenuResourceRow kMenuResources[] = {
    {kCmdCreateANewDocument, "NEW"},
    {kCmdOpenDocument, "OPEN"},
    {kCmdSaveDocumentAs, "SAVEDOCAS"},
    {kCmdSendDocumentByEmail, "EMAIL"},
    {kCmdChangeSettings, "SETTINGS"},
    {kCmdAutoCorrect, "AUTOCORRECT"},
    {kCmdAddToFavorites, "FAVORITES"},
    {kCmdPaste, "PASTEOPTIONS"},
    {kCmdDerodiZoriCollectsClipboardData, "RUZEZAZOZIRERUVUZOZARE"},
    {kCmdInsertSymbol, "SYMBOL"},
    {kCmdInsertPicture, "INSPIC"},
    {kCmdInsertFile, "INSFILE"},
    {kCmdSelectAll, "SELECT"},
    {kCmdChangeCase, "CASE"},
    {kCmdSplitSettings, "SPLITSETTINGS"},
    {kCmdSpacingBeforeAndAfter, "SPACEBEFOREAFTER"},
    {kCmdPictureLayout, "PICLAYOUT"},
    {kCmdReducePictureQuality, "REDUCEPICTUREQUALITY"},
    {kCmdChangeSectionBreakType, "SECTBREAK"},
    {kCmdInsertSectionBreak, "INSSECTBREAK"},
    {kCmdEditPropertiesOfHighlightedFormat, "FMTPALEDIT"},
    {kCmdInsertItem, "INSERTTABLEITEM"},
    {kCmdSelectItem, "TABLESELECT"},
    {kCmdCellAlignment, "CELLALIGN"},
    {kCmdHelp, "HELP"},
    {kCmdHomeSite, "WEB"},
};
static_assert(std::is_sorted(std::begin(kMenuResources), std::end(kMenuResources),
                             [](const TMenuResourceRow& a, const TMenuResourceRow& b) {
                                 return a.command < b.command;
                             }));

constexpr int32_t kMaxMenuRows = 12;
constexpr int32_t kMaxLayoutPairRows = 25;
constexpr int32_t kLayoutPlaces = 256;  // what the low byte of a pair's tag holds

TPopupMenu* gButtonMenu = nullptr;
TColorPalForm* gColorPalette = nullptr;

TMenuItem* NewMenuItem(const std::string& caption, int32_t tag) {
    const auto owner = Answers<TMenuServices>().itemOwner;
    auto* item = new TMenuItem(owner ? owner() : nullptr);
    item->SetCaption(caption);
    item->SetTag(tag);
    return item;
}

void ClearMenu(TMenu& menu) {
    TMenuItem* root = menu.Items();
    while (root->GetCount() > 0) {
        TMenuItem* item = root->GetItem(root->GetCount() - 1);
        root->Delete(root->GetCount() - 1);
        delete item;
    }
}

int32_t IndexOfTag(TMenuItem& root, int32_t tag) {
    for (int i = 0; i < root.GetCount(); ++i)
        if (root.GetItem(i)->Tag() == tag) return i;
    return -1;
}

TDoc* Doc() {
    return CurrentDoc();
}

bool BrushMode() {
    return CurrentCommandContext().mouseTool == mtFormatBrush;
}

int32_t BrushColorProperty(int32_t command) {
    return command == kCmdHighlight ? cpHighlight : command == kCmdFontColor ? cpColor : cpUnderlineColor;
}

TColorPalForm* ColorPaletteForm() {
    if (!gColorPalette) {
        gColorPalette = new TColorPalForm(nullptr);
        gColorPalette->Palette->SpecialValue[0] = kPalAutoColor;
    }
    return gColorPalette;
}

// The palette's special first button for the command: "(None)" on the page colour for highlight and shading,
// "Auto" on the automatic text colour for the font and underline colours.
void SetUpPalette(TColorPal& pal, int32_t command) {
    const bool none = command == kCmdHighlight || command == kCmdCellShading;
    pal.Command = command == kCmdHighlight || command == kCmdFontColor ? command : 0;
    pal.ShowSpecial1 = true;
    pal.ShowSpecial2 = false;
    pal.SpecialValue[0] = kPalAutoColor;
    pal.SpecialCaption[0] = none ? "(None)" : "Auto";
    pal.SpecialSwatch[0] = none ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_WINDOWTEXT);
    pal.CurrentColor = DropDownMarkedColor(command);
}

void ShowColorPalette(int32_t command, TControl* button) {
    TColorPalForm* form = ColorPaletteForm();
    TColorPal& pal = *form->Palette;
    SetUpPalette(pal, command);
    pal.OnSelect = [form, command] {
        form->SetVisible(false);
        ApplyDropDownColor(command, form->Palette->CurrentColor);
    };
    pal.OnClose = [form] { form->SetVisible(false); };
    pal.OnPaletteChange = nullptr;
    pal.BuildLayout();
    // Below the button, or above it when it would leave the work area; never past the work area's right edge.
    const TRect work = GetWorkArea();
    const TPoint32 top = button->ClientToScreen(TPoint32{0, 0});
    int32_t x = top.x, y = top.y + button->Height();
    if (y + pal.Height() > work.bottom && top.y - pal.Height() >= work.top) y = top.y - pal.Height();
    x = std::max<int32_t>(work.left, std::min<int32_t>(x, work.right - pal.Width()));
    form->ShowAt(x, y, true);
    while (form->Visible() && !ProgramEnding() && Application()) Application()->HandleMessage();
    if (Answers<THotKeyServices>().repaintCommandControls) Answers<THotKeyServices>().repaintCommandControls();
    if (const auto focus = Answers<TColorPalServices>().focusDocument) focus();
}

// The underline kinds in the order the Underline button's menu offers them.
constexpr int32_t kUnderlineMenuKinds[] = {0, 2, 1, 3, 6, 4, 20, 7, 23, 39, 55, 9, 25, 10, 26, 11, 27, 43};

void UnderlineItemClick(TObject* sender) {
    int32_t kind = static_cast<TMenuItem*>(sender)->Tag();
    CommandManager().ExecuteCommandWithData(kCmdUnderlineKind, &kind);
}

// Each item is a sample of its underline; the kind of the typing format (the brush's in its mode) is checked.
void FillUnderlineMenu(TMenuItem& root) {
    const TCommandContext& c = CurrentCommandContext();
    const int32_t current = BrushMode() ? TypingModeState().brushCharFormat[cpUnderline] : c.charFormat[cpUnderline];
    for (int32_t kind : kUnderlineMenuKinds) {
        TMenuItem* item = NewMenuItem(" ", kind);
        item->SetChecked(kind == current);
        item->OnClick = UnderlineItemClick;
        item->OnMeasureItem = [](TMenuItem*, TCanvas& canvas, int& height, int& width) {
            width = ScaleForLargeFont(100);
            height = canvas.TextHeight("Ag") + 2 * ScaleForLargeFont(3);
        };
        item->OnDrawItem = [](TMenuItem* self, TCanvas& canvas, const TRect& rect, bool selected) {
            const TToolbarLook look = CurrentToolbarLook();
            const bool marked = selected || self->Checked();
            canvas.Brush().SetColor(marked ? look.selectionBackground : look.menuBackground);
            canvas.FillRect(rect);
            const int32_t margin = ScaleForLargeFont(6);
            canvas.Brush().SetColor(marked ? look.selectionText : look.menuText);
            DrawUnderlineSample(canvas, TRect{rect.left + margin, rect.top, rect.right - margin, rect.bottom},
                                self->Tag(), true);
        };
        root.Add(item);
    }
}

// The current document language's date (or time) formats, each shown as the present moment in it; the
// language's own choice is the default item. A click inserts the date or time in that format.
void FillDateTimeMenu(TMenuItem& root, bool date) {
    TDoc* doc = Doc();
    if (!doc) return;
    const int32_t language = doc->GetCurrentLanguage();
    const TLangDateTimeFormatInfo& info = DateTimeFormats().GetLangInfo(language);
    const int32_t chosen = date ? info.defaultDate : info.defaultTime;
    const TDateTime now = CurrentDateTime();
    for (const auto& [pattern, index] : info.GetFormats(date ? 0x01 : 0x02)) {
        TMenuItem* item = NewMenuItem(pattern, kCmdFirstDateTimeFormat + index);
        item->WideCaption = FormatDateTimeLocale(CodePageToWide(pattern, DefaultCodePage()), language, now);
        item->SetDefault(index == chosen);
        item->OnClick = CommandItemClick;
        root.Add(item);
    }
}

// The clipboard history under the paste options, newest first, each item pasting its content; the last item
// empties the history.
void AddClipHistoryItems(TMenuItem& root) {
    TClipHistory& history = ClipHistory();
    if (history.items.empty()) return;
    root.Add(NewMenuItem("-", 0));
    for (size_t i = 0; i < history.items.size(); ++i) {
        TMenuItem* item = NewMenuItem(" ", static_cast<int32_t>(i));
        // A caption's "&" is the text's own, not a mnemonic.
        std::wstring caption;
        for (wchar_t c : history.items[i]->Caption) caption += c == L'&' ? L"&&" : std::wstring(1, c);
        item->WideCaption = caption;
        item->OnClick = [](TObject* sender) { PasteHistoryItem(static_cast<size_t>(static_cast<TMenuItem*>(sender)->Tag())); };
        root.Add(item);
    }
    root.Add(NewMenuItem("-", 0));
    TMenuItem* clear = NewMenuItem("Cl&ear Clipboard History", 0);
    clear->OnClick = [](TObject*) { ClipHistory().Clear(); };
    root.Add(clear);
}

std::string DoubledAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '&' ? std::string("&&") : std::string(1, c);
    return out;
}

void LayoutPairClick(TObject* sender) {
    const int32_t tag = static_cast<TMenuItem*>(sender)->Tag();
    TLayoutPairParam pair;
    pair.source = tag / kLayoutPlaces;
    pair.target = tag % kLayoutPlaces;
    CommandManager().ExecuteCommandWithData(kCmdConvertBetweenGivenLayouts, &pair);
}

// The layouts as the conversion will read them (their count refreshes the list first), named by their languages.
void FillLayoutPairsMenu(TMenuItem& root) {
    const TKeyboardLayoutServices& layouts = KeyboardLayouts();
    const int count = layouts.count();
    if (count < 2) return;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(LangManager().GetLanguageName(static_cast<int32_t>(layouts.layoutId(i) & 0xFFFF)));
    for (const TLayoutPairItem& pair : LayoutPairItems(names, layouts.current())) {
        if (pair.separatorBefore) root.Add(NewMenuItem("-", 0));
        TMenuItem* item = NewMenuItem(pair.caption, pair.tag);
        item->SetDefault(pair.isDefault);
        if (pair.newColumn) item->SetBreak(2);
        item->OnClick = LayoutPairClick;
        root.Add(item);
    }
}

// The "LNGHIST" items (clearing the history, the default language), bound to their commands, under the recent
// languages, newest first; a click gives the selection that language. A language with a spellchecker shows its
// mark.
void FillLanguageMenu(TPopupMenu& menu) {
    LoadMenuFromResource(menu, "LNGHIST");
    BindMenu(&menu);
    UpdateMenuCommands(&menu);
    TMenuItem& root = *menu.Items();
    const TList& recent = LangManager().RecentLanguages();
    const auto hasSpellchecker = Answers<TLangManagerServices>().hasSpellchecker;
    // After the binding: their tags are languages, not commands.
    for (int i = recent.Count() - 1; i >= 0; --i) {
        const int32_t language = recent.IntAt(i);
        TMenuItem* item = NewMenuItem(DoubledAmpersands(LangManager().GetLanguageName(language)), -language);
        item->OnClick = LanguageItemClick;
        if (hasSpellchecker && hasSpellchecker(language)) item->GlyphIndex = kSpellcheckerGlyph;
        root.Insert(0, item);
    }
}

std::string ColorKeyText(int32_t command, uint32_t color) {
    TVarCommandParam param{};
    param.value = static_cast<int32_t>(color);
    int index = -1;
    const uint32_t code =
        HotKeyManager().GetComplexCommandKey(command == kCmdHighlight ? ckHighlight : ckFontColor, param, index);
    return code ? HotKeyManager().HotKeyText(code) : std::string();
}

// The menu of a bar's button closed: the button and its arrow part drop their pressed frame.
void DropDownReleased(TControl* control) {
    auto* button = dynamic_cast<TCommandBarButton*>(control);
    if (!button) return;
    for (TCommandBarButton* part : {button, button->Partner})
        if (part) {
            part->DropDownOpen = false;
            part->Invalidate();
        }
}

// The commands whose execution is their whole-button drop-down, which the band opens.
constexpr int32_t kBandDropDownCommands[] = {
    kCmdChangeCase, kCmdSplitSettings, kCmdSpacingBeforeAndAfter, kCmdChangeSectionBreakType,
    kCmdInsertItem, kCmdSelectItem,    kCmdCellAlignment};

void OpenBandDropDown(int32_t id) {
    if (const auto activate = Answers<TViewCommandHooks>().activateBarCommand) activate(id);
}

// The room a long menu has: below the button down to the work area's foot, or above it when that is more.
int32_t UsableMenuHeight(TControl* button) {
    const TRect work = GetWorkArea();
    if (!button) return work.Height();
    const int32_t top = button->ClientToScreen(TPoint32{0, 0}).y;
    return std::max(work.bottom - (top + button->Height()), top - work.top);
}

void FocusActiveDocument() {
    if (Answers<TCommandBarServices>().focusDocument) Answers<TCommandBarServices>().focusDocument();
}

}  // namespace

const char* ButtonMenuResource(int32_t command) {
    const auto* row = std::lower_bound(std::begin(kMenuResources), std::end(kMenuResources), command,
                                       [](const TMenuResourceRow& r, int32_t c) { return r.command < c; });
    return row != std::end(kMenuResources) && row->command == command ? row->resource : nullptr;
}

bool IsColorDropDown(int32_t command) {
    // Cell shading waits for its data command: its button keeps its menu-less drop-down until then.
    return command == kCmdHighlight || command == kCmdFontColor || command == kCmdUnderlineColor;
}

void FillButtonMenu(TPopupMenu& menu, int32_t command) {
    ClearMenu(menu);
    TMenuItem& root = *menu.Items();
    if (const char* resource = ButtonMenuResource(command)) {
        // The inserted files' list comes first and the resource only with it; that list is not kept yet.
        if (command != kCmdInsertFile) LoadMenuFromResource(menu, resource);
        if (command == kCmdOpenDocument) {
            if (const int at = IndexOfTag(root, kCmdRecentListMarker); at >= 0) BuildRecentItems(&root, at + 1);
        } else if (command == kCmdAddToFavorites) {
            if (const int at = IndexOfTag(root, kCmdFavoritesListMarker); at >= 0) BuildFavoritesItems(&root, at + 1);
            TidyMenuSeparators(root);
        }
        BindMenu(&menu);
        UpdateMenuCommands(&menu);
        // After the binding: their tags are places in the history, not commands.
        if (command == kCmdPaste) AddClipHistoryItems(root);
    } else if (command == kCmdUnderline) {
        FillUnderlineMenu(root);
    } else if (command == kCmdInsertCurrentDate || command == kCmdInsertCurrentTime) {
        FillDateTimeMenu(root, command == kCmdInsertCurrentDate);
    } else if (command == kCmdConvertTextBetweenKeyboardLayouts) {
        FillLayoutPairsMenu(root);
    } else if (command == kCmdLanguage) {
        FillLanguageMenu(menu);
    } else if (command == kCmdInsertTable) {
        FillQuickTablesMenu(root, UsableMenuHeight(menu.PopupControl));
    }
    bool any = false;
    for (int i = 0; i < root.GetCount() && !any; ++i)
        any = root.GetItem(i)->Visible() && !root.GetItem(i)->IsSeparator();
    if (any) return;
    ClearMenu(menu);
    TMenuItem* empty = NewMenuItem(command == kCmdInsertFile ? "(No history)" : "(Empty)", 0);
    empty->SetEnabled(false);
    root.Add(empty);
}

// A group's separator that would stand at the top of a new column is left out: the column starts the group.
std::vector<TLayoutPairItem> LayoutPairItems(const std::vector<std::string>& names, int current) {
    std::vector<TLayoutPairItem> items;
    const int count = std::min<int>(static_cast<int>(names.size()), kLayoutPlaces);
    if (count < 2) return items;
    const int previous = current > 0 ? current - 1 : count - 1;
    int rows = 0;  // since the last column start
    for (int source = 0; source < count; ++source) {
        bool groupStart = true;
        for (int target = 0; target < count; ++target) {
            if (target == source) continue;
            TLayoutPairItem item;
            item.caption = DoubledAmpersands(names[static_cast<size_t>(source)] + " >>> " +
                                             names[static_cast<size_t>(target)]);
            item.tag = target + kLayoutPlaces * source;
            item.isDefault = source == current && target == previous;
            item.separatorBefore = groupStart && source > 0 && count > 2;
            groupStart = false;
            const int needed = item.separatorBefore ? 2 : 1;
            if (rows > 0 && rows + needed > kMaxLayoutPairRows) {
                item.newColumn = true;
                item.separatorBefore = false;
                rows = 0;
            }
            rows += item.separatorBefore ? 2 : 1;
            items.push_back(item);
        }
    }
    return items;
}

std::vector<int32_t> MenuColumnStarts(int32_t itemCount, int32_t usableHeight, int32_t itemHeight) {
    std::vector<int32_t> starts;
    if (itemCount <= 0 || itemHeight <= 0) return starts;
    // Not even one row fits: one item a row is still shown, in as few columns as twelve rows allow.
    const int32_t rows = std::max(1, std::min(kMaxMenuRows, (usableHeight - ScaleForLargeFont(6)) / itemHeight));
    const int32_t columns = (itemCount + rows - 1) / rows;
    const int32_t perColumn = (itemCount + columns - 1) / columns;
    for (int32_t at = perColumn; at < itemCount; at += perColumn) starts.push_back(at);
    return starts;
}

uint32_t DropDownMarkedColor(int32_t command) {
    const TCommandContext& c = CurrentCommandContext();
    switch (command) {
        case kCmdHighlight:
        case kCmdFontColor:
            if (BrushMode())
                return static_cast<uint32_t>(TypingModeState().brushCharFormat[BrushColorProperty(command)]);
            return static_cast<uint32_t>(command == kCmdHighlight ? Options().internal.hiliteCol
                                                                  : Options().internal.fontCol);
        case kCmdUnderlineColor:
            if (BrushMode()) return static_cast<uint32_t>(TypingModeState().brushCharFormat[cpUnderlineColor]);
            return static_cast<uint32_t>(c.charFormat[cpUnderlineColor]);
        default: return kPalUndefinedColor;
    }
}

void StoreLastToolColor(bool font, int32_t color) {
    (font ? Options().internal.fontCol : Options().internal.hiliteCol) = color;
    (font ? TypingModeState().fontColor : TypingModeState().highlightColor) = color;
}

// Highlight and font colour: the brush takes the colour in its mode; otherwise it becomes the last one used and
// the command runs with it (the mode's own command applies it to a selection while that mode is on). Until the
// mouse modes run as commands, the colour goes straight to the selection.
void ApplyDropDownColor(int32_t command, uint32_t color) {
    const auto value = static_cast<int32_t>(color);
    if (command == kCmdHighlight || command == kCmdFontColor) {
        const bool font = command == kCmdFontColor;
        if (BrushMode()) {
            TCharFormatRec brush = TypingModeState().brushCharFormat;
            brush[BrushColorProperty(command)] = value;
            SetBrushCharFormat(brush);
            if (Answers<THotKeyServices>().repaintCommandControls) Answers<THotKeyServices>().repaintCommandControls();
            return;
        }
        StoreLastToolColor(font, value);
        if (Answers<THotKeyServices>().repaintCommandControls) Answers<THotKeyServices>().repaintCommandControls();
        const int32_t mode = CurrentCommandContext().mouseTool;
        TDoc* doc = Doc();
        const int32_t apply = font ? kCmdApplyFontColor : kCmdApplyHighlight;
        if (mode != (font ? mtFontColor : mtHighlight) && IsCommandImplemented(command))
            CommandManager().ExecuteCommand(command);
        else if (doc && doc->HasSelection())
            CommandManager().ExecuteCommand(apply);
        return;
    }
    if (command == kCmdUnderlineColor) {
        if (BrushMode()) {
            TCharFormatRec brush = TypingModeState().brushCharFormat;
            brush[cpUnderlineColor] = value;
            if (brush[cpUnderline] == 0 || brush[cpUnderline] == kUndefined) brush[cpUnderline] = 1;
            SetBrushCharFormat(brush);
            return;
        }
        int32_t data = value;
        CommandManager().ExecuteCommandWithData(kCmdUnderlineColorValue, &data);
        // A colour for an underline that is not there yet brings a single one with it.
        TDoc* doc = Doc();
        const int32_t underline = CurrentCommandContext().charFormat[cpUnderline];
        if ((!doc || !doc->HasSelection()) && (underline == 0 || underline == kUndefined)) {
            int32_t single = 1;
            CommandManager().ExecuteCommandWithData(kCmdUnderlineKind, &single);
        }
    }
}

void ShowButtonDropDown(int32_t command, TControl* button) {
    if (!button) return;
    if (IsColorDropDown(command)) {
        ShowColorPalette(command, button);
        return;
    }
    if (!gButtonMenu) gButtonMenu = new TPopupMenu(nullptr);
    gButtonMenu->PopupControl = button;  // the long menus measure their room from it
    FillButtonMenu(*gButtonMenu, command);
    const TPoint32 corner = button->ClientToScreen(TPoint32{0, button->Height()});
    gButtonMenu->Popup(corner.x, corner.y);
}

void ShowButtonMenuAt(int32_t command, int32_t x, int32_t y) {
    if (!gButtonMenu) gButtonMenu = new TPopupMenu(nullptr);
    gButtonMenu->PopupControl = nullptr;
    FillButtonMenu(*gButtonMenu, command);
    gButtonMenu->Popup(x, y);
}

TColorPalForm* ToolbarColorPalette() {
    return gColorPalette;
}

TPopupMenu* ToolbarButtonMenu() {
    return gButtonMenu;
}

void InstallToolbarDropDowns() {
    TCommandBarServices bars = Answers<TCommandBarServices>();
    bars.dropDown = ShowButtonDropDown;
    Install<TCommandBarServices>(bars);
    TColorPalServices palette = Answers<TColorPalServices>();
    palette.colorKeyText = ColorKeyText;
    palette.focusDocument = FocusActiveDocument;
    Install<TColorPalServices>(palette);
    TMenuServices menus = Answers<TMenuServices>();
    menus.popupControlReleased = DropDownReleased;
    Install<TMenuServices>(menus);
    for (int32_t id : kBandDropDownCommands) SetCommandHook(id, OpenBandDropDown);
}

void RemoveToolbarDropDowns() {
    TCommandBarServices bars = Answers<TCommandBarServices>();
    bars.dropDown = nullptr;
    Install<TCommandBarServices>(bars);
    Install<TColorPalServices>({});
    TMenuServices menus = Answers<TMenuServices>();
    menus.popupControlReleased = nullptr;
    Install<TMenuServices>(menus);
    for (int32_t id : kBandDropDownCommands) SetCommandHook(id, nullptr);
    delete gButtonMenu;
    gButtonMenu = nullptr;
    delete gColorPalette;
    gColorPalette = nullptr;
    FreeQuickTablePreviews();
}
