// The sounds: the event names, the wave header checks, the decision logic of the manager played through
// recording back ends (message-box beeps without a scheme, the user's wave files for whole groups of events, the
// limit of six DirectSound sounds, mute nesting, the held-key rule, the fall-back to the system's player), the
// scheme files (the later recording wins, a damaged one asks whether to keep it), the stored settings, and an event
// sound asked for through the program's own start-up wiring.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/OptionsHolder.h"
#include "app/SoundEvents.h"
#include "app/SoundManager.h"
#include "app/Startup.h"
#include "app/WaveSound.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/Resources.h"
#include "foundation/settings/IniFile.h"
#include "foundation/streams/Stream.h"
#include "foundation/zip/Compression.h"
#include "framework/application/App.h"
#include "framework/application/SystemBeep.h"

namespace soundmanagertest {

namespace {

// A RIFF WAVE image: PCM, the given channels and bits, n sample frames of silence.
std::string Wave(uint16_t channels, uint16_t bits, uint32_t frames, uint32_t rate = 8000) {
    auto dword = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
    };
    auto word = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v);
        s += static_cast<char>(v >> 8);
    };
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t data = frames * align;
    std::string w = "RIFF";
    dword(w, 36 + data);
    w += "WAVEfmt ";
    dword(w, 16);
    word(w, 1);
    word(w, channels);
    dword(w, rate);
    dword(w, rate * align);
    word(w, align);
    word(w, bits);
    w += "data";
    dword(w, data);
    w.append(data, bits == 8 ? '\x80' : '\0');
    return w;
}

// What the recording back ends saw.
struct TPlayed {
    std::vector<int32_t> voices;  // the sizes of images started through DirectSound
    std::vector<uint32_t> systemFlags;
    std::vector<uint32_t> beeps;
    bool voicesFail = false;
    bool voicesPlaying = true;
    int32_t keyRepeats = 0;
};
TPlayed gPlayed;

class TRecordedVoice : public TSoundVoice {
public:
    bool Playing() override { return gPlayed.voicesPlaying; }
};

std::unique_ptr<TSoundVoice> RecordVoice(const void*, size_t size) {
    if (gPlayed.voicesFail) return nullptr;
    gPlayed.voices.push_back(static_cast<int32_t>(size));
    return std::make_unique<TRecordedVoice>();
}
bool HaveDirectSound() {
    return true;
}
bool RecordSystemPlay(const void* sound, uint32_t flags) {
    if (sound) gPlayed.systemFlags.push_back(flags);
    return true;
}
void RecordBeep(uint32_t type) {
    gPlayed.beeps.push_back(type);
}
int32_t KeyRepeats() {
    return gPlayed.keyRepeats;
}

int gQuestions = 0;
int gAnswer = mrNo;
int AnswerQuestion(const std::string&, TMsgKind, uint16_t) {
    ++gQuestions;
    return gAnswer;
}

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        gPlayed = TPlayed{};
        gQuestions = 0;
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        wave_ = folder_ + "click.wav";
        std::ofstream(wave_, std::ios::binary) << Wave(1, 16, 400);
    }
    void TearDown() override { DeleteFolderTree(folder_); }

    TSeamScope<TSoundTestHooks> hooks_{{RecordVoice, HaveDirectSound, RecordSystemPlay, RecordBeep, KeyRepeats}};
    TSeamScope<TAskUserServices> asking_{{AnswerQuestion}};
    std::string folder_, wave_;
};

// A scheme file: the signature, then "SOUND" elements each holding an "EVENT" name and a zlib-packed "WAVE".
std::string Element(const std::string& name, const std::string& data) {
    std::string e;
    const uint32_t size = static_cast<uint32_t>(2 + name.size() + data.size());
    for (int i = 0; i < 4; ++i) e += static_cast<char>(size >> (8 * i));
    e += '\0';
    e += static_cast<char>(name.size());
    return e + name + data;
}
std::string Packed(const std::string& bytes) {
    auto stream = DeflateToStream(bytes.data(), bytes.size());
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}
void WriteScheme(const std::string& path, const std::vector<std::pair<std::string, std::string>>& sounds) {
    std::string file("\x04\x4C\xE5\xAF", 4);
    for (const auto& [event, wave] : sounds)
        file += Element("SOUND", Element("EVENT", event) + (wave.empty() ? "" : Element("WAVE", Packed(wave))));
    std::ofstream(path, std::ios::binary) << file;
}

}  // namespace

TEST(SoundEventNames, EveryNameRoundTripsAndCaseMatters) {
    for (int i = 0; i < kEventNameCount; ++i)
        EXPECT_EQ(EventNames()[i].id, EventIdByName(EventNames()[i].name)) << EventNames()[i].name;
    for (const char* listedOutOfOrder : {"VAVIREBANK_APPEND", "VAVIREBANK_CLEAR", "VAVIREBANK_CUT", "VAVIREBANK_PASTE"})
        EXPECT_NE(-1, EventIdByName(listedOutOfOrder)) << listedOutOfOrder;
    EXPECT_EQ(9000, EventIdByName("ABOUT"));
    EXPECT_EQ(15000, EventIdByName("WRITINGTARGET"));
    EXPECT_EQ(12209, EventIdByName("TYPE_KEY_9"));
    EXPECT_EQ(12125, EventIdByName("TYPE_KEY_Z"));
    EXPECT_EQ(-1, EventIdByName("about"));
    EXPECT_EQ(-1, EventIdByName(""));
    // The display names: the events a user sets one by one; overtyping has no scheme name.
    EXPECT_STREQ("Overtyping text", EventDisplayName(12460));
    EXPECT_STREQ("Writing target reached", EventDisplayName(15000));
    EXPECT_EQ(nullptr, EventDisplayName(12100));
    for (int i = 1; i < kEventDisplayNameCount; ++i) EXPECT_LT(EventDisplayNames()[i - 1].id, EventDisplayNames()[i].id);
}

// The display names are the compiled "EVENTNAMES" resource read back: all 68, ascending, with their texts.
TEST(SoundEventNames, DisplayNamesAreTheCompiledResource) {
    ASSERT_EQ(kEventDisplayNameCount, PackedStringCount(LoadRawResource("EVENTNAMES", "EVENTNAMES")));
    ASSERT_EQ(kEventDisplayNameCount, EventDisplayNameCount());
    struct TCase {
        int32_t id;
        const char* text;  // nil: not listed
    } const cases[] = {
        {200, "Program start"},
        {1002, "Information dialog"},
        {2300, "Deletion"},
        {2380, "Appending to Derodi Zori"},
        {12470, "Caps & Num Lock warning"},
        {12500, "Typing - \"end of line\" warning"},
        {15000, "Writing target reached"},
        {12100, nullptr},  // a letter key: set through 12000 only
        {13100, nullptr},
        {0, nullptr},
    };
    for (const TCase& c : cases) {
        const char* text = EventDisplayName(c.id);
        if (c.text)
            EXPECT_STREQ(c.text, text) << c.id;
        else
            EXPECT_EQ(nullptr, text) << c.id;
    }
    EXPECT_EQ(200, EventDisplayNames()[0].id);
    EXPECT_EQ(15000, EventDisplayNames()[kEventDisplayNameCount - 1].id);
}

TEST(WaveImages, UntrustedHeadersGiveNoData) {
    std::string zeroChannels = Wave(1, 16, 10);
    zeroChannels[22] = 0;
    std::string zeroAlign = Wave(2, 16, 10);
    zeroAlign[32] = 0;
    std::string longData = Wave(1, 8, 10);
    longData[40] = '\xFF';  // a data chunk claiming more than the file holds
    std::string noData = Wave(1, 16, 10).substr(0, 36);
    struct TCase {
        const char* name;
        std::string image;
        uint32_t dataSize;
        uint8_t silence;
    } const cases[] = {
        {"8-bit", Wave(1, 8, 10), 10, 128},
        {"16-bit stereo", Wave(2, 16, 10), 40, 0},
        {"not RIFF", "RIFX" + Wave(1, 8, 10).substr(4), 0, 0},
        {"no data chunk", noData, 0, 0},
        {"zero channels", zeroChannels, 0, 0},
        {"zero block align", zeroAlign, 0, 0},
        {"data cut short", longData, 10, 128},
        {"empty", std::string(), 0, 0},
    };
    for (const TCase& c : cases) {
        const TWaveImage wave = ParseWave(c.image.data(), c.image.size());
        EXPECT_EQ(c.dataSize, wave.dataSize) << c.name;
        if (c.dataSize) EXPECT_EQ(c.silence, wave.SilenceByte()) << c.name;
    }
    const std::string second = Wave(1, 16, 8000);
    EXPECT_EQ(1000u, ParseWave(second.data(), second.size()).DurationMs());
}

TEST_F(SoundManagerTest, WithoutASchemeOnlyTheMessageBoxEventsBeep) {
    TSoundManager manager(false);
    for (int32_t event : {1000, 1001, 1002, 1003, 200, 2000, 2300, 12000, 15000}) manager.Play(event);
    EXPECT_EQ((std::vector<uint32_t>{kBeepExclamation, kBeepHand, kBeepAsterisk, kBeepQuestion}), gPlayed.beeps);
    EXPECT_TRUE(gPlayed.voices.empty());
    EXPECT_TRUE(gPlayed.systemFlags.empty());
}

TEST_F(SoundManagerTest, AKeystrokeFileServesEveryKeyEventAndAClickFileTheDoubleClick) {
    TSoundManager manager(false);
    manager.settings.Overrides = {{wave_, 12000}, {wave_, 13000}};
    struct TCase {
        int32_t event;
        bool sounds;
    } const cases[] = {{12000, true},  {12100, true},  {12209, true},  {12300, true},  {12450, true},
                       {12460, false}, {12470, false}, {12500, false}, {11999, false}, {13000, true},
                       {13100, true},  {13200, false}};
    for (const TCase& c : cases) {
        gPlayed.voices.clear();
        gPlayed.voicesPlaying = false;  // each ends at once, so the limit never counts
        manager.Play(c.event);
        EXPECT_EQ(c.sounds, gPlayed.voices.size() == 1) << c.event;
    }
    // A missing file keeps its event silent.
    manager.settings.Overrides = {{folder_ + "gone.wav", 2000}};
    gPlayed.voices.clear();
    manager.Play(2000);
    EXPECT_TRUE(gPlayed.voices.empty());
    EXPECT_TRUE(gPlayed.systemFlags.empty());
}

TEST_F(SoundManagerTest, ASixthSoundIsRefusedUnlessItMayExceedTheLimit) {
    TSoundManager manager(false);
    for (int32_t event : {2000, 2020, 2040, 2060, 2080, 2100, 2065, 2180, 2190, 2200, 12500})
        manager.settings.Overrides.push_back({wave_, event});
    for (int32_t event : {2000, 2020, 2040, 2060, 2080}) EXPECT_TRUE(manager.PlayWave(wave_, nullptr, event, 0));
    EXPECT_EQ(5u, manager.PlayingCount());
    EXPECT_TRUE(manager.PlayWave(wave_, nullptr, 2100, 0));  // the sixth still starts
    EXPECT_FALSE(manager.PlayWave(wave_, nullptr, 2040, 0));
    for (int32_t event : {2065, 2180, 2190, 2200, 12500})
        EXPECT_TRUE(manager.PlayWave(wave_, nullptr, event, 0)) << event;
    EXPECT_EQ(11u, manager.PlayingCount());
    // Once they have ended, the list is cleared and others start again.
    gPlayed.voicesPlaying = false;
    EXPECT_FALSE(manager.PlayWave(wave_, nullptr, 2040, 0));  // started, but reported as not playing
    EXPECT_EQ(1u, manager.PlayingCount());
}

TEST_F(SoundManagerTest, MutingNestsAndDisabledEventsStaySilent) {
    TSoundManager manager(false);
    manager.settings.Overrides = {{wave_, 2000}, {wave_, 2020}};
    manager.settings.DisabledEvents = {2020};
    manager.Mute();
    manager.Mute();
    manager.Unmute();
    manager.Play(2000);
    manager.Play(1000);
    EXPECT_TRUE(gPlayed.voices.empty());
    EXPECT_TRUE(gPlayed.beeps.empty());
    manager.Unmute();
    manager.Play(2000);
    manager.Play(2020);
    EXPECT_EQ(1u, gPlayed.voices.size());
    EXPECT_FALSE(manager.HasSound(2020));
    EXPECT_TRUE(manager.HasSound(2000));
    // Disabling the keystroke switches the typing sounds off; it does not disable the letter keys by itself.
    EXPECT_TRUE(manager.TypingSoundsOn());
    manager.settings.DisabledEvents = {12000};
    EXPECT_FALSE(manager.TypingSoundsOn());
}

TEST_F(SoundManagerTest, AFailedDirectSoundBufferHandsThisAndLaterSoundsToTheSystemPlayer) {
    TSoundManager manager(false);
    manager.settings.Overrides = {{wave_, 2000}, {wave_, 2020}};
    gPlayed.voicesFail = true;
    manager.Play(2000);
    gPlayed.voicesFail = false;
    manager.Play(2020);
    EXPECT_TRUE(gPlayed.voices.empty());
    ASSERT_EQ(2u, gPlayed.systemFlags.size());
    // No default sound, asynchronous, by file name.
    EXPECT_EQ(0x00020003u, gPlayed.systemFlags[0]);
    // Keep-current: the next play does not cut the last one short, then the flag is spent.
    manager.keepCurrentSound = true;
    manager.Play(2000);
    EXPECT_EQ(0x00022013u, gPlayed.systemFlags[2]);
    EXPECT_FALSE(manager.keepCurrentSound);
}

TEST_F(SoundManagerTest, AHeldDeleteKeyReplaysItsSoundOnlyOnceTheLastHasEnded) {
    CreateSoundManager();
    SoundManager()->settings.Overrides = {{wave_, 2300}};
    gPlayed.keyRepeats = 5;
    PlayEventSound(2300);
    PlayEventSound(2300);
    PlayEventSound(2300);
    EXPECT_EQ(1u, gPlayed.voices.size());
    gPlayed.voicesPlaying = false;
    PlayEventSound(2300);
    EXPECT_EQ(2u, gPlayed.voices.size());
    // Single presses always play.
    gPlayed.voicesPlaying = true;
    gPlayed.keyRepeats = 1;
    PlayEventSound(2300);
    PlayEventSound(2300);
    EXPECT_EQ(4u, gPlayed.voices.size());
    FreeSoundManager();
    PlayEventSound(2300);  // harmless once the manager is gone
    EXPECT_EQ(4u, gPlayed.voices.size());
}

TEST_F(SoundManagerTest, TheLaterRecordingOfAnEventWinsAndUnknownOrWavelessOnesNeverPlay) {
    const std::string scheme = folder_ + "test.vsn";
    const std::string first = Wave(1, 8, 100), second = Wave(1, 8, 200);
    WriteScheme(scheme, {{"DELETE", first}, {"NOSUCHEVENT", first}, {"COPY", ""}, {"DELETE", second}});
    TSoundManager manager(false);
    manager.settings.SchemeFileName = scheme;
    manager.Play(2300);
    ASSERT_EQ(1u, gPlayed.voices.size());
    EXPECT_EQ(static_cast<int32_t>(second.size()), gPlayed.voices[0]);
    EXPECT_FALSE(manager.HasSound(2320));
    EXPECT_EQ(0, gQuestions);
}

TEST_F(SoundManagerTest, ADamagedSchemeAsksWhetherToKeepItsName) {
    const std::string scheme = folder_ + "bad.vsn";
    // A sound element whose inner element runs past its end.
    std::string file("\x04\x4C\xE5\xAF", 4);
    file += Element("SOUND", std::string("\xFF\x00\x00\x00\x00\x05", 6) + "EVENT");
    std::ofstream(scheme, std::ios::binary) << file;
    for (int answer : {mrNo, mrYes}) {
        gAnswer = answer;
        gQuestions = 0;
        TSoundManager manager(false);
        manager.settings.SchemeFileName = scheme;
        manager.Play(2300);
        manager.Play(1000);
        EXPECT_EQ(1, gQuestions);
        EXPECT_EQ(answer == mrYes ? scheme : std::string(), manager.settings.SchemeFileName);
        EXPECT_EQ(std::vector<uint32_t>{kBeepExclamation}, gPlayed.beeps);  // the empty scheme took its place
        gPlayed.beeps.clear();
    }
}

TEST_F(SoundManagerTest, TheSettingsRoundTripUnderTheSoundsKeys) {
    TSoundSettings written;
    written.SchemeFileName = "C:\\Sounds\\Classic.vsn";
    written.DisabledEvents = {2000, 12000};
    written.Overrides = {{"C:\\a.wav", 2300}, {"C:\\b.wav", 13000}};
    const std::string ini = folder_ + "sounds.ini";
    {
        TIniFile store(ini, true);
        const std::string root = store.Root();
        written.Save(store);
        EXPECT_EQ(root, store.Root());  // put back
        store.Save();
    }
    TIniFile store(ini, false);
    TSoundSettings read;
    read.Load(store);
    EXPECT_EQ(written.SchemeFileName, read.SchemeFileName);
    EXPECT_EQ(written.DisabledEvents, read.DisabledEvents);
    EXPECT_EQ(written.Overrides, read.Overrides);
    EXPECT_EQ("C:\\b.wav", read.GetOverride(13100));
}

// The program's own start-up makes the manager and answers every event sound the lower folders ask for.
TEST_F(SoundManagerTest, TheStartUpsWiringPlaysEventSoundsThroughTheManager) {
    InitApplication();
    CreateSharedServices();
    ASSERT_NE(SoundManager(), nullptr);
    SoundManager()->settings.Overrides = {{wave_, 2300}};
    PlayEventSound(2300);
    EXPECT_EQ(1u, gPlayed.voices.size());
    EXPECT_TRUE(TypingSoundsOn());
    SoundManager()->settings.DisabledEvents = {12000};
    EXPECT_FALSE(TypingSoundsOn());
    FreeSharedServices();
    EXPECT_EQ(SoundManager(), nullptr);
    PlayEventSound(2300);
    EXPECT_EQ(1u, gPlayed.voices.size());
}

}  // namespace soundmanagertest
