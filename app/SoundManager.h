// The sound manager: whether an event sounds (mute, the disabled events, the shut-down switch), which recording it
// takes (the user's wave file for it, else the scheme's), and who plays it (DirectSound, at most six at once, else
// the multimedia player). The four message-box events fall back to the system's beeps; every other event without a
// recording stays silent, as everything does where no audio device exists.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Seam.h"
#include "foundation/interaction/SoundChoices.h"

class TSettingsStorage;
class TSoundVoice;
class TDataPlugin;

// The signature of sound-scheme files (".vsn").
constexpr uint32_t kSoundSchemeSignature = 0xAFE54C04;
// The key the sound settings live under, in the registry and as ini sections.
constexpr char kSoundsRoot[] = "\\Software\\Velmoran Word Processor\\Sounds\\";
// The most sounds DirectSound plays at once, and the events that may still start then.
constexpr size_t kMaxPlayingSounds = 6;
bool MayExceedPlayingLimit(int32_t event);

struct TSoundSettings : TSoundChoices {

    // 13100 is looked up as 13000, every key event 12000..12450 as 12000; empty when none.
    std::string GetOverride(int32_t event) const;
    bool IsDisabled(int32_t event) const;
    // Under the sounds root of the store, which is put back afterwards.
    void Load(TSettingsStorage& store);
    void Save(TSettingsStorage& store) const;
};

// One scheme file's recordings.
class TSoundScheme {
public:
    // An empty name gives the empty, valid scheme.
    explicit TSoundScheme(const std::string& fileName);
    ~TSoundScheme();
    bool Valid() const { return valid_; }
    bool HasSample(int32_t event) const;
    // The later of two recordings of one event wins; nil when none.
    const std::string* Wave(int32_t event);
    int SampleCount() const { return static_cast<int>(samples_.size()); }

private:
    struct TSample {
        int32_t event = -1;
        int64_t waveStart = 0, waveEnd = 0;
        bool inflated = false;
        std::string wave;
    };
    int IndexOfEvent(int32_t event) const;
    std::unique_ptr<TDataPlugin> file_;
    std::vector<TSample> samples_;
    bool valid_ = false;
};

class TSoundManager {
public:
    explicit TSoundManager(bool loadSettings);
    ~TSoundManager();

    void LoadScheme();
    void UnloadScheme();
    void Mute() { ++muteCount_; }
    void Unmute() { --muteCount_; }
    bool Muted() const { return muteCount_ > 0; }
    void Play(int32_t event);
    bool HasSound(int32_t event);
    // The keystroke event (12000) switches every typing sound.
    bool TypingSoundsOn() const;
    // A wave file (data nil) or an image in memory; true when a sound was started, or the no-restart event's
    // sound still plays.
    bool PlayWave(const std::string& fileName, const void* data, int32_t event, uint32_t size);
    size_t PlayingCount() const { return playing_.size(); }
    bool SchemeLoaded() const { return schemeLoaded_; }
    // The loaded scheme's recording of the event (the scheme is loaded first when it is not); nil when none.
    bool SchemeHasSample(int32_t event);
    const std::string* SchemeWave(int32_t event);

    TSoundSettings settings;
    bool asynchronous = true;
    bool keepCurrentSound = false;
    int32_t noRestartEvent = 0;

private:
    int32_t muteCount_ = 0;
    std::vector<std::unique_ptr<TSoundVoice>> playing_;
    std::unique_ptr<TSoundScheme> scheme_;
    bool schemeLoaded_ = false;
};

// The manager of the process; nil before start-up makes it and after shut-down frees it.
TSoundManager* SoundManager();
// Made with the settings of the options' store (unless the program runs without stored settings) and installed as
// the player of every event sound.
void CreateSoundManager();
void FreeSoundManager();
// Mutes for a scope (the calls nest).
class TMutedSounds {
public:
    TMutedSounds();
    ~TMutedSounds();
    TMutedSounds(const TMutedSounds&) = delete;
    TMutedSounds& operator=(const TMutedSounds&) = delete;
};

// Tests only: the system's players replaced by recording ones. A null entry takes the system's.
struct TSoundTestHooks {
    // DirectSound: a started sound, or nil as when no buffer could be made (DirectSound is then given up).
    std::unique_ptr<TSoundVoice> (*startVoice)(const void* image, size_t size) = nullptr;
    bool (*directSoundAvailable)() = nullptr;
    // The multimedia player: sound is a path or an image, flags as the system's.
    bool (*playSound)(const void* sound, uint32_t flags) = nullptr;
    void (*beep)(uint32_t type) = nullptr;
    // The key-down messages the active document window has counted since the last key-up.
    int32_t (*keyRepeats)() = nullptr;
};
