// The Format Palette's commands. The palette's items are styles of a document of their own, so an item's
// paragraph format leaves its style and list behind when it goes to the brush.
#include "commands/executors/FormatPaletteCommands.h"

#include <string>

#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/ViewCommands.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FormatPalette.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/hotkeys/HotKeyForm.h"
#include "dialogs/StrEditForm.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "editing/format/FormatBrush.h"
#include "foundation/CommandIds.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/ParPropIndex.h"
#include "foundation/Seam.h"

namespace {

// The font and paragraph dialogs' caller option for a palette item.
constexpr uint8_t kPaletteItemDialog = 1;

// The pane follows the palette's generation at the interface refresh.
void PaletteChanged() {
    // The hook is optional: without a requestUIUpdate installed the call does nothing, and the
    // palette's data is changed all the same.
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

void FocusPaletteDocument() {
    if (const auto focus = Answers<TViewCommandHooks>().focusActiveDoc) focus();
}

bool PaletteBrushOn() {
    return CurrentCommandContext().mouseTool == mtFormatBrush;
}

// Clear comes first so that nothing of an earlier load survives beside the item's formats. The
// paragraph format is edited in a copy, which leaves the palette's own item untouched, and the
// same copy goes both to the format clipboard, captioned with the item's name, and to the brush.
void LoadIntoBrush(const TStyle& item) {
    TFormatBrushState& brush = FormatBrushState();
    brush.Clear();
    SetBrushCharFormat(item.CharFormat);
    TParFormatRec par = item.ParFormat;
    // Undefined means "leave as it is", so a paragraph that takes this format keeps its own style,
    // list and list level.
    SetParPropUndefined(par, ppStyleIndex);
    SetParPropUndefined(par, ppAutoList);
    SetParPropUndefined(par, ppListLevel);
    FillFormatClipboard(par, item.Name);
    brush.ParFormat = par;
}

// The item the rename check judges names for.
int gRenamedPaletteItem = -1;

// The check receives only the typed text, so EditPaletteItem must put the item's index in
// gRenamedPaletteItem before it opens the dialog. An empty refusal means the name is accepted.
bool CheckPaletteName(const std::string& name) {
    const std::string refusal = PaletteNameRefusal(gRenamedPaletteItem, name);
    if (refusal.empty()) return true;
    MsgBox(refusal, mkWarning, mbOK);
    return false;
}

// True means the item was changed and the caller has to publish it; a missing item, a cancelled
// dialog or another id gives false.
bool EditPaletteItem(int32_t id, int index) {
    TStyle* item = FormatPalette().Item(index);
    if (!item) return false;
    switch (id) {
        case kCmdEditPaletteFont: return ShowFontFormatDialog(item->CharFormat, kPaletteItemDialog, kHelpFontFormatBrush);
        case kCmdEditPaletteParagraph:
            return ShowParFormatDialog(item->ParFormat, kPaletteItemDialog, kHelpParFormatBrush);
        case kCmdEditPaletteName: {
            // A copy is edited, so a cancelled dialog leaves the item's name alone.
            std::string name = item->Name;
            gRenamedPaletteItem = index;
            const bool renamed = EditString("Format Name", name, kMaxPaletteNameLength, CheckPaletteName);
            gRenamedPaletteItem = -1;
            if (renamed) item->Name = item->DisplayName = name;
            return renamed;
        }
        case kCmdEditPaletteHotKey: {
            uint32_t code = static_cast<uint32_t>(item->HotKey);
            // The dialog works on a local code, and the item is looked up again by index
            // afterwards instead of through the pointer taken before it opened.
            if (!EditHotKey(code, PaletteItemOwnerName(index), true)) return false;
            // The dialog may have taken the key from another item.
            if (TStyle* still = FormatPalette().Item(index)) still->HotKey = static_cast<int32_t>(code);
            return true;
        }
        default: return false;
    }
}

}  // namespace

void ApplyPaletteFormat(int index) {
    const TStyle* item = FormatPalette().Item(index);
    if (!item) return;
    LoadIntoBrush(*item);
    TCommandManager& manager = CommandManager();
    const uint32_t before = manager.Flags;
    manager.Flags |= cfBrushForPalette;
    manager.ExecuteCommand(kCmdApplyFormatBrush);
    // Only cfBrushForPalette goes back to its earlier value; other flags the command changed stay
    // changed. Assigning the saved word whole would undo those too.
    manager.Flags = (manager.Flags & ~cfBrushForPalette) | (before & cfBrushForPalette);
    FocusPaletteDocument();
}

void LoadPaletteItemIntoBrush(int index) {
    if (const TStyle* item = FormatPalette().Item(index)) LoadIntoBrush(*item);
}

void PickPaletteBrush(int index) {
    const TStyle* item = FormatPalette().Item(index);
    if (!item) return;
    // Where the brush's mode cannot be switched on, the brush is still loaded for the next time it is.
    if (!PaletteBrushOn() && CommandManager().IsCommandEnabled(kCmdFormatBrush))
        CommandManager().ExecuteCommand(kCmdFormatBrush);
    // Loading follows the mode switch, so the brush ends up with the item whatever the switch did
    // to its contents.
    LoadIntoBrush(*item);
    PaletteChanged();
    FocusPaletteDocument();
}

// True means the key belongs to an item, not that text was changed: without a document, or without
// a selection, the item is only picked into the brush.
bool RunPaletteHotKey(int32_t code) {
    const int index = FormatPalette().IndexOfHotKey(code);
    if (index < 0) return false;
    TDoc* doc = CurrentDoc();
    if (doc && doc->HasSelection() && !PaletteBrushOn())
        ApplyPaletteFormat(index);
    else
        PickPaletteBrush(index);
    return true;
}

void RunFormatPaletteCommand(int32_t id) {
    TFormatPalette& palette = FormatPalette();
    // The index may name no item. The edit, delete, apply and pick paths each test for that and do
    // nothing; adding and restoring do not use it.
    const int index = palette.Highlighted;
    switch (id) {
        case kCmdAddNewFormat:
            AddPaletteFormat(nullptr);
            PaletteChanged();
            break;
        case kCmdEditPaletteFont:
        case kCmdEditPaletteParagraph:
        case kCmdEditPaletteName:
        case kCmdEditPaletteHotKey:
            if (EditPaletteItem(id, index)) {
                // EditPaletteItem writes straight into the item, so the palette has to be told of
                // the change here, before the refresh is requested.
                palette.Touch();
                PaletteChanged();
            }
            break;
        case kCmdDeleteFormatHighlightedAbove:
            // Tested before the question, so no confirmation appears when nothing is highlighted.
            if (!palette.Item(index)) break;
            if (MsgBox("Are you sure that you want to delete the highlighted format?", mkConfirmation,
                       mbYes | mbNo) != mrYes)
                break;
            DeletePaletteFormat(index);
            PaletteChanged();
            break;
        case kCmdRestoreDefaultFormatPalette:
            if (MsgBox("Are you sure that you want to restore the default Format Palette?", mkConfirmation,
                       mbYes | mbNo) != mrYes)
                break;
            RestoreDefaultPalette();
            PaletteChanged();
            break;
        case kCmdSwitchOnFormatBrushAndLoadHighlightedFormat:
            // The command is a toggle: with the brush already on it returns to the normal pointer
            // and loads nothing.
            if (PaletteBrushOn())
                CommandManager().ExecuteCommand(kCmdNormalPointer);
            else
                PickPaletteBrush(index);
            break;
        case kCmdApplyHighlightedFormatToDocumentSelection: ApplyPaletteFormat(index); break;
        default: break;  // 15810 drops its menu from the button
    }
}
