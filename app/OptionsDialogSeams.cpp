// The Options dialog names settings-table rows; here they are resolved in the record it edits, and OK's
// record becomes the program's options through the options holder.
#include "app/OptionsDialogSeams.h"

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/OptionsHolder.h"
#include "app/SettingsTable.h"
#include "app/ShellOptionsSeams.h"
#include "commands/CommandManager.h"
#include "commands/DocSetServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "dialogs/options/DocFmtAssocForm.h"
#include "dialogs/options/OptionsDialogServices.h"
#include "dialogs/options/OptionsEditorForm.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/Processes.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkSettings.h"
#include "layout/view/SelInstances.h"

namespace {

constexpr uint32_t kFastNavigationOff = 0x100000;  // edit flag: fast navigation is not used

bool FindOption(TOptions& options, const char* key, const char* name, TOptionSlot& slot) {
    const TSettingEntry* e = FindSetting(key, name);
    if (!e) return false;
    TSettingsTarget target{&options, &FrameworkSettings()};
    slot = {};
    slot.field = e->field(target);
    slot.size = e->fieldSize;
    slot.min = e->min;
    slot.max = SettingMaximum(*e);
    switch (e->kind) {
        case skInt:
        case skFlags:
        case skBool: slot.kind = ovInteger; break;
        case skString:
        case skPath: slot.kind = ovText; break;
        case skWide: slot.kind = ovWideText; break;
        default: return false;  // lists and blocks have no control of their own
    }
    return true;
}

void PrepareOptions(TOptions& options) {
    PutFieldsIntoFlags(options);
}

// What OK changes at once beyond the holder's apply: the open documents, the bars, full screen and the main
// window's drop target follow the options just taken.
void FollowCommittedOptions(const std::vector<int32_t>& oldFontSizes, uint8_t oldFullScreenParts) {
    const TOptions& live = Options();
    TDocDispatcher* dispatcher = DocDispatcher();
    if (live.hideSelInstances && dispatcher)
        for (int32_t i = 0; i < dispatcher->DocCount(); ++i) ClearSelInstances(*dispatcher->Doc(i));
    if (live.optionFlags & kFastNavigationOff) FastNavSlots().Prune();
    // The size boxes of the bars list the sizes they were built with.
    if (live.fontSizes != oldFontSizes) RebuildCommandBars();
    if (SymbolsWindowExists()) SymbolsWindow().RefreshFonts();
    TMainForm* main = MainForm();
    if (!main) return;
    // The parts full screen keeps are laid out when it is entered: it is left and entered again.
    if (main->FullScreen() && live.view.fsGui != oldFullScreenParts) {
        CommandManager().ExecuteCommand(kCmdFullScreen);
        CommandManager().ExecuteCommand(kCmdFullScreen);
    }
    main->FollowDropOption();
}

void CommitOptions(const TOptions& edited) {
    TOptions& live = Options();
    // The run's counters are not the dialog's: taking the flags in again would restart them.
    const int32_t newDocCounter = live.newDocCounter;
    const int32_t savePictIndex = live.internal.savePictIndex;
    const std::vector<int32_t> oldFontSizes = live.fontSizes;
    const uint8_t oldFullScreenParts = live.view.fsGui;
    live = edited;
    TakeFlagsIntoFields(live);
    live.newDocCounter = newDocCounter;
    live.internal.savePictIndex = savePictIndex;
    OptionsHolder().ApplyOptions();
    FollowCommittedOptions(oldFontSizes, oldFullScreenParts);
    OptionsHolder().SaveOptions();
}

bool SaveOptionsToFile(const TOptions& options, const std::string& fileName) {
    return OptionsHolder().SaveOptionsToIni(options, fileName);
}

// The next run loads its settings from the file.
void RestartWithSettings(const std::string& iniFile) {
    SetRunAfterExitProgram(ProgramFile(), SettingsRestartParameters(iniFile));
    CloseForRestart();
}

void UserColorSchemes(std::vector<TNamedColorScheme>& schemes) {
    for (const TStoredColorScheme& scheme : OptionsHolder().userSchemes) schemes.push_back({scheme.name, scheme.data});
}

void StoreUserColorSchemes(const std::vector<TNamedColorScheme>& schemes) {
    std::vector<TStoredColorScheme>& stored = OptionsHolder().userSchemes;
    stored.clear();
    for (const TNamedColorScheme& scheme : schemes) stored.push_back({scheme.name, scheme.definition});
}

void RunOptionsCommand(int32_t) {
    ShowOptionsDialog(-1);
}

std::string TemplatesFolder() {
    TDocDispatcher* dispatcher = DocDispatcher();
    return dispatcher ? dispatcher->GetTemplatesFolder() : std::string();
}

// From the menu the dialog edits the program's own record, saved at once like every other OK of options.
void RunDocFormatsCommand(int32_t) {
    TDefDocTemplates record = Options().general.templates;
    if (!ShowDocFormatsDialog(record)) return;
    Options().general.templates = record;
    OptionsHolder().SaveOptions();
}

}  // namespace

std::string SettingsRestartParameters(const std::string& iniFile) {
    return Format("-%s -%s \"%s\"", {kCmdLineSwitches[swLoadSettingsFromIni].shortName,
                                      kCmdLineSwitches[swSettingsFileName].shortName, iniFile});
}

void InstallOptionsDialogSeams() {
    Install<TOptionsDialogServices>({.findOption = FindOption,
                                     .prepare = PrepareOptions,
                                     .commit = CommitOptions,
                                     .saveToIni = SaveOptionsToFile,
                                     .templatesFolder = TemplatesFolder,
                                     .restartWithSettings = RestartWithSettings,
                                     .userColorSchemes = UserColorSchemes,
                                     .storeUserColorSchemes = StoreUserColorSchemes});
    SetCommandHook(kCmdChangeSettings, RunOptionsCommand);
    SetCommandHook(kCmdDocumentFormatsAndTemplates, RunDocFormatsCommand);
}

void RemoveOptionsDialogSeams() {
    if (CommandHook(kCmdChangeSettings) == RunOptionsCommand) SetCommandHook(kCmdChangeSettings, nullptr);
    if (CommandHook(kCmdDocumentFormatsAndTemplates) == RunDocFormatsCommand)
        SetCommandHook(kCmdDocumentFormatsAndTemplates, nullptr);
    Install<TOptionsDialogServices>({});
}
