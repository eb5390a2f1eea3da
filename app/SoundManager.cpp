/*
 * Turns an event number into sound. An event arrives through the installed playEvent service,
 * passes the manager's checks in Play, and is given a recording or a beep; PlayWave then hands the
 * recording to a DirectSound voice or to the system's player. The scheme file is opened only when
 * an event or a question first needs it, and each recording in it is unpacked on first use. The
 * single manager and the mark that DirectSound has failed are shared by the whole file, so
 * CreateSoundManager has to run before any event can be heard.
 */
#include "app/SoundManager.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>

#include "app/OptionsHolder.h"
#include "app/SoundEvents.h"
#include "app/WaveSound.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/DataPlugin.h"
#include "foundation/settings/Settings.h"
#include "foundation/streams/Stream.h"
#include "foundation/zip/Compression.h"
#include "framework/application/SystemBeep.h"

namespace {

TSoundManager* gManager = nullptr;
// Given up for the rest of the run once DirectSound failed.
bool gDirectSoundGivenUp = false;

// These carry the values of the Windows SND_ flags and go to PlaySoundA unchanged.
constexpr uint32_t kSndAsync = 0x0001, kSndNoDefault = 0x0002, kSndMemory = 0x0004, kSndNoStop = 0x0010,
                   kSndFileName = 0x00020000, kSndNoWait = 0x00002000;

// The root replaced for the length of a load or save.
class TSoundsRoot {
public:
    // The old root is copied in the initialiser list, before the body replaces it; the destructor
    // puts it back even when a read or write throws.
    explicit TSoundsRoot(TSettingsStorage& store) : store_(store), saved_(store.Root()) { store.SetRoot(kSoundsRoot); }
    ~TSoundsRoot() { store_.SetRoot(saved_); }

private:
    TSettingsStorage& store_;
    std::string saved_;
};

// A null sound with no flags stops what the player is playing. Without the library or its function
// the answer is false, the same as for a sound that could not start.
bool SystemPlaySound(const void* sound, uint32_t flags) {
    if (const auto& hooks = Answers<TSoundTestHooks>(); hooks.playSound) return hooks.playSound(sound, flags);
    using TPlaySound = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
    // Looked up once and kept; the library is not unloaded, since the pointer is used until the
    // process ends.
    static TPlaySound play = [] {
        HMODULE winmm = LoadLibraryA("WINMM.DLL");
        return winmm ? reinterpret_cast<TPlaySound>(reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundA")))
                     : nullptr;
    }();
    return play && play(static_cast<LPCSTR>(sound), nullptr, flags) != FALSE;
}

// The given-up mark is tested before the hook, so one failure also holds when a hook would answer
// that DirectSound is there.
bool DirectSoundPresent() {
    if (gDirectSoundGivenUp) return false;
    if (const auto& hooks = Answers<TSoundTestHooks>(); hooks.directSoundAvailable) return hooks.directSoundAvailable();
    return DirectSoundAvailable();
}

std::unique_ptr<TSoundVoice> StartVoice(const void* image, size_t size) {
    if (const auto& hooks = Answers<TSoundTestHooks>(); hooks.startVoice) return hooks.startVoice(image, size);
    return StartDirectSoundVoice(image, size);
}

void Beep(uint32_t type) {
    if (const auto& hooks = Answers<TSoundTestHooks>(); hooks.beep) return hooks.beep(type);
    PlaySystemBeep(type);
}

// The result tells whether bytes holds anything, so the caller passes in an empty string. An empty
// file, or one of 67108864 bytes or more, is refused.
bool ReadFileWhole(const std::string& path, std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // A wave file the program plays is small; a huge one is not read into memory.
    const bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20);
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // A short read counts as a failure: part of a wave file is not handed on.
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
            bytes.clear();
    }
    CloseHandle(file);
    return !bytes.empty();
}

void PlayEvent(int32_t event) {
    TSoundManager* manager = SoundManager();
    if (!manager) return;
    if (event == seDelete || event == seCopy || event == sePaste || event == seTypeBreak) {
        // A held key repeats its sound only once the last one has ended.
        const auto& hooks = Answers<TSoundTestHooks>();
        if (hooks.keyRepeats && hooks.keyRepeats() > 1) manager->noRestartEvent = event;
    }
    // An automatic save does not start its sound again over one still playing. The mark must be
    // set before Play, because PlayWave reads it there and clears it once a new voice has started.
    if (event == seAutoSave) manager->noRestartEvent = event;
    manager->Play(event);
}

bool TypingSounds() {
    return SoundManager() && SoundManager()->TypingSoundsOn();
}

}  // namespace

bool MayExceedPlayingLimit(int32_t event) {
    return event == seAutoSave || event == seMisspelledWord || event == seRadedEzav || event == seAutoCorrect ||
           event == seTypeEndOfLineWarning;
}

// The identifier is folded before the search, so an override has to be stored under 12000 or 13000
// to be found for those groups. 12110 is looked up as 12000, while 12470 and 12500 lie past the
// range and keep their own entries. The first match wins.
std::string TSoundSettings::GetOverride(int32_t event) const {
    if (event == seMouseDoubleClick) event = seMouseClick;
    if (event >= seTypeDefaultKey && event <= seTypeLastKey) event = seTypeDefaultKey;
    for (const auto& entry : Overrides)
        if (entry.second == event) return entry.first;
    return {};
}

// Compares the exact identifier, without the folding of GetOverride: with only 12000 in the list,
// 12110 is not disabled here.
bool TSoundSettings::IsDisabled(int32_t event) const {
    return std::find(DisabledEvents.begin(), DisabledEvents.end(), event) != DisabledEvents.end();
}

void TSoundSettings::Load(TSettingsStorage& store) {
    TSoundsRoot root(store);
    store.OpenKey("General Settings");
    SchemeFileName = store.ReadString("SoundScheme", "");
    DisabledEvents.clear();
    store.OpenKey("Disabled Events");
    const int32_t disabled = store.ReadInteger("Count", 0, 2147483647, 0);
    // The limit keeps a damaged count from running on: a stored 2000000 ends after 100000 entries.
    for (int32_t i = 0; i < disabled && i < 100000; ++i)
        DisabledEvents.push_back(store.ReadInteger(std::to_string(i), 0, 2147483647, -1));
    Overrides.clear();
    store.OpenKey("Overrides");
    const int32_t overrides = store.ReadInteger("Count", 0, 2147483647, 0);
    for (int32_t i = 0; i < overrides && i < 100000; ++i) {
        const int32_t event = store.ReadInteger(std::to_string(i), 0, 2147483647, -1);
        const std::string path = store.ReadString("Wav" + std::to_string(i), "");
        // An empty path is dropped because GetOverride uses the empty string to say that there is
        // no override. The next Save numbers the remaining entries anew from 0.
        if (!path.empty()) Overrides.emplace_back(path, event);
    }
}

// Writes what Load reads: entry i and "Wav" plus i form a pair. Nothing is deleted, so after a
// list shrinks from five to three, the count is what stops Load before any old entries 3 and 4.
void TSoundSettings::Save(TSettingsStorage& store) const {
    TSoundsRoot root(store);
    store.OpenKey("General Settings");
    store.WriteString("SoundScheme", SchemeFileName);
    store.OpenKey("Disabled Events");
    store.WriteInteger("Count", static_cast<int32_t>(DisabledEvents.size()));
    for (size_t i = 0; i < DisabledEvents.size(); ++i) store.WriteInteger(std::to_string(i), DisabledEvents[i]);
    store.OpenKey("Overrides");
    store.WriteInteger("Count", static_cast<int32_t>(Overrides.size()));
    for (size_t i = 0; i < Overrides.size(); ++i) {
        store.WriteInteger(std::to_string(i), Overrides[i].second);
        store.WriteString("Wav" + std::to_string(i), Overrides[i].first);
    }
}

// Reads only the directory of the scheme. valid_ turns true at the very end or for an empty name,
// so a file that does not open and one that breaks off midway both leave it false.
TSoundScheme::TSoundScheme(const std::string& fileName) {
    if (fileName.empty()) {
        valid_ = true;
        return;
    }
    file_ = std::make_unique<TDataPlugin>();
    if (!file_->Open(fileName, kSoundSchemeSignature)) {
        file_.reset();
        return;
    }
    try {
        TDPElementList& top = *file_->Elements();
        for (int i = 0; i < top.Count(); ++i) {
            TDPElement* sound = top.Item(i);
            if (sound->Name() != "SOUND") continue;
            TDPElementList parts(sound->DataStart(), sound->DataEnd(), *file_);
            TSample sample;
            std::string name;
            if (TDPElement* eventName = parts.Find("EVENT")) eventName->ReadString(name);
            // An unknown name gives -1; the sample is still added and counted, but no real event
            // finds it.
            sample.event = EventIdByName(name);
            if (sample.event != -1) {
                if (TDPElement* wave = parts.Find("WAVE")) {
                    // Only the place of the packed data is noted. Wave reads it later, so the file
                    // stays open as long as the scheme lives.
                    sample.waveStart = wave->DataStart();
                    sample.waveEnd = wave->DataEnd();
                } else {
                    // Without data the sample gives up its event. Otherwise, as the later one, it
                    // would hide an earlier good recording of the same event.
                    sample.event = -1;
                }
            }
            samples_.push_back(std::move(sample));
        }
    } catch (...) {
        // An element running past its parent: the scheme is damaged.
        samples_.clear();
        return;
    }
    valid_ = true;
}

TSoundScheme::~TSoundScheme() = default;

// Runs from the back, which is what lets the later of two recordings win.
int TSoundScheme::IndexOfEvent(int32_t event) const {
    if (!file_) return -1;
    for (int i = static_cast<int>(samples_.size()) - 1; i >= 0; --i)
        if (samples_[i].event == event) return i;
    return -1;
}

bool TSoundScheme::HasSample(int32_t event) const {
    return valid_ && IndexOfEvent(event) != -1;
}

// Unpacks the recording at the first request and keeps it. The pointer leads into the sample, so
// it holds only until the scheme is unloaded or replaced.
const std::string* TSoundScheme::Wave(int32_t event) {
    const int index = IndexOfEvent(event);
    if (index < 0) return nullptr;
    TSample& sample = samples_[index];
    if (!sample.inflated) {
        // Marked before the attempt, so a damaged recording is tried once and then stays silent.
        sample.inflated = true;
        const int64_t length = sample.waveEnd - sample.waveStart;
        std::string compressed(static_cast<size_t>(std::clamp<int64_t>(length, 0, 64 << 20)), '\0');
        file_->Stream()->MoveTo(sample.waveStart);
        const int32_t read = file_->Stream()->Read(compressed.data(), static_cast<int32_t>(compressed.size()));
        // The second test catches a length that was cut to the limit above: a recording noted as
        // 70 MB gets a 64 MB buffer, and even a full read does not equal its length.
        if (read == static_cast<int32_t>(compressed.size()) && length == read) {
            if (auto inflated = InflateToStream(compressed.data(), compressed.size()))
                sample.wave.assign(static_cast<const char*>(inflated->Memory()), static_cast<size_t>(inflated->Size()));
        }
    }
    return sample.wave.empty() ? nullptr : &sample.wave;
}

TSoundManager::TSoundManager(bool loadSettings) {
    gDirectSoundGivenUp = false;  // one manager a run: each starts by trying DirectSound
    if (loadSettings) settings.Load(OptionsHolder().GetLoadStorage());
}

// Voices are destroyed before DirectSound is released, and the scheme goes last, after its
// unloading has stopped the system's player.
TSoundManager::~TSoundManager() {
    playing_.clear();
    ReleaseDirectSound();
    UnloadScheme();
}

void TSoundManager::UnloadScheme() {
    if (!schemeLoaded_) return;
    // The system's player may still be reading the recording from the scheme's memory, so it is
    // stopped before that memory is freed.
    SystemPlaySound(nullptr, 0);
    scheme_.reset();
    schemeLoaded_ = false;
}

void TSoundManager::LoadScheme() {
    UnloadScheme();
    // The message box below may raise a sound event while no scheme is loaded yet. Muting makes
    // Play return at once; otherwise it would come back into this method.
    Mute();
    scheme_ = std::make_unique<TSoundScheme>(settings.SchemeFileName);
    if (!scheme_->Valid()) {
        const int answer = MsgBox(Format("File \"%s\" is corrupted, or is not a valid data plugin.\rDo you wish to "
                                         "retain this data plugin and make another attempt later?",
                                         {settings.SchemeFileName}),
                                  mkWarning, mbYes | mbNo);
        // Any answer but Yes forgets the file name, so later loads do not ask again. With Yes the
        // name stays for another try, and in both cases the empty scheme serves until the next
        // load.
        if (answer != mrYes) settings.SchemeFileName.clear();
        scheme_ = std::make_unique<TSoundScheme>(std::string());
    }
    Unmute();
    schemeLoaded_ = true;
}

bool TSoundManager::TypingSoundsOn() const {
    return !settings.IsDisabled(seTypeDefaultKey);
}

// Counts recordings only: a warning message without one answers false here, although Play would
// beep for it.
bool TSoundManager::HasSound(int32_t event) {
    if (!schemeLoaded_) LoadScheme();
    if (settings.IsDisabled(event)) return false;
    return !settings.GetOverride(event).empty() || scheme_->HasSample(event);
}

// Looks at the scheme alone; disabled events and the user's own files do not matter.
bool TSoundManager::SchemeHasSample(int32_t event) {
    if (!schemeLoaded_) LoadScheme();
    return scheme_->HasSample(event);
}

const std::string* TSoundManager::SchemeWave(int32_t event) {
    if (!schemeLoaded_) LoadScheme();
    return scheme_->Wave(event);
}

// The refusals come first, so a muted or disabled event does not even load the scheme. The user's
// file goes before the scheme's recording, and when that file cannot be played, neither the
// recording nor a beep takes its place.
void TSoundManager::Play(int32_t event) {
    if (muteCount_ > 0 || settings.IsDisabled(event) || HasCmdLineSwitch(swShutDown)) return;
    if (!schemeLoaded_) LoadScheme();
    const std::string file = settings.GetOverride(event);
    if (!file.empty()) {
        PlayWave(file, nullptr, event, 0);
    } else if (const std::string* wave = scheme_->Wave(event)) {
        PlayWave({}, wave->data(), event, static_cast<uint32_t>(wave->size()));
    } else {
        // Reached only with neither a file nor a recording; events not listed stay silent.
        switch (event) {
            case seWarningMsg: Beep(kBeepExclamation); break;
            case seErrorMsg: Beep(kBeepHand); break;
            case seInformationMsg: Beep(kBeepAsterisk); break;
            case seConfirmationMsg: Beep(kBeepQuestion); break;
        }
    }
}

bool TSoundManager::PlayWave(const std::string& fileName, const void* data, int32_t event, uint32_t size) {
    if (!fileName.empty() && !FileExists(fileName)) return false;
    // Runs at most once: each path through the body returns, except the break that falls through
    // to the system's player.
    while (asynchronous && DirectSoundPresent()) {
        // Going from the back lets an ended voice be erased without shifting those still to be
        // looked at.
        for (size_t i = playing_.size(); i-- > 0;) {
            if (playing_[i]->Playing()) {
                if (noRestartEvent != 0 && noRestartEvent == playing_[i]->event) return true;
            } else {
                playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Ended voices are gone by now, so only sounding ones count. With six playing, a copy
        // (2320) is refused, while an automatic save (2065) starts as the seventh.
        if (playing_.size() >= kMaxPlayingSounds && !MayExceedPlayingLimit(event)) return false;
        std::string fileBytes;
        const void* image = data;
        size_t imageSize = size;
        if (!fileName.empty()) {
            if (!ReadFileWhole(fileName, fileBytes)) return false;
            image = fileBytes.data();
            imageSize = fileBytes.size();
        }
        std::unique_ptr<TSoundVoice> voice = StartVoice(image, imageSize);
        if (!voice) {
            // The system's player takes over for the rest of the run, without a word.
            gDirectSoundGivenUp = true;
            noRestartEvent = 0;
            break;
        }
        voice->event = event;
        // Asked before the voice is moved into the list, since the local pointer is null
        // afterwards.
        const bool playing = voice->Playing();
        playing_.push_back(std::move(voice));
        noRestartEvent = 0;
        return playing;
    }
    if (!keepCurrentSound) SystemPlaySound(nullptr, 0);
    // A recording in memory played asynchronously gets 7, a file 0x20003. With keepCurrentSound
    // the player is told not to interrupt and not to wait, so it fails while another sound is
    // running.
    uint32_t flags = kSndNoDefault | (asynchronous ? kSndAsync : 0) | (keepCurrentSound ? kSndNoStop | kSndNoWait : 0);
    flags |= fileName.empty() ? kSndMemory : kSndFileName;
    const bool ok = SystemPlaySound(fileName.empty() ? data : static_cast<const void*>(fileName.c_str()), flags);
    // The request holds for one started sound; after a failure it stays set for the next try.
    if (ok) keepCurrentSound = false;
    return ok;
}

TSoundManager* SoundManager() {
    return gManager;
}

void CreateSoundManager() {
    if (gManager) return;
    gManager = new TSoundManager(!HasCmdLineSwitch(swDontLoadSettings));
    // Works on a copy of the present answers, so entries that others installed survive when it is
    // put back.
    TSoundServices s = Answers<TSoundServices>();
    s.playEvent = PlayEvent;
    s.typingSoundsOn = TypingSounds;
    Install<TSoundServices>(s);
}

void FreeSoundManager() {
    TSoundServices s = Answers<TSoundServices>();
    // Only the manager's own entries are withdrawn, and before the manager is deleted, so no event
    // is sent to a freed object.
    if (s.playEvent == PlayEvent) s.playEvent = nullptr;
    if (s.typingSoundsOn == TypingSounds) s.typingSoundsOn = nullptr;
    Install<TSoundServices>(s);
    delete gManager;
    gManager = nullptr;
}

// Mute keeps a count: two nested scopes raise it to 2, and the end of the inner one leaves 1,
// still muted.
TMutedSounds::TMutedSounds() {
    if (gManager) gManager->Mute();
}

TMutedSounds::~TMutedSounds() {
    if (gManager) gManager->Unmute();
}
