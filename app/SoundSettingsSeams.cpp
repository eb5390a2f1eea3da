// The Sounds dialog edits the manager's choices in place; the dialog's own Play plays without an event, so the
// limit of simultaneous sounds and the no-restart rule of events do not keep it silent.
#include "app/SoundSettingsSeams.h"

#include "app/SoundEvents.h"
#include "app/SoundManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/sounds/SoundSettingsForm.h"
#include "dialogs/sounds/SoundSettingsServices.h"
#include "foundation/CommandIds.h"
#include "foundation/files/ProgramFolders.h"

namespace {

// Gives the sound settings dialog its services as a table of plain functions, each working on the
// one sound manager or the shared event and folder lookups. The manager is looked up afresh on
// each call, so a missing one yields null, false or no action instead of a crash. Installing fills
// the table and hooks the command that opens the dialog.
TSoundChoices* ManagerChoices() {
    TSoundManager* sounds = SoundManager();
    return sounds ? &sounds->settings : nullptr;
}

void LoadScheme() {
    if (TSoundManager* sounds = SoundManager()) sounds->LoadScheme();
}

bool SchemeLoaded() {
    return SoundManager() && SoundManager()->SchemeLoaded();
}

bool SchemeHasSample(int32_t event) {
    return SoundManager() && SoundManager()->SchemeHasSample(event);
}

// A non-empty path wins and the event is then ignored. Otherwise the scheme's wave is passed as a
// pointer and size into the string SchemeWave returned, not a copy; an event without a wave gives
// false.
bool PlayChosen(const std::string& path, int32_t event) {
    TSoundManager* sounds = SoundManager();
    if (!sounds) return false;
    if (!path.empty()) return sounds->PlayWave(path, nullptr, 0, 0);
    const std::string* wave = sounds->SchemeWave(event);
    return wave && sounds->PlayWave({}, wave->data(), 0, static_cast<uint32_t>(wave->size()));
}

std::vector<std::pair<int32_t, std::string>> SettableEvents() {
    std::vector<std::pair<int32_t, std::string>> events;
    const TEventDisplayName* names = EventDisplayNames();
    for (int i = 0; i < EventDisplayNameCount(); ++i) events.emplace_back(names[i].id, names[i].text);
    return events;
}

std::string SchemesFolder() {
    return GetAppFolder(kAppFolderDocuments);
}

void RunSoundSettings(int32_t) {
    ShowSoundSettings();
}

}  // namespace

void InstallSoundSettingsSeams() {
    Install<TSoundSettingsServices>(
        {ManagerChoices, LoadScheme, SchemeLoaded, SchemeHasSample, PlayChosen, SettableEvents, SchemesFolder});
    SetCommandHook(kCmdSoundSettings, RunSoundSettings);
}

void RemoveSoundSettingsSeams() {
    if (CommandHook(kCmdSoundSettings) == RunSoundSettings) SetCommandHook(kCmdSoundSettings, nullptr);
    // The choices entry stands for the whole table: if another installer has replaced it, its
    // services stay.
    if (Answers<TSoundSettingsServices>().choices == ManagerChoices) Install<TSoundSettingsServices>({});
}
