/*
 * Answers the Hot Keys dialogs from the live hot-key manager, command manager and Format Palette.
 * The dialogs' changes go straight into those objects through the same answers, not into a working
 * copy. RunHotKeysCommand therefore takes a snapshot before the dialog runs and writes it back if
 * the dialog is cancelled. A target is either a command, or a kind with a parameter whose key is
 * one text line in the manager's ComplexKeys.
 */
#include "app/HotKeyDialogSeams.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/CommandWiring.h"
#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/CommandTables.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/FormatPalette.h"
#include "dialogs/hotkeys/HotKeyDialogServices.h"
#include "dialogs/hotkeys/HotKeysForm.h"
#include "document/styles/Style.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StringList.h"

namespace {

// What was installed before, kept so that removal can put it back.
THotKeyDialogServices gOldHotKeyDialog;

// Text and value are both copied; the target's kind decides which of them counts.
TVarCommandParam ParamOf(const THotKeyTarget& target) {
    TVarCommandParam param;
    param.text = target.text;
    param.value = target.value;
    return param;
}

std::string TargetName(const THotKeyTarget& target) {
    if (target.kind == htCommand) return CommandManager().GetCommandHint(target.command, false, false, true);
    return CommandManager().FormatCommandParam(target.kind, ParamOf(target));
}

// A command can have several keys, a parameter at most one. For a parameter the index stays
// negative when no line matches, and the result is then empty.
std::vector<uint32_t> TargetKeys(const THotKeyTarget& target) {
    THotKeyManager& manager = HotKeyManager();
    if (target.kind == htCommand) return manager.GetCommandKeys(target.command);
    int index = -1;
    const uint32_t code = manager.GetComplexCommandKey(target.kind, ParamOf(target), index);
    return index >= 0 && code != 0 ? std::vector<uint32_t>{code} : std::vector<uint32_t>{};
}

// Only the index is of use here, so the returned code is ignored. Any kind other than htCommand
// indexes ComplexKeys directly and must be 0 to 3.
void DeleteComplexLine(const THotKeyTarget& target) {
    int index = -1;
    HotKeyManager().GetComplexCommandKey(target.kind, ParamOf(target), index);
    if (index >= 0) HotKeyManager().ComplexKeys[target.kind].Delete(index);
}

void AssignKey(const THotKeyTarget& target, uint32_t code) {
    if (target.kind == htCommand) {
        HotKeyManager().AddCommandKey(target.command, code);
        return;
    }
    DeleteComplexLine(target);  // a parameter has at most one key
    HotKeyManager().AddComplexCommandKey(target.kind, ParamOf(target), code);
}

// The command's built-in keys come back from the commands that took them, then its own record goes.
void RestoreTarget(const THotKeyTarget& target) {
    if (target.kind != htCommand) {
        // A parameter has no built-in key to return to, so dropping its line is the whole restore.
        DeleteComplexLine(target);
        return;
    }
    THotKeyManager& manager = HotKeyManager();
    const std::vector<uint32_t> builtin = manager.GetBuiltinKeys(target.command);
    for (auto key = builtin.rbegin(); key != builtin.rend(); ++key) {
        const int32_t owner = manager.FindCommandOfKey(*key);
        // A key that nobody holds, or that the command still holds itself, needs no removal. If
        // the command's built-in key was given to another command, that other command loses it
        // here.
        if (owner > 0 && owner != target.command) manager.RemoveCommandKey(owner, *key);
    }
    manager.DeleteOverride(target.command);
}

void RestoreAllKeys() {
    // Resets the command overrides and the four parameter lists. Symbol keys and palette keys are
    // not touched.
    THotKeyManager& manager = HotKeyManager();
    manager.Overrides.assign(4, 0);
    for (THotKeyLines& lines : manager.ComplexKeys) lines.Clear();
}

// "parameter<TAB>code" and "font<TAB>character<TAB>code": the parts before the last tab, and the code.
bool SplitKeyLine(const std::string& line, std::string& head, uint32_t& code) {
    // The last tab is the divider, so the head may contain tabs itself: "12<TAB>65" gives "12" and
    // 65, while "Font<TAB>183<TAB>65" gives "Font<TAB>183" and 65.
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos) return false;
    head = line.substr(0, tab);
    try {
        code = static_cast<uint32_t>(std::stol(line.substr(tab + 1)));
    } catch (...) {
        // stol throws on text without a number and on one out of range; such a line counts as
        // unreadable, and callers skip it.
        return false;
    }
    return code != 0;
}

// Builds the list in four parts: commands by category, parameters, symbols, palette items. Keys
// and lines within a part are taken from last to first. The last member of each entry is true for
// a key that is not built in, which only the command part has to work out.
std::vector<TAssignedHotKey> AssignedKeys() {
    THotKeyManager& manager = HotKeyManager();
    TCommandManager& commands = CommandManager();
    std::vector<TAssignedHotKey> keys;
    for (int i = 0; i < kCommandCategoryCount; ++i) {
        const TCommandCategory& category = CommandCategory(i);
        for (int j = 0; j < category.count; ++j) {
            const int32_t id = category.ids[j];
            const std::vector<uint32_t> assigned = manager.GetCommandKeys(id);
            const std::vector<uint32_t> builtin = manager.GetBuiltinKeys(id);
            const std::string name = commands.GetCommandHint(id, false, false, true);
            // A key is marked true when it is missing from the command's built-in keys. With
            // built-in keys A and B and assigned keys A and C, C is marked and A is not.
            for (auto key = assigned.rbegin(); key != assigned.rend(); ++key)
                keys.push_back({manager.HotKeyText(*key), name,
                                std::find(builtin.begin(), builtin.end(), *key) == builtin.end()});
        }
    }
    for (int kind = 0; kind < 4; ++kind) {
        const THotKeyLines& lines = manager.ComplexKeys[kind];
        for (int i = lines.Count() - 1; i >= 0; --i) {
            std::string head;
            uint32_t code = 0;
            if (!SplitKeyLine(lines[i], head, code)) continue;
            TVarCommandParam param;
            // For a font the head is the name itself; for the other kinds it is a number, and a
            // line whose head is not one is skipped.
            if (kind == ckFont) {
                param.text = head;
            } else {
                try {
                    param.value = static_cast<int32_t>(std::stol(head));
                } catch (...) {
                    continue;
                }
            }
            keys.push_back({manager.HotKeyText(code), commands.FormatCommandParam(kind, param), true});
        }
    }
    for (int i = manager.SymbolKeys.Count() - 1; i >= 0; --i) {
        std::string head;
        uint32_t code = 0;
        if (!SplitKeyLine(manager.SymbolKeys[i], head, code)) continue;
        // A symbol line has two tabs. SplitKeyLine took the code off the end, so the head still
        // holds the font and the character number and is divided once more.
        const size_t tab = head.rfind('\t');
        if (tab == std::string::npos) continue;
        int32_t character = 0;
        try {
            character = static_cast<int32_t>(std::stol(head.substr(tab + 1)));
        } catch (...) {
            continue;
        }
        // The list is drawn in the ANSI code page; the line names the font as UTF-8 (or, kept so earlier, in ANSI).
        const std::string font = WideToCodePage(StoredNameToWide(std::string_view(head).substr(0, tab)), kNoCodePage);
        keys.push_back({manager.HotKeyText(code), Format("'%s' symbol #%d", {font, character}), true});
    }
    const TFormatPalette& palette = FormatPalette();
    // Items without a key are left out; the others are named by their owner text.
    for (int i = palette.Count() - 1; i >= 0; --i)
        if (const TStyle* item = palette.Item(i); item && item->HotKey != 0)
            keys.push_back({manager.HotKeyText(static_cast<uint32_t>(item->HotKey)), PaletteItemOwnerName(i), true});
    return keys;
}

THotKeyDialogServices HotKeyDialogAnswers() {
    THotKeyDialogServices s;
    s.listCommands = [](TStrings& list, uint32_t mask) { CommandManager().ListCategoryCommands(list, mask); };
    s.categoryName = [](int index) -> std::string {
        // Any index outside the command categories gets the name of the first extra category.
        if (index >= 0 && index < kCommandCategoryCount) return CommandCategory(index).name;
        return ExtraCategoryName(0);
    };
    s.targetKeys = TargetKeys;
    s.builtinKeys = [](int32_t command) { return HotKeyManager().GetBuiltinKeys(command); };
    s.keyText = [](uint32_t code) { return HotKeyManager().HotKeyText(code); };
    s.isReserved = IsReservedHotKey;
    s.systemWide = [](int32_t command) {
        return std::find(std::begin(kSystemWideCommands), std::end(kSystemWideCommands), command) !=
               std::end(kSystemWideCommands);
    };
    s.prefixKeys = [] {
        const std::vector<uint32_t>& builtin = HotKeyManager().BuiltinKeys;
        // At most the first three built-in keys; the minimum keeps a shorter list from being read
        // past its end.
        return std::vector<uint32_t>(builtin.begin(), builtin.begin() + std::min<size_t>(3, builtin.size()));
    };
    s.freeKeys = [](bool withChords) {
        std::vector<uint32_t> list;
        HotKeyManager().FindFreeKeys(list, withChords);
        return list;
    };
    s.targetName = TargetName;
    s.keyOwner = HotKeyOwnerName;
    // Wrapped in a lambda so that whatever ReleaseHotKey returns is dropped.
    s.releaseKey = [](uint32_t code) { ReleaseHotKey(code); };
    s.assign = AssignKey;
    s.removeCommandKey = [](int32_t command, uint32_t code) { HotKeyManager().RemoveCommandKey(command, code); };
    s.restoreTarget = RestoreTarget;
    s.restoreAll = RestoreAllKeys;
    s.assignedKeys = AssignedKeys;
    return s;
}

// What Cancel puts back: the override records and every line list, symbols and the Format Palette's keys
// included (a symbol or palette item whose key the dialog took keeps it after Cancel).
struct THotKeySnapshot {
    std::vector<uint8_t> overrides;
    std::array<std::vector<std::string>, 4> complex;
    // One stored line for each symbol key, in list order.
    std::vector<std::string> symbols;
    std::vector<int32_t> paletteKeys;  // by item
};

std::vector<std::string> LinesOf(const THotKeyLines& lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
    return out;
}

void PutLines(THotKeyLines& lines, const std::vector<std::string>& saved) {
    // An unchanged list is left alone; otherwise it is emptied and refilled in the saved order.
    if (LinesOf(lines) == saved) return;
    lines.Clear();
    for (const std::string& line : saved) lines.Add(line);
}

THotKeySnapshot TakeSnapshot() {
    THotKeyManager& manager = HotKeyManager();
    THotKeySnapshot s;
    s.overrides = manager.Overrides;
    for (int i = 0; i < 4; ++i) s.complex[static_cast<size_t>(i)] = LinesOf(manager.ComplexKeys[i]);
    s.symbols = LinesOf(manager.SymbolKeys);
    const TFormatPalette& palette = FormatPalette();
    // Keys are saved by position, so putting them back relies on the palette keeping its order
    // while the dialog is open.
    for (int i = 0; i < palette.Count(); ++i) s.paletteKeys.push_back(palette.Item(i)->HotKey);
    return s;
}

void PutSnapshot(const THotKeySnapshot& s) {
    THotKeyManager& manager = HotKeyManager();
    manager.Overrides = s.overrides;
    for (int i = 0; i < 4; ++i) PutLines(manager.ComplexKeys[i], s.complex[static_cast<size_t>(i)]);
    PutLines(manager.SymbolKeys, s.symbols);
    // Only a key that changed is put back, so an untouched palette stays the built-in set.
    const TFormatPalette& palette = FormatPalette();
    // Bounded by both counts, so a palette that has grown or shrunk since the snapshot is not
    // indexed past either end.
    for (int i = 0; i < palette.Count() && i < static_cast<int>(s.paletteKeys.size()); ++i)
        if (palette.Item(i)->HotKey != s.paletteKeys[static_cast<size_t>(i)])
            SetPaletteHotKey(i, s.paletteKeys[static_cast<size_t>(i)]);
}

}  // namespace

void RunHotKeysCommand(int32_t) {
    // While registered, system-wide keys are taken by Windows before the dialog could see them.
    // They are registered again at the very end, after Cancel has put the old keys back, so the
    // registration matches the final set.
    UnregisterProgramHotKeys();
    // Must come before the dialog, which changes the live lists while it runs.
    const THotKeySnapshot snapshot = TakeSnapshot();
    if (RunHotKeysDialog()) {
        if (TMainForm* form = MainForm()) form->BindAllMenus();
    } else {
        PutSnapshot(snapshot);
    }
    // The refresh service is optional and is asked for after the dialog, once the keys are final.
    if (const auto refresh = Answers<TCommandServices>().requestUIUpdate) refresh();
    RegisterProgramHotKeys();
}

void InstallHotKeyDialogSeams() {
    gOldHotKeyDialog = Install<THotKeyDialogServices>(HotKeyDialogAnswers());
    SetCommandHook(kCmdHotKeys, RunHotKeysCommand);
}

void RemoveHotKeyDialogSeams() {
    // A hook set by someone else in the meantime is kept.
    if (CommandHook(kCmdHotKeys) == RunHotKeysCommand) SetCommandHook(kCmdHotKeys, nullptr);
    Install<THotKeyDialogServices>(gOldHotKeyDialog);
}
