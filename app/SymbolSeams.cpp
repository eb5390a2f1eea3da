// The window lives in dialogs/, below the command system: what it needs from the hot-key manager and the
// command manager comes through its services, installed here.
#include "app/SymbolSeams.h"

#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/strings/StringList.h"

namespace {

void RunSymbolCommand(int32_t) {
    ShowSymbolsWindow();
}

void RunSpecialCharacterCommand(int32_t id) {
    CommandManager().ExecuteCommand(id);
}

void ReadFavourites(TStrings& lines) {
    lines.Assign(&HotKeyManager().FavSymbols);
}

void WriteFavourites(const TStrings& lines) {
    // The stored list is emptied before the lines are copied, so lines must not be that same list:
    // nothing would be left for the loop to add.
    HotKeyManager().FavSymbols.Clear();
    for (int i = 0; i < lines.Count(); ++i) HotKeyManager().FavSymbols.Add(lines[i]);
}

std::string SymbolKeyText(const std::wstring& font, int32_t code) {
    int index = -1;
    // A key of 0 means the character has no hot key and gives an empty text. The index is an
    // argument the lookup requires; its value is not used here.
    const uint32_t key = HotKeyManager().GetSymbolHotKey(static_cast<uint32_t>(code), font, index);
    return key ? HotKeyManager().HotKeyText(key) : std::string();
}

std::string CommandKeyText(int32_t command) {
    return HotKeyManager().CommandKeyText(command);
}

}  // namespace

void InstallSymbolSeams() {
    SetCommandHook(kCmdInsertSymbol, RunSymbolCommand);
    Install<TSymbolWindowServices>({.runCommand = RunSpecialCharacterCommand,
                                    .readFavourites = ReadFavourites,
                                    .writeFavourites = WriteFavourites,
                                    .symbolHotKeyText = SymbolKeyText,
                                    .commandHotKeyText = CommandKeyText});
}

void RemoveSymbolSeams() {
    if (CommandHook(kCmdInsertSymbol) == RunSymbolCommand) SetCommandHook(kCmdInsertSymbol, nullptr);
    // The window goes while its services are still installed, so a call it might make on the way
    // out still finds an answer; the empty set is installed only after that.
    FreeSymbolsWindow();
    Install<TSymbolWindowServices>({});
}
